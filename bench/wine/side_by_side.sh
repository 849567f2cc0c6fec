#!/usr/bin/env bash
# The Wine benchmark, side by side: two slots, each a Wine prefix and an Xvfb display of its own
# (scripts/with-wine.sh), run at the same time, so that both programs of a pair see the same load
# of the machine. Each round measures the pair twice, the stopwatch in slot a and the minimal
# program in slot b, then the other way round, and after each a control pair, the stopwatch in
# both slots; each program idle (the timer ticking, stopped) and then running, SECONDS each
# (bench/wine/measure.sh). Both slots' desktops are at DPI; the minimal program scales its window
# to it.
# A slot can cost more than the other on its own (its display, where its processes land): the
# controls' a/b ratios show it. A round's ratio is therefore the geometric mean of its two
# orders, in which such a factor cancels, and its control that of (a/b) / (a/b), which reads 1
# but for the method's noise. Prints, for each measure, those ratios stopwatch/minimal and of the
# controls as min / median / max over the rounds, and the slots' own a/b factor.
# MINIMAL_EXE may also be another build of the stopwatch (named zentrik.exe), to compare two builds.
# Usage: side_by_side.sh SECONDS ROUNDS DPI ZENTRIK_EXE MINIMAL_EXE WINPROBE_EXE WORK_DIR
set -eu
seconds=$1 rounds=$2 dpi=$3 zentrik=$4 minimal=$5 probe=$6 work=$7
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)

sync="$work/sync-$dpi"
rm -rf "$sync"
mkdir -p "$sync" "$work/a-$dpi" "$work/b-$dpi"
# Four steps a round: the pair, a control, the pair swapped, a control.
a=() b=()
for _ in $(seq 1 "$rounds"); do
  a+=("$zentrik" "$zentrik" "$minimal" "$zentrik")
  b+=("$minimal" "$zentrik" "$zentrik" "$zentrik")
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
for step in $(seq 1 "${#a[@]}"); do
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

python3 - "$dpi" "$seconds" "$rounds" "$sync/a.out" "$sync/b.out" <<'PY'
import math, statistics, sys
dpi, secs, rounds = sys.argv[1], float(sys.argv[2]), int(sys.argv[3])
def read(path):
    rows = {}
    for line in open(path):
        f = line.split()
        if len(f) == 9 and f[0].isdigit():
            rows[int(f[0])] = (f[1], *map(float, f[2:]))
    return rows
a, b = read(sys.argv[4]), read(sys.argv[5])
# Each measure from one row: name, idle cpu, idle server, run cpu, run server, uss, pss, image.
measures = [
    ("running CPU (process + wineserver)", lambda r: r[3] + r[4], lambda v: f"{v / 1e9:.3f} s"),
    ("idle CPU (process + wineserver)", lambda r: r[1] + r[2], lambda v: f"{v / 1e9:.3f} s"),
    ("private memory of the process (USS)", lambda r: r[5], lambda v: f"{v / 1024:.1f} MiB"),
    ("USS less the executable's own pages", lambda r: r[5] - r[7], lambda v: f"{v / 1024:.1f} MiB"),
    ("memory of the prefix's processes (PSS summed)", lambda r: r[6], lambda v: f"{v / 1024:.1f} MiB"),
]
ratio = lambda x, y: x / y if y else float("inf")
spread = lambda v: f"{min(v):.2f} / {statistics.median(v):.2f} / {max(v):.2f}"
print(f"  {dpi} dpi, {rounds} rounds (both orders) of {secs:.0f} s per phase; ratios min / median / max")
for title, get, unit in measures:
    pair, control, slot, zs, ms = [], [], [], [], []
    for r in range(rounds):
        # Steps of the round: the stopwatch in a, a control, the stopwatch in b, a control.
        za, c1, zb, c2 = (4 * r + k for k in (1, 2, 3, 4))
        z_in_a = ratio(get(a[za]), get(b[za]))
        z_in_b = ratio(get(b[zb]), get(a[zb]))
        pair.append(math.sqrt(z_in_a * z_in_b))
        ca, cb = ratio(get(a[c1]), get(b[c1])), ratio(get(a[c2]), get(b[c2]))
        control.append(math.sqrt(ca / cb))
        slot.append(math.sqrt(ca * cb))
        zs += [get(a[za]), get(b[zb])]
        ms += [get(b[za]), get(a[zb])]
    print(f"  {title:46s} zentrik/minimal {spread(pair)}   control {spread(control)}"
          f"   slot a/b {spread(slot)}"
          f"   (medians: zentrik {unit(statistics.median(zs))}, minimal {unit(statistics.median(ms))})")
PY
