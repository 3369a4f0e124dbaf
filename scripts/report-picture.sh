#!/usr/bin/env bash
# Makes docs/example-report.png, the README's picture of the HTML report:
# converts a copy of the sample project, writes its report and has headless
# Chromium take a screenshot of it (the same browser and page the tests
# check). Builds the programs first, as scripts/run.sh does (seconds when
# nothing changed), so that the picture is never of stale programs.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/run.sh --version > /dev/null
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
cp -r examples/bridge1 "$scratch/bridge1"
build/release/tendon-convert "$scratch/bridge1" > /dev/null
build/release/tendon-inspect "$scratch/bridge1" --lang zh --html "$scratch/report.html" > /dev/null
# Chromium will not start as root without --no-sandbox; nobody else needs it.
sandbox=()
if [ "$(id -u)" -eq 0 ]; then
  sandbox=(--no-sandbox)
fi
chromium --headless "${sandbox[@]}" --disable-gpu --disable-background-networking \
  --disable-component-update --disable-sync --no-first-run --hide-scrollbars \
  --user-data-dir="$scratch/profile" \
  --window-size=1050,1500 --screenshot="$PWD/docs/example-report.png" "file://$scratch/report.html" \
  2> /dev/null
echo "$PWD/docs/example-report.png"
