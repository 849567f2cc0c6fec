#!/usr/bin/env bash
# Builds zentrik.exe and starts it: under Wine on this X display, in the user's own Wine prefix.
set -eu
cd "$(dirname "$0")/.."
if [ -z "${DISPLAY:-}" ]; then
  echo "Zentrik is a desktop program and needs an X display, but DISPLAY is not set." >&2
  echo "Run this from a graphical session (or under xvfb-run to try it without a screen)." >&2
  exit 1
fi
bash scripts/setup.sh program
bash scripts/build.sh program >/dev/null
# zentrik.exe is a 64-bit program: a prefix made for it is a 64-bit one.
export WINEARCH=${WINEARCH:-win64}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml,winemenubuilder.exe=}
exec wine build/program/zentrik.exe
