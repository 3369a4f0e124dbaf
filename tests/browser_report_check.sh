#!/usr/bin/env bash
# The HTML report as a browser shows it: converts a project whose source has
# findings of several kinds, writes the report, and has headless Chromium
# build its DOM and take a screenshot. The DOM must hold every tendon's
# name, every finding and one drawing per view; the screenshot must not be
# blank. Then, driven through its debugging pipe, Chromium shows the report
# of a project of more tendons than are unfolded: the first screen holds
# the summary and the findings, a row's number opens and shows that
# tendon's drawings (clicked, or as the address's #), and printed (print
# media, and a PDF) every folded drawing is there, each tendon on a page of
# its own.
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

# A project of 14 tendons, folded on the page.
mkdir "$scratch/many"
python3 - "$scratch/many/model.dbs" <<'PY'
import math, sys
lines = []
for n in range(1, 15):
    lines += [f"TDN[{n}].Name = \"N{n}\";", f"TDN[{n}].nW = 12", f"TDN[{n}].nS = {n}", f"TDN[{n}].SK = 1395"]
    for i in range(1, 12):
        t = (i - 1) / 10
        lines += [f"TDN[{n}].VGeo[{i}].X = {40 * t:.3f}", f"TDN[{n}].VGeo[{i}].Y = {-(0.5 + 0.05 * n) * math.sin(math.pi * t):.4f}",
                  f"TDN[{n}].VGeo[{i}].Z = {0.1 * (n % 5):.2f}"]
lines.append("TDN[2].Sk = 3")  # a lost line, for a finding
open(sys.argv[1], "w").write("\r\n".join(lines) + "\r\n")
PY
printf '%s\nq\n' "$scratch/many" | "$converter" > /dev/null
status=0
"$inspector" "$scratch/many" --lang en --html "$scratch/many.html" > /dev/null || status=$?
[ "$status" -eq 3 ] || { echo "inspector status $status on the folded project, wanted 3"; exit 1; }

python3 - "$browser" "$scratch" "$(dirname "$0")" <<'PY'
import base64, sys
browser, scratch, tests = sys.argv[1], sys.argv[2], sys.argv[3]

sys.path.insert(0, tests)
from chromium_pipe import Chromium

problems = []
def expect(condition, text):
    if not condition:
        problems.append(text)

chromium = Chromium(browser, f"{scratch}/profile-pipe", f"{scratch}/browser-pipe.log")
try:
    page = f"file://{scratch}/many.html"
    chromium.open(page)
    tendons = chromium.value("document.querySelectorAll('details.tendon').length")
    expect(tendons == 14, f"{tendons} tendon sections, wanted 14")
    expect(chromium.value("document.querySelectorAll('details.tendon[open]').length") == 0,
           "tendons unfolded on a page of more than ten")
    # The first screen: the summary, the verdict and the findings.
    for selector in ["table.summary", "[class^=verdict-]", "h3.kind-lost", "div.finding"]:
        top = chromium.value(f"(e => e ? e.getBoundingClientRect().top : null)(document.querySelector('{selector}'))")
        expect(top is not None and 0 <= top < 900, f"{selector} not on the first screen (top {top})")
    # A row's number leads to its tendon's drawings, opened and in view.
    shown = ("(n => { const d = document.querySelector(`details[data-tendon='${n}']`);"
             " const v = d.querySelector('svg.elevation-view').getBoundingClientRect();"
             " return d.open && v.height > 0 && v.top >= -1 && v.top < innerHeight; })")
    chromium.value("document.querySelector(\"table.tendons a[href='#tendon-13']\").click()")
    expect(chromium.value("location.hash") == "#tendon-13", "the row's link did not lead to #tendon-13")
    expect(chromium.value(shown + "(13)"), "a click on row 13 did not show tendon 13's drawings")
    titled = ("(n => { const t = document.querySelector(`details[data-tendon='${n}'] > summary`)"
              ".getBoundingClientRect(); return t.top >= 0 && t.bottom < innerHeight / 3; })")
    expect(chromium.value(titled + "(13)"), "the link to tendon 13 did not land with its title in view")
    # A line of the overview leads to its tendon.
    chromium.value("document.querySelector(\".overview path.elevation[data-tendon='5']\")"
                   ".dispatchEvent(new MouseEvent('click', {bubbles: true}))")
    expect(chromium.value("location.hash") == "#tendon-5", "a click on the overview's line 5 did not lead to tendon 5")
    expect(chromium.value(shown + "(5)"), "a click on the overview's line 5 did not show tendon 5")
    # The table's header stays in view while its rows scroll by.
    header = chromium.value("(() => { const t = document.querySelector('table.tendons');"
                            " scrollTo(0, t.getBoundingClientRect().top + scrollY + 120);"
                            " return t.querySelector('thead th').getBoundingClientRect().top; })()")
    expect(header is not None and abs(header) < 1, f"the table's header scrolled away (top {header})")
    # On a narrow screen no number breaks inside its cell (the table is
    # wider than the screen rather).
    chromium.send("Emulation.setDeviceMetricsOverride",
                  {"width": 640, "height": 900, "deviceScaleFactor": 1, "mobile": False}, session=True)
    broken = chromium.value("[...document.querySelectorAll('table.tendons td.n, table.facts td.n')].filter(td => {"
                            " const r = document.createRange(); r.selectNodeContents(td);"
                            " return new Set([...r.getClientRects()].map(b => Math.round(b.top))).size > 1; }).length")
    expect(broken == 0, f"{broken} numbers break inside their cells at 640 px")
    chromium.send("Emulation.setDeviceMetricsOverride",
                  {"width": 1100, "height": 900, "deviceScaleFactor": 1, "mobile": False}, session=True)
    chromium.open("about:blank")  # so that the address with # is a page load of its own
    chromium.open(page + "#tendon-9")
    expect(chromium.value(shown + "(9)"), "the address #tendon-9 did not show tendon 9's drawings")
    # Printed: every folded drawing there, frame included, a tendon a page.
    chromium.open(page)
    chromium.send("Emulation.setEmulatedMedia", {"media": "print"}, session=True)
    visible = chromium.value("[...document.querySelectorAll('details svg.view')].filter(v => v.checkVisibility()).length")
    expect(visible == 28, f"{visible} of 28 folded drawings shown in print")
    framed = chromium.value("[...document.querySelectorAll('.drawings svg.view')].every(v => getComputedStyle(v).backgroundImage.startsWith('url(\"data:image/svg+xml'))")
    expect(framed, "a single view without its frame")
    breaks = chromium.value("[...document.querySelectorAll('details.tendon')].every(d => getComputedStyle(d).breakBefore === 'page')")
    expect(breaks, "a tendon that does not begin a printed page")
    chromium.send("Emulation.setEmulatedMedia", {"media": ""}, session=True)
    # Browsers without the print style's way to unfold get the script's.
    chromium.value("dispatchEvent(new Event('beforeprint'))")
    expect(chromium.value("document.querySelectorAll('details:not([open])').length") == 0,
           "a folded section left folded for printing")
    chromium.value("dispatchEvent(new Event('afterprint'))")
    expect(chromium.value("document.querySelectorAll('details.tendon[open]').length") == 0,
           "the sections folded for printing were not folded again")
    pdf = base64.b64decode(chromium.send("Page.printToPDF", {"landscape": True}, session=True)["data"])
    open(f"{scratch}/many.pdf", "wb").write(pdf)
    pages = pdf.count(b"/Type /Page\n") + pdf.count(b"/Type /Page>") + pdf.count(b"/Type /Page/")
    expect(pdf.startswith(b"%PDF") and pages >= 15, f"the printed report has {pages} pages, wanted 15 or more")
finally:
    chromium.close()
if problems:
    print("\n".join(problems))
    sys.exit(1)
print(f"folded page checked: first screen, links, print ({pages} pages)")
PY
