#!/usr/bin/env bash
# Builds the Windows programs (Release) and makes the download:
#   build/package/tendon-convert-VERSION-win64.zip
# with both .exe files, the user guide in Chinese, the sample project and a
# text file naming the version. Prints the zip's path as its last line.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
bash scripts/install-deps.sh g++-mingw-w64-x86-64-posix zip
cmake -S . -B build/windows-release -DCMAKE_BUILD_TYPE=Release -DTENDON_BUILD_TESTS=OFF \
  -DTENDON_BUILD_BENCH=OFF -DCMAKE_TOOLCHAIN_FILE="$root/toolchains/mingw-w64-x86_64.cmake" > /dev/null
cmake --build build/windows-release -j "$(nproc)" --target tendon-convert tendon-inspect > /dev/null
version="$(sed -n 's/^project(tendon_convert VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)"
name="tendon-convert-$version-win64"
stage="build/package/$name"
rm -rf "$stage" "build/package/$name.zip"
mkdir -p "$stage/示例项目"
cp build/windows-release/tendon-convert.exe build/windows-release/tendon-inspect.exe "$stage/"
cp "docs/用户指南.md" "$stage/"
cp -r examples/bridge1 "$stage/示例项目/"
printf 'TALMOR 3.x 钢束转 KORVANTE 钢束程序\r\n版本 %s\r\n' "$version" > "$stage/版本.txt"
# Names in the zip are UTF-8 (the zip format's flag for it is set), which
# Windows 10 and later unpack right.
(cd build/package && zip -q -r -X "$name.zip" "$name")
echo "$root/build/package/$name.zip"
