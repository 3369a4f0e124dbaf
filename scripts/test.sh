#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the Linux
# build natively, the Windows build under Wine with the Chinese code page.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
jobs="$(nproc)"

bash scripts/install-deps.sh wine64 g++-mingw-w64-x86-64-posix locales clang libclang-rt-14-dev \
  libxml2-dev pkg-config

echo "== Linux build and tests"
cmake -S . -B build/linux -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build build/linux -j "$jobs"
ctest --test-dir build/linux --output-on-failure -j "$jobs"

echo "== Sanitized build (AddressSanitizer, UndefinedBehaviorSanitizer) and tests"
CXX=clang++ cmake -S . -B build/sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTENDON_SANITIZE=ON -DTENDON_BUILD_FUZZERS=ON -DTENDON_BUILD_BENCH=OFF > /dev/null
cmake --build build/sanitize -j "$jobs"
ctest --test-dir build/sanitize --output-on-failure -j "$jobs"

echo "== Fuzzing (bounded time; a finding fails the run and is kept in build/fuzz-findings)"
findings="$root/build/fuzz-findings"
mkdir -p "$findings" build/fuzz-corpus/source build/fuzz-corpus/console
build/sanitize/fuzz/source_fuzzer -max_total_time="${TENDON_FUZZ_SECONDS:-45}" -timeout=30 \
  -rss_limit_mb=4096 -max_len=8192 -dict=fuzz/source.dict -artifact_prefix="$findings/source-" \
  -print_final_stats=1 \
  build/fuzz-corpus/source fuzz/corpus/source 2>&1 | tail -n 12
build/sanitize/fuzz/folder_text_fuzzer -max_total_time="${TENDON_FUZZ_CONSOLE_SECONDS:-15}" \
  -artifact_prefix="$findings/console-" -print_final_stats=1 \
  build/fuzz-corpus/console fuzz/corpus/console 2>&1 | tail -n 12

echo "== Windows build"
cmake -S . -B build/windows -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$root/toolchains/mingw-w64-x86_64.cmake" > /dev/null
cmake --build build/windows -j "$jobs"

echo "== Windows tests under Wine (code page 936)"
source scripts/wine-env.sh
start_wine "$root/build/wine-prefix"
echo q | "$wine" build/windows/tendon-convert.exe > /dev/null

ctest --test-dir build/windows --output-on-failure -j "$jobs"
TENDON_WINE="$wine" TENDON_WINDOWS_EXE="$root/build/windows/tendon-convert.exe" \
  build/linux/tests/tendon_end_to_end_tests

echo "== Windows inspector under Wine on the converted sample project"
sample="$(mktemp -d)"
cp -r examples/bridge1 "$sample/"
printf 'Z:%s\nq\n' "$(echo "$sample/bridge1" | tr / '\\')" | "$wine" build/windows/tendon-convert.exe > /dev/null
"$wine" build/windows/tendon-inspect.exe "Z:$(echo "$sample/bridge1" | tr / '\\')" --svg "Z:$(echo "$sample/t.svg" | tr / '\\')"
test -s "$sample/t.svg"
rm -rf "$sample"

echo "== all tests passed"
