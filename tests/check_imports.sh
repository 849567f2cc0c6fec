#!/usr/bin/env bash
# Fails unless every DLL that the executable imports is one that Windows itself ships.
set -eu
exe=$1
allowed='^(kernel32|user32|gdi32|comctl32|shell32|advapi32|version|msimg32|msvcrt|ole32|oleaut32|comdlg32|winmm|uxtheme|api-ms-win-[a-z0-9-]+)\.dll$'
dlls=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr 'A-Z' 'a-z')
[ -n "$dlls" ] || { echo "no import table found in $exe"; exit 1; }
bad=0
for d in $dlls; do
  if [[ "$d" =~ $allowed ]]; then echo "ok    $d"; else echo "NOT A SYSTEM DLL: $d"; bad=1; fi
done
exit $bad
