#!/usr/bin/env bash
# Builds the converter (Release) and starts it on this console.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DTENDON_BUILD_TESTS=OFF -DTENDON_BUILD_BENCH=OFF > /dev/null
cmake --build build/release --target tendon-convert -j "$(nproc)" > /dev/null
exec build/release/tendon-convert
