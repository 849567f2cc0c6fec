#!/usr/bin/env bash
# End to end, in a Wine prefix of its own made afresh: the first start shows the about box before
# the main window; Finished, Start, Lap, About while running (the task-bar title keeps counting
# behind the box), Finished, Stop and close, all with real X mouse clicks; the registry then holds
# the window's position as REG_DWORD values, and a second start opens at the stored position
# without the about box.
# Usage: about_e2e.sh WORK_DIR ZENTRIK_EXE WINPROBE_EXE
set -u
. "$(dirname "$0")/e2e.sh"
run_in_fresh_prefix "$1" "$0" "$@"
EXE=$2 PROBE=$3

log=$(mktemp)
app=""
trap '[ -n "$app" ] && kill $app 2>/dev/null; rm -f "$log"' EXIT

# ---- First start: the about box comes alone.
wine "$EXE" >"$log" 2>&1 </dev/null &
app=$!
wait_until 30 "the first start shows the about box" about_box_origin || exit 1
if main_window_origin >/dev/null 2>&1; then
  echo "FAIL: the main window is shown together with the first start's about box" >&2; exit 1
fi
echo "ok: no main window while the about box is up"
click_client "$(about_box_origin)" $FINISHED_X $FINISHED_Y
wait_while 10 "Finished closes the about box" about_box_origin || exit 1
wait_until 20 "the main window comes after the about box" main_window_origin || exit 1
main=$(main_window_origin)
first_title=$(window_title_matching '^Zentrik$') || { echo "FAIL: the application title is not the product title" >&2; exit 1; }
echo "ok: application title '$first_title'"

click_client "$main" $START_X $BUTTON_Y
wait_until 20 "the title counts whole seconds while running" window_title_matching '^000:0[1-9]\.00 Zentrik v2\.00' || exit 1
click_client "$main" $LAP_X $BUTTON_Y

# ---- About while running: the title goes on counting behind the box.
click_client "$main" $ABOUT_X $BUTTON_Y
wait_until 10 "About shows the about box" about_box_origin || exit 1
box=$(about_box_origin)
before=$(window_title_matching '^[0-9]{3}:')
wait_until 5 "the title changes while the about box is up (was: $before)" title_is_not "$before" || exit 1
about_box_origin >/dev/null || { echo "FAIL: the about box went away by itself" >&2; exit 1; }
echo "ok: the about box is still up"
click_client "$box" $FINISHED_X $FINISHED_Y
wait_while 10 "Finished closes the about box" about_box_origin || exit 1

click_client "$main" $START_X $BUTTON_Y
wait_until 10 "Stop shows a time with its hundredths" window_title_matching '^000:[0-9]{2}\.[0-9]{2} Zentrik v2\.00' || exit 1
geometry=$(probe list | awk -F'|' '$3 == 1 && $6 ~ /^Zentrik v2[.]00/ { print $4; exit }')
close_and_wait || exit 1

# ---- The registry holds where the window was.
pair=$(stored FormMainLeft FormMainTop) ||
  { echo "FAIL: no REG_DWORD FormMainLeft or FormMainTop (read: \"$pair\")" >&2; exit 1; }
IFS=, read -r left top <<<"$pair"
IFS=, read -r gx gy _ _ <<<"$geometry"
echo "stored: FormMainLeft=$left FormMainTop=$top (window was at $gx,$gy)"
[ "$left" = "$gx" ] && [ "$top" = "$gy" ] || { echo "FAIL: stored position differs from the window's" >&2; exit 1; }

# ---- Second start: at the stored position, no about box. The first start opened centred, so a
# position of its own is stored first, to tell a restored window from a centred one.
left=40 top=30
store FormMainLeft $left
store FormMainTop $top
[ "$(stored FormMainLeft FormMainTop)" = "$left,$top" ] || { echo "FAIL: cannot store a position" >&2; exit 1; }
wine "$EXE" >"$log" 2>&1 </dev/null &
app=$!
wait_until 30 "the second start shows the main window" main_window_or_about_box || exit 1
if about_box_origin >/dev/null 2>&1; then
  echo "FAIL: the second start shows the about box" >&2; exit 1
fi
main_window_origin >/dev/null || { echo "FAIL: the main window is not shown" >&2; exit 1; }
geometry=$(probe list | awk -F'|' '$3 == 1 && $6 ~ /^Zentrik v2[.]00/ { print $4; exit }')
IFS=, read -r gx gy _ _ <<<"$geometry"
[ "$gx" = "$left" ] && [ "$gy" = "$top" ] || { echo "FAIL: opened at $gx,$gy, not at $left,$top" >&2; exit 1; }
echo "ok: the second start opens at $gx,$gy without the about box"
close_and_wait || exit 1
echo "e2e about: passed"
