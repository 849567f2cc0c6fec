#!/usr/bin/env bash
# Fails, naming them, on the tracked C++ sources that clang-format would change (.clang-format;
# Debian 12's clang-format 14, whose output the file was tuned to). Fix with:
#   git ls-files '*.cpp' '*.h' | xargs clang-format-14 -i
set -eu
cd "$(dirname "$0")/.."
changed=()
while IFS= read -r f; do
  clang-format-14 --style=file "$f" | cmp -s - "$f" || changed+=("$f")
done < <(git ls-files '*.cpp' '*.h')
if [ ${#changed[@]} -gt 0 ]; then
  echo "clang-format-14 would change: ${changed[*]}" >&2
  exit 1
fi
echo "format: every source as clang-format-14 writes it"
