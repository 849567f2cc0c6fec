#!/usr/bin/env bash
# Fails, naming them, on the tracked C++ sources that clang-format would change (.clang-format;
# Debian 12's clang-format 14, whose output the file was tuned to). Fix with:
#   git ls-files '*.cpp' '*.h' | xargs clang-format-14 -i
# Fails too on a commit subject over 72 characters among the commits after $subjects_base; the
# history before it stays as it is. Mend with git commit --amend or git rebase -i.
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

# The last commit whose subject may run past 72 characters.
subjects_base=2a424082e1cd410eff05e2ba18a64e31a1a2379c
if ! git merge-base --is-ancestor "$subjects_base" HEAD 2>/dev/null; then
  # A shallow clone, or a history that does not hold the base: nothing to compare against.
  echo "commit subjects: $subjects_base is not in this history; not checked"
  exit 0
fi
long=$(git log --format='%h %s' "$subjects_base..HEAD" | awk 'length($0) - index($0, " ") > 72')
if [ -n "$long" ]; then
  echo "commit subjects over 72 characters (git commit --amend, or git rebase -i $subjects_base):" >&2
  echo "$long" | sed 's/^/  /' >&2
  exit 1
fi
echo "commit subjects: none over 72 characters since ${subjects_base:0:7}"
