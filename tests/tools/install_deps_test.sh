#!/usr/bin/env bash
# install_deps_test.sh SCRIPT: runs tools/install-deps.sh against stand-ins of dpkg,
# dpkg-query, id and apt-get that answer from a table, and checks what it asks apt for and
# that it waits out a package manager whose lock another install holds.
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
# apt-get answers "Could not get lock" while $FAKE_DIR/busy holds a count above 0, counting down.
cat > "$work/bin/apt-get" <<'STUB'
#!/bin/sh
echo "apt-get $*" | sed 's/ -o DPkg::Lock::Timeout=[0-9]*//' >> "$FAKE_DIR/calls"
busy=$(cat "$FAKE_DIR/busy" 2>/dev/null || echo 0)
if [ "$busy" -gt 0 ]; then
  echo $((busy - 1)) > "$FAKE_DIR/busy"
  echo "E: Could not get lock /var/lib/apt/lists/lock. It is held by process 99 (apt-get)" >&2
  exit 100
fi
STUB
# The retries' pauses take no time here.
printf '#!/bin/sh\n' > "$work/bin/sleep"
chmod +x "$work/bin/"*

failures=0
# case name | installed table (";" between lines) | package list (";" between names) | apt-get install line wanted ("" = none)
while IFS='|' read -r name table list want; do
  [[ -n "$name" ]] || continue
  rm -f "$work/calls" "$work/foreign" "$work/busy"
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

# A busy lock: the first two calls fail on it and are tried again, saying so; a lock that
# stays held past LOCK_WAIT fails the install with apt-get's own status.
: > "$work/installed"
printf 'libfoo\n' > "$work/tools/packages.txt"
rm -f "$work/calls" "$work/foreign"; echo 2 > "$work/busy"
output="$(PATH="$work/bin:$PATH" FAKE_DIR="$work" bash "$script" "$work/tools/packages.txt" 2>&1)"
status=$?
if [[ $status -ne 0 || "$(grep -c '^apt-get update' "$work/calls")" -ne 3 ]] || ! grep -q '^apt-get install' "$work/calls" ||
   ! grep -q "holds the package manager's lock; waiting" <<<"$output"; then
  echo "FAIL a busy lock is not waited for (status $status):"; printf '%s\n' "$output"; cat "$work/calls"
  failures=$((failures + 1))
else
  echo "ok   a busy lock is waited for"
fi
rm -f "$work/calls"; echo 1000 > "$work/busy"
output="$(LOCK_WAIT=0 PATH="$work/bin:$PATH" FAKE_DIR="$work" bash "$script" "$work/tools/packages.txt" 2>&1)"
status=$?
if [[ $status -ne 100 ]] || grep -q '^apt-get install' "$work/calls"; then
  echo "FAIL a lock held past the wait does not stop the install (status $status):"; printf '%s\n' "$output"
  failures=$((failures + 1))
else
  echo "ok   a lock held past the wait stops the install"
fi
[[ $failures -eq 0 ]]
