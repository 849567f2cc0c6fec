#!/usr/bin/env bash
# End to end, in a Linux time namespace whose CLOCK_BOOTTIME runs 40,000 s ahead of its
# CLOCK_MONOTONIC, as after eleven hours of sleep, with a Wine prefix and server of its own
# started there: whether the performance counter, which the stopwatch reads, counts the time
# asleep. On Windows it does by the documentation; what a Wine does is shown, not assumed (where
# it does not, the stopwatch sees a suspend through the wall clock: e2e_timechange).
# Usage: clock_e2e.sh WORK_DIR CLOCKPROBE_EXE
set -u
ahead=40000
if [ "${E2E_TIME_NAMESPACE:-}" != 1 ]; then
  if ! unshare --time --boottime $ahead true 2>/dev/null; then
    echo "not possible on this platform: no Linux time namespace can be made here (it needs root and Linux 5.6); the sleep is not shown"
    exit 0
  fi
  E2E_TIME_NAMESPACE=1 exec unshare --time --boottime $ahead bash "$0" "$@"
fi
. "$(dirname "$0")/e2e.sh"
run_in_fresh_prefix "$1" "$0" "$@"
PROBE=$2

read -r reading <<<"$(probe)"
# CLOCK_BOOTTIME as this namespace sees it; CLOCK_MONOTONIC, which the namespace leaves as it is,
# from the kernel's timer list.
boottime=$(cut -d. -f1 /proc/uptime)
monotonic=$(awk '/^now at/ { print int($3 / 1e9); exit }' /proc/timer_list)
echo "clock: reading $reading s; CLOCK_BOOTTIME $boottime s, CLOCK_MONOTONIC $monotonic s"
[[ "$reading" =~ ^[0-9]+$ ]] || { echo "FAIL: the probe printed no reading" >&2; exit 1; }
near() { [ $(($1 - $2)) -le 60 ] && [ $(($2 - $1)) -le 60 ]; }
if near "$reading" "$boottime"; then
  echo "ok: the performance counter counts the time asleep, as on Windows"
elif near "$reading" "$monotonic"; then
  echo "ok: under this Wine the performance counter follows CLOCK_MONOTONIC and leaves the time asleep out (on Windows it counts it); the stopwatch sees a suspend there through the wall clock"
else
  echo "FAIL: the reading follows neither CLOCK_BOOTTIME nor CLOCK_MONOTONIC" >&2
  exit 1
fi
echo "e2e clock: passed"
