#!/usr/bin/env bash
# Runs under scripts/with-wine.sh for tools/screenshots.sh: starts zentrik.exe on a Wine virtual
# desktop, takes the pictures and closes it. Usage: screenshots-inner.sh OUT_DIR ZENTRIK_EXE WINPROBE_EXE
set -u
out=$1 EXE=$2 PROBE=$3
. tests/e2e/e2e.sh

wine explorer /desktop=Zentrik,360x240 "$EXE" >/dev/null 2>&1 </dev/null &
desk=$!
trap 'wineserver -k 2>/dev/null' EXIT
wait_until 30 "the virtual desktop is up" x_window '^Zentrik - Wine desktop' || exit 1
dwid=$(x_window '^Zentrik - Wine desktop')

wait_until 30 "the main window" bash -c "wine '$PROBE' list 2>/dev/null | grep -q '|1|.*|Zentrik v2\.00'" || exit 1
main=$(wine "$PROBE" list 2>/dev/null | tr -d '\r' | grep -m1 '|1|.*|Zentrik v2\.00')
geom=$(echo "$main" | cut -d'|' -f4)
IFS=, read -r x y w h <<<"$geom"
# Start sits at (38, 72) of the client area; the frame adds the border and caption.
cx=$(( x + (w - 172) / 2 + 38 )); cy=$(( y + h - 90 - (w - 172) / 2 + 72 ))
xdotool mousemove --window "$dwid" "$cx" "$cy" click 1
wait_until 20 "two seconds have run" window_title_matching '^000:0[2-9]\.00 Zentrik' || exit 1
import -window "$dwid" -crop "${w}x${h}+${x}+${y}" +repage "$out/main-window.png"
echo "wrote $out/main-window.png"
