#!/usr/bin/env bash
# Runs under scripts/with-wine.sh: measures one program after the other for SECONDS each and
# prints CPU seconds (its own process and wineserver), peak RSS and PSS, and the ratios.
# Usage: measure.sh SECONDS ZENTRIK_EXE MINIMAL_EXE WINPROBE_EXE
set -eu
seconds=$1 zentrik=$2 minimal=$3 PROBE=$4
. "$(dirname "$0")/../../tests/e2e/e2e.sh"
set -e
hz=$(getconf CLK_TCK)

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
server_pid() { pgrep -n -f wineserver; }

# measure EXE TITLE-REGEX START_CLICK: prints "cpu server_cpu hwm_kib pss_kib". Both programs'
# client areas are 172 x 90 at 96 dpi and scale with the prefix's DPI.
measure() {
  local exe=$1 title=$2 click=$3 name pid
  name=$(basename "$exe")
  wine "$exe" >/dev/null 2>&1 </dev/null &
  pid=$!  # wine execs the program's own process in its place
  wait_until 30 "$name shows its window" client_origin "$title" $MAIN_W $MAIN_H >&2 || exit 1
  if [ "$click" = yes ]; then
    click_client "$(client_origin "$title" $MAIN_W $MAIN_H)" $START_X $BUTTON_Y
    wait_until 10 "$name runs" window_title_matching '^000:' >&2 || exit 1
  fi
  local srv c0 s0 c1 s1
  srv=$(server_pid)
  c0=$(cpu_ticks "$pid"); s0=$(cpu_ticks "$srv")
  sleep "$seconds"
  c1=$(cpu_ticks "$pid"); s1=$(cpu_ticks "$srv")
  local hwm pss
  hwm=$(awk '/^VmHWM/ {print $2}' "/proc/$pid/status")
  pss=$(awk '/^Pss:/ {print $2}' "/proc/$pid/smaps_rollup")
  kill "$pid"; wait 2>/dev/null || true
  echo "$(( c1 - c0 )) $(( s1 - s0 )) $hwm $pss"
}

# Not a first start: no about box before the main window.
wine reg add 'HKCU\software\Halvercot\Zentrik' /f >/dev/null 2>&1
read -r mc ms mh mp < <(measure "$minimal" '^Minimal stopwatch' no)
read -r zc zs zh zp < <(measure "$zentrik" '^Zentrik v2[.]00' yes)
python3 - "$E2E_DPI" "$hz" "$seconds" "$mc" "$ms" "$mh" "$mp" "$zc" "$zs" "$zh" "$zp" <<'PY'
import sys
dpi, hz, secs, mc, ms, mh, mp, zc, zs, zh, zp = map(float, sys.argv[1:])
def row(name, c, s, h, p):
    print(f"  {name:10s} cpu {c/hz:5.2f} s + wineserver {s/hz:5.2f} s   peak RSS {h/1024:6.1f} MiB   PSS {p/1024:6.1f} MiB")
print(f"  over {secs:.0f} s at {dpi:.0f} dpi:")
row("minimal", mc, ms, mh, mp)
row("zentrik", zc, zs, zh, zp)
ratio = lambda a, b: a / b if b else float("inf")
print(f"  ratios zentrik/minimal: cpu {ratio(zc, mc):.2f} (with wineserver {ratio(zc + zs, mc + ms):.2f})"
      f", peak RSS {ratio(zh, mh):.2f}, PSS {ratio(zp, mp):.2f}")
PY
