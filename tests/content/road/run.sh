#!/bin/sh
# run.sh MODSHELF OUT SCRIPT: plays SCRIPT on a one-scene assets folder whose sample
# downloads a local file, writes it to the data folder and hands it to the content opener
# (a recording program). Passes when the app exits 0 and the opener got that one path.
set -eu
modshelf=$1 out=$2 script=$3
rm -rf "$out"
mkdir -p "$out/assets/scenes" "$out/data"
printf 'GIF89a our own frog\n' >"$out/frog.gif"
cat >"$out/assets/scenes/Startup.scene.json" <<SCENE
{"objects": [
  {"id": "canvas", "name": "Canvas", "components": [{"type": "Canvas"}],
   "children": [
     {"id": "quad", "name": "Quad", "rect": {"anchors": [0, 0, 1, 1], "size": [0, 0]},
      "components": [{"type": "Image", "color": [1, 1, 1, 1]},
                     {"type": "OpenFileExample", "quad": {"ref": "quad", "component": "Image"},
                      "downloadURL": "file://$out/frog.gif"}]}
   ]}
]}
SCENE
cat >"$out/opener" <<OPENER
#!/bin/sh
for argument in "\$@"; do printf '%s\n' "\$argument" >>"$out/opened"; done
OPENER
chmod +x "$out/opener"
"$modshelf" --assets "$out/assets" --data "$out/data" --pictures "$out/pictures" --opener "$out/opener" \
  --headless --script "$script"
# The opener is a spawned process: give it a moment to write.
for _ in 1 2 3 4 5 6 7 8 9 10; do [ -s "$out/opened" ] && break; sleep 0.2; done
printf '%s\n' "$out/data/frogGIF.gif" >"$out/expected"
if ! cmp -s "$out/expected" "$out/opened"; then
  echo "run.sh: the opener was handed:"; cat "$out/opened" 2>/dev/null || echo "(nothing)"
  exit 1
fi
