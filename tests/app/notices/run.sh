#!/bin/sh
# run.sh MODSHELF SOURCE OUT CASE LANG SCRIPT...: plays the SCRIPTs (one after the other,
# as one script) on the bundled catalogue in language LANG, with the failure that CASE
# sets up, so that the script can expect the notice that tells the user of it:
#   opener-3 / opener-127   the opener exits 3 (no tool for the file) or 127 (no program)
#   no-space                a file-size limit below the mod's file (RLIMIT_FSIZE)
#   read-only-data          the data folder bind-mounted read-only (skipped, 77, where
#                           mount namespaces are not allowed)
#   pictures-under-file     the pictures folder beneath a regular file
#   none                    nothing set up (the script makes the failure itself)
set -eu
modshelf=$1 source=$2 out=$3 case=$4 lang=$5
shift 5
rm -rf "$out"
mkdir -p "$out/data"
cat "$@" >"$out/play.script"
assets=$source/assets pictures=$out/pictures opener_exit=0 wrap=
case $case in
  opener-3) opener_exit=3 ;;
  opener-127) opener_exit=127 ;;
  no-space)
    # Our own bytes, larger than the limit; the log stays well below it.
    cp -R "$source/assets" "$out/assets"
    assets=$out/assets
    head -c 3000000 /dev/zero >"$assets/streaming/lumberjack.mcaddon"
    wrap="prlimit --fsize=1000000 --" ;;
  read-only-data)
    if ! unshare -m true 2>/dev/null; then echo "run.sh: no mount namespaces here; skipped"; exit 77; fi ;;
  pictures-under-file)
    printf 'a file, not a folder\n' >"$out/not-a-folder"
    pictures=$out/not-a-folder/pictures ;;
  none) ;;
  *) echo "run.sh: unknown case $case"; exit 2 ;;
esac
printf '#!/bin/sh\nprintf "%%s\\n" "$1" >>"%s/opened"\nexit %s\n' "$out" "$opener_exit" >"$out/opener"
chmod +x "$out/opener"
set -- --assets "$assets" --data "$out/data" --pictures "$pictures" --lang "$lang" \
  --ads "$source/tests/mods/road/ads.json" --opener "$out/opener" --headless --screenshots "$out/shots" \
  --script "$out/play.script"
if [ "$case" = read-only-data ]; then
  exec unshare -m sh -c 'mount --bind -o ro "$1" "$1" && shift && exec "$@"' sh "$out/data" "$modshelf" "$@"
fi
exec $wrap "$modshelf" "$@"
