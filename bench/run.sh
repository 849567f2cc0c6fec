#!/usr/bin/env bash
# Benchmarks, reported as ratios against a baseline measured in the same run:
#  1. native: the stopwatch's tick against formatting one two-digit text (Google Benchmark);
#  2. Wine: CPU seconds and peak memory of the running stopwatch over 10 s against a minimal
#     Win32 program with the same 20 ms timer redrawing one text, one after the other; at 96 dpi
#     and again with the desktop at 192 dpi (200 %), in a prefix of its own.
# Usage: bench/run.sh [SECONDS]
set -eu
cd "$(dirname "$0")/.."
seconds=${1:-10}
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

echo "== Wine: running stopwatch against a minimal 20 ms timer program, ${seconds} s each"
bash scripts/build.sh win >/dev/null
measure=(bash bench/wine/measure.sh "$seconds" build/win/zentrik.exe build/win/bench_minimal.exe
         build/win/tests/e2e/winprobe.exe)
scripts/with-wine.sh build/win "${measure[@]}"
mkdir -p build/win/bench-192dpi
ZENTRIK_LOGPIXELS=192 scripts/with-wine.sh build/win/bench-192dpi "${measure[@]}"
