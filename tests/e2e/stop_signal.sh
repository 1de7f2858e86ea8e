#!/usr/bin/env bash
# A player (or their desktop) asks the game to stop with SIGTERM or Ctrl+C
# while a script sits in a long wait, while the demo flies, and while the
# demo is watched in a window: each run must end within a second with
# status 0 or the signal's own (128 + N), and its save must open intact.
#   stop_signal.sh SKYHOP WORK
set -u
skyhop="$1"
work="$2"
rm -rf "$work"
mkdir -p "$work"
export XDG_STATE_HOME="$work/state"
failures=0

# Runs "$@" in the background, waits until it has written its save, sends
# the signal and checks how and how soon it ends.
stop_run() {
  local name="$1" signal="$2" data="$3"
  shift 3
  "$@" >"$work/$name.out" 2>&1 &
  local pid=$!
  local waited=0
  until [ -s "$data/settings.db" ] && [ $waited -ge 15 ]; do
    sleep 0.1
    waited=$((waited + 1))
    if ! kill -0 $pid 2>/dev/null; then break; fi
    [ $waited -ge 200 ] && break
  done
  if ! kill -0 $pid 2>/dev/null; then
    echo "$name: FAILED: ended before the signal"; cat "$work/$name.out"; failures=$((failures + 1)); return
  fi
  local start end status
  start=$(date +%s%N)
  kill -s "$signal" $pid
  wait $pid
  status=$?
  end=$(date +%s%N)
  local ms=$(((end - start) / 1000000))
  local code
  code=$(kill -l "$signal" >/dev/null 2>&1 && echo $((128 + $(kill -l "$signal"))))
  if [ "$status" -ne 0 ] && [ "$status" -ne "$code" ]; then
    echo "$name: FAILED: status $status after SIG$signal (want 0 or $code)"; cat "$work/$name.out"; failures=$((failures + 1)); return
  fi
  if [ $ms -gt 1000 ]; then
    echo "$name: FAILED: took $ms ms to end after SIG$signal"; failures=$((failures + 1)); return
  fi
  echo "$name: ended $ms ms after SIG$signal with status $status"
}

# The save opens as it was written: no recovery, the values there.
check_save() {
  local name="$1" data="$2"
  shift 2
  local script="$work/$name.check.txt"
  {
    echo "expect-log Settings store: opened"
    echo "expect-no-log moved it aside"
    for line in "$@"; do echo "$line"; done
  } >"$script"
  if "$skyhop" --headless --data-dir "$data" --script "$script" >"$work/$name.check.out" 2>&1; then
    echo "$name: save intact"
  else
    echo "$name: FAILED: the save is not intact"; cat "$work/$name.check.out"; failures=$((failures + 1))
  fi
}

long="$work/long_wait.txt"
printf 'load MainMenu\nset-store Coins int 2500\nwait 86400\n' >"$long"
for signal in TERM INT; do
  stop_run "script.$signal" $signal "$work/script.$signal" \
    "$skyhop" --headless --frame-time 0.0001 --data-dir "$work/script.$signal" --script "$long"
  grep -q "stopped by a signal" "$work/script.$signal.out" || { echo "script.$signal: FAILED: no stop line"; failures=$((failures + 1)); }
  check_save "script.$signal" "$work/script.$signal" "expect-store Coins 2500"
done

stop_run demo TERM "$work/demo" "$skyhop" --headless --demo --frame-time 0.0001 --data-dir "$work/demo"
check_save demo "$work/demo" "expect-store Player 2"

if "$skyhop" --has-window-build >/dev/null 2>&1; then
  # As in the window smoke test: the GL driver's own allocations are not ours to
  # leak-check (the window loop's leaks are checked by its unit tests).
  ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" ALSOFT_DRIVERS=null stop_run watch TERM "$work/watch" \
    "$skyhop" --demo --watch --data-dir "$work/watch"
  check_save watch "$work/watch" "expect-store Player 2"
fi

[ $failures -eq 0 ] && echo "stop signals: every run ended in time with its save intact" && exit 0
echo "stop signals: $failures failures"
exit 1
