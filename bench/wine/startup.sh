#!/usr/bin/env bash
# Start-up of two builds of the stopwatch side by side, under scripts/with-wine.sh (one prefix and
# one display): from the start of `wine EXE` until the main window is on the screen (its X window
# mapped: the layout laid out at the display's DPI and its pictures drawn for it), the CPU time
# of the program's threads, which a busy machine moves little, and the time on the clock. The
# prefix's server and services are warm, and the product key is made so that neither is a first
# start. The builds take turns, in both orders each round, so that a slow moment of the machine
# costs both alike; prints each start, then for each measure the median of each build and the
# median of the rounds' ratios A/B, each round's being the geometric mean of its two orders.
# Usage: startup.sh ROUNDS A_EXE B_EXE
set -eu
rounds=$1 a=$2 b=$3
. "$(dirname "$0")/../../tests/e2e/e2e.sh"
set -e

wine reg add "$PRODUCT_KEY" /f >/dev/null 2>&1 </dev/null
wine cmd /c exit </dev/null >/dev/null 2>&1 || true

cpu_ns() { cat "/proc/$1"/task/*/schedstat 2>/dev/null | awk '{s += $1} END {printf "%.0f\n", s}'; }

# start_ms EXE: "CPU WALL", the program's CPU milliseconds and the clock's from the start until a
# window titled as the main window is mapped.
start_ms() {
  local t0 t1 cpu pid end
  t0=$(date +%s%N)
  wine "$1" >/dev/null 2>&1 </dev/null &
  pid=$!
  end=$((SECONDS + 60))
  until xdotool search --onlyvisible --name "$MAIN_TITLE" >/dev/null 2>&1; do
    [ $SECONDS -lt $end ] || { echo "FAIL: $1 showed no main window in 60 s" >&2; kill "$pid"; return 1; }
    sleep 0.005
  done
  t1=$(date +%s%N)
  cpu=$(cpu_ns "$pid")
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  # The next start begins once this program is gone from the server.
  wait_while 20 "the stopwatch ends" xdotool search --name "$MAIN_TITLE" >/dev/null
  echo "$((cpu / 1000000)) $(((t1 - t0) / 1000000))"
}

start_ms "$a" >/dev/null  # the first start of any program in a prefix pays for its caches
results=()
for round in $(seq 1 "$rounds"); do
  a1=$(start_ms "$a"); b1=$(start_ms "$b")
  b2=$(start_ms "$b"); a2=$(start_ms "$a")
  echo "round $round (CPU, clock ms): A $a1, $a2; B $b1, $b2"
  results+=("$a1 $a2 $b1 $b2")
done
printf '%s\n' "${results[@]}" | python3 -c '
import math, statistics, sys
rows = [list(map(float, line.split())) for line in sys.stdin]
for k, what in ((0, "CPU"), (1, "clock")):
    a = [r[k] for r in rows] + [r[2 + k] for r in rows]
    b = [r[4 + k] for r in rows] + [r[6 + k] for r in rows]
    ratios = [math.sqrt((r[k] / r[4 + k]) * (r[2 + k] / r[6 + k])) for r in rows]
    print(f"start-up, {what}: median A {statistics.median(a):.0f} ms, B {statistics.median(b):.0f} ms; "
          f"A/B {statistics.median(ratios):.3f} (rounds {min(ratios):.3f} to {max(ratios):.3f})")
'
