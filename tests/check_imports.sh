#!/usr/bin/env bash
# Fails unless every DLL that each executable imports is one of Windows' known DLLs (the
# KnownDLLs of the session manager), which the loader takes from the system's own copy and never
# looks for beside the executable. Any other DLL is loaded from the system folder at run time.
# Usage: check_imports.sh EXE...
set -eu
known='^(advapi32|comdlg32|gdi32|imm32|kernel32|msvcrt|ole32|oleaut32|shell32|shlwapi|user32)\.dll$'
[ $# -gt 0 ] || { echo "usage: check_imports.sh EXE..."; exit 2; }
bad=0
for exe in "$@"; do
  dlls=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr 'A-Z' 'a-z')
  if [ -z "$dlls" ]; then echo "no import table found in $exe"; bad=1; continue; fi
  others=""
  for d in $dlls; do [[ "$d" =~ $known ]] || others+=" $d"; done
  if [ -n "$others" ]; then echo "NOT KNOWN DLLS:$others, imported by $exe"; bad=1
  else echo "ok    $(basename "$exe"): $(echo $dlls)"; fi
done
exit $bad
