#!/bin/sh
# shots.sh MODSHELF SOURCE OUT [THEMES] [LANGS]: screenshots of the tagged mod and skin
# scenes, reached from a launcher scene that stands in for the skins catalogue on a copy of
# the bundled assets. One run per scene, theme and language; the pictures land in
# OUT/<theme>-<lang>/. Any run that fails, or logs an error other than the prompts' own
# answer-before-ask errors that the back-key steps provoke, or shows a label whose key is
# missing from the string table (the scripts dump every label), fails the whole script.
set -eu
modshelf=$1 source=$2 out=$3
themes=${4:-"dark light"} langs=${5:-"en de"}
here=$source/tests/ui/tagged
rm -rf "$out"
mkdir -p "$out"
cp -R "$source/assets" "$out/assets"
cp "$here/launcher.scene.json" "$out/assets/scenes/MainSkins.scene.json"
status=0
for theme in $themes; do
  for lang in $langs; do
    for scene in modlaunch gamelaunch adprompt rate skinload; do
      run=$out/$theme-$lang
      mkdir -p "$run"
      if ! SDL_AUDIODRIVER=dummy "$modshelf" --assets "$out/assets" --data "$run/data-$scene" --pictures "$run/pictures" \
          --theme "$theme" --lang "$lang" --headless --screenshots "$run" --script "$here/$scene.script" \
          >"$run/$scene.log" 2>&1; then
        echo "shots.sh: $scene ($theme, $lang) failed:"; tail -5 "$run/$scene.log"; status=1
      elif grep '^\[error\]' "$run/$scene.log" | grep -v 'came before Process'; then
        echo "shots.sh: $scene ($theme, $lang) logged the errors above"; status=1
      elif grep -F '[missing:' "$run/$scene.log"; then
        echo "shots.sh: $scene ($theme, $lang) shows the missing labels above"; status=1
      fi
    done
  done
done
exit $status
