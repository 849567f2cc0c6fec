#!/usr/bin/env bash
# Runs a command with its output (standard output and error) kept aside, and shows its last 20
# lines on standard error, after the command line and its exit status, only when it fails.
# Exits with the command's status. Usage: scripts/quiet.sh COMMAND [ARG...]
set -u
out=$(mktemp)
"$@" >"$out" 2>&1 </dev/null
rc=$?
if [ "$rc" -ne 0 ]; then
  echo "failed with exit status $rc: $*" >&2
  tail -n 20 "$out" | sed 's/^/  | /' >&2
fi
rm -f "$out"
exit "$rc"
