#!/bin/sh
# catalogue.sh MODSHELF SOURCE OUT SCRIPT LANG [MODPATH]: plays SCRIPT on the bundled assets
# in language LANG with a recording opener. With MODPATH, the installed file must be the
# streaming asset byte for byte, and the opener must have been handed exactly its
# persistent-data path, as one argument.
set -eu
modshelf=$1 source=$2 out=$3 script=$4 lang=$5
rm -rf "$out"
mkdir -p "$out"
cat >"$out/opener" <<OPENER
#!/bin/sh
for argument in "\$@"; do printf '%s\n' "\$argument" >>"$out/opened"; done
OPENER
chmod +x "$out/opener"
"$modshelf" --assets "$source/assets" --data "$out/data" --pictures "$out/pictures" --lang "$lang" \
  --ads "$source/tests/mods/road/ads.json" --opener "$out/opener" --headless --screenshots "$out/shots" --script "$script"
if [ $# -ge 6 ]; then
  cmp "$source/assets/streaming/$6" "$out/data/$6"
  # The opener is a spawned process: give it a moment to write.
  for _ in 1 2 3 4 5 6 7 8 9 10; do [ -s "$out/opened" ] && break; sleep 0.2; done
  printf '%s\n' "$out/data/$6" >"$out/expected"
  if ! cmp -s "$out/expected" "$out/opened"; then
    echo "catalogue.sh: the opener was handed:"; cat "$out/opened" 2>/dev/null || echo "(nothing)"
    echo "catalogue.sh: expected: $out/data/$6"
    exit 1
  fi
fi
