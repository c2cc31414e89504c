#!/bin/sh
# include-graph.sh [SRC]: lists the include edges between the folders of SRC (default src),
# one "from -> to (count)" line each, and checks them against the layers of SRC/layers.txt
# (bottom first; folders on one line sit side by side and never include each other). Exits 1,
# naming each offending include, when one points up or sideways, climbs out of its folder
# ("../"), or when a folder is in no layer. The build refuses the same edges (each folder is
# a library that sees only the layers below it); this says all of them at once, without one.
set -eu
src=${1:-$(dirname "$0")/../src}
folders=$(cd "$src" && for d in */ platform/*/; do [ -d "$d" ] && [ "$d" != platform/ ] && printf '%s\n' "${d%/}"; done)
{
  grep -v '^#' "$src/layers.txt" | sed 's/^/layer /'
  printf '%s\n' "$folders" | sed 's/^/folder /'
  (cd "$src" && find . \( -name '*.h' -o -name '*.cpp' \) -print | sed 's|^\./||' | sort |
    xargs grep -Ho '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]*"' | sed 's/^/include /') || true
} | awk '
  function folder(path,   parts, n) {
    n = split(path, parts, "/")
    return parts[1] == "platform" && n > 2 ? parts[1] "/" parts[2] : parts[1]
  }
  $1 == "layer" { ++layers; for (i = 2; i <= NF; i++) rank[$i] = layers; next }
  $1 == "folder" { if (!($2 in rank)) { print "include-graph: " $2 " is in no layer of layers.txt"; bad = 1 } next }
  $1 == "include" {
    line = substr($0, 9)
    file = substr(line, 1, index(line, ":") - 1)
    target = line; sub(/^[^"]*"/, "", target); sub(/"$/, "", target)
    if (target ~ /^\.\.\// || target ~ /\/\.\.\// || target ~ /^\.\//) {
      problems[++count] = "include-graph: climbs out of its folder: " file ": " target; next
    }
    if (target !~ /\//) next  # a file of its own folder, or the build settings
    from = folder(file); to = folder(target)
    if (!(to in rank) || to == from) next  # not one of ours, or its own folder
    edges[from " -> " to]++
    if (rank[to] >= rank[from]) problems[++count] = "include-graph: points up: " file ": " target
  }
  END {
    n = 0
    for (e in edges) names[++n] = e
    for (i = 2; i <= n; i++) for (j = i; j > 1 && names[j - 1] > names[j]; j--) { t = names[j]; names[j] = names[j - 1]; names[j - 1] = t }
    for (i = 1; i <= n; i++) printf "%s (%d)\n", names[i], edges[names[i]]
    for (i = 1; i <= count; i++) print problems[i]
    exit (bad || count) ? 1 : 0
  }'
