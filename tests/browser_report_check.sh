#!/usr/bin/env bash
# The HTML report as a browser shows it: converts a project whose source has
# findings of several kinds, writes the report, and has headless Chromium
# build its DOM and take a screenshot. The DOM must hold every tendon's
# name, every finding and one drawing per view; the screenshot must not be
# blank.
#   browser_report_check.sh CONVERTER INSPECTOR SAMPLE_FOLDER
set -euo pipefail
converter="$1" inspector="$2" sample="$3"
browser="$(command -v chromium || true)"
if [ -z "$browser" ]; then
  echo "SKIPPED: no chromium (scripts/test.sh installs it)"
  exit 77
fi
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
cp -r "$sample" "$scratch/project"
# Lines that do not reach the outputs, and a notice.
printf 'TDN[1].SK=5\r\nTDN[2].Sk = 3\r\nTDN[3].VGeo[40].Y = 1\r\n' >> "$scratch/project/model.dbs"
printf '%s\nq\n' "$scratch/project" | "$converter" > /dev/null
status=0
"$inspector" "$scratch/project" --lang en --html "$scratch/report.html" --json > "$scratch/audit.json" || status=$?
[ "$status" -eq 3 ] || { echo "inspector status $status, wanted 3"; exit 1; }

run_browser() {
  timeout 120 "$browser" --headless --no-sandbox --disable-gpu --hide-scrollbars \
    --user-data-dir="$scratch/profile" "$@" "file://$scratch/report.html" 2> "$scratch/browser.log"
}
run_browser --dump-dom > "$scratch/dom.html"
run_browser --window-size=1100,1600 --screenshot="$scratch/page.png" > /dev/null

python3 - "$scratch" <<'PY'
import html.parser, json, struct, sys, zlib
scratch = sys.argv[1]
audit = json.load(open(f"{scratch}/audit.json", encoding="utf-8"))

class Dom(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.text, self.views = [], {"elevation-view": 0, "plan-view": 0}
    def handle_starttag(self, tag, attrs):
        classes = (dict(attrs).get("class") or "").split()
        if tag == "svg":
            for view in self.views:
                if view in classes:
                    self.views[view] += 1
    def handle_data(self, data):
        self.text.append(data)

dom = Dom()
dom.feed(open(f"{scratch}/dom.html", encoding="utf-8").read())
text = "".join(dom.text)
problems = []
for tendon in audit["tendons"]:
    if tendon["name"] not in text:
        problems.append(f"tendon {tendon['number']}'s name {tendon['name']!r} is not on the page")
for finding in audit["findings"]:
    if finding["text"] not in text:
        problems.append(f"finding not on the page: {finding['text']}")
    if finding["lineText"] and finding["lineText"] not in text:
        problems.append(f"source line not on the page: {finding['lineText']}")
tendons = len(audit["tendons"])
for view, count in dom.views.items():
    if count != tendons + 1:
        problems.append(f"{count} drawings of class {view}, wanted {tendons + 1} (overview and one per tendon)")

# The screenshot: a PNG whose pixels are not all the same.
png = open(f"{scratch}/page.png", "rb").read()
assert png[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
at, chunks = 8, b""
width = height = 0
while at < len(png):
    length, kind = struct.unpack(">I4s", png[at:at + 8])
    body = png[at + 8:at + 8 + length]
    if kind == b"IHDR":
        width, height = struct.unpack(">II", body[:8])
    if kind == b"IDAT":
        chunks += body
    at += 12 + length
pixels = zlib.decompress(chunks)
distinct = len(set(pixels[i:i + 3] for i in range(0, len(pixels), 97)))
if distinct < 10:
    problems.append(f"the screenshot ({width}x{height}) looks blank: {distinct} distinct samples")
if problems:
    print("\n".join(problems))
    sys.exit(1)
print(f"page checked: {tendons} tendons, {len(audit['findings'])} findings, screenshot {width}x{height}")
PY
