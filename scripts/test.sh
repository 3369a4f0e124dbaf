#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the Linux
# build natively and sanitized, the fuzzers, the Windows build under Wine
# with the Chinese code page, its console and its download. Build output
# goes to build/logs/ and is shown only when a step fails.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
jobs="$(nproc)"
logs="$root/build/logs"
mkdir -p "$logs"

# clang and its sanitizer runtime are pinned together: the runtime package
# carries the version in its name.
bash scripts/install-deps.sh wine64 g++-mingw-w64-x86-64-posix locales clang-14 libclang-rt-14-dev \
  libxml2-dev pkg-config nlohmann-json3-dev chromium fonts-noto-cjk python3 tmux unzip

# Runs a step with its output in a log, shown when the step fails.
quietly() {
  local log="$logs/$1.log"
  shift
  if ! "$@" > "$log" 2>&1; then
    tail -n 60 "$log"
    echo "failed: $* (whole log: $log)"
    return 1
  fi
}

# ctest, without a line for each test that passes, and with the reason of
# each test that skipped.
run_ctest() {
  ctest --output-on-failure -j "$jobs" "$@" 2>&1 | grep -v -E '^ *[0-9]+/[0-9]+ Test +#[0-9]+: .* Passed' \
    | grep -v -E '^ *Start +[0-9]+: '
  local log="${2:?}/Testing/Temporary/LastTest.log"
  awk '/^\[ RUN      \] / { test = $4 } /: Skipped$/ { getline reason; print "  skipped " test ": " reason }
       /^SKIPPED: / { print "  skipped: " substr($0, 10) }' "$log"
}

echo "== Linux build and tests"
quietly linux-configure cmake -S . -B build/linux -DCMAKE_BUILD_TYPE=RelWithDebInfo
quietly linux-build cmake --build build/linux -j "$jobs"
run_ctest --test-dir build/linux

echo "== Sanitized build (AddressSanitizer, UndefinedBehaviorSanitizer) and tests"
quietly sanitize-configure env CXX=clang++-14 cmake -S . -B build/sanitize \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTENDON_SANITIZE=ON -DTENDON_BUILD_FUZZERS=ON \
  -DTENDON_BUILD_BENCH=OFF
quietly sanitize-build cmake --build build/sanitize -j "$jobs"
run_ctest --test-dir build/sanitize

echo "== Fuzzing (bounded time; a finding fails the run and is kept in build/fuzz-findings)"
findings="$root/build/fuzz-findings"
mkdir -p "$findings"
workers=$(( jobs < 8 ? jobs : 8 ))
# Inputs come and go by the thousand a second: a small quarantine lets the
# sanitizer reuse freed memory instead of mapping fresh pages for each.
export ASAN_OPTIONS=quarantine_size_mb=16
# run_fuzzer NAME SECONDS SEEDS [FLAGS...]: new inputs go to build/fuzz-corpus/NAME
# (libFuzzer writes into the first folder it is given), never into SEEDS.
run_fuzzer() {
  local name="$1" seconds="$2" seeds="$3"
  shift 3
  mkdir -p "build/fuzz-corpus/$name"
  local log="$logs/fuzz-$name.log"
  if ! "build/sanitize/fuzz/$name" -fork="$workers" -max_total_time="$seconds" -timeout=30 \
      -rss_limit_mb=4096 -artifact_prefix="$findings/$name-" "$@" "build/fuzz-corpus/$name" \
      "$seeds" > "$log" 2>&1; then
    tail -n 40 "$log"
    echo "$name: a finding, kept in $findings"
    return 1
  fi
  echo "$name ($workers workers, ${seconds} s): $(grep -E '^#[0-9]+:' "$log" | tail -n 1)"
}
run_fuzzer source_fuzzer "${TENDON_FUZZ_SECONDS:-25}" fuzz/corpus/source -max_len=8192 \
  -dict=fuzz/source.dict
run_fuzzer reader_reference_fuzzer "${TENDON_FUZZ_REFERENCE_SECONDS:-25}" fuzz/corpus/source \
  -max_len=8192 -dict=fuzz/source.dict
run_fuzzer folder_text_fuzzer "${TENDON_FUZZ_CONSOLE_SECONDS:-10}" fuzz/corpus/console
unset ASAN_OPTIONS

echo "== Windows build"
quietly windows-configure cmake -S . -B build/windows -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$root/toolchains/mingw-w64-x86_64.cmake"
quietly windows-build cmake --build build/windows -j "$jobs"

echo "== Windows tests under Wine (code page 936)"
source scripts/wine-env.sh
start_wine "$root/build/wine-prefix"
run_ctest --test-dir build/windows
TENDON_WINE="$wine" TENDON_WINDOWS_EXE="$root/build/windows/tendon-convert.exe" \
  build/linux/tests/tendon_end_to_end_tests --gtest_brief=1

echo "== The Windows program in Wine's console"
bash tests/wine_console_check.sh "$wine" "$root/build/windows/tendon-convert.exe" examples/bridge1

echo "== The download, unpacked and run"
bash tests/package_check.sh "$wine"

echo "== all tests passed"
