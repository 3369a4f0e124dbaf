#!/usr/bin/env bash
# Makes docs/example-report.png, the README's picture of the HTML report:
# converts a copy of the sample project, writes its report and has headless
# Chromium take a screenshot of it (the same browser and page the tests
# check). Needs the Linux build (bash scripts/test.sh makes it).
set -euo pipefail
cd "$(dirname "$0")/.."
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
cp -r examples/bridge1 "$scratch/bridge1"
printf '%s\nq\n' "$scratch/bridge1" | build/linux/tendon-convert > /dev/null
build/linux/tendon-inspect "$scratch/bridge1" --lang zh --html "$scratch/report.html" > /dev/null
chromium --headless --no-sandbox --disable-gpu --hide-scrollbars --user-data-dir="$scratch/profile" \
  --window-size=1050,1500 --screenshot="$PWD/docs/example-report.png" "file://$scratch/report.html" \
  2> /dev/null
echo "$PWD/docs/example-report.png"
