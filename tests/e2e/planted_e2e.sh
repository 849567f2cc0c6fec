#!/usr/bin/env bash
# End to end, in a Wine prefix of its own made afresh: DLLs named as system DLLs that the program
# loads or that are loaded for it (PLANTED_DIR holds one of each, every one writing
# NAME.dll.loaded beside itself when a process loads it) lie in the program's folder, with
# WINEDLLOVERRIDES giving those names the order Windows gives a DLL that is not a known DLL: the
# program's folder first. None may be loaded while the program starts (its first start shows the
# about box), runs, shows the about box again and ends. A name that Wine itself loads before a
# program's first line can run (seen with FIRSTLINE_EXE, which ends there) is said so and taken away.
# Usage: planted_e2e.sh WORK_DIR ZENTRIK_EXE WINPROBE_EXE FIRSTLINE_EXE PLANTED_DIR
set -u
. "$(dirname "$0")/e2e.sh"
run_in_fresh_prefix "$1" "$0" "$@"
PROBE=$3 PLANTED=$5
# The DLLs the program loads or that Windows' DLLs load for it, and version, which Wine 8's shell32
# loads as a dependency before a program's first line (on Windows shell32 is a known DLL).
names="msimg32 oleacc winmm uxtheme dwmapi version"

folder="$1/program"
rm -rf "$folder"
mkdir -p "$folder"
cp "$2" "$folder/zentrik.exe" || exit 1
cp "$4" "$folder/firstline.exe" || exit 1
for name in $names; do cp "$PLANTED/$name.dll" "$folder/" || exit 1; done
EXE="$folder/zentrik.exe"
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;$(echo $names | tr ' ' ,)=n,b"

log=$(mktemp)
app=""
trap '[ -n "$app" ] && kill $app 2>/dev/null; rm -f "$log"' EXIT

# loaded: the names whose marker is there, but those Wine loads by itself.
loaded() {
  local name found=""
  for name in $names; do
    [[ " $wines_own " == *" $name "* ]] && continue
    [ -e "$folder/$name.dll.loaded" ] && found+=" $name"
  done
  echo "$found"
}
# none_loaded WHEN: fails naming the planted DLLs loaded so far.
none_loaded() {
  local found
  found=$(loaded)
  [ -z "$found" ] || { echo "FAIL: planted DLLs loaded $1:$found" >&2; exit 1; }
  echo "ok: no planted DLL loaded $1"
}

# ---- What this Wine loads before any program's first line.
wines_own=""
(cd "$folder" && wine firstline.exe >/dev/null 2>&1 </dev/null) || { echo "FAIL: firstline.exe did not run" >&2; exit 1; }
for name in $names; do
  if [ -e "$folder/$name.dll.loaded" ]; then
    wines_own+=" $name"
    echo "not possible on this platform: this Wine loads the planted $name.dll before a program's first line can run (firstline.exe ends there), so no program can keep it out; the other names are checked"
    # Taken away: loaded in place of Wine's own, it changes what else Wine loads (under Wine 8 a
    # planted version.dll kept user32 from loading uxtheme).
    rm -f "$folder/$name.dll.loaded" "$folder/$name.dll"
  fi
done
wines_own+=" "

# ---- The first start, with its about box, from the program's folder as a user starts it.
(cd "$folder" && exec wine zentrik.exe) >"$log" 2>&1 </dev/null &
app=$!
wait_until 30 "the first start shows the about box" about_box_origin || exit 1
none_loaded "while the first start's about box is up"
click_client "$(about_box_origin)" $FINISHED_X $FINISHED_Y
wait_until 20 "the main window comes after the about box" main_window_origin || exit 1
main=$(main_window_origin)
click_client "$main" $START_X $BUTTON_Y
wait_until 20 "the title counts while running" window_title_matching '^000:0[1-9]\.00 Zentrik v2\.00' || exit 1
none_loaded "while the stopwatch runs"
click_client "$main" $ABOUT_X $BUTTON_Y
wait_until 10 "About shows the about box" about_box_origin || exit 1
click_client "$(about_box_origin)" $FINISHED_X $FINISHED_Y
wait_while 10 "Finished closes the about box" about_box_origin || exit 1
click_client "$main" $START_X $BUTTON_Y
close_and_wait || exit 1
none_loaded "from start to end"
echo "e2e planted DLLs: passed"
