#!/usr/bin/env bash
# Makes a Debian 13 root in DIR from Debian's own packages, with Wine 10 and what the Windows
# tests need beside it, and keeps it there: a second call finds it ready and returns at once.
# The root only runs what the Debian 12 build made (scripts/with-wine10.sh); nothing is built in it.
# Usage: scripts/debian13-root.sh DIR
# Exit status 3, with one line on standard error, where this machine cannot make such a root (not
# root, no unshare, no mount namespace, no apt); any other failure (debootstrap's, apt's, the
# network's) ends with status 1 and its last lines.
set -eu
root=${1:?usage: scripts/debian13-root.sh DIR}
repo=$(cd "$(dirname "$0")/.." && pwd)
mirror=http://deb.debian.org/debian
# Installed with their recommended packages, as Debian installs them for a user: Wine's own fonts
# (fonts-wine, with the raster "MS Sans Serif") and X extensions come that way.
packages="wine wine64 xvfb xdotool x11-utils imagemagick fonts-liberation cmake"
recipe="trixie, with recommends: $packages"
stamp="$root/.zentrik-root"

[ -f "$stamp" ] && [ "$(cat "$stamp")" = "$recipe" ] && exit 0

cannot() { echo "Debian 13 root: cannot be made here: $*" >&2; exit 3; }
failed() { echo "Debian 13 root: making it failed: $*" >&2; exit 1; }
[ "$(id -u)" -eq 0 ] || cannot "making it (debootstrap, chroot) needs root"
command -v unshare >/dev/null || cannot "no unshare (util-linux)"
if ! command -v debootstrap >/dev/null; then
  command -v apt-get >/dev/null || cannot "no debootstrap, and no apt-get to install it"
  DEBIAN_FRONTEND=noninteractive "$repo/scripts/quiet.sh" apt-get install -y -qq debootstrap ||
    failed "debootstrap could not be installed (apt-get's last lines above)"
fi

# A root left half-made by an interrupted run is made again from the start. Its mounts live only
# in a mount namespace of this script's own, so none can be left behind to be removed with it.
rm -rf "$root"
mkdir -p "$root"
log="$root.log"
echo "Debian 13 root: making it in $root (log: $log)" >&2
rc=0
"$repo/scripts/private-mounts.sh" "$root" bash -eu -c '
    root=$1 mirror=$2 packages=$3
    debootstrap --variant=minbase trixie "$root" "$mirror"
    for m in proc sys dev dev/pts; do mount --bind "/$m" "$root/$m"; done
    cp /etc/resolv.conf "$root/etc/resolv.conf"
    chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive \
      bash -eu -c "apt-get update -qq && apt-get install -y -qq $packages && apt-get clean"
  ' make-root "$root" "$mirror" "$packages" >"$log" 2>&1 || rc=$?
if [ "$rc" -ne 0 ]; then
  rm -rf "$root"
  # private-mounts.sh ends with 3 and says why before anything is mounted.
  [ "$rc" -eq 3 ] && cannot "$(tail -n 1 "$log")"
  tail -n 20 "$log" >&2
  failed "debootstrap or the package installation ended with exit status $rc (its last lines above, all in $log)"
fi
echo "$recipe" >"$stamp"
echo "Debian 13 root: ready, Wine $(chroot "$root" dpkg-query -W -f='${Version}' wine)" >&2
