#!/usr/bin/env bash
# Checks that every C++ file of the tree stands as clang-format-14 writes it
# in the house style (.clang-format); names each file that does not, and
# how to mend it.
set -euo pipefail
cd "$(dirname "$0")/.."
unformatted=()
while IFS= read -r -d '' file; do
  if ! clang-format-14 --dry-run --Werror "$file" > /dev/null 2>&1; then unformatted+=("$file"); fi
done < <(git ls-files -z '*.cc' '*.h')
if [ "${#unformatted[@]}" -gt 0 ]; then
  echo "not in the house style (clang-format-14 -i FILE mends it):"
  printf '  %s\n' "${unformatted[@]}"
  exit 1
fi
echo "every C++ file is in the house style"
