#!/usr/bin/env bash
# Proves the benchmark tools work: generates the typical workload and times
# one run of the converter and the floor on it, and of the audit and the
# report page.
#   check.sh GENERATOR BENCH CONVERTER FLOOR INSPECTOR
set -euo pipefail
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/typical"
"$1" typical "$scratch/typical"
"$2" --inspect "$5" "$3" "$4" "$scratch" 1 typical
