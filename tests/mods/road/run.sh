#!/bin/sh
# run.sh MODSHELF SOURCE OUT SCRIPT [EXPECTED-OPENED]: plays SCRIPT on a copy of the bundled
# assets whose MainSkins scene is the launcher of this folder, with a recording opener.
# With EXPECTED-OPENED, the opener must have been handed exactly that one argument line.
set -eu
modshelf=$1 source=$2 out=$3 script=$4
here=$source/tests/mods/road
rm -rf "$out"
mkdir -p "$out"
cp -R "$source/assets" "$out/assets"
cp "$here/launcher.scene.json" "$out/assets/scenes/MainSkins.scene.json"
cat >"$out/opener" <<OPENER
#!/bin/sh
for argument in "\$@"; do printf '%s\n' "\$argument" >>"$out/opened"; done
OPENER
chmod +x "$out/opener"
"$modshelf" --assets "$out/assets" --data "$out/data" --pictures "$out/pictures" --ads "$here/ads.json" \
  --opener "$out/opener" --headless --screenshots "$out/shots" --script "$script"
if [ $# -ge 5 ]; then
  # The opener is a spawned process: give it a moment to write.
  for _ in 1 2 3 4 5 6 7 8 9 10; do [ -s "$out/opened" ] && break; sleep 0.2; done
  printf '%s\n' "$5" >"$out/expected"
  if ! cmp -s "$out/expected" "$out/opened"; then
    echo "run.sh: the opener was handed:"; cat "$out/opened" 2>/dev/null || echo "(nothing)"
    echo "run.sh: expected: $5"
    exit 1
  fi
fi
