#!/usr/bin/env bash
# Starts the Windows program here, under Wine with the Chinese code page:
#   bash scripts/run-windows.sh [tendon-convert.exe|tendon-inspect.exe] [ARGS...]
# (Debian's wine64 package puts its loader at /usr/lib/wine/wine64, not on
# PATH.) Builds the program first when it is missing.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
program="${1:-tendon-convert.exe}"
[ $# -gt 0 ] && shift
if [ ! -f "$root/build/windows/$program" ]; then
  bash "$root/scripts/install-deps.sh" wine64 g++-mingw-w64-x86-64-posix locales
  echo "building the Windows programs (a minute or two the first time)..."
  cmake -S "$root" -B "$root/build/windows" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$root/toolchains/mingw-w64-x86_64.cmake" > /dev/null
  cmake --build "$root/build/windows" -j "$(nproc)" --target "${program%.exe}" > /dev/null
fi
source "$root/scripts/wine-env.sh"
use_wine_prefix "$root/build/wine-prefix-run"
exec "$wine" "$root/build/windows/$program" "$@"
