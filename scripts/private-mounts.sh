#!/usr/bin/env bash
# Runs a command in a mount namespace of its own in which the mount holding DIR, and every mount
# below it, is private: what the command mounts under DIR stays in the namespace and goes with it.
# "/" is made private, as unshare --propagation private does; where "/" is not a mount point (a
# chroot, some containers) that fails, and the mount that holds DIR is made private instead.
# Usage: scripts/private-mounts.sh DIR COMMAND [ARG...]
# Exit status 3, with the cause on one line of standard error, where neither can be made private.
set -eu
[ $# -ge 2 ] || { echo "usage: $0 DIR COMMAND [ARG...]" >&2; exit 2; }
if [ "${PRIVATE_MOUNTS_NAMESPACE:-}" != 1 ]; then
  PRIVATE_MOUNTS_NAMESPACE=1 exec unshare --mount --propagation unchanged bash "$0" "$@"
fi
unset PRIVATE_MOUNTS_NAMESPACE
dir=$1; shift
cannot() { echo "private-mounts: the mounts under $dir cannot be kept private: $*" >&2; exit 3; }
if ! why=$(mount --make-rprivate / 2>&1); then
  # The messages on one line: $why unquoted.
  holder=$(findmnt -n -o TARGET --target "$dir" 2>/dev/null) ||
    cannot "\"mount --make-rprivate /\" says:" $why "and no mount that holds $dir is seen"
  why2=$(mount --make-rprivate "$holder" 2>&1) ||
    cannot "\"mount --make-rprivate /\" says:" $why "and for $holder, the mount that holds it:" $why2
fi
exec "$@"
