#!/usr/bin/env bash
# Runs under scripts/with-wine.sh for tools/screenshots.sh, in a fresh prefix, so that the about
# box of the first start comes first: takes its picture, closes it with Finished, starts the
# stopwatch and takes the main window's picture; then starts the build whose clock jumps 1000
# minutes after the start and takes the long run's picture. The pictures show the client areas:
# under Xvfb there is no window manager to draw frames.
# Usage: screenshots-inner.sh OUT_DIR ZENTRIK_EXE WINPROBE_EXE LONGRUN_EXE
set -u
out=$1 EXE=$2 PROBE=$3 LONGRUN=$4
. tests/e2e/e2e.sh

# Managed windows: their X windows are exactly their client areas, with no frame drawn by Wine.
wine reg delete 'HKCU\Software\Wine\X11 Driver' /v Managed /f >/dev/null 2>&1

wine "$EXE" >/dev/null 2>&1 </dev/null &
trap 'wineserver -k 2>/dev/null' EXIT

# At a scale other than 100 %, the pictures' names end in it: main-window-200.png.
suffix=""
[ "$E2E_DPI" -ne 96 ] && suffix="-$((E2E_DPI * 100 / 96))"

# shot NAME "X Y" W H: the screen block of that client area, as NAME (with the suffix).png.
shot() {
  local x y file="$out/$1$suffix.png"
  read -r x y <<<"$2"
  import -window root -crop "$3x$4+$x+$y" +repage "$file"
  echo "wrote $file"
}

wait_until 30 "the about box of the first start" about_box_origin || exit 1
about=$(about_box_origin)
sleep 1  # the emblem turns a few frames
shot about-box "$about" $ABOUT_W $ABOUT_H
click_client "$about" $FINISHED_X $FINISHED_Y

wait_until 30 "the main window" main_window_origin || exit 1
main=$(main_window_origin)
click_client "$main" $START_X $BUTTON_Y
wait_until 20 "two seconds have run" window_title_matching '^000:0[2-9]\.00 Zentrik' || exit 1
xdotool mousemove 5 5  # no hover frame on the buttons
click_client "$main" $LAP_X $BUTTON_Y  # a lap
sleep 0.5  # the lap is painted
shot main-window "$main" $MAIN_W $MAIN_H

wineserver -k 2>/dev/null
wineserver -w
wine "$LONGRUN" >/dev/null 2>&1 </dev/null &
wait_until 30 "the long-run window" main_window_origin || exit 1
main=$(main_window_origin)
click_client "$main" $START_X $BUTTON_Y
wait_until 20 "1000 minutes have run" window_title_matching '^1000:0[1-9]\.00 Zentrik' || exit 1
xdotool mousemove 5 5
for _ in 1 2 3; do click_client "$main" $LAP_X $BUTTON_Y; sleep 0.3; done  # three laps, a little apart
xdotool mousemove 5 5
sleep 0.5  # the laps are painted
shot long-run "$main" $MAIN_W $MAIN_H
