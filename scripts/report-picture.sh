#!/usr/bin/env bash
# Makes the README's pictures of the HTML report: docs/example-report.png
# (the page on a screen) and docs/report-first-page.png and
# docs/report-tendon-page.png (its first printed A4 page and the first
# tendon's). Converts a copy of the sample project in a fixed folder, writes
# its report at a fixed time, and has headless Chromium take a screenshot and
# print it (the same browser and page the tests check), so that the pictures
# change only when the report does. Builds the programs first, as
# scripts/run.sh does (seconds when nothing changed), so that the pictures
# are never of stale programs.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/run.sh --version > /dev/null
fixed=/tmp/tendon-report-example
rm -rf "$fixed"
mkdir -p "$fixed"
trap '[ -n "${KEEP_SCRATCH:-}" ] || rm -rf "$fixed"' EXIT
cp -r examples/bridge1 "$fixed/bridge1"
build/release/tendon-convert "$fixed/bridge1" > /dev/null
SOURCE_DATE_EPOCH=1798675200 build/release/tendon-inspect "$fixed/bridge1" --lang zh \
  --html "$fixed/report.html" > /dev/null
# Chromium will not start as root without --no-sandbox; nobody else needs it.
sandbox=()
if [ "$(id -u)" -eq 0 ]; then
  sandbox=(--no-sandbox)
fi
chromium --headless "${sandbox[@]}" --disable-gpu --disable-background-networking \
  --disable-component-update --disable-sync --no-first-run --hide-scrollbars \
  --user-data-dir="$fixed/profile" \
  --window-size=1050,1500 --screenshot="$PWD/docs/example-report.png" "file://$fixed/report.html" \
  2> /dev/null
python3 - "$fixed" tests <<'PY'
import sys
fixed, tests = sys.argv[1], sys.argv[2]
sys.path.insert(0, tests)
from chromium_pipe import Chromium
chromium = Chromium("chromium", f"{fixed}/profile-pipe", f"{fixed}/browser.log")
try:
    chromium.print_pdf(f"file://{fixed}/report.html", f"{fixed}/report.pdf",
                       landscape=True, paperWidth=8.27, paperHeight=11.69)
finally:
    chromium.close()
PY
# The first tendon's page: the first that begins with its section's title.
tendon_page=1
pages="$(pdfinfo "$fixed/report.pdf" | awk '/^Pages:/ { print $2 }')"
for page in $(seq 1 "$pages"); do
  if pdftotext -f "$page" -l "$page" -layout "$fixed/report.pdf" - | grep -q '^ *钢束 1 '; then
    tendon_page="$page"
    break
  fi
done
pdftoppm -png -r 90 -singlefile -f 1 -l 1 "$fixed/report.pdf" docs/report-first-page
pdftoppm -png -r 90 -singlefile -f "$tendon_page" -l "$tendon_page" "$fixed/report.pdf" docs/report-tendon-page
echo "$PWD/docs/example-report.png, docs/report-first-page.png, docs/report-tendon-page.png (page $tendon_page)"
