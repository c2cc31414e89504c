#!/bin/sh
# probe.sh BUILD [TARGET HEADER yes|no]...: builds each probe target in BUILD; one marked "no"
# must fail because HEADER is not found, one marked "yes" must build.
build=$1
shift
status=0
while [ $# -ge 3 ]; do
  target=$1 header=$2 builds=$3
  shift 3
  out=$(cmake --build "$build" --target "$target" 2>&1)
  built=$?
  if [ "$builds" = yes ]; then
    if [ $built -eq 0 ]; then echo "builds, as it should: $target"; else echo "$out"; echo "FAILED to build: $target"; status=1; fi
  elif [ $built -eq 0 ]; then
    echo "BUILT, but $header points up: $target"; status=1
  elif printf '%s\n' "$out" | grep -q -- "$header: No such file or directory"; then
    echo "refused, as it should be: $target ($header not found)"
  else
    echo "$out"; echo "FAILED for another reason than $header: $target"; status=1
  fi
done
exit $status
