#!/usr/bin/env bash
# Builds everything and runs every test: the window-free logic natively under the sanitizers,
# then the Windows tests and the end-to-end tests under Wine with a private Xvfb and prefix.
set -eu
cd "$(dirname "$0")/.."
bash scripts/setup.sh

echo "== native build (AddressSanitizer, UndefinedBehaviorSanitizer)"
bash scripts/build.sh native
ctest --test-dir build/native --output-on-failure

echo "== Windows build and tests under Wine"
bash scripts/build.sh win
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -gt 8 ] && jobs=8
scripts/with-wine.sh build/win ctest --test-dir build/win --output-on-failure -j "$jobs"
