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
  probe list | cut -d'|' -f6- | grep -E -m1 "$1"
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

# client_origin REGEX WIDTH HEIGHT: "X Y", the screen position of the client area of the visible
# top-level window whose title matches and whose client area has that size.
client_origin() {
  probe list | awk -F'|' -v re="$1" -v size="$2,$3" '
    $3 == 1 && $6 ~ re { split($5, c, ","); if (c[3] "," c[4] == size) { print c[1], c[2]; found = 1; exit } }
    END { exit !found }'
}

# click_client "X0 Y0" X Y: a real X mouse click at client coordinates X, Y of the window whose
# client area starts at X0, Y0 on the screen.
click_client() {
  local x0 y0
  read -r x0 y0 <<<"$1"
  xdotool mousemove $((x0 + $2)) $((y0 + $3)) click 1
}
