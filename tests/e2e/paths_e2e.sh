#!/usr/bin/env bash
# End to end, in a Wine prefix of its own made afresh: the real program started from a folder whose
# name the ANSI code page cannot hold, and from a path of more than 260 characters. Each time the
# caption comes from the version resource, the first start shows the about box, the position is
# saved as REG_DWORD values in the product's own key (never in the company key above it), and a
# second start opens at the stored position. Where the platform cannot start any program from the
# long path, that is shown and the rest is checked.
# Usage: paths_e2e.sh WORK_DIR ZENTRIK_EXE WINPROBE_EXE
set -u
. "$(dirname "$0")/e2e.sh"
run_in_fresh_prefix "$1" "$0" "$@"
WORK=$1 EXE=$2 PROBE=$3
rm -rf "$WORK/places"
# Wine names a Unix path with non-ASCII characters only under a UTF-8 locale.
export LC_ALL=C.UTF-8

log=$(mktemp)
app=""
trap '[ -n "$app" ] && kill $app 2>/dev/null; rm -f "$log"' EXIT

# in_company_key NAME: the company key itself, above the product's, holds a value NAME.
in_company_key() {
  wine reg query 'HKCU\software\Halvercot' /v "$1" </dev/null | tr -d '\r' |
    awk -v name="$1" '$1 == name { found = 1 } END { exit !found }'
}

main_geometry() { probe list | awk -F'|' '$3 == 1 && $6 ~ /^Zentrik v2[.]00/ { print $4; exit }'; }

# run_from DIR LABEL: the first and the second start of the program copied into DIR.
run_from() {
  local dir=$1 label=$2 caption geometry gx gy
  mkdir -p "$dir" && cp "$EXE" "$dir/zentrik.exe" || { echo "FAIL: cannot place the program in $dir" >&2; return 1; }
  # No key to delete, at the first start of a fresh prefix, is what reg says here: the about box
  # that must come next shows that no key is left.
  wine reg delete 'HKCU\software\Halvercot' /f >/dev/null 2>&1 </dev/null
  echo "== $label (${#dir} characters)"

  (cd "$WORK" && exec wine "$dir/zentrik.exe") >"$log" 2>&1 </dev/null &
  app=$!
  wait_until 30 "the first start shows the about box" about_box_origin || return 1
  click_client "$(about_box_origin)" $FINISHED_X $FINISHED_Y
  wait_until 20 "the main window comes after the about box, titled from the version resource" main_window_origin || return 1
  # The caption holds the copyright sign of code page 1252, a byte that is no UTF-8 text.
  caption=$(probe list | cut -d'|' -f6- | LC_ALL=C grep -a -m1 '^Zentrik v')
  [ "$caption" = "Zentrik v2.00 "$'\xa9'" 2001 Halvercot" ] ||
    { echo "FAIL: caption '$caption'" >&2; return 1; }
  echo "ok: caption from the version resource"
  window_title_matching '^Zentrik$' >/dev/null || { echo "FAIL: the application title is not the product title" >&2; return 1; }
  echo "ok: application title 'Zentrik'"
  geometry=$(main_geometry)
  close_and_wait || return 1

  IFS=, read -r gx gy _ _ <<<"$geometry"
  [ "$(stored FormMainLeft FormMainTop)" = "$gx,$gy" ] ||
    { echo "FAIL: the product key does not hold the position $gx,$gy" >&2; return 1; }
  if in_company_key FormMainLeft || in_company_key FormMainTop; then
    echo "FAIL: the position went into HKCU\\software\\Halvercot itself" >&2; return 1
  fi
  echo "ok: the position $gx,$gy is in the product key only"

  store FormMainLeft 40
  store FormMainTop 30
  (cd "$WORK" && exec wine "$dir/zentrik.exe") >"$log" 2>&1 </dev/null &
  app=$!
  wait_until 30 "the second start shows the main window" main_window_or_about_box || return 1
  about_box_origin >/dev/null 2>&1 && { echo "FAIL: the second start shows the about box" >&2; return 1; }
  main_window_origin >/dev/null || { echo "FAIL: the main window is not shown" >&2; return 1; }
  IFS=, read -r gx gy _ _ <<<"$(main_geometry)"
  [ "$gx,$gy" = "40,30" ] || { echo "FAIL: opened at $gx,$gy, not at the stored 40,30" >&2; return 1; }
  echo "ok: the second start opens at the stored position"
  close_and_wait || return 1
  # The profile functions were never pointed anywhere else: no stray file beside the work folder.
  [ -z "$(find "$WORK" -maxdepth 1 -type f)" ] || { echo "FAIL: files appeared in $WORK" >&2; ls -la "$WORK" >&2; return 1; }
}

places="$WORK/places"
run_from "$places/Users/Łukasz/Downloads" "a folder the ANSI code page cannot hold" || exit 1
long="$places"
while [ ${#long} -lt 300 ]; do long="$long/a_rather_long_folder_name_for_a_path_over_MAX_PATH"; done
# Whether this platform can start any program from there: a minimal one, the probe, is tried
# first. Wine 10 cannot ("could not open working directory"); Wine 8 and Windows can.
mkdir -p "$long" && cp "$PROBE" "$long/winprobe.exe" || { echo "FAIL: cannot place the probe in $long" >&2; exit 1; }
if (cd "$WORK" && PROBE="$long/winprobe.exe" probe list >/dev/null); then
  rm -f "$long/winprobe.exe"
  run_from "$long" "a path over 260 characters" || exit 1
else
  rm -f "$long/winprobe.exe"
  echo "not possible on this platform: no program starts from a path of ${#long} characters (a minimal one placed there does not start either); the program's start from there is not tried"
fi
echo "e2e paths: passed"
