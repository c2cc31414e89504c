#!/bin/sh
# include-graph.sh [SRC]: lists the include edges between the folders of src/platform, one
# "from -> to (count)" line each, and checks that every edge points down the layer order
# below. Exits 1, naming the offending includes, when one points up or sideways; a folder
# missing from the order is an error too.
# Layers, bottom first; folders on one line sit side by side and never include each other.
set -eu
src=${1:-$(dirname "$0")/../src}
layers='base
async
scene
core
ui
render services
android adsdk'
rank() {
  printf '%s\n' "$layers" | awk -v f="$1" '{ for (i = 1; i <= NF; i++) if ($i == f) { print NR; exit } }'
}
status=0
edges=$(mktemp)
trap 'rm -f "$edges"' EXIT
for dir in "$src"/platform/*/; do
  from=$(basename "$dir")
  if [ -z "$(rank "$from")" ]; then echo "include-graph: platform/$from is in no layer"; status=1; fi
done
find "$src/platform" -name '*.h' -o -name '*.cpp' | sort | while read -r file; do
  from=$(printf '%s\n' "${file#"$src"/platform/}" | cut -d/ -f1)
  grep -o '^#include "platform/[A-Za-z0-9_]*/[^"]*"' "$file" | sed 's|^#include "platform/||; s|"$||' |
    while read -r target; do
      to=${target%%/*}
      [ "$to" = "$from" ] || printf '%s %s %s\n' "$from" "$to" "${file#"$src"/}: $target"
    done
done >"$edges"
cut -d' ' -f1,2 "$edges" | sort | uniq -c | awk '{ printf "%s -> %s (%d)\n", $2, $3, $1 }'
while read -r from to where; do
  a=$(rank "$from") b=$(rank "$to")
  if [ -z "$b" ] || [ "$b" -ge "$a" ]; then echo "include-graph: points up: $where"; status=1; fi
done <"$edges"
exit $status
