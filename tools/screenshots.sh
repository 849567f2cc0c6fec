#!/usr/bin/env bash
# Makes the README's screenshots under Xvfb: the main window while it runs, the about box of the
# first start, and the main window of a run as though 1000 minutes had passed; at 100 % (named
# NAME.png), at 125 % (NAME-125.png), at 200 % (NAME-200.png) and at 300 % (NAME-300.png). They
# show the client areas: under Xvfb no window manager draws frames.
# Usage: tools/screenshots.sh [OUT_DIR]   (default docs/)
set -eu
cd "$(dirname "$0")/.."
out=$(cd "${1:-docs}" && pwd)
bash scripts/setup.sh
bash scripts/build.sh win >/dev/null
# At 100 % and again with the desktop at 125 % (120 dpi), 200 % (192 dpi) and 300 % (288 dpi),
# each in a fresh prefix of its own, on a screen that holds the about box whole (1455 x 660 at 300 %).
for dpi in 96 120 192 288; do
  shots=build/shots-${dpi}dpi
  ZENTRIK_SCREEN=1920x1440x24 ZENTRIK_LOGPIXELS=$dpi scripts/with-wine.sh --fresh "$shots" bash tools/screenshots-inner.sh "$out" \
    build/win/zentrik.exe build/win/tests/e2e/winprobe.exe build/win/tests/e2e/zentrik_longrun.exe
done
