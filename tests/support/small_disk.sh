#!/usr/bin/env bash
# Mounts (or unmounts) a 512 KiB tmpfs at DIR for the full-disk tests; ctest runs it as the fixture
# of test_settings and of test_inifiles, each with a disk of its own. Mounting needs root (CI runs the tests as root); where it cannot
# be mounted this says so and succeeds, and the test that needs the disk skips with the reason.
# Wine sees DIR through its drive Z:, which names the Unix root.
# Usage: tests/support/small_disk.sh mount|unmount DIR
set -u
what=${1:?usage: small_disk.sh mount|unmount DIR}
dir=${2:?usage: small_disk.sh mount|unmount DIR}
case "$what" in
  mount)
    mkdir -p "$dir"
    mountpoint -q "$dir" && umount "$dir"
    if ! out=$(mount -t tmpfs -o size=512k zentrik-small-disk "$dir" 2>&1); then
      echo "small disk: cannot mount a tmpfs at $dir (needs root): the full-disk test skips. $out"
    fi ;;
  unmount)
    if mountpoint -q "$dir"; then umount "$dir"; fi ;;
  *) echo "usage: small_disk.sh mount|unmount DIR" >&2; exit 2 ;;
esac
exit 0
