#!/usr/bin/env bash
# Builds the converter and the inspector (Release, build/release/) and starts
# the converter on this console, with the arguments given (folders to convert
# without the dialogue). It starts in the folder you run this from, so a
# relative folder you type is taken from there.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
mkdir -p "$root/build"
echo "building tendon-convert and tendon-inspect (some seconds the first time)..."
cmake -S "$root" -B "$root/build/release" -DCMAKE_BUILD_TYPE=Release -DTENDON_BUILD_TESTS=OFF \
  -DTENDON_BUILD_BENCH=OFF > "$root/build/release.log" 2>&1 \
  && cmake --build "$root/build/release" --target tendon-convert tendon-inspect -j "$(nproc)" >> "$root/build/release.log" 2>&1 \
  || { tail -n 40 "$root/build/release.log"; exit 1; }
rm -f "$root/build/release.log"
exec "$root/build/release/tendon-convert" "$@"
