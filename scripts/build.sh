#!/usr/bin/env bash
# Configures and builds one of the two builds: "win" (zentrik.exe and the Windows tests) or "native".
# Usage: scripts/build.sh win|native [BUILD_DIR]
set -eu
cd "$(dirname "$0")/.."
kind=${1:?usage: scripts/build.sh win|native [BUILD_DIR]}
dir=${2:-build/$kind}
jobs=$(nproc 2>/dev/null || echo 2)
case "$kind" in
  win)    toolchain=""
          # The toolchain is taken at the first configure only; naming it again draws a warning.
          [ -f "$dir/CMakeCache.txt" ] || toolchain=-DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
          cmake -S . -B "$dir" $toolchain -DCMAKE_BUILD_TYPE=Release >/dev/null ;;
  native) cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Debug >/dev/null ;;
  *) echo "unknown build: $kind" >&2; exit 2 ;;
esac
cmake --build "$dir" -j "$jobs"
