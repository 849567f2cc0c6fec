#!/usr/bin/env bash
# Builds everything and runs every test: the window-free logic natively under the sanitizers
# (its tests, then a few seconds of fuzzing each target), then the Windows tests and the
# end-to-end tests under Wine with a private Xvfb and prefix, once under this machine's Wine
# (Debian 12's Wine 8) and once under Debian 13's Wine 10, which, like Windows, draws
# "MS Sans Serif" as a raster font and scales what a DPI-unaware program sees.
# Each ctest run writes a JUnit report into its build tree: build/native/junit.xml,
# build/win/junit-wine8.xml and build/win/junit-wine10.xml; a passed test's output is kept at its
# start and its end, where with-wine.sh says where its time went.
set -eu
cd "$(dirname "$0")/.."
bash scripts/setup.sh

# The Debian 13 root of the second Wine is made, or found ready, while the builds run.
mkdir -p build
root_log=build/wine10-root.out
bash scripts/debian13-root.sh build/wine10/root >"$root_log" 2>&1 &
root_pid=$!

echo "== source format"
bash scripts/check-format.sh

echo "== native build (AddressSanitizer, UndefinedBehaviorSanitizer)"
bash scripts/build.sh native
ctest --test-dir build/native --output-on-failure --output-junit "$PWD/build/native/junit.xml"

echo "== fuzzing, 5 s a target (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer)"
bash tests/fuzz/run_fuzz.sh 5 >build/fuzz.log 2>&1 || { tail -n 40 build/fuzz.log; exit 1; }
grep '^Done' build/fuzz.log

echo "== Windows build"
bash scripts/build.sh win
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -gt 8 ] && jobs=8

echo "== Windows tests under Wine 8 (Debian 12)"
rc8=0
scripts/with-wine.sh build/win ctest --test-dir build/win --output-on-failure -j "$jobs" \
  --test-output-truncation middle --output-junit "$PWD/build/win/junit-wine8.xml" || rc8=$?

echo "== Windows tests under Wine 10 (Debian 13)"
rc10=0
root_rc=0
wait "$root_pid" || root_rc=$?
# root_log_tail: the last lines of what the root's making said, where its cause is.
root_log_tail() { tail -n 25 "$root_log" | sed 's/^/  | /'; echo "  (all of it in $root_log)"; }
if [ "$root_rc" -eq 3 ] && [ "${CI:-}" != true ]; then
  echo "Wine 10 tests skipped: the Debian 13 root cannot be made on this machine:"
  root_log_tail
elif [ "$root_rc" -ne 0 ]; then
  echo "Wine 10 tests failed: the Debian 13 root was not made (exit status $root_rc):"
  root_log_tail
  rc10=1
else
  scripts/with-wine10.sh build/win ctest --test-dir build/win --output-on-failure -j "$jobs" -LE host \
    --test-output-truncation middle --output-junit "$PWD/build/win/junit-wine10.xml" || rc10=$?
fi

[ "$rc8" -eq 0 ] && [ "$rc10" -eq 0 ]
