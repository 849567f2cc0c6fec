#!/usr/bin/env bash
# End to end: starts the real zentrik.exe under Wine and Xvfb (closing a first start's about box),
# clicks Start with a real X mouse event, sees the task-bar title count, then Stop and Reset, and
# closes the window.
# Usage: stopwatch_e2e.sh ZENTRIK_EXE WINPROBE_EXE
set -u
EXE=$1 PROBE=$2
. "$(dirname "$0")/e2e.sh"

log=$(mktemp)
wine "$EXE" >"$log" 2>&1 </dev/null &
app=$!
trap 'kill $app 2>/dev/null; rm -f "$log"' EXIT

# The prefix may be new to the product: then its about box comes first.
wait_for_main_window 30 || exit 1
main=$(main_window_origin)

# At 96 dpi Start/Stop sits at (6, 61) to (72, 84) of the client area, Lap/Reset at (74, 61) to
# (140, 84); at other DPIs the window scales them.
click_client "$main" $START_X $BUTTON_Y
wait_until 20 "the title counts whole seconds while running" \
  window_title_matching '^000:0[1-9]\.00 Zentrik v2\.00' || exit 1

click_client "$main" $START_X $BUTTON_Y
# A running title changes every second; a stopped one stays. Until Wine has delivered the click
# the running title still shows, and it reads like a stopped one ("000:01.00", the hundredths of a
# stop being ".00" one time in a hundred), so the stop is the title that holds for 1.5 s.
stopped="" held_since=0 end=$((SECONDS + 10))
while :; do
  now=$(window_title_matching '^[0-9]{3}:') || now=""
  ms=$(($(date +%s%N) / 1000000))
  if [ "$now" != "$stopped" ]; then
    stopped=$now held_since=$ms
  elif [ -n "$now" ] && [ $((ms - held_since)) -ge 1500 ]; then
    break
  fi
  [ $SECONDS -lt $end ] || { echo "FAIL: no title held after Stop; the last was: $now" >&2; exit 1; }
  sleep 0.1
done
echo "stopped at: $stopped"
[[ $stopped =~ ^000:[0-9]{2}\.[0-9]{2}\ Zentrik\ v2\.00 ]] ||
  { echo "FAIL: the stopped title is not a time with its hundredths: $stopped" >&2; exit 1; }
echo "ok: the stopped title stays"

click_client "$main" $LAP_X $BUTTON_Y
wait_until 10 "reset shows zero in the title" window_title_matching '^000:00\.00 Zentrik v2\.00' || exit 1

probe close 'Zentrik v2.00' || { echo "FAIL: no window to close" >&2; exit 1; }
wait_until 20 "the program ends when its window is closed" bash -c "! kill -0 $app" || exit 1
wait $app
rc=$?
[ $rc -eq 0 ] || { echo "FAIL: zentrik.exe exited with $rc" >&2; cat "$log" >&2; exit 1; }
echo "e2e stopwatch: passed"
