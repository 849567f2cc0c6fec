# Shared helpers for the end-to-end scripts: run under scripts/with-wine.sh, which sets
# WINEPREFIX and DISPLAY. Sourced, not run.
set -u

E2E_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# Runs a tool, showing its last lines only where it fails (scripts/quiet.sh).
QUIET="$E2E_DIR/../../scripts/quiet.sh"

# run_in_fresh_prefix WORK_DIR SCRIPT ARG...: unless this is that run already, runs the script
# again under scripts/with-wine.sh, with a Wine prefix made afresh in WORK_DIR, so that the
# product's first start is real; does not return then.
run_in_fresh_prefix() {
  [ "${E2E_FRESH_PREFIX:-}" = 1 ] && return 0
  local work=$1; shift
  E2E_FRESH_PREFIX=1 exec "$E2E_DIR/../../scripts/with-wine.sh" --fresh "$work" bash "$@"
}

PRODUCT_KEY='HKCU\software\Halvercot\Zentrik'

# stored NAME...: the REG_DWORD values NAME... of the product key, as signed decimal numbers
# joined by commas (one missing left empty, and then a failure, the probe saying why), read by the
# probe: a start of the reg tool a read cost seconds on a loaded machine.
stored() { probe stored "$@"; }

# store NAME VALUE: a signed REG_DWORD value in the product key, written by the probe. Ends the
# test where it cannot be written: a value left unwritten would fail a test far from its cause.
store() { probe store "$1" "$2" || { echo "FAIL: cannot store $1 = $2 in the product key" >&2; exit 1; }; }

# close_and_wait: closes the main window of the program started as $app (its output in $log) and
# waits for it to end with exit code 0.
close_and_wait() {
  probe close 'Zentrik v2.00' || { echo "FAIL: no window to close" >&2; return 1; }
  wait_until 20 "the program ends when its window is closed" bash -c "! kill -0 $app" || return 1
  wait $app
  local rc=$?
  app=""
  [ $rc -eq 0 ] || { echo "FAIL: zentrik.exe exited with $rc" >&2; cat "$log" >&2; return 1; }
}

# captured EXE ARG...: a Windows program's output and its errors captured through files (see
# scripts/wine-exec.sh), the errors then shown on standard error; its exit status.
captured() {
  local out err rc
  out=$(mktemp) err=$(mktemp)
  wine "$@" >"$out" 2>"$err" </dev/null
  rc=$?
  tr -d '\r' <"$out"
  cat "$err" >&2
  rm -f "$out" "$err"
  return $rc
}

# winprobe list | close PREFIX | ...: asked of one probe kept running for the test ("winprobe
# serve"), since each start of a Wine program costs seconds on a loaded machine, most of a poll's
# time. A probe that has ended (the end of the session ends it) is started anew; a PROBE of its own
# (a subshell's) gets one of its own.
probe() {
  if [ "${probe_exe:-}" != "$PROBE" ] || ! kill -0 "$probe_pid" 2>/dev/null; then
    probe_serve || return 1
  fi
  local line
  # A subshell writes: a probe gone since would end it, not the test, by SIGPIPE.
  (IFS=$'\t'; printf '%s\n' "$*" >&"$probe_in") 2>/dev/null ||
    { echo "probe $*: the probe has ended" >&2; return 1; }
  while IFS= read -r -t 60 line <&"$probe_out"; do
    line=${line%$'\r'}
    case $line in
      "winprobe-done "*) return "${line#winprobe-done }" ;;
    esac
    printf '%s\n' "$line"
  done
  echo "probe $*: the probe ended or said nothing for 60 s" >&2
  return 1
}

# probe_serve: starts "$PROBE serve", its standard input and output two FIFOs held open here.
probe_serve() {
  [ -n "${probe_in:-}" ] && exec {probe_in}>&- {probe_out}<&-
  local fifos
  fifos=$(mktemp -d) && mkfifo "$fifos/in" "$fifos/out" || return 1
  wine "$PROBE" serve <"$fifos/in" >"$fifos/out" &
  probe_pid=$! probe_exe=$PROBE
  exec {probe_in}>"$fifos/in" {probe_out}<"$fifos/out"
  rm -rf "$fifos"
}

# The title of the top-level window whose text matches the extended regex $1, if any.
window_title_matching() {
  probe list | cut -d'|' -f6- | grep -E -m1 "$1"
}

# wait_until SECONDS DESCRIPTION COMMAND...: retries COMMAND until it succeeds or time runs out.
wait_until() { poll_until 0 "$@"; }

# wait_while SECONDS DESCRIPTION COMMAND...: retries COMMAND until it fails or time runs out.
wait_while() { poll_until 1 "$@"; }

# poll_until WANTED SECONDS DESCRIPTION COMMAND...: retries COMMAND until its exit status is 0
# (WANTED 0) or not 0 (WANTED 1), or time runs out; then shows what its last try printed.
poll_until() {
  local wanted=$1 limit=$2 what=$3; shift 3
  local end=$((SECONDS + limit)) rc last
  # Through a file, not a pipe: a Wine program's services inherit its output and outlive it.
  last=$(mktemp)
  while :; do
    "$@" >"$last" 2>&1 && rc=0 || rc=1
    [ $rc -eq "$wanted" ] && break
    if [ $SECONDS -ge $end ]; then
      echo "FAIL: timed out after ${limit}s waiting for: $what; the last try printed:" >&2
      tail -n 20 "$last" | sed 's/^/  | /' >&2
      rm -f "$last"
      return 1
    fi
    sleep 0.2
  done
  rm -f "$last"
  echo "ok: $what"
}

# visible_window REGEX WIDTH HEIGHT: the probe's line of the visible top-level window whose title
# matches and whose client area has that size.
visible_window() {
  probe list | awk -F'|' -v re="$1" -v size="$2,$3" '
    $3 == 1 && $6 ~ re { split($5, c, ","); if (c[3] "," c[4] == size) { print; found = 1; exit } }
    END { exit !found }'
}

# client_origin REGEX WIDTH HEIGHT: "X Y", the screen position of that window's client area.
client_origin() {
  local line
  line=$(visible_window "$@") || return 1
  awk -F'|' '{ split($5, c, ","); print c[1], c[2] }' <<<"$line"
}

# window_handle REGEX WIDTH HEIGHT: that window's handle, as the probes take it.
window_handle() {
  local line
  line=$(visible_window "$@") || return 1
  cut -d'|' -f1 <<<"$line"
}

# click_client "X0 Y0" X Y: a real X mouse click at client coordinates X, Y of the window whose
# client area starts at X0, Y0 on the screen.
click_client() {
  local x0 y0
  read -r x0 y0 <<<"$1"
  xdotool mousemove $((x0 + $2)) $((y0 + $3)) click 1
}

# The prefix's dots per inch (scripts/with-wine.sh sets them from ZENTRIK_LOGPIXELS); the windows
# lay themselves out for it.
E2E_DPI=${ZENTRIK_LOGPIXELS:-96}

# at_dpi V: the 96-dpi length V at the prefix's DPI, rounded as the program rounds (half away from 0).
at_dpi() { echo $(( ($1 * E2E_DPI + 48) / 96 )); }

# The main window's title and client size; the about box's client size (it has no title) and the
# centre of its Finished button in its client area.
MAIN_TITLE='^Zentrik v2[.]00'
MAIN_W=$(at_dpi 172) MAIN_H=$(at_dpi 90)
ABOUT_W=$(at_dpi 485) ABOUT_H=$(at_dpi 220)
FINISHED_X=$(at_dpi 433) FINISHED_Y=$(at_dpi 198)

# The main window's buttons in its client area: Start/Stop, Lap/Reset, About.
START_X=$(at_dpi 38) LAP_X=$(at_dpi 107) ABOUT_X=$(at_dpi 153) BUTTON_Y=$(at_dpi 72)

# title_is_not TITLE: the running title is there and differs from TITLE.
title_is_not() {
  local now
  now=$(window_title_matching '^[0-9]{3}:') && [ "$now" != "$1" ]
}

main_window_origin() { client_origin "$MAIN_TITLE" $MAIN_W $MAIN_H; }
about_box_origin() { client_origin '^' $ABOUT_W $ABOUT_H; }
main_window_or_about_box() { main_window_origin || about_box_origin; }

# wait_for_main_window SECONDS: waits for the main window; an about box that the product's first
# start shows before it is closed with Finished first.
wait_for_main_window() {
  wait_until "$1" "the main window or the first start's about box is shown" main_window_or_about_box || return 1
  if ! main_window_origin >/dev/null 2>&1; then
    local box
    box=$(about_box_origin) && click_client "$box" $FINISHED_X $FINISHED_Y
  fi
  wait_until "$1" "the main window is shown" main_window_origin
}
