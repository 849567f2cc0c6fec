#!/usr/bin/env bash
# Makes the README's screenshots under Xvfb: the main window while it runs, the about box of the
# first start, and the main window of a run as though 1000 minutes had passed. Wine's virtual
# desktop draws the window frames, as Windows would.
# Usage: tools/screenshots.sh [OUT_DIR]   (default docs/)
set -eu
cd "$(dirname "$0")/.."
out=$(cd "${1:-docs}" && pwd)
bash scripts/setup.sh
bash scripts/build.sh win >/dev/null
shots=build/shots
rm -rf "$shots/wineprefix"
mkdir -p "$shots"
scripts/with-wine.sh "$shots" bash tools/screenshots-inner.sh "$out" build/win/zentrik.exe build/win/tests/e2e/winprobe.exe \
  build/win/tests/e2e/zentrik_longrun.exe
