#!/usr/bin/env bash
# Runs one Windows executable under Wine, in the prefix and display that with-wine.sh set up.
# Output goes through a file: Wine's service processes, started on demand by the first program,
# inherit its standard handles and outlive it, and would hold a pipe to ctest open for good.
# A run that fails having printed nothing at all is tried again, twice at most: every program run
# here prints before it can fail, and on a busy machine a start of Wine once ended in 10 ms with
# an error and no word (a test that takes 45 ms). A program that really fails fails again.
set -u
: "${WINEPREFIX:?run under scripts/with-wine.sh}"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml,winemenubuilder.exe=}"
out=$(mktemp)
for try in 1 2 3; do
  wine "$@" >"$out" 2>&1 </dev/null
  rc=$?
  if [ "$rc" -eq 0 ] || [ -s "$out" ] || [ "$try" -eq 3 ]; then break; fi
  echo "wine-exec: $1 ended with $rc and printed nothing; running it again" >&2
done
cat "$out"
rm -f "$out"
exit "$rc"
