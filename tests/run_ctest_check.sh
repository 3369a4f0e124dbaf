#!/usr/bin/env bash
# The test command's filter of ctest's output (run_ctest in scripts/test.sh)
# shows every line of a failing test's output, bytes that are no text
# included, and leaves out only the lines of tests that passed.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
eval "$(sed -n '/^run_ctest() {$/,/^}$/p' "$root/scripts/test.sh")"
mkdir -p "$scratch/Testing/Temporary"
: > "$scratch/Testing/Temporary/LastTest.log"
# ctest as a failing test shows it: its output holds a zero byte and GBK.
ctest() {
  printf '    Start 1: A.Passes\n1/2 Test #1: A.Passes .......   Passed    0.01 sec\n'
  printf '2/2 Test #2: A.Fails .......***Failed    0.01 sec\n'
  printf 'bytes \0\xB8\xD6 read\nexpected: the reason of the failure\n'
}
jobs=1
shown="$(run_ctest --test-dir "$scratch" | tr -d '\0')"
status=0
for line in '2/2 Test #2: A.Fails' 'expected: the reason of the failure'; do
  if ! grep -a -q -F "$line" <<< "$shown"; then
    echo "not shown: $line"
    status=1
  fi
done
if grep -a -q -F 'A.Passes' <<< "$shown"; then
  echo "a test that passed is shown"
  status=1
fi
[ "$status" -eq 0 ] || { echo "shown:"; printf '%s\n' "$shown"; }
exit "$status"
