#!/usr/bin/env bash
# Proves the benchmark tools work: generates the typical workload and times
# the converter and the floor on it (RUNS 1, which the benchmark raises to a
# few dozen runs for a workload this short), and one run of the audit and
# of the report page.
#   check.sh GENERATOR BENCH CONVERTER FLOOR INSPECTOR
set -euo pipefail
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/typical"
"$1" typical "$scratch/typical"
"$2" --inspect "$5" "$3" "$4" "$scratch" 1 typical
