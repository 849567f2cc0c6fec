#!/usr/bin/env bash
# Runs a command with a private Wine prefix and a private Xvfb display, then stops both.
# Usage: scripts/with-wine.sh [--fresh] BUILD_DIR COMMAND [ARG...]
# The prefix lives in BUILD_DIR/wineprefix, so tests never touch the user's own Wine set-up; with
# ZENTRIK_WINE set (scripts/with-wine10.sh sets "wine10") in BUILD_DIR/wineprefix-$ZENTRIK_WINE,
# so that each Wine keeps a prefix of its own. With --fresh the prefix is made anew.
# With ZENTRIK_LOGPIXELS set (96, 144, 192, ...), the prefix's desktop is at that many dots per
# inch (HKCU\Control Panel\Desktop LogPixels), which Wine reports to every program.
# ZENTRIK_SCREEN sets the Xvfb screen (default 1280x1024x24); 200 % and above need a larger one
# for the about box to fit.
# With ZENTRIK_MADE_PREFIXES naming a file, each prefix made here is added to it, a line each
# (scripts/with-wine10.sh removes those when its command ends).
# A Wine tool that fails shows its last lines (scripts/quiet.sh).
# When it ends it says on standard error where its time went ("with-wine: seconds: ..."): the
# display's start, the prefix's making, Wine's services' start, the command, the stop.
set -eu
fresh=0
[ "${1:-}" = --fresh ] && { fresh=1; shift; }
[ $# -ge 2 ] || { echo "usage: $0 [--fresh] BUILD_DIR COMMAND [ARG...]" >&2; exit 2; }
mkdir -p "$1"
build_dir=$(cd "$1" && pwd); shift
repo=$(cd "$(dirname "$0")/.." && pwd)
quiet="$repo/scripts/quiet.sh"

export WINEPREFIX="$build_dir/wineprefix${ZENTRIK_WINE:+-$ZENTRIK_WINE}"
[ $fresh -eq 1 ] && rm -rf "$WINEPREFIX"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe="
export WINEARCH=win64

# phase NAME: the time since the last phase ended is NAME's.
phases="" phase_start=$EPOCHREALTIME started=$EPOCHREALTIME
seconds_since() { awk -v a="$1" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.2f", b - a }'; }
phase() {
  phases+=" $1 $(seconds_since "$phase_start")"
  phase_start=$EPOCHREALTIME
}

xvfb_pid=""
displayfile=$(mktemp)
xvfb_log=$(mktemp)
cleanup() {
  phase_start=$EPOCHREALTIME
  # Ending a server or a display that is gone already says only that.
  wineserver -k >/dev/null 2>&1 || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" >/dev/null 2>&1 || true
  rm -f "$displayfile" "$xvfb_log"
  phase stop
  echo "with-wine: seconds:$phases, in all $(seconds_since "$started")" >&2
}
trap cleanup EXIT INT TERM

# Xvfb picks a free display itself and writes its number to fd 3; the prefix is made while it starts.
xvfb_failed() {
  echo "with-wine: $1; its last lines:" >&2
  tail -n 20 "$xvfb_log" | sed 's/^/  | /' >&2
  exit 1
}
Xvfb -displayfd 3 -screen 0 "${ZENTRIK_SCREEN:-1280x1024x24}" -nolisten tcp 3>"$displayfile" >"$xvfb_log" 2>&1 &
xvfb_pid=$!

# reg_add ARG...: "wine reg add ARG... /f"; a setting left out would fail a test far from its cause.
reg_add() {
  "$quiet" wine reg add "$@" /f || { echo "with-wine: could not set $1 $3 in $WINEPREFIX" >&2; return 1; }
}

# Making a prefix takes wineboot some seconds and about 700 MB, nearly all of it Wine's own DLLs
# copied into system32; a test run makes a dozen prefixes under each Wine. So each Wine's prefix
# is made once, as a template (build/wineprefix-template, -wine10 for Wine 10), and every prefix
# is a copy of it whose Windows binaries are hard links to the template's: Wine only reads those.
# Every other file (the registry, the INI files, Wine's update stamp) is copied, since Wine or a
# test may write to it, and a write through a hard link would change the template and every copy.
# The template is remade when the Wine is another version.
template="$repo/build/wineprefix-template${ZENTRIK_WINE:+-$ZENTRIK_WINE}"
wine_version=$(wine --version)
made_mark=.zentrik-prefix-made
made_now=0

make_template() {
  mkdir -p "$repo/build"
  exec 9>"$template.lock"
  flock 9
  if [ "$(cat "$template/$made_mark" 2>/dev/null)" != "$wine_version" ]; then
    echo "with-wine: creating the Wine prefix template $template" >&2
    rm -rf "$template"
    (
      export WINEPREFIX="$template"
      # The server saves the registry when it ends: wait for that before the files are read.
      "$quiet" wineboot --init || true
      wineserver -w
      [ -f "$WINEPREFIX/system.reg" ] || { echo "with-wine: wineboot made no prefix in $WINEPREFIX" >&2; exit 1; }
      # Xvfb runs no window manager: with managed windows Wine waits for one at every hide, about
      # two seconds each time. Unmanaged, windows show and hide at once.
      reg_add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N
      wineserver -w
      # The name of the server's directory is the template's own; each copy finds its own.
      rm -f "$WINEPREFIX/wineserver"
      echo "$wine_version" >"$WINEPREFIX/$made_mark"
    )
  fi
  flock -u 9
  exec 9>&-
}

# copy_template: makes WINEPREFIX a copy of the template, as above; a full copy where hard links
# cannot be made (the prefix on another file system).
copy_template() {
  local binaries=(-name '*.dll' -o -name '*.exe' -o -name '*.sys' -o -name '*.drv' -o -name '*.ocx'
    -o -name '*.cpl' -o -name '*.acm' -o -name '*.ax' -o -name '*.ds' -o -name '*.tlb' -o -name '*.nls'
    -o -name '*.msstyles' -o -name '*.com')
  local making="$WINEPREFIX.making"
  rm -rf "$making"
  if cp -a --link "$template" "$making" 2>/dev/null; then
    # Each link to a file that is not a binary is replaced by a copy, one cp for all of them.
    (cd "$template" && find . -type f ! \( "${binaries[@]}" \) -print0 |
      xargs -0 cp -p --parents --remove-destination -t "$making")
  else
    rm -rf "$making"
    cp -a "$template" "$making"
  fi
  rm -rf "$WINEPREFIX"
  mv "$making" "$WINEPREFIX"
  if [ -n "${ZENTRIK_MADE_PREFIXES:-}" ]; then echo "$WINEPREFIX" >>"$ZENTRIK_MADE_PREFIXES"; fi
}

# A prefix counts as made once it holds the whole template: the copy is made beside it and renamed
# when complete, so one whose making failed halfway is made anew rather than used without its
# settings. A prefix of an older Wine is made anew too.
if [ "$(cat "$WINEPREFIX/$made_mark" 2>/dev/null)" != "$wine_version" ]; then
  echo "with-wine: creating Wine prefix $WINEPREFIX" >&2
  make_template
  copy_template
  made_now=1
fi
phase prefix
for _ in $(seq 1 100); do
  [ -s "$displayfile" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || xvfb_failed "Xvfb failed to start"
  sleep 0.1
done
[ -s "$displayfile" ] || xvfb_failed "Xvfb did not report a display within 10 s"
export DISPLAY=":$(head -n1 "$displayfile")"
phase xvfb
# In a prefix made here, whose server has not started yet, the DPI is written into its registry
# file, which spares a start of Wine's reg tool (seconds on a loaded machine); else reg sets it.
set_dpi_in_file() {
  local value reg="$WINEPREFIX/user.reg"
  value=$(printf '"LogPixels"=dword:%08x' "$ZENTRIK_LOGPIXELS")
  awk -v value="$value" '
    /^\[/ { if (pending) print value; pending = 0; desk = index($0, "[Control Panel\\\\Desktop] ") == 1
             print; if (desk) { pending = 1; found = 1 }; next }
    pending && /^#time=/ { print; print value; pending = 0; next }
    pending { print value; pending = 0 }
    desk && /^"LogPixels"=/ { next }
    { print }
    END { if (pending) print value; exit !found }' "$reg" >"$reg.dpi" && mv "$reg.dpi" "$reg"
}
if [ -n "${ZENTRIK_LOGPIXELS:-}" ] && [ $made_now -eq 1 ]; then
  set_dpi_in_file || { rm -f "$WINEPREFIX/user.reg.dpi"; echo "with-wine: no desktop key in $WINEPREFIX/user.reg" >&2; exit 1; }
fi
# Keep one wineserver alive for the whole command, so that each program starts quickly, and start
# Wine's services now, with no terminal or pipe for them to inherit.
"$quiet" wineserver -p
if [ -n "${ZENTRIK_LOGPIXELS:-}" ] && [ $made_now -eq 0 ]; then
  reg_add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$ZENTRIK_LOGPIXELS"
fi
# Under Wine 8 this failed once in the day's dozens of whole test runs (2027-01-03, a run at -j8
# on a loaded machine): Wine did not start cmd.exe and its start.exe said "ShellExecuteEx failed:
# Internal error". 200 fresh prefixes started side by side did not repeat it, so its cause is not
# known; a failed start is shown, as quiet.sh shows it, and tried once more.
if ! "$quiet" wine cmd /c exit; then
  echo "with-wine: Wine's services did not start in $WINEPREFIX; trying once more" >&2
  "$quiet" wine cmd /c exit || { echo "with-wine: Wine's services did not start in $WINEPREFIX" >&2; exit 1; }
fi
phase services

set +e
"$@"
rc=$?
set -e
phase command
exit $rc
