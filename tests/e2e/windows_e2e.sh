#!/usr/bin/env bash
# End to end, in a Wine prefix of its own made afresh: the windows behave as a Windows user
# expects. Each PART is a test of its own (tests/e2e/CMakeLists.txt), so that they run side by side:
#   activation          after the first start's about box and after About the main window is active
#   minimize            minimize takes the window away (no bar of the task-bar window on the screen)
#                       while the title counts, and restore brings it back where it was
#   session_end         the end of the session (wineboot --end-session) saves the position, also
#                       while the about box is up
#   mutex               an instance waits for the product's position mutex before it writes
#   two_instances       two instances closed at once leave one instance's pair
#   offscreen           a position wholly off the screen opens on it
#   first_start_close   a close request to the application window during the first start's about
#                       box ends the program cleanly and stores the place a first start centres
# Usage: windows_e2e.sh WORK_DIR ZENTRIK_EXE WINPROBE_EXE PART
set -u
. "$(dirname "$0")/e2e.sh"
run_in_fresh_prefix "$1" "$0" "$@"
EXE=$2 PROBE=$3 PART=$4

log=$(mktemp)
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done; rm -f "$log"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

MUTEX='Local\Halvercot Zentrik position'

start() { wine "$EXE" >"$log" 2>&1 </dev/null & pids+=($!); }
# ended PID: the process has ended with exit code 0.
ended() {
  wait_until 20 "zentrik.exe ($1) ends" bash -c "! kill -0 $1" || return 1
  wait "$1"
  local rc=$?
  [ $rc -eq 0 ] || { echo "FAIL: zentrik.exe exited with $rc" >&2; cat "$log" >&2; return 1; }
}
pair() { stored FormMainLeft FormMainTop; }
pair_is() { [ "$(pair)" = "$1" ]; }

# Fields of the list's lines: handle|class|visible|x,y,w,h|cx,cy,cw,ch|title
main_windows() { probe list | awk -F'|' '$2 == "ZentrikWindow" && $3 == 1 && $6 ~ /^Zentrik v2[.]00/'; }
main_geometry() { main_windows | cut -d'|' -f4 | head -n1; }
# main_at X,Y: a main window is at that place.
main_at() { main_windows | cut -d'|' -f4 | cut -d, -f1,2 | grep -qx "$1"; }
main_hidden() { [ -z "$(main_windows)" ]; }
main_count_is() { [ "$(main_windows | wc -l)" -eq "$1" ]; }
foreground_is_main() { probe foreground | awk -F'|' '$6 ~ /^Zentrik v2[.]00/ { f = 1 } END { exit !f }'; }
# A visible window drawn on the screen with the minimized size: the bar of an unmanaged window.
minimized_bar_shown() {
  probe list | awk -F'|' '$3 == 1 { split($4, r, ","); if (r[3] == 160 && r[4] == 24 && r[1] > -160 && r[2] > -24) f = 1 } END { exit !f }'
}
app_button_shown() { probe list | awk -F'|' '$2 == "ZentrikWindow" && $3 == 1 && $6 == "Zentrik" { f = 1 } END { exit !f }'; }

# ---- activation: Finished leaves the main window active, at the first start and after About.
activation() {
  start; app=${pids[-1]}
  wait_until 30 "the first start shows the about box" about_box_origin || exit 1
  app_button_shown || fail "no task-bar button while the first start's about box is up"
  echo "ok: the task-bar button is there with the first start's about box"
  click_client "$(about_box_origin)" $FINISHED_X $FINISHED_Y
  wait_until 20 "the main window comes after the about box" main_window_origin || exit 1
  wait_until 5 "the main window is active after the first start's box" foreground_is_main || exit 1

  main=$(main_window_origin)
  click_client "$main" $ABOUT_X $BUTTON_Y
  wait_until 10 "About shows the about box" about_box_origin || exit 1
  click_client "$(about_box_origin)" $FINISHED_X $FINISHED_Y
  wait_while 10 "Finished closes the about box" about_box_origin || exit 1
  wait_until 5 "the main window is active again after the about box" foreground_is_main || exit 1
  probe close 'Zentrik v2.00' || fail "no window to close"
  ended "$app" || exit 1
}

# ---- minimize: minimize and restore, twice: by SC_RESTORE (the task-bar button) and by the shell's
# restore of the application window (Alt-Tab), while the stopwatch runs; then an activation of the
# application window passes on to the main window.
minimize() {
  store FormMainLeft 300; store FormMainTop 300
  start; app=${pids[-1]}
  wait_until 30 "the main window is shown" main_window_origin || exit 1
  click_client "$(main_window_origin)" $START_X $BUTTON_Y
  wait_until 20 "the title counts" window_title_matching '^000:0[1-9]\.00 Zentrik v2\.00' || exit 1
  before=$(main_geometry)
  for way in restore show; do
    probe main minimize || fail "no main window to minimize"
    wait_until 10 "minimize takes the main window off the screen" main_hidden || exit 1
    minimized_bar_shown && fail "a minimized bar is drawn on the screen"
    echo "ok: no minimized bar on the screen"
    title=$(window_title_matching '^[0-9]{3}:')
    wait_until 5 "the title counts while minimized (was: $title)" title_is_not "$title" || exit 1
    probe app $way || fail "no application window"
    wait_until 10 "$way brings the main window back" main_window_origin || exit 1
    [ "$(main_geometry)" = "$before" ] || fail "restored at $(main_geometry), not at $before"
    wait_until 5 "the restored main window is active" foreground_is_main || exit 1
  done
  probe app activate || fail "no application window"
  wait_until 5 "an activation of the application window leaves the main window active" foreground_is_main || exit 1
  probe close 'Zentrik v2.00' || fail "no window to close"
  ended "$app" || exit 1
}

# ---- session_end: the end of the session saves the position: with the main window up, and with
# the about box up.
session_end() {
  for with_box in no yes; do
    store FormMainLeft 300; store FormMainTop 300
    start; app=${pids[-1]}
    wait_until 30 "the main window is shown" main_window_origin || exit 1
    probe move "$(main_windows | cut -d'|' -f1 | head -n1)" 110 55 || fail "cannot move the window"
    wait_until 5 "the window is at 110,55" main_at 110,55 || exit 1
    if [ $with_box = yes ]; then
      click_client "$(main_window_origin)" $ABOUT_X $BUTTON_Y
      wait_until 10 "About shows the about box" about_box_origin || exit 1
    fi
    "$QUIET" wineboot --end-session
    wait_until 20 "the session's end ends zentrik.exe" bash -c "! kill -0 $app" || exit 1
    wait "$app" 2>/dev/null
    pair_is 110,55 || fail "after the end of the session (about box up: $with_box) the registry holds $(pair), not 110,55"
    echo "ok: the end of the session saved 110,55 (about box up: $with_box)"
    "$QUIET" wine cmd /c exit || fail "Wine's services did not start again after the session's end"
  done
}

# ---- mutex: an instance that closes waits for the product's position mutex before it writes.
mutex() {
  store FormMainLeft 300; store FormMainTop 300
  start; app=${pids[-1]}
  wait_until 30 "the main window is shown" main_window_origin || exit 1
  probe move "$(main_windows | cut -d'|' -f1 | head -n1)" 120 80 || fail "cannot move the window"
  wait_until 5 "the window is at 120,80" main_at 120,80 || exit 1
  held=$(mktemp)
  wine "$PROBE" hold "$MUTEX" zentrik-e2e-release >"$held" 2>/dev/null </dev/null & pids+=($!)
  holder=${pids[-1]}
  wait_until 10 "the test holds the position mutex" grep -q held "$held" || exit 1
  probe close 'Zentrik v2.00' || fail "no window to close"
  wait_until 10 "the closed window is hidden" main_hidden || exit 1
  kill -0 "$app" 2>/dev/null || fail "the instance ended without waiting for the mutex"
  pair_is 300,300 || fail "the instance wrote $(pair) while another held the mutex"
  echo "ok: nothing written while the mutex is held"
  probe set zentrik-e2e-release || fail "cannot let the mutex go"
  wait "$holder"; rm -f "$held"
  ended "$app" || exit 1
  pair_is 120,80 || fail "after the mutex was let go the registry holds $(pair), not 120,80"
  echo "ok: written once the mutex was free"
}

# ---- two_instances: two instances closed at once, many times over: the pair is one instance's.
# A stored pair first, so that neither instance is a first start.
two_instances() {
  store FormMainLeft 300; store FormMainTop 300
  for round in $(seq 1 12); do
    start; a=${pids[-1]}
    start; b=${pids[-1]}
    wait_until 30 "two main windows (round $round)" main_count_is 2 || exit 1
    handles=($(main_windows | cut -d'|' -f1))
    probe move "${handles[0]}" $((100 + round)) 100 && probe move "${handles[1]}" 600 $((400 + round)) ||
      fail "cannot move the windows"
    wait_until 5 "one window moved" main_at $((100 + round)),100 && wait_until 5 "both windows moved" main_at 600,$((400 + round)) || exit 1
    probe close 'Zentrik v2.00' || fail "no window to close"
    ended "$a" && ended "$b" || exit 1
    got=$(pair)
    case "$got" in
      "$((100 + round)),100" | "600,$((400 + round))") ;;
      *) fail "round $round: a torn pair $got; the key holds: $(wine reg query "$PRODUCT_KEY" 2>&1 </dev/null | tr -d '\r')" ;;
    esac
  done
  echo "ok: 12 rounds of two instances closed at once leave whole pairs"
}

# ---- offscreen: a position wholly off the screen opens on it, at the nearest place.
offscreen() {
  store FormMainLeft 9000; store FormMainTop -3000
  start; app=${pids[-1]}
  wait_until 30 "the main window is shown" main_window_origin || exit 1
  [ "$(pair)" = 9000,-3000 ] || fail "the stored position is $(pair), not 9000,-3000"
  IFS=, read -r gx gy gw _ <<<"$(main_geometry)"
  [ "$gy" = 0 ] && [ $((gx + gw)) = 1280 ] || fail "opened at $gx,$gy (width $gw), not at the top right of the 1280-wide screen"
  echo "ok: a position off the screen opened at $gx,$gy"
  probe close 'Zentrik v2.00' || fail "no window to close"
  ended "$app" || exit 1
  pair_is "$gx,$gy" || fail "stored $(pair), not where the window was"
}

# ---- first_start_close: a close request to the program during the first start's about box ends
# it cleanly, the key holding the place where a first start opens the main window (seen first).
first_start_close() {
  start; app=${pids[-1]}
  wait_until 30 "the first start shows the about box" about_box_origin || exit 1
  click_client "$(about_box_origin)" $FINISHED_X $FINISHED_Y
  wait_until 20 "the main window comes after the about box" main_window_origin || exit 1
  centred=$(main_geometry | cut -d, -f1,2)
  probe close 'Zentrik v2.00' || fail "no window to close"
  ended "$app" || exit 1

  "$QUIET" wine reg delete "$PRODUCT_KEY" /f || fail "cannot delete the product key"
  start; app=${pids[-1]}
  wait_until 30 "the first start shows the about box" about_box_origin || exit 1
  probe app close || fail "no application window"
  ended "$app" || exit 1
  pair_is "$centred" || fail "stored $(pair), not $centred, where the window would have opened"
  echo "ok: SC_CLOSE during the first start's box ended the program, the key holds $(pair)"
}

case "$PART" in
  activation | minimize | session_end | mutex | two_instances | offscreen | first_start_close) "$PART" ;;
  *) fail "no part $PART" ;;
esac
echo "e2e windows, $PART: passed"
