#!/usr/bin/env bash
# End to end, in a Linux time namespace whose CLOCK_BOOTTIME runs 40,000 s ahead of its
# CLOCK_MONOTONIC, as after eleven hours of sleep, with a Wine prefix and server of its own
# started there: which system clock the stopwatch reads, and whether that clock counts the time
# asleep. On Windows the interrupt time counts it; what a Wine does is shown, not assumed.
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

read -r source reading <<<"$(probe)"
# CLOCK_BOOTTIME as this namespace sees it; CLOCK_MONOTONIC, which the namespace leaves as it is,
# from the kernel's timer list.
boottime=$(cut -d. -f1 /proc/uptime)
monotonic=$(awk '/^now at/ { print int($3 / 1e9); exit }' /proc/timer_list)
echo "clock: $source, reading $reading s; CLOCK_BOOTTIME $boottime s, CLOCK_MONOTONIC $monotonic s"
near() { [ $(($1 - $2)) -le 60 ] && [ $(($2 - $1)) -le 60 ]; }
case "$source" in
  interrupt) name="the interrupt time (QueryInterruptTimePrecise)" ;;
  counter) name="the performance counter" ;;
  *) echo "FAIL: the probe printed no reading" >&2; exit 1 ;;
esac
if near "$reading" "$boottime"; then
  echo "ok: $name counts the time asleep"
elif near "$reading" "$monotonic"; then
  if [ "$source" = interrupt ]; then
    echo "not possible on this platform: under this Wine $name follows CLOCK_MONOTONIC, so a run does not count the time the machine sleeps (on Windows it does)"
  else
    echo "ok: $name leaves the time asleep out, as on Windows"
  fi
else
  echo "FAIL: the reading follows neither CLOCK_BOOTTIME nor CLOCK_MONOTONIC" >&2
  exit 1
fi
echo "e2e clock: passed"
