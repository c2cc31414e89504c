#!/bin/sh
# stale_temporaries.sh APP ASSETS SCRIPT OUT: leaves what a killed write would leave in the
# data folder (and a sub-folder) and in the skins album, starts the app once, and passes
# when those are gone and the files beside them are untouched.
app=$1 assets=$2 script=$3 out=$4
rm -rf "$out" && mkdir -p "$out/data/mods" "$out/pictures/Skins Minecraft" || exit 1
for f in "$out/data/.modshelf.dat.tmp-Ab12Cd" "$out/data/mods/.farm.mcaddon.tmp-x9Y8z7" \
         "$out/pictures/Skins Minecraft/.a.png.tmp-Qw3rTy"; do
  head -c 4096 /dev/urandom > "$f" || exit 1
done
echo keep > "$out/data/mods/farm.mcaddon"
echo keep > "$out/pictures/Skins Minecraft/a.png"
"$app" --assets "$assets" --data "$out/data" --pictures "$out/pictures" --headless --script "$script" || exit 1
left=$(find "$out" -name '.*.tmp-*' | wc -l)
if [ "$left" -ne 0 ]; then echo "stale_temporaries: $left temporaries left:"; find "$out" -name '.*.tmp-*'; exit 1; fi
[ "$(cat "$out/data/mods/farm.mcaddon")" = keep ] && [ "$(cat "$out/pictures/Skins Minecraft/a.png")" = keep ] || {
  echo "stale_temporaries: a file that is not a temporary was touched"; exit 1; }
grep -q "Removed the stale temporary file $out/data/mods/.farm.mcaddon.tmp-x9Y8z7" "$out/data/modshelf.log" || {
  echo "stale_temporaries: the removal is not in the log"; exit 1; }
