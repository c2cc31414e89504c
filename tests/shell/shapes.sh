#!/bin/sh
# Plays the guided tour at each screen shape the app is made for: portrait phones, tall and
# wide landscape, tablets. After each screen that shows no advert it checks that every shown
# button of the topmost scene lies on the screen and takes a tap (expect-reachable), and it
# dumps the screen; then no label may be drawn smaller in pixels than on the 16:9 screen of
# the same short side (at 4:3 the canvas is the landscape one's, so a tablet turned is held
# against itself upright).
# Usage: shapes.sh MODSHELF ASSETS OUT
exe=$1 assets=$2 out=$3
rm -rf "$out" && mkdir -p "$out" || exit 1
awk '{ print } /^screenshot / && !/advert|interstitial/ { print "expect-reachable"; print "dump" }' \
  "$assets/scripts/tour.script" > "$out/shapes.script" || exit 1

# Plays the tour at size $1; writes "screen path pixels" for every drawn label to $1/labels.
play() {
  d=$out/$1
  mkdir -p "$d"
  if ! "$exe" --assets "$assets" --headless --window-size "$1" --lang de --data "$d/data" --pictures "$d/pictures" \
      --screenshots "$d/shots" --opener true --script "$out/shapes.script" > "$d/log" 2>&1; then
    echo "$1: the tour failed:"; grep -A3 'shapes.script:' "$d/log" | head -8
    return 1
  fi
  awk '/^screenshot / { n = split($2, part, "/"); screen = part[n]; next }
       /^scene "/ { scene = $2; next }
       /^ +"/ {
         match($0, /^ */); depth = RLENGTH / 2; path[depth] = $1
         if (!match($0, / drawn [0-9]+px/)) next
         px = substr($0, RSTART + 7, RLENGTH - 9); p = scene
         for (i = 1; i <= depth; i++) p = p "/" path[i]
         print screen, p, px
       }' "$d/log" > "$d/labels"
}

status=0
pids=""
for size in 720x1280 1280x720 1080x2340 1080x2400 2340x1080 2560x1080 1920x1080 1024x768 768x1024 2048x1536; do
  play "$size" > "$out/$size.result" 2>&1 &
  pids="$pids $!"
done
for pid in $pids; do wait "$pid" || status=1; done
cat "$out"/*.result

# No label smaller than at the 16:9 size (or the turned tablet) with the same short side.
for pair in 720x1280:1280x720 1080x2340:1920x1080 1080x2400:1920x1080 2340x1080:1920x1080 2560x1080:1920x1080 \
            768x1024:1024x768; do
  size=${pair%%:*} base=${pair#*:}
  [ -s "$out/$base/labels" ] && [ -s "$out/$size/labels" ] || continue
  awk -v size="$size" -v base="$base" '
    FNR == NR { want[$1 " " $2] = $3; next }
    ($1 " " $2) in want && $3 + 0 < want[$1 " " $2] + 0 {
      print size ": " $2 " on " $1 " is drawn at " $3 "px, smaller than " want[$1 " " $2] "px at " base; bad = 1
    }
    END { exit bad }' "$out/$base/labels" "$out/$size/labels" || status=1
done
[ $status = 0 ] && echo "shapes: every screen fits at every size"
exit $status
