#!/usr/bin/env bash
# Installs, from Debian's packages, whatever is needed and not yet there: with "program", what
# building and running zentrik.exe needs (scripts/run.sh); without it, that and what the tests
# and the benchmarks need too. Quick when everything is present: it only asks dpkg.
# Usage: scripts/setup.sh [program]
set -eu
packages=(
  cmake make g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  wine wine64
)
[ "${1:-}" = program ] || packages+=(
  g++ python3
  xvfb xdotool x11-utils imagemagick fonts-liberation libfaketime
  googletest libgtest-dev libbenchmark-dev
  clang libclang-rt-dev clang-format-14
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "setup: installing ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
"$(dirname "$0")/quiet.sh" $sudo apt-get install -y -qq "${missing[@]}"
echo "setup: done"
