#!/usr/bin/env bash
# Configures and builds one of the builds: "win" (zentrik.exe and the Windows tests), "program"
# (zentrik.exe alone, which needs neither GoogleTest nor python3) or "native".
# Usage: scripts/build.sh win|program|native [BUILD_DIR]
set -eu
cd "$(dirname "$0")/.."
kind=${1:?usage: scripts/build.sh win|program|native [BUILD_DIR]}
dir=${2:-build/$kind}
jobs=$(nproc 2>/dev/null || echo 2)
target=()
case "$kind" in
  win | program)
          toolchain=""
          # The toolchain is taken at the first configure only; naming it again draws a warning.
          [ -f "$dir/CMakeCache.txt" ] || toolchain=-DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
          tests=ON
          [ "$kind" = program ] && { tests=OFF; target=(--target zentrik); }
          cmake -S . -B "$dir" $toolchain -DCMAKE_BUILD_TYPE=Release -DZENTRIK_TESTS=$tests >/dev/null ;;
  native) cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Debug >/dev/null ;;
  *) echo "unknown build: $kind" >&2; exit 2 ;;
esac
cmake --build "$dir" -j "$jobs" "${target[@]}"
