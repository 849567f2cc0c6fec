#!/usr/bin/env bash
# Runs a command as scripts/with-wine.sh does, but under Debian 13's Wine 10: inside the Debian 13
# root that scripts/debian13-root.sh keeps in build/wine10/root, with this repository seen at its
# own path, so the command runs the very executables the Debian 12 build made.
# Usage: scripts/with-wine10.sh BUILD_DIR COMMAND [ARG...]
# The root's mounts live in a mount namespace of this script's own and end with it; the root never
# sees the user's home or Wine. Its Wine prefixes are named wineprefix-wine10 (ZENTRIK_WINE, see
# with-wine.sh), apart from Wine 8's; those made for this command, and only those, are removed
# when it ends (a concurrent run's stay).
# Exit status 3 where this machine cannot make the root.
set -eu
[ $# -ge 2 ] || { echo "usage: $0 BUILD_DIR COMMAND [ARG...]" >&2; exit 2; }
repo=$(cd "$(dirname "$0")/.." && pwd)
build_dir=$(cd "$1" && pwd); shift
root="$repo/build/wine10/root"
bash "$repo/scripts/debian13-root.sh" "$root"

case "$build_dir" in
  "$repo"/*) ;;
  *) echo "with-wine10: BUILD_DIR must lie inside $repo" >&2; exit 2 ;;
esac
# with-wine.sh lists each prefix it makes in this file (the repository is seen at its own path).
mkdir -p "$repo/build"
made=$(mktemp "$repo/build/wine10-prefixes.XXXXXX")
remove_prefixes() {
  while IFS= read -r prefix; do
    case "$prefix" in "$repo"/build/*/wineprefix-wine10) rm -rf "$prefix" ;; esac
  done <"$made"
  rm -f "$made"
}
trap remove_prefixes EXIT

# The command sees a clean environment: CI and the ZENTRIK_ settings pass, nothing of the user's.
passed=(PATH=/usr/bin:/bin HOME=/root LANG=C.UTF-8 ZENTRIK_WINE=wine10 "ZENTRIK_MADE_PREFIXES=$made")
[ -n "${CI:-}" ] && passed+=("CI=$CI")
while IFS= read -r name; do
  case "$name" in ZENTRIK_WINE | ZENTRIK_MADE_PREFIXES) ;; *) passed+=("$name=${!name}") ;; esac
done < <(compgen -e | grep '^ZENTRIK_' || true)

set +e
"$repo/scripts/private-mounts.sh" "$root" bash -eu -c '
  root=$1 repo=$2 count=$3; shift 3
  for m in proc sys dev dev/pts; do mount --bind "/$m" "$root/$m"; done
  mkdir -p "$root$repo"
  mount --bind "$repo" "$root$repo"
  exec chroot "$root" /usr/bin/env -i "${@:1:count}" \
    bash -c "cd \"\$1\" && shift && exec \"\$@\"" run "$PWD" "${@:count+1}"
' with-wine10 "$root" "$repo" ${#passed[@]} "${passed[@]}" "$repo/scripts/with-wine.sh" "$build_dir" "$@"
rc=$?
exit $rc
