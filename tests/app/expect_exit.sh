#!/bin/sh
# expect_exit.sh STATUS PATTERN COMMAND...: runs COMMAND, passes when it exits with STATUS
# and its output (standard output and error together) matches the grep PATTERN.
want=$1
pattern=$2
shift 2
out=$("$@" 2>&1)
status=$?
printf '%s\n' "$out"
if [ "$status" -ne "$want" ]; then
  echo "expect_exit: exit status $status, wanted $want"
  exit 1
fi
if ! printf '%s\n' "$out" | grep -q -- "$pattern"; then
  echo "expect_exit: no output line matches: $pattern"
  exit 1
fi
