#!/bin/sh
# run.sh MODSHELF OUT: the catalogue search through the real executable, on the bundled
# assets. German twice with one data folder (a sort and a category remembered across the
# restart), then Russian with a broken settings file.
set -eu
modshelf=$1 out=$2
here=$(dirname "$0")
assets=$here/../../../assets
rm -rf "$out"
mkdir -p "$out/de" "$out/ru/data"
play() {
  "$modshelf" --assets "$assets" --headless --lang "$1" --data "$2" --pictures "$out/pictures" --opener true \
    --script "$here/$3"
}
play de "$out/de" first-run-de.script
play de "$out/de" second-run-de.script
printf '{"mods.sort": ' >"$out/ru/data/settings.json"
play ru "$out/ru/data" russian.script
