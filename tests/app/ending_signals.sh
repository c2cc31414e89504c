#!/bin/sh
# ending_signals.sh PROBE APP ASSETS OUT: SIGTERM and SIGINT end a process promptly whatever its
# threads do, leaving no temporary and no half-written file, with the log written out.
# Watchdogs only: each wait gives up after WATCHDOG seconds (default 30), never a timing.
probe=$1 app=$2 assets=$3 out=$4
watchdog=${WATCHDOG:-30}
fail() { echo "ending_signals: $*"; exit 1; }

# Waits up to the watchdog for process $1 to end; answers its exit status, or kills it.
wait_for_end() {
  waited=0
  while kill -0 "$1" 2>/dev/null; do
    if [ "$waited" -ge $((watchdog * 10)) ]; then kill -KILL "$1"; wait "$1"; fail "$2 did not end within ${watchdog} s"; fi
    sleep 0.1
    waited=$((waited + 1))
  done
  wait "$1"
}

for signal in TERM:15 INT:2; do
  number=${signal#*:} signal=${signal%:*}
  case=$out/probe-$signal
  rm -rf "$case" && mkdir -p "$case" || exit 1
  "$probe" "$case" > "$case/stdout" 2>&1 &
  pid=$!
  waited=0
  until grep -q ready "$case/stdout" 2>/dev/null; do
    kill -0 "$pid" 2>/dev/null || fail "the probe ended before it was ready: $(cat "$case/stdout")"
    [ "$waited" -ge $((watchdog * 10)) ] && { kill -KILL "$pid"; fail "the probe was not ready within ${watchdog} s"; }
    sleep 0.1
    waited=$((waited + 1))
  done
  kill -s "$signal" "$pid"
  wait_for_end "$pid" "the probe, after SIG$signal,"
  status=$?
  [ "$status" -eq $((128 + number)) ] || fail "SIG$signal: exit status $status"
  left=$(find "$case" -name '.*.tmp-*')
  [ -z "$left" ] || fail "SIG$signal left temporaries: $left"
  [ "$(wc -c < "$case/data/target.bin")" -eq 8388608 ] || fail "SIG$signal left target.bin half-written"
  grep -q "Ending on SIG$signal" "$case/data/probe.log" || fail "SIG$signal: the log does not say so"
done

# The app itself, busy in a long headless script; --verbose, so that the console says when it runs.
case=$out/app
rm -rf "$case" && mkdir -p "$case" || exit 1
# Idle frames on the manual clock are cheap, so a day of them passes in seconds: a long script.
for day in 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20; do echo 'wait 86400'; done > "$case/long.script"
"$app" --assets "$assets" --data "$case/data" --pictures "$case/pictures" --headless --verbose --script "$case/long.script" > "$case/stdout" 2>&1 &
pid=$!
waited=0
until grep -q "modshelf headless" "$case/stdout" 2>/dev/null; do
  kill -0 "$pid" 2>/dev/null || fail "the app ended before the signal: $(tail -5 "$case/stdout")"
  [ "$waited" -ge $((watchdog * 10)) ] && { kill -KILL "$pid"; fail "the app did not start within ${watchdog} s"; }
  sleep 0.1
  waited=$((waited + 1))
done
kill -TERM "$pid"
wait_for_end "$pid" "the app, after SIGTERM,"
status=$?
[ "$status" -eq 143 ] || fail "the app's exit status after SIGTERM is $status: $(tail -5 "$case/stdout")"
grep -q "Ending on SIGTERM" "$case/data/modshelf.log" || fail "the app's log does not say it ended on SIGTERM"
echo "ending_signals: SIGTERM and SIGINT ended every process, nothing left behind"
