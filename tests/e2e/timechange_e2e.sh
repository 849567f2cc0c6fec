#!/usr/bin/env bash
# End to end, in a Wine prefix of its own made afresh: the real program's wall clock jumps while
# the stopwatch runs, its monotonic clock going on as it was (libfaketime preloaded into it alone,
# its offset read from a file at every reading). A jump ahead with no WM_TIMECHANGE is what a
# suspend looks like under Wine, whose performance counter stops meanwhile: it is counted. A jump
# ahead that the time change message announces (sent by the probe right after it moves the
# clock, as Windows broadcasts it when a program sets the time) is not, nor is a jump back, which
# is then forgotten: later suspends count, after a reset too. A stray WM_TIMECHANGE soon after a
# suspend drops nothing.
# Usage: timechange_e2e.sh WORK_DIR ZENTRIK_EXE WINPROBE_EXE LIBFAKETIME
set -u
. "$(dirname "$0")/e2e.sh"
run_in_fresh_prefix "$1" "$0" "$@"
EXE=$2 PROBE=$3 FAKETIME=$4

offset="$1/offset"
echo "+0" >"$offset"
log=$(mktemp)
app=""
trap '[ -n "$app" ] && kill $app 2>/dev/null; rm -f "$log"' EXIT

# The running time in whole seconds, from the title ("MMM:SS.00 Zentrik ...").
elapsed() {
  local title
  title=$(window_title_matching '^[0-9]{3,}:[0-9]{2}\.') || return 1
  [[ "$title" =~ ^([0-9]+):([0-9]{2}) ]] || return 1
  echo $((10#${BASH_REMATCH[1]} * 60 + 10#${BASH_REMATCH[2]}))
}
at_least() { local now; now=$(elapsed) && [ "$now" -ge "$1" ]; }
# expect_between WHAT LOW HIGH: the running time lies in [LOW, HIGH).
expect_between() {
  local now
  now=$(elapsed) || { echo "FAIL: no running time in the title" >&2; exit 1; }
  if [ "$now" -lt "$2" ] || [ "$now" -ge "$3" ]; then
    echo "FAIL: $1: the stopwatch shows $now s, not between $2 and $3" >&2; exit 1
  fi
  echo "ok: $1 ($now s)"
}

probe list >/dev/null  # the prefix's server, started without the preloaded library
LD_PRELOAD="$FAKETIME" FAKETIME_TIMESTAMP_FILE="$offset" FAKETIME_NO_CACHE=1 FAKETIME_DONT_FAKE_MONOTONIC=1 \
  wine "$EXE" >"$log" 2>&1 </dev/null &
app=$!
wait_for_main_window 30 || exit 1
main=$(main_window_origin)
click_client "$main" $START_X $BUTTON_Y
wait_until 20 "the stopwatch runs" at_least 2 || exit 1

# ---- A suspend of ten minutes, as Wine shows one: the wall clock ahead, nothing announced.
before=$(elapsed)
echo "+600" >"$offset"
wait_until 20 "a jump of the wall clock 600 s ahead, unannounced, is counted" at_least $((before + 600)) || exit 1
expect_between "counted once" $((before + 600)) $((before + 630))

# ---- A suspend of five minutes, then within a second a WM_TIMECHANGE that announces no change
# (any program can broadcast one): the suspend stays counted.
before=$(elapsed)
wine "$PROBE" stray "Z:$offset" "+900" 300 </dev/null || { echo "FAIL: the probe could not write the offset" >&2; exit 1; }
wait_until 20 "a suspend followed by a stray WM_TIMECHANGE is counted" at_least $((before + 300)) || exit 1
expect_between "counted once" $((before + 300)) $((before + 330))

# ---- The time set 30 minutes ahead, announced, while the program is minimized (its main window
# hidden, the title counting): not counted.
probe app minimize >/dev/null || { echo "FAIL: no application window to minimize" >&2; exit 1; }
wait_while 10 "the main window goes with the minimize" main_window_origin || exit 1
before=$(elapsed)
wine "$PROBE" timechange "Z:$offset" "+2700" >/dev/null 2>&1 </dev/null || { echo "FAIL: the probe could not set the time" >&2; exit 1; }
wait_until 20 "the stopwatch goes on after the announced change" at_least $((before + 5)) || exit 1
expect_between "a change of the time announced by WM_TIMECHANGE is not counted" $((before + 5)) $((before + 60))
probe app restore >/dev/null
wait_until 10 "the main window comes back" main_window_origin || exit 1

# ---- The time set 40 minutes back, unannounced: not counted, and the stopwatch never goes back.
before=$(elapsed)
echo "+300" >"$offset"
wait_until 20 "the stopwatch goes on after the time was set back" at_least $((before + 5)) || exit 1
expect_between "a change of the time back, unannounced, is not counted" $((before + 5)) $((before + 60))

# ---- After the set-back, a suspend of 15 minutes is counted, and another after a reset.
before=$(elapsed)
echo "+1200" >"$offset"
wait_until 20 "a suspend after the set-back is counted" at_least $((before + 900)) || exit 1
expect_between "counted once" $((before + 900)) $((before + 930))
click_client "$main" $START_X $BUTTON_Y  # Stop
click_client "$main" $LAP_X $BUTTON_Y  # Reset
wait_until 10 "the reset" window_title_matching '^000:00[.]00 ' || exit 1
click_client "$main" $START_X $BUTTON_Y
wait_until 20 "the stopwatch runs again" at_least 2 || exit 1
before=$(elapsed)
echo "+2100" >"$offset"
wait_until 20 "a suspend after the reset is counted" at_least $((before + 900)) || exit 1
expect_between "counted once" $((before + 900)) $((before + 930))

click_client "$main" $START_X $BUTTON_Y
close_and_wait || exit 1
echo "e2e time change: passed"
