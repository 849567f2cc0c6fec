#!/usr/bin/env bash
# End to end, in a Wine prefix of its own made afresh, with the real program and a screen reader's
# client (accprobe) in another process: the first start's about box, before the main window
# exists, is named by its title and closed by Finished's default action; then Start's and Stop's
# default actions drive the stopwatch as clicks do (the task-bar title counts, then stops).
# Usage: accessibility_e2e.sh WORK_DIR ZENTRIK_EXE WINPROBE_EXE ACCPROBE_EXE
set -u
. "$(dirname "$0")/e2e.sh"
run_in_fresh_prefix "$1" "$0" "$@"
EXE=$2 PROBE=$3 ACCPROBE=$4

log=$(mktemp)
app=""
trap '[ -n "$app" ] && kill $app 2>/dev/null; rm -f "$log"' EXIT

# acc ARG...: accprobe (see tests/e2e/accprobe.cpp).
acc() { captured "$ACCPROBE" "$@"; }

wine "$EXE" >"$log" 2>&1 </dev/null &
app=$!
wait_until 30 "the first start shows the about box" about_box_origin || exit 1
box=$(window_handle '^' $ABOUT_W $ABOUT_H) || { echo "FAIL: no handle for the about box" >&2; exit 1; }
tree=$(acc tree "$box") || { echo "FAIL: no accessible tree for the about box" >&2; exit 1; }
echo "$tree"
name=$(head -n1 <<<"$tree" | cut -d'|' -f3)
[[ "$name" =~ ^Zentrik\ v2[.]00 ]] || { echo "FAIL: the about box is named '$name'" >&2; exit 1; }
grep -q '^[0-9]*|43|Finished||[0-9a-f]*|[0-9,]*|Press$' <<<"$tree" || { echo "FAIL: no Finished button" >&2; exit 1; }
echo "ok: the about box is '$name' and has its Finished button"
main_window_origin >/dev/null 2>&1 && { echo "FAIL: the main window is up with the first start's box" >&2; exit 1; }

acc do "$box" Finished || { echo "FAIL: Finished's default action" >&2; exit 1; }
wait_while 10 "Finished's default action closes the about box" about_box_origin || exit 1
wait_until 20 "the main window comes after the about box" main_window_origin || exit 1
main=$(window_handle "$MAIN_TITLE" $MAIN_W $MAIN_H) || { echo "FAIL: no handle for the main window" >&2; exit 1; }

acc do "$main" Start || { echo "FAIL: Start's default action" >&2; exit 1; }
wait_until 20 "Start's default action starts the stopwatch: the title counts" \
  window_title_matching '^000:0[1-9]\.00 Zentrik v2\.00' || exit 1
acc do "$main" Stop || { echo "FAIL: Stop's default action" >&2; exit 1; }
wait_until 10 "Stop's default action stops it: the title shows the hundredths" \
  window_title_matching '^000:[0-9]{2}\.[0-9]{2} Zentrik v2\.00' || exit 1
acc wait "$main" "Elapsed time" "$(window_title_matching '^[0-9]{3}:' | cut -d' ' -f1)" ||
  { echo "FAIL: the elapsed time's value is not the stopped time" >&2; exit 1; }
echo "ok: the elapsed time reads as the title does"
close_and_wait || exit 1
echo "e2e accessibility: passed"
