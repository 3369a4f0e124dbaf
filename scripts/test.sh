#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the Linux
# build natively, the Windows build under Wine with the Chinese code page.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
jobs="$(nproc)"

bash scripts/install-deps.sh wine64 g++-mingw-w64-x86-64-posix locales

echo "== Linux build and tests"
cmake -S . -B build/linux -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build build/linux -j "$jobs"
ctest --test-dir build/linux --output-on-failure -j "$jobs"

echo "== Windows build"
cmake -S . -B build/windows -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$root/toolchains/mingw-w64-x86_64.cmake" > /dev/null
cmake --build build/windows -j "$jobs"

echo "== Windows tests under Wine (code page 936)"
# Under Wine the ANSI code page follows the locale: zh_CN gives 936 (GBK).
if ! locale -a 2>/dev/null | grep -qix 'zh_CN.utf8'; then
  localedef -i zh_CN -f UTF-8 zh_CN.UTF-8
fi
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver64
export LC_ALL=zh_CN.UTF-8 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export WINEPREFIX="$root/build/wine-prefix"
rm -rf "$WINEPREFIX"
mkdir -p "$WINEPREFIX"
# A persistent server, warmed by making the prefix and one run: a cold one
# costs seconds per test.
"$wineserver" -p < /dev/null > /dev/null 2>&1
trap '"$wineserver" -k > /dev/null 2>&1 || true' EXIT
"$wine" wineboot -i < /dev/null > /dev/null 2>&1
echo q | "$wine" build/windows/tendon-convert.exe > /dev/null

ctest --test-dir build/windows --output-on-failure -j "$jobs"
TENDON_WINE="$wine" TENDON_WINDOWS_EXE="$root/build/windows/tendon-convert.exe" \
  build/linux/tests/tendon_end_to_end_tests

echo "== all tests passed"
