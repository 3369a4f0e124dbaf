#!/usr/bin/env bash
# Proves the benchmark tools work: generates the typical workload and times
# the converter and the floor on it (RUNS 1, which the benchmark raises to a
# few dozen runs for a workload this short), and one run of the audit and
# of the report page; then that the floor leaves the files a conversion
# leaves.
#   check.sh GENERATOR BENCH CONVERTER FLOOR INSPECTOR
set -euo pipefail
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/typical"
"$1" typical "$scratch/typical"
"$2" --inspect "$5" "$3" "$4" "$scratch" 1 typical
# The floor leaves the folder as a conversion does: the same files, each of
# the same size, on one thread and on every core.
files() { (cd "$scratch/typical" && find . -type f ! -name '*.in' -printf '%s %p\n' | sort); }
printf '%s\nq\n' "$scratch/typical" | "$3" > /dev/null
converted="$(files)"
for mode in "" --parallel; do
  "$4" $mode "$scratch/typical" > /dev/null
  if [ "$(files)" != "$converted" ]; then
    echo "the floor ${mode:-on one thread} leaves other files than the converter:"
    diff <(echo "$converted") <(files) || true
    exit 1
  fi
done
