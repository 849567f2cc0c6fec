#!/usr/bin/env bash
# Benchmarks, reported as ratios against a baseline measured in the same run:
#  1. native: the stopwatch's tick against formatting one two-digit text (Google Benchmark);
#  2. Wine, side by side (bench/wine/side_by_side.sh): the stopwatch and a minimal Win32 program
#     with the same 20 ms timer redrawing one text, at the same time in prefixes and displays of
#     their own, idle and running, over ROUNDS rounds of both orders of the slots, each with
#     control pairs of the stopwatch against itself; at 96 dpi and again with both desktops at
#     192 dpi (200 %).
# Usage: bench/run.sh [SECONDS] [ROUNDS]
set -eu
cd "$(dirname "$0")/.."
seconds=${1:-10}
rounds=${2:-5}
bash scripts/setup.sh

echo "== native tick micro-benchmark"
cmake -S . -B build/bench-native -DCMAKE_BUILD_TYPE=Release -DZENTRIK_SANITIZE=OFF >/dev/null
cmake --build build/bench-native -j "$(nproc)" --target bench_tick_bench >/dev/null
build/bench-native/bench_tick_bench --benchmark_format=json --benchmark_min_time=0.2 2>/dev/null |
python3 -c '
import json, sys
runs = {b["name"]: b["cpu_time"] for b in json.load(sys.stdin)["benchmarks"]}
base = runs.pop("BaselineFormatOneText")
print(f"  baseline (format one text): {base:.1f} ns")
for name, t in runs.items():
    print(f"  {name:22s} {t / base:6.2f} x baseline")
'

echo "== Wine, side by side: the stopwatch against a minimal 20 ms timer program"
bash scripts/build.sh win >/dev/null
for dpi in 96 192; do
  bash bench/wine/side_by_side.sh "$seconds" "$rounds" "$dpi" build/win/zentrik.exe build/win/bench_minimal.exe \
    build/win/tests/e2e/winprobe.exe build/win/bench
done
