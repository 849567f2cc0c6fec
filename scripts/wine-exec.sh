#!/usr/bin/env bash
# Runs one Windows executable under Wine, in the prefix and display that with-wine.sh set up.
# Output goes through a file: Wine's service processes, started on demand by the first program,
# inherit its standard handles and outlive it, and would hold a pipe to ctest open for good.
set -u
: "${WINEPREFIX:?run under scripts/with-wine.sh}"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml,winemenubuilder.exe=}"
out=$(mktemp)
wine "$@" >"$out" 2>&1 </dev/null
rc=$?
cat "$out"
# Every program run here prints before it can fail: one that printed nothing did not start.
if [ "$rc" -ne 0 ] && [ ! -s "$out" ]; then
  echo "wine-exec: $1 ended with exit status $rc having printed nothing; Wine's own messages are off" \
    "(WINEDEBUG=$WINEDEBUG): run it again with WINEDEBUG=err+all to see them" >&2
fi
rm -f "$out"
exit "$rc"
