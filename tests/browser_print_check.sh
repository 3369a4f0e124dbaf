#!/usr/bin/env bash
# The HTML report as an engineer prints it: headless Chromium prints the
# sample project's report and a continuous bridge of 138 tendons to A4 PDFs,
# and the text of each printed page (pdftotext) must show: the report's
# subject on the first page; the tendon table's header on every page that
# holds rows of it; no page that holds only a heading, and none that ends in
# one; each tendon's section starting a page, with its coordinate table
# there, and the table's header again on each page it runs on to.
#   browser_print_check.sh CONVERTER INSPECTOR SAMPLE_FOLDER
set -euo pipefail
converter="$1" inspector="$2" sample="$3"
browser="$(command -v chromium || true)"
if [ -z "$browser" ] || ! command -v pdftotext > /dev/null; then
  echo "SKIPPED: no chromium or pdftotext (scripts/test.sh installs them)"
  exit 77
fi
scratch="$(mktemp -d)"
trap '[ -n "${KEEP_SCRATCH:-}" ] || rm -rf "$scratch"' EXIT
cp -r "$sample" "$scratch/sample"
# A continuous bridge of three spans, 40 + 60 + 40 m: 138 tendons, web
# tendons draped over the piers, top and bottom slab tendons, a few long
# ones whose coordinate tables run over several pages.
mkdir "$scratch/bridge"
python3 - "$scratch/bridge/model.dbs" <<'PY'
import math, sys
lines = ['[TALMOR]', 'Version = 3.2', 'Project = "三跨连续箱梁 40+60+40 m";']
for n in range(1, 139):
    kind = ("腹板束", "顶板束", "底板束")[n % 3]
    points = 161 if n % 23 == 0 else 41 + n % 7
    length = 140 if n % 23 == 0 else 40 + (n % 5) * 10
    start = (n * 7) % (140 - length + 1)
    lines += [f'TDN[{n}].Name = "{kind}{(n + 2) // 3}-{n % 3 + 1}";', f"TDN[{n}].nW = {9 + n % 4 * 3}",
              f"TDN[{n}].nS = {n}", "TDN[{0}].SK = 1395".format(n), f"TDN[{n}].MU = 0.17", f"TDN[{n}].K = 0.0015",
              f"TDN[{n}].DL = 6", f"TDN[{n}].bLT = 1", f"TDN[{n}].bRT = {n % 2}", f"TDN[{n}].SR = 3.5"]
    for i in range(1, points + 1):
        x = start + length * (i - 1) / (points - 1)
        sag = (0.6 + 0.01 * (n % 30)) if kind == "腹板束" else 0.1
        y = -sag * math.sin(math.pi * (x - start) / length)
        lines += [f"TDN[{n}].VGeo[{i}].X = {x:.4f}", f"TDN[{n}].VGeo[{i}].Y = {y:.4f}",
                  f"TDN[{n}].VGeo[{i}].Z = {0.3 * ((n % 9) - 4):.2f}"]
open(sys.argv[1], "wb").write(("\r\n".join(lines) + "\r\n").encode("gbk"))
PY
for project in sample bridge; do
  "$converter" "$scratch/$project" > /dev/null
  "$inspector" "$scratch/$project" --lang zh --html "$scratch/$project.html" --json > "$scratch/$project.json"
done

python3 - "$browser" "$scratch" "$(dirname "$0")" <<'PY'
import json, re, subprocess, sys, time
browser, scratch, tests = sys.argv[1], sys.argv[2], sys.argv[3]
sys.path.insert(0, tests)
from chromium_pipe import Chromium

A4_LANDSCAPE = {"landscape": True, "paperWidth": 8.27, "paperHeight": 11.69}
problems = []
def expect(condition, text):
    if not condition:
        problems.append(text)

HEADINGS = {"检查结果", "钢束", "钢束图", "全部钢束：立面", "全部钢束：平面", "各钢束"}
SUBHEADING = re.compile(r"^(坐标（\d+ 个点）|(提示|丢失|损坏|不符)\S*：\d+)$")
TITLE = re.compile(r"^钢束 (\d+)\s+\S.*（\d+ 个点）$")
ROW = re.compile(r"^\s*(\d+)\s+(腹板束|顶板束|底板束)\S*\s+\d+\s")
POINT = re.compile(r"^\s*\d+\s+-?[\d.]+\s+-?[\d.]+\s+-?[\d.]+\s*$")

def check(name, pdf_path, audit):
    points = {t["number"]: t["pointCount"] for t in audit["tendons"]}
    pages = subprocess.run(["pdftotext", "-layout", pdf_path, "-"], check=True, capture_output=True,
                           text=True).stdout.split("\f")
    pages = [p for p in pages if p.strip()]
    def body(page):
        # Without the running title (first line) and the page number.
        lines = [l.strip() for l in page.splitlines() if l.strip()]
        return [l for l in lines[1:] if not re.fullmatch(r"第 \d+ 页，共 \d+ 页", l)]
    expect(all(re.search(r"第 \d+ 页，共 %d 页" % len(pages), p) for p in pages),
           f"{name}: a page without its number of {len(pages)}")
    first = "\n".join(body(pages[0]))
    for text in ["钢束检查报告", "项目文件夹", f"{scratch}/{name}", "model.dbs", "tendon-inspect",
                 "生成时间", "编制", "校核", "审核", "日期"]:
        expect(text in first, f"{name}: the first page does not say {text!r}")
    started = {}
    for number, page in enumerate(pages, 1):
        lines = body(page)
        expect(len(lines) > 1, f"{name}: page {number} holds only {lines!r}")
        expect(not lines or lines[-1] not in HEADINGS and not TITLE.match(lines[-1]) and
               not SUBHEADING.match(lines[-1]),
               f"{name}: page {number} ends in the heading {lines[-1] if lines else ''!r}")
        if any(ROW.match(l) for l in lines):
            expect(any(re.search(r"名称\s+点数", l) for l in lines),
                   f"{name}: page {number} holds rows of the tendon table without its header")
        if any(POINT.match(l) for l in lines):
            expect(any(re.search(r"点\s+x \(m\)\s+y（m", l) for l in lines),
                   f"{name}: page {number} holds coordinates without their table's header")
        for at, line in enumerate(lines):
            title = TITLE.match(line)
            if title:
                started[int(title.group(1))] = number
                expect(at == 0, f"{name}: tendon {title.group(1)}'s section starts down page {number}")
                expect(points[int(title.group(1))] == 0 or
                       any(l.startswith("坐标（") for l in lines) and any(POINT.match(l) for l in lines),
                       f"{name}: tendon {title.group(1)}'s first page {number} has no coordinate table")
    wanted = sorted(points)
    expect(sorted(started) == wanted, f"{name}: sections printed for {len(started)} of {len(wanted)} tendons")
    return len(pages)

chromium = Chromium(browser, f"{scratch}/profile", f"{scratch}/browser.log", seconds=280)
try:
    for name in ["sample", "bridge"]:
        audit = json.load(open(f"{scratch}/{name}.json", encoding="utf-8"))
        began = time.monotonic()
        chromium.print_pdf(f"file://{scratch}/{name}.html", f"{scratch}/{name}.pdf", **A4_LANDSCAPE)
        took = time.monotonic() - began
        count = check(name, f"{scratch}/{name}.pdf", audit)
        print(f"{name}: {len(audit['tendons'])} tendons printed on {count} A4 pages in {took:.1f} s")
finally:
    chromium.close()
if problems:
    print("\n".join(problems[:40]))
    sys.exit(1)
PY
