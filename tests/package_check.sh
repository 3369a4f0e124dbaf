#!/usr/bin/env bash
# The download as an engineer gets it: builds the zip, unpacks it into a
# fresh folder, and converts and inspects the sample project with the
# unpacked programs under Wine.
#   package_check.sh WINE   (WINEPREFIX set up, code page 936)
set -euo pipefail
wine="$1"
cd "$(dirname "$0")/.."
zip="$(bash scripts/package.sh | tail -n 1)"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
unzip -q "$zip" -d "$scratch"
unpacked="$(find "$scratch" -mindepth 1 -maxdepth 1 -type d)"
for file in tendon-convert.exe tendon-inspect.exe 用户指南.md 版本.txt 示例项目/bridge1/model.dbs; do
  test -s "$unpacked/$file" || { echo "missing from the zip: $file"; exit 1; }
done
project="$unpacked/示例项目/bridge1"
folder="Z:$(echo "$project" | tr / '\\')"
printf '%s\r\nq\r\n' "$folder" | iconv -f UTF-8 -t GBK | "$wine" "$unpacked/tendon-convert.exe" \
  | iconv -f GBK -t UTF-8 > "$scratch/console.txt"
grep -q "转换完成！" "$scratch/console.txt" || { cat "$scratch/console.txt"; exit 1; }
"$wine" "$unpacked/tendon-inspect.exe" "$folder" --lang en > "$scratch/inspect.txt"
grep -q "3 tendons, the outputs are the faithful conversion of model.dbs" "$scratch/inspect.txt" \
  || { cat "$scratch/inspect.txt"; exit 1; }
echo "the unpacked programs convert and inspect the sample: $(basename "$zip")"
