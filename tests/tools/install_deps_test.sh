#!/usr/bin/env bash
# install_deps_test.sh SCRIPT: runs tools/install-deps.sh against stand-ins of dpkg,
# dpkg-query, id and apt-get that answer from a table, and checks what it asks apt for.
set -uo pipefail
script="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin" "$work/tools"
# A copy beside its own list, so that the default list is the table's too.
cp "$script" "$work/tools/install-deps.sh"
script="$work/tools/install-deps.sh"
cat > "$work/bin/dpkg" <<'STUB'
#!/bin/sh
case "$1" in
  --print-architecture) echo amd64 ;;
  --print-foreign-architectures) cat "$FAKE_DIR/foreign" 2>/dev/null ;;
  --add-architecture) echo "$2" >> "$FAKE_DIR/foreign"; echo "dpkg --add-architecture $2" >> "$FAKE_DIR/calls" ;;
esac
STUB
# The installed table: "name arch status" a line; dpkg-query prints every arch of a plain
# name, and only the named one of name:arch.
cat > "$work/bin/dpkg-query" <<'STUB'
#!/bin/sh
for query; do :; done
name="${query%%:*}"; arch=""
case "$query" in *:*) arch="${query#*:}" ;; esac
found=1
while read -r n a s; do
  [ "$n" = "$name" ] || continue
  [ -z "$arch" ] || [ "$a" = "$arch" ] || continue
  echo "$a $s "; found=0
done < "$FAKE_DIR/installed"
exit $found
STUB
printf '#!/bin/sh\necho 0\n' > "$work/bin/id"
printf '#!/bin/sh\necho "apt-get $*" >> "$FAKE_DIR/calls"\n' > "$work/bin/apt-get"
chmod +x "$work/bin/"*

failures=0
# case name | installed table (";" between lines) | package list (";" between names) | apt-get install line wanted ("" = none)
while IFS='|' read -r name table list want; do
  [[ -n "$name" ]] || continue
  rm -f "$work/calls" "$work/foreign"
  tr ';' '\n' <<<"$table" > "$work/installed"
  tr ';' '\n' <<<"$list" > "$work/tools/packages.txt"
  output="$(PATH="$work/bin:$PATH" FAKE_DIR="$work" bash "$script" "$work/tools/packages.txt" 2>&1)"
  got="$(grep '^apt-get install' "$work/calls" 2>/dev/null || true)"
  if [[ "$got" != "$want" ]]; then
    echo "FAIL $name: apt-get call \"$got\", wanted \"$want\""
    printf '%s\n' "$output"
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
done <<'CASES'
native and armhf both installed|libfoo amd64 ii;libfoo armhf ii;libjson all ii|libfoo;libjson|
only the armhf one of a plain name|libfoo armhf ii;libjson all ii|libfoo;libjson|apt-get install -y --no-install-recommends libfoo
an armhf name with only the native one|libfoo amd64 ii|libfoo:armhf|apt-get install -y --no-install-recommends libfoo:armhf
removed but configured|libfoo amd64 rc|libfoo|apt-get install -y --no-install-recommends libfoo
CASES

# A missing foreign package adds its architecture before apt-get runs.
rm -f "$work/calls" "$work/foreign"
: > "$work/installed"
printf 'libfoo:armhf\n' > "$work/tools/packages.txt"
PATH="$work/bin:$PATH" FAKE_DIR="$work" bash "$script" "$work/tools/packages.txt" >/dev/null 2>&1
if [[ "$(head -1 "$work/calls")" != "dpkg --add-architecture armhf" ]]; then
  echo "FAIL the armhf architecture is not added first:"; cat "$work/calls"; failures=$((failures + 1))
else
  echo "ok   the armhf architecture is added first"
fi
[[ $failures -eq 0 ]]
