#!/usr/bin/env bash
# Builds the Windows programs (Release) and makes the download:
#   build/package/tendon-convert-VERSION-win64.zip
# with both .exe files, the user guide in Chinese as a web page, the sample
# project and a text file naming the version, all at the top of the zip.
# The same sources give the same zip, byte for byte. Prints the zip's path
# as its last line.
#   TENDON_PACKAGE_BUILD   the Windows build folder (build/windows-release)
#   TENDON_PACKAGE_DIR     where the zip is made (build/package)
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
build="${TENDON_PACKAGE_BUILD:-build/windows-release}"
out="${TENDON_PACKAGE_DIR:-build/package}"
bash scripts/install-deps.sh g++-mingw-w64-x86-64-posix python3
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DTENDON_BUILD_TESTS=OFF \
  -DTENDON_BUILD_BENCH=OFF -DCMAKE_TOOLCHAIN_FILE="$root/toolchains/mingw-w64-x86_64.cmake" > /dev/null
cmake --build "$build" -j "$(nproc)" --target tendon-convert tendon-inspect > /dev/null
version="$(sed -n 's/^project(tendon_convert VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)"
name="tendon-convert-$version-win64"
mkdir -p "$out"
out="$(cd "$out" && pwd)"
stage="$out/$name"
rm -rf "$stage" "$out/$name.zip"
mkdir -p "$stage/示例项目"
cp "$build/tendon-convert.exe" "$build/tendon-inspect.exe" "$stage/"
# A .md file is nothing Windows opens; a page opens in any browser.
python3 scripts/guide_to_html.py "docs/用户指南.md" "$stage/用户指南.html"
cp -r examples/bridge1 "$stage/示例项目/"
# Outputs of a conversion of the sample done in place stay out.
rm -f "$stage/示例项目/bridge1/"{prestress.dat,prestress2.dat,TextRec.dat,砼智能化钢束脚本.txt}
# UTF-8 with its byte-order mark and CR LF: without the mark, Notepad before
# Windows 10 (version 1903) reads it in the ANSI code page, garbled.
printf '\xEF\xBB\xBFTALMOR 3.x 钢束转 KORVANTE 钢束程序\r\n版本 %s\r\n' "$version" > "$stage/版本.txt"
# The files stand at the top of the zip, in no folder of their own: Explorer's
# "全部解压缩" unpacks into a new folder named after the zip, and a top folder
# of that name would give NAME\NAME\.
# Every entry's time is the last commit's, so the same sources make the same zip.
stamp="${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2> /dev/null || true)}"
# Info-ZIP's zip stores names as UTF-8 but never sets the zip format's flag
# for it (general purpose bit 11), and without the flag Windows' own
# unpacker and 7-Zip read the Chinese names in the OEM code page, garbled.
# Python's zipfile sets the flag on every name that is not ASCII.
python3 - "$stage" "$out/$name.zip" "$stamp" <<'PY'
import os, sys, time, zipfile
stage, target, stamp = sys.argv[1], sys.argv[2], int(sys.argv[3] or 0)
when = time.gmtime(max(stamp, 315532800))[:6]  # the zip format's clock starts in 1980

def entry(path, is_folder):
    name = os.path.relpath(path, stage).replace(os.sep, "/") + ("/" if is_folder else "")
    info = zipfile.ZipInfo(name, date_time=when)
    if is_folder:
        info.external_attr = (0o40755 << 16) | 0x10  # and the MS-DOS folder attribute
    else:
        info.external_attr = (0o755 if name.endswith(".exe") else 0o644) << 16
        info.compress_type = zipfile.ZIP_DEFLATED
    return info

with zipfile.ZipFile(target, "w", compresslevel=9) as archive:
    # Each folder before what it holds, its files before its sub-folders.
    for folder, subfolders, files in os.walk(stage):
        subfolders.sort()
        if folder != stage:
            archive.writestr(entry(folder, True), b"")
        for file in sorted(files):
            with open(os.path.join(folder, file), "rb") as content:
                archive.writestr(entry(os.path.join(folder, file), False), content.read())
PY
echo "$out/$name.zip"
