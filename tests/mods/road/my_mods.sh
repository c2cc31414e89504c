#!/bin/sh
# my_mods.sh MODSHELF SOURCE OUT SCRIPT: plays SCRIPT on a copy of the bundled assets whose
# catalogue document lists an earlier version of Lumberjack, with a data folder that holds
# that earlier version, the current Castle Kit, an add-on the catalogue does not know, the
# log and a settings file. The opener must have been handed Castle Kit's data path.
set -eu
modshelf=$1 source=$2 out=$3 script=$4
rm -rf "$out"
mkdir -p "$out/data"
cp -R "$source/assets" "$out/assets"
printf 'lumberjack, an earlier version\n' >"$out/data/lumberjack.mcaddon"
cp "$source/assets/streaming/castle-kit.mcaddon" "$out/data/castle-kit.mcaddon"
printf 'a pack of our own\n' >"$out/data/own-pack.mcpack"
printf 'log\n' >"$out/data/modshelf.log"
printf '{}\n' >"$out/data/settings.json"
old=$(sha256sum "$out/data/lumberjack.mcaddon" | cut -d' ' -f1)
document=$out/assets/catalogue/catalogue.json
sed 's/"earlier": \[\], \("files": {"images\/mods\/lumberjack\/\)/"earlier": ["'"$old"'"], \1/' "$document" >"$document.new"
mv "$document.new" "$document"
grep -q "\"earlier\": \[\"$old\"\]" "$document" || { echo "my_mods.sh: Lumberjack's entry was not found in $document"; exit 1; }
cat >"$out/opener" <<OPENER
#!/bin/sh
for argument in "\$@"; do printf '%s\n' "\$argument" >>"$out/opened"; done
OPENER
chmod +x "$out/opener"
"$modshelf" --assets "$out/assets" --data "$out/data" --pictures "$out/pictures" --lang en \
  --ads "$source/tests/mods/road/ads.json" --opener "$out/opener" --headless --screenshots "$out/shots" --script "$script"
for _ in 1 2 3 4 5 6 7 8 9 10; do [ -s "$out/opened" ] && break; sleep 0.2; done
printf '%s\n' "$out/data/castle-kit.mcaddon" >"$out/expected"
if ! cmp -s "$out/expected" "$out/opened"; then
  echo "my_mods.sh: the opener was handed:"; cat "$out/opened" 2>/dev/null || echo "(nothing)"
  echo "my_mods.sh: expected: $out/data/castle-kit.mcaddon"
  exit 1
fi
# What My mods never touches.
for kept in modshelf.log settings.json own-pack.mcpack; do
  [ -e "$out/data/$kept" ] || { echo "my_mods.sh: $kept is gone"; exit 1; }
done
