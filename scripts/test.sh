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

echo "tests: nine steps, about 5 minutes on 15 cores (longer on fewer, and some minutes more"
echo "the first time, while the missing Debian packages install); build logs in build/logs/"
# clang and its sanitizer runtime are pinned together: the runtime package
# carries the version in its name.
bash scripts/install-deps.sh wine64 g++-mingw-w64-x86-64-posix locales clang-14 clang-format-14 libclang-rt-14-dev \
  libxml2-dev pkg-config nlohmann-json3-dev chromium fonts-noto-cjk poppler-utils libreoffice-calc-nogui python3 tmux unzip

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
# each test that skipped. A failing test's output may hold bytes that are
# no text: grep still shows every line of it (-a).
run_ctest() {
  ctest --output-on-failure -j "$jobs" "$@" 2>&1 | grep -a -v -E '^ *[0-9]+/[0-9]+ Test +#[0-9]+: .* Passed' \
    | grep -a -v -E '^ *Start +[0-9]+: '
  local log="${2:?}/Testing/Temporary/LastTest.log"
  awk '/^\[ RUN      \] / { test = $4 } /: Skipped$/ { getline reason; print "  skipped " test ": " reason }
       /^SKIPPED: / { print "  skipped: " substr($0, 10) }' "$log"
}

echo "== Formatting (every C++ file in the house style of .clang-format)"
bash scripts/check_format.sh

echo "== Linux build and tests (about a minute)"
quietly linux-configure cmake -S . -B build/linux -DCMAKE_BUILD_TYPE=RelWithDebInfo
quietly linux-build cmake --build build/linux -j "$jobs"
run_ctest --test-dir build/linux

echo "== Sanitized build (AddressSanitizer, UndefinedBehaviorSanitizer) and tests (about a minute)"
quietly sanitize-configure env CXX=clang++-14 cmake -S . -B build/sanitize \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTENDON_SANITIZE=ON -DTENDON_BUILD_FUZZERS=ON \
  -DTENDON_BUILD_BENCH=OFF
quietly sanitize-build cmake --build build/sanitize -j "$jobs"
run_ctest --test-dir build/sanitize

echo "== Fuzzing (about a minute and a half; a finding fails the run and is kept in build/fuzz-findings)"
findings="$root/build/fuzz-findings"
mkdir -p "$findings"
workers=$(( jobs < 8 ? jobs : 8 ))
# Inputs come and go by the thousand a second: a small quarantine lets the
# sanitizer reuse freed memory instead of mapping fresh pages for each.
export ASAN_OPTIONS=quarantine_size_mb=16
# The readback fuzzer's edits come after the source's words.
cat fuzz/source.dict fuzz/readback.dict > build/fuzz-readback.dict
# run_fuzzer NAME SECONDS [FLAGS...] -- SEEDS...: new inputs go to
# build/fuzz-corpus/NAME (libFuzzer writes into the first folder it is
# given), never into SEEDS (the folders of them that exist). In fork mode libFuzzer's first merge of the
# seeds sets aside an input that breaks a property, writes it to the
# findings and goes on with the others: any file it writes there fails the
# run, whatever its exit status. Each input is bounded in time and memory.
run_fuzzer() {
  local name="$1" seconds="$2"
  shift 2
  local flags=()
  while [ "$1" != "--" ]; do
    flags+=("$1")
    shift
  done
  shift
  local seeds=() folder
  for folder in "$@"; do
    if [ -d "$folder" ]; then seeds+=("$folder"); fi
  done
  mkdir -p "build/fuzz-corpus/$name"
  local log="$logs/fuzz-$name.log" start="$findings/.$name-start"
  touch "$start"
  local status=0
  "build/sanitize/fuzz/$name" -fork="$workers" -max_total_time="$seconds" -timeout=30 \
    -rss_limit_mb=1536 -artifact_prefix="$findings/$name-" "${flags[@]}" "build/fuzz-corpus/$name" \
    "${seeds[@]}" > "$log" 2>&1 || status=$?
  local found slow
  # An input slower than libFuzzer's report threshold (10 s) on a busy
  # machine breaks nothing: the bound is -timeout, whose inputs are kept as
  # timeout- findings. Slow ones are kept for a look, not failed on.
  found="$(find "$findings" -maxdepth 1 -type f -name "$name-*" ! -name "$name-slow-unit-*" -newer "$start")"
  slow="$(find "$findings" -maxdepth 1 -type f -name "$name-slow-unit-*" -newer "$start")"
  if [ -n "$slow" ]; then echo "$name: inputs slower than 10 s (within the 30 s bound), kept: $slow"; fi
  if [ "$status" -ne 0 ] || [ -n "$found" ]; then
    tail -n 40 "$log"
    echo "$name: a finding (exit status $status), kept in $findings:"
    echo "${found:-  (no input written)}"
    return 1
  fi
  echo "$name ($workers workers, ${seconds} s): $(grep -E '^#[0-9]+:' "$log" | tail -n 1)"
}
# Inputs that still break a target's properties, kept until its code is
# mended (ctest lists them as the disabled FuzzOpenFindings.NAME): the
# target is not fuzzed meanwhile, as it would only find them again.
open_findings() {
  find "fuzz/open-findings/$1" -type f 2> /dev/null | wc -l
}
run_fuzzer source_fuzzer "${TENDON_FUZZ_SECONDS:-20}" -max_len=8192 -dict=fuzz/source.dict -- \
  fuzz/corpus/source fuzz/regressions/source_fuzzer
run_fuzzer reader_reference_fuzzer "${TENDON_FUZZ_REFERENCE_SECONDS:-20}" -max_len=8192 \
  -dict=fuzz/source.dict -- fuzz/corpus/source fuzz/regressions/reader_reference_fuzzer
run_fuzzer audit_reference_fuzzer "${TENDON_FUZZ_AUDIT_SECONDS:-15}" -max_len=8192 \
  -dict=fuzz/source.dict -- fuzz/corpus/source fuzz/corpus/audit fuzz/regressions/audit_reference_fuzzer
if [ "$(open_findings readback_fuzzer)" -eq 0 ]; then
  run_fuzzer readback_fuzzer "${TENDON_FUZZ_READBACK_SECONDS:-20}" -max_len=8192 \
    -dict=build/fuzz-readback.dict -- fuzz/corpus/readback fuzz/corpus/source fuzz/regressions/readback_fuzzer
else
  echo "readback_fuzzer: not run, $(open_findings readback_fuzzer) open findings in fuzz/open-findings/readback_fuzzer"
fi
run_fuzzer folder_text_fuzzer "${TENDON_FUZZ_CONSOLE_SECONDS:-5}" -- fuzz/corpus/console \
  fuzz/regressions/folder_text_fuzzer
unset ASAN_OPTIONS

echo "== Windows build (about a minute)"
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
