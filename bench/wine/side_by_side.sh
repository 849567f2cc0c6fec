#!/usr/bin/env bash
# The Wine benchmark, side by side: two slots, each a Wine prefix and an Xvfb display of its own
# (scripts/with-wine.sh), run at the same time, so that both programs of a pair see the same load
# of the machine. Each round measures one pair, the stopwatch in one slot and the minimal program
# in the other (the slots swap every round), and one control pair, the stopwatch in both; each
# program idle (the timer ticking, stopped) and then running, SECONDS each (bench/wine/measure.sh).
# Both slots' desktops are at DPI; the minimal program scales its window to it.
# Prints, for each measure, the ratios stopwatch/minimal and those of the control (slot a/slot b)
# as min / median / max over the rounds: the control's spread is how far the method can be trusted.
# MINIMAL_EXE may also be another build of the stopwatch (named zentrik.exe), to compare two builds.
# Usage: side_by_side.sh SECONDS ROUNDS DPI ZENTRIK_EXE MINIMAL_EXE WINPROBE_EXE WORK_DIR
set -eu
seconds=$1 rounds=$2 dpi=$3 zentrik=$4 minimal=$5 probe=$6 work=$7
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)

sync="$work/sync-$dpi"
rm -rf "$sync"
mkdir -p "$sync" "$work/a-$dpi" "$work/b-$dpi"
a=() b=() kinds=()
for r in $(seq 1 "$rounds"); do
  if [ $((r % 2)) = 1 ]; then a+=("$zentrik"); b+=("$minimal"); else a+=("$minimal"); b+=("$zentrik"); fi
  kinds+=(pair)
  a+=("$zentrik"); b+=("$zentrik"); kinds+=(control)
done

pids=()
for slot in a b; do
  declare -n seq=$slot
  ZENTRIK_LOGPIXELS=$dpi "$root/scripts/with-wine.sh" "$work/$slot-$dpi" \
    bash "$here/measure.sh" "$seconds" "$sync" "$slot" "$probe" "${seq[@]}" \
    >"$sync/$slot.out" 2>"$sync/$slot.err" </dev/null &
  pids+=($!)
  unset -n seq
done
stop() { kill "${pids[@]}" 2>/dev/null || true; }
trap stop EXIT INT TERM

# Starts each phase once both slots are ready for it.
for step in $(seq 1 "${#kinds[@]}"); do
  for phase in idle run; do
    until [ -e "$sync/a.$step.$phase.ready" ] && [ -e "$sync/b.$step.$phase.ready" ]; do
      for p in "${pids[@]}"; do
        kill -0 "$p" 2>/dev/null || { echo "a slot ended early:" >&2; cat "$sync"/*.err >&2; exit 1; }
      done
      sleep 0.02
    done
    touch "$sync/$step.$phase.go"
  done
done
for p in "${pids[@]}"; do
  wait "$p" || { cat "$sync"/*.err >&2; exit 1; }
done
trap - EXIT INT TERM

python3 - "$dpi" "$seconds" "$sync/a.out" "$sync/b.out" "${kinds[@]}" <<'PY'
import statistics, sys
dpi, secs = sys.argv[1], float(sys.argv[2])
def read(path):
    rows = {}
    for line in open(path):
        f = line.split()
        if len(f) == 8 and f[0].isdigit():
            rows[int(f[0])] = (f[1], *map(float, f[2:]))
    return rows
a, b = read(sys.argv[3]), read(sys.argv[4])
kinds = sys.argv[5:]
# Each measure from one row: name, idle cpu, idle server, run cpu, run server, uss, pss.
measures = [
    ("running CPU (process + wineserver)", lambda r: r[3] + r[4], lambda v: f"{v / 1e9:.3f} s"),
    ("idle CPU (process + wineserver)", lambda r: r[1] + r[2], lambda v: f"{v / 1e9:.3f} s"),
    ("private memory of the process (USS)", lambda r: r[5], lambda v: f"{v / 1024:.1f} MiB"),
    ("memory of the prefix's processes (PSS summed)", lambda r: r[6], lambda v: f"{v / 1024:.1f} MiB"),
]
ratio = lambda x, y: x / y if y else float("inf")
spread = lambda v: f"{min(v):.2f} / {statistics.median(v):.2f} / {max(v):.2f}"
print(f"  {dpi} dpi, {kinds.count('pair')} rounds of {secs:.0f} s per phase; ratios min / median / max")
for title, get, unit in measures:
    pair, control, zs, ms = [], [], [], []
    for step, kind in enumerate(kinds, 1):
        ra, rb = a[step], b[step]
        if kind == "control":
            control.append(ratio(get(ra), get(rb)))
            continue
        # Odd rounds put the stopwatch in slot a (see above), so two builds of it compare too.
        z, m = (ra, rb) if (step + 1) // 2 % 2 == 1 else (rb, ra)
        zs.append(get(z)); ms.append(get(m))
        pair.append(ratio(get(z), get(m)))
    print(f"  {title:46s} zentrik/minimal {spread(pair)}   control {spread(control)}"
          f"   (medians: zentrik {unit(statistics.median(zs))}, minimal {unit(statistics.median(ms))})")
PY
