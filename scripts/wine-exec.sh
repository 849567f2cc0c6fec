#!/usr/bin/env bash
# Runs one Windows executable under Wine, in the prefix and display that with-wine.sh set up.
# Output goes through a file: Wine's service processes, started on demand by the first program,
# inherit its standard handles and outlive it, and would hold a pipe to ctest open for good.
set -u
: "${WINEPREFIX:?run under scripts/with-wine.sh}"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml,winemenubuilder.exe=}"
# Every program run here prints before it can fail: one that printed nothing did not start. Under
# Wine 8 on a loaded machine a start of Wine has ended so, at once, once in the dozens of whole
# runs of a day (2027-01-03), once a test here (win_test_alignment, in 0.01 s) and once e2e.sh's
# reg query; its cause is not known. Such a run is said and made once more.
out=$(mktemp)
for try in 1 2; do
  wine "$@" >"$out" 2>&1 </dev/null
  rc=$?
  [ "$rc" -ne 0 ] && [ ! -s "$out" ] || break
  echo "wine-exec: $1 ended with exit status $rc having printed nothing; Wine's own messages are off" \
    "(WINEDEBUG=$WINEDEBUG): run it again with WINEDEBUG=err+all to see them" >&2
  [ "$try" -eq 1 ] && echo "wine-exec: running it once more" >&2
done
cat "$out"
rm -f "$out"
exit "$rc"
