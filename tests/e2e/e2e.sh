# Shared helpers for the end-to-end scripts: run under scripts/with-wine.sh, which sets
# WINEPREFIX and DISPLAY. Sourced, not run.
set -u

# winprobe list | close PREFIX, its output captured through a file (see scripts/wine-exec.sh).
probe() {
  local out rc
  out=$(mktemp)
  wine "$PROBE" "$@" >"$out" 2>/dev/null </dev/null
  rc=$?
  tr -d '\r' <"$out"
  rm -f "$out"
  return $rc
}

# The title of the top-level window whose text matches the extended regex $1, if any.
window_title_matching() {
  probe list | cut -d'|' -f5- | grep -E -m1 "$1"
}

# wait_until SECONDS DESCRIPTION COMMAND...: retries COMMAND until it succeeds or time runs out.
wait_until() {
  local limit=$1 what=$2; shift 2
  local end=$((SECONDS + limit))
  until "$@" >/dev/null 2>&1; do
    if [ $SECONDS -ge $end ]; then
      echo "FAIL: timed out after ${limit}s waiting for: $what" >&2
      return 1
    fi
    sleep 0.2
  done
  echo "ok: $what"
}

# x_window REGEX [WIDTHxHEIGHT]: the visible X window whose title matches, of that size if given.
# (The application's own hidden window shows up in X as a 1x1 window with the same title.)
x_window() {
  local wid size
  for wid in $(xdotool search --onlyvisible --name "$1" 2>/dev/null); do
    size=$(xdotool getwindowgeometry "$wid" 2>/dev/null | sed -n 's/^ *Geometry: //p')
    if [ -z "${2:-}" ] || [ "$size" = "$2" ]; then echo "$wid"; return 0; fi
  done
  return 1
}

# click WID X Y: a real X mouse click at client coordinates of that window.
click() { xdotool mousemove --window "$1" "$2" "$3" click 1; }
