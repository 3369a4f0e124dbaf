#!/usr/bin/env bash
# The benchmark: builds in Release, generates the workloads once into a
# scratch folder, and times the converter against the floor program, natively
# and (with --wine) the Windows build under Wine; natively also the audit,
# the report page (with its size) and, where Chromium is installed, the
# page's first screen against the sample project's. It prints the table
# that README's Benchmark section shows, between the time and the machine's
# load at its start and at its end (the times are only as quiet as the
# machine).
#   bash bench/run.sh [--wine] [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
wine_mode=0
if [ "${1:-}" = "--wine" ]; then
  wine_mode=1
  shift
fi
runs="${1:-15}"
jobs="$(nproc)"

cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DTENDON_BUILD_TESTS=OFF > /dev/null
cmake --build build/bench -j "$jobs" > /dev/null
scratch="$root/build/bench-scratch"
# A workload is made again whenever the generator changed, so that a changed
# generator is never benchmarked on the inputs of the one before.
generator_sum="$(sha256sum build/bench/bench/generate-workload | cut -d' ' -f1)"
for workload in typical large max interleaved; do
  mkdir -p "$scratch/$workload"
  if [ ! -f "$scratch/$workload/model.dbs" ] ||
     [ "$(cat "$scratch/$workload/generator.sha256" 2>/dev/null)" != "$generator_sum" ]; then
    rm -f "$scratch/$workload"/*
    build/bench/bench/generate-workload "$workload" "$scratch/$workload"
    echo "$generator_sum" > "$scratch/$workload/generator.sha256"
  fi
done
# The machine's load over the last minute, five and fifteen.
machine() {
  echo "$1: $(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
}
echo "source sizes: $(du -h "$scratch/typical/model.dbs" | cut -f1) typical, $(du -h "$scratch/large/model.dbs" | cut -f1) large, $(du -h "$scratch/max/model.dbs" | cut -f1) max and interleaved"

if [ "$wine_mode" -eq 0 ]; then
  # The sample project's report page, the measure of a page that opens at
  # once: the workloads' pages are timed in the browser against it.
  browser=()
  if command -v chromium > /dev/null; then
    rm -rf "$scratch/sample"
    cp -r examples/bridge1 "$scratch/sample"
    printf '%s\nq\n' "$scratch/sample" | build/bench/tendon-convert > /dev/null
    build/bench/tendon-inspect "$scratch/sample" --html "$scratch/sample-report.html" > /dev/null
    browser=(--browser chromium "$scratch/sample-report.html")
  fi
  machine start
  build/bench/bench/tendon-bench --inspect build/bench/tendon-inspect "${browser[@]}" \
    build/bench/tendon-convert build/bench/bench/tendon-floor "$scratch" "$runs" typical large max interleaved
  machine end
  exit 0
fi

cmake -S . -B build/bench-windows -DCMAKE_BUILD_TYPE=Release -DTENDON_BUILD_TESTS=OFF \
  -DCMAKE_TOOLCHAIN_FILE="$root/toolchains/mingw-w64-x86_64.cmake" > /dev/null
cmake --build build/bench-windows -j "$jobs" > /dev/null
source scripts/wine-env.sh
start_wine "$root/build/wine-prefix-bench"
machine start
build/bench/bench/tendon-bench --wine "$wine" build/bench-windows/tendon-convert.exe \
  build/bench-windows/bench/tendon-floor.exe "$scratch" "$runs" typical large max interleaved
machine end
