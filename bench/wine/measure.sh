#!/usr/bin/env bash
# One slot of the side-by-side benchmark, run under scripts/with-wine.sh (a prefix and a display
# of its own). Starts each program in turn and measures it in two phases, idle (the timer ticking,
# the stopwatch stopped) and running (after a click on its start), each for SECONDS. Before each
# phase it leaves SYNC_DIR/SLOT.STEP.PHASE.ready and waits for SYNC_DIR/STEP.PHASE.go, so that the
# driver (bench/wine/side_by_side.sh) starts the phase in every slot at once.
# Prints one line per program: "STEP NAME IDLE_CPU IDLE_SERVER RUN_CPU RUN_SERVER USS_KIB PSS_KIB
# IMAGE_KIB" (CPU in nanoseconds; the server is this prefix's wineserver; USS is the program's
# private memory, PSS the sum over every process of the prefix, IMAGE the private pages of the
# program's own executable mapped from its file, all at the end of the running phase).
# Usage: measure.sh SECONDS SYNC_DIR SLOT WINPROBE_EXE EXE...
set -eu
seconds=$1 sync=$2 slot=$3 PROBE=$4
shift 4
. "$(dirname "$0")/../../tests/e2e/e2e.sh"
set -e

# CPU time of all threads of a process, in nanoseconds (the clock ticks of /proc/PID/stat are
# 10 ms, too coarse for the idle phase).
cpu_ns() { cat "/proc/$1"/task/*/schedstat 2>/dev/null | awk '{s += $1} END {printf "%.0f\n", s}'; }

# The wineserver of this prefix: it works in the server directory that Wine names after the
# prefix's device and inode numbers (server-DEV-INODE, in hexadecimal).
server_pid() {
  local dev ino dir p
  read -r dev ino < <(stat -c '%d %i' "$WINEPREFIX")
  dir=$(printf 'server-%x-%x' "$dev" "$ino")
  for p in $(pgrep -u "$(id -u)" wineserver); do
    [ "$(basename "$(readlink "/proc/$p/cwd" 2>/dev/null)")" = "$dir" ] && { echo "$p"; return 0; }
  done
  echo "no wineserver works in $dir" >&2
  return 1
}

# The processes of this prefix: those whose environment names it.
prefix_pids() {
  local p
  for p in /proc/[0-9]*; do
    tr '\0' '\n' <"$p/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" && echo "${p#/proc/}"
  done
  return 0
}

uss_kib() { awk '/^Private_(Clean|Dirty):/ {s += $2} END {print s}' "/proc/$1/smaps_rollup"; }
# image_kib PID EXE: the private pages of the mappings of that file. Only this process maps it,
# so under Wine its pages count in USS; Windows counts an image's pages as shareable, not as
# the process's private bytes.
image_kib() {
  awk -v exe="$(readlink -f "$2")" '/^[0-9a-f]+-[0-9a-f]+ / {mine = ($6 == exe)}
    mine && /^Private_(Clean|Dirty):/ {s += $2} END {print s + 0}' "/proc/$1/smaps"
}
pss_sum_kib() {
  local p s=0 v
  for p in $(prefix_pids); do
    v=$(awk '/^Pss:/ {print $2}' "/proc/$p/smaps_rollup" 2>/dev/null) && s=$((s + ${v:-0}))
  done
  echo $s
}

# barrier STEP PHASE: tells the driver this slot is ready and waits for it to start the phase.
# Polled every 20 ms, so that the slots start within a few hundredths of a second of each other.
barrier() {
  local end=$((SECONDS + 300))
  touch "$sync/$slot.$1.$2.ready"
  until [ -e "$sync/$1.$2.go" ]; do
    [ $SECONDS -lt $end ] || { echo "FAIL: the driver did not start step $1, $2" >&2; exit 1; }
    sleep 0.02
  done
}

# cpu_over PID SERVER: "CPU SERVER_CPU" nanoseconds used over SECONDS.
cpu_over() {
  local c0 s0 c1 s1
  c0=$(cpu_ns "$1"); s0=$(cpu_ns "$2")
  sleep "$seconds"
  c1=$(cpu_ns "$1"); s1=$(cpu_ns "$2")
  echo "$((c1 - c0)) $((s1 - s0))"
}

# fresh_server: ends the prefix's wineserver and Wine's services and starts them anew, as
# scripts/with-wine.sh does, so that nothing a program leaves behind costs in a later step. Under
# Wine 8 each start of the stopwatch (which, unlike the minimal program, asks for the monitors)
# rewrites the display devices' registry keys, and the server saves the whole system registry
# about 25 seconds later, some 10 ms of its CPU; ending the server saves it at once.
fresh_server() {
  wineserver -k 2>/dev/null || true
  wineserver -w
  wineserver -p >/dev/null 2>&1
  wine cmd /c exit </dev/null >/dev/null 2>&1 || true
}

# Not a first start: no about box before the main window.
wine reg add "$PRODUCT_KEY" /f >/dev/null 2>&1 </dev/null
step=0
for exe in "$@"; do
  step=$((step + 1))
  fresh_server
  srv=$(server_pid)
  name=$(basename "$exe" .exe)
  case "$name" in
    bench_minimal) title='^Minimal stopwatch' start_x=$((MAIN_W / 2)) running='^Minimal stopwatch running' ;;
    *) title=$MAIN_TITLE start_x=$START_X running='^000:' ;;
  esac
  wine "$exe" >/dev/null 2>&1 </dev/null &
  pid=$!  # wine execs the program's own process in its place
  wait_until 60 "$name shows its window" client_origin "$title" $MAIN_W $MAIN_H >&2 || exit 1
  barrier $step idle
  read -r ic is < <(cpu_over "$pid" "$srv")
  click_client "$(client_origin "$title" $MAIN_W $MAIN_H)" $start_x $BUTTON_Y
  wait_until 30 "$name runs" window_title_matching "$running" >&2 || exit 1
  barrier $step run
  read -r rc rs < <(cpu_over "$pid" "$srv")
  uss=$(uss_kib "$pid") pss=$(pss_sum_kib) image=$(image_kib "$pid" "$exe")
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  echo "$step $name $ic $is $rc $rs $uss $pss $image"
done
