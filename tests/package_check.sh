#!/usr/bin/env bash
# The download as an engineer gets it: builds the zip, and again after the
# programs are linked anew, and wants the same bytes; checks that its
# Chinese names are flagged as UTF-8 in every header (what Windows' own
# unpacker and 7-Zip go by) and that its files stand at its top; looks at
# the programs' manifest, icon and version information; unpacks it into a
# folder named after it (as Explorer's "全部解压缩" does), opens the guide in
# headless Chromium, and converts and inspects the sample project with the
# unpacked programs under Wine.
#   package_check.sh WINE   (WINEPREFIX set up, code page 936)
set -euo pipefail
wine="$1"
cd "$(dirname "$0")/.."
browser="$(command -v chromium || true)"
[ -n "$browser" ] || { echo "no chromium (scripts/test.sh installs it)"; exit 1; }
build="${TENDON_PACKAGE_BUILD:-build/windows-release}"
zip="$(bash scripts/package.sh | tail -n 1)"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

# Linked again, the programs and so the zip are the same bytes.
cp "$zip" "$scratch/first.zip"
rm -f "$build/tendon-convert.exe" "$build/tendon-inspect.exe"
bash scripts/package.sh > /dev/null
python3 - "$scratch/first.zip" "$zip" <<'PY'
import sys, zipfile
first, second = (open(path, "rb").read() for path in sys.argv[1:])
if first != second:
    a, b = (zipfile.ZipFile(path) for path in sys.argv[1:])
    changed = [n for n in a.namelist() if n not in b.namelist() or a.read(n) != b.read(n)]
    print(f"the zip is not reproducible: linked again, it differs in {changed or 'its headers'}")
    sys.exit(1)
PY

# The headers read byte by byte: a reader that goes by the flag (as Windows
# does) takes a name without it in the OEM code page.
python3 - "$zip" <<'PY'
import struct, sys, zipfile
path = sys.argv[1]
data = open(path, "rb").read()
problems = []
end = data.rfind(b"PK\x05\x06")
assert end >= 0, "no end of central directory"
count, size, at = struct.unpack("<HII", data[end + 10:end + 20])
names = []
for _ in range(count):
    assert data[at:at + 4] == b"PK\x01\x02", f"no central header at {at}"
    flags = struct.unpack("<H", data[at + 8:at + 10])[0]
    name_length, extra_length, comment_length = struct.unpack("<HHH", data[at + 28:at + 34])
    local = struct.unpack("<I", data[at + 42:at + 46])[0]
    name = data[at + 46:at + 46 + name_length]
    at += 46 + name_length + extra_length + comment_length
    assert data[local:local + 4] == b"PK\x03\x04", f"no local header for {name!r}"
    local_flags = struct.unpack("<H", data[local + 6:local + 8])[0]
    local_name = data[local + 30:local + 30 + struct.unpack("<H", data[local + 26:local + 28])[0]]
    shown = name.decode("utf-8", "replace")
    if local_name != name:
        problems.append(f"{shown}: the local header names {local_name!r}")
    if not name.isascii():
        if not flags & 0x800:
            problems.append(f"{shown}: UTF-8 flag (bit 11) not set in the central header")
        if not local_flags & 0x800:
            problems.append(f"{shown}: UTF-8 flag (bit 11) not set in the local header")
    names.append(shown)
# At the top, with no folder around them: Explorer unpacks into a folder
# named after the zip already.
wanted = ["tendon-convert.exe", "tendon-inspect.exe", "用户指南.html", "版本.txt", "示例项目/",
          "示例项目/bridge1/", "示例项目/bridge1/model.dbs"]
listed = zipfile.ZipFile(path).namelist()
for name in wanted:
    if name not in listed:
        problems.append(f"a reader going by the flags does not find {name}")
for extra in sorted(set(names) - set(wanted)):
    problems.append(f"not meant for the download: {extra}")
# Each folder stands before what it holds.
for i, name in enumerate(names):
    parent = name.rstrip("/").rpartition("/")[0]
    if parent and parent + "/" not in names[:i]:
        problems.append(f"{name} stands before its folder {parent}/")
version = zipfile.ZipFile(path).read("版本.txt") if "版本.txt" in listed else b""
if not version.startswith(b"\xef\xbb\xbf") or version.count(b"\n") != version.count(b"\r\n"):
    problems.append(f"版本.txt is not UTF-8 with its mark and CR LF, as every Notepad reads it: {version!r}")
if problems:
    print("\n".join(problems))
    sys.exit(1)
PY

unpacked="$scratch/$(basename "$zip" .zip)"
unzip -q "$zip" -d "$unpacked"
for file in tendon-convert.exe tendon-inspect.exe 用户指南.html 版本.txt 示例项目/bridge1/model.dbs; do
  test -s "$unpacked/$file" || { echo "missing from the zip: $file"; exit 1; }
done

# Each program carries the manifest, the icon at every size drawn and the
# version information with who stands behind it: read from the resources
# as Explorer reads them.
python3 - "$unpacked/tendon-convert.exe" "$unpacked/tendon-inspect.exe" <<'PY'
import struct, sys
problems = []
for path in sys.argv[1:]:
    data = open(path, "rb").read()
    name = path.rsplit("/", 1)[-1]
    pe = struct.unpack("<I", data[0x3C:0x40])[0]
    assert data[pe:pe + 4] == b"PE\0\0", f"{name}: not a Windows program"
    sections, optional_size = struct.unpack("<H", data[pe + 6:pe + 8])[0], \
        struct.unpack("<H", data[pe + 20:pe + 22])[0]
    optional = pe + 24
    # PE32+: the data directories start at 112; the third is the resources'.
    resources_rva = struct.unpack("<I", data[optional + 112 + 16:optional + 112 + 20])[0]
    table = optional + optional_size
    spans = [struct.unpack("<IIII", data[table + 40 * i + 8:table + 40 * i + 24]) for i in range(sections)]

    def at(rva):
        for size, address, raw_size, raw in spans:
            if address <= rva < address + max(size, raw_size):
                return raw + rva - address
        raise ValueError(f"{name}: address {rva:#x} in no section")

    base = at(resources_rva)

    def entries(offset):
        named, numbered = struct.unpack("<HH", data[base + offset + 12:base + offset + 16])
        for i in range(named + numbered):
            ident, target = struct.unpack("<II", data[base + offset + 16 + 8 * i:base + offset + 24 + 8 * i])
            yield ident, target

    found = {}
    for kind, names in entries(0):
        for ident, languages in entries(names & 0x7FFFFFFF):
            for _, leaf in entries(languages & 0x7FFFFFFF):
                rva, size = struct.unpack("<II", data[base + leaf:base + leaf + 8])
                found.setdefault(kind, {})[ident] = data[at(rva):at(rva) + size]
    manifest = found.get(24, {}).get(1, b"")
    if b"longPathAware" not in manifest:
        problems.append(f"{name}: no manifest (or not ours)")
    groups = list(found.get(14, {}).values())
    sizes = sorted(struct.unpack("<B", group[6 + 14 * i:7 + 14 * i])[0] or 256
                   for group in groups[:1] for i in range(struct.unpack("<H", group[4:6])[0]))
    if sizes != [16, 32, 48, 256]:
        problems.append(f"{name}: icon sizes {sizes}, wanted 16, 32, 48 and 256")
    version = b"".join(found.get(16, {}).values()).decode("utf-16-le", "replace")
    for key in ("CompanyName", "LegalCopyright", "FileDescription", "ProductVersion"):
        value = version.partition(key + "\0")[2].lstrip("\0").partition("\0")[0]
        if not value:
            problems.append(f"{name}: no {key} in its version information")
if problems:
    print("\n".join(problems))
    sys.exit(1)
PY

# The guide as a browser shows it, against the Markdown it was made from.
sandbox=()
[ "$(id -u)" -ne 0 ] || sandbox=(--no-sandbox)
page_url="$(python3 -c 'import pathlib, sys; print(pathlib.Path(sys.argv[1]).as_uri())' "$unpacked/用户指南.html")"
timeout 120 "$browser" --headless --disable-gpu --no-first-run --disable-background-networking \
  --disable-component-update --disable-sync "${sandbox[@]}" --user-data-dir="$scratch/profile" \
  --dump-dom "$page_url" > "$scratch/guide-dom.html" 2> "$scratch/browser.log" \
  || { tail -n 20 "$scratch/browser.log"; exit 1; }
python3 - "$unpacked/用户指南.html" "$scratch/guide-dom.html" "docs/用户指南.md" <<'PY'
import html.parser, re, sys
page, dom_path, guide = sys.argv[1:]
written = open(page, encoding="utf-8").read()
problems = []
if not re.search(r'<meta charset="utf-8">', written, re.I):
    problems.append("the page does not say it is UTF-8")
for outside in (r"<script", r"<link", r"@import", r"url\(", r"""(src|href)\s*=\s*["']?(https?:)?//"""):
    if re.search(outside, written, re.I):
        problems.append(f"the page needs something outside it or runs a script: {outside}")

class Dom(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.open, self.headings, self.tables, self.lists = [], [], [], 0
        self.pre, self.text, self.body = 0, [], []
    def handle_starttag(self, tag, attrs):
        self.open.append(tag)
        if re.fullmatch(r"h[1-6]", tag):
            self.headings.append([tag, ""])
        elif tag == "table":
            self.tables.append([])
        elif tag == "tr":
            self.tables[-1].append(0)
        elif tag in ("td", "th"):
            self.tables[-1][-1] += 1
        elif tag == "li":
            self.lists += 1
        elif tag == "pre":
            self.pre += 1
    def handle_endtag(self, tag):
        while self.open and self.open.pop() != tag:
            pass
    def handle_data(self, data):
        if any(re.fullmatch(r"h[1-6]", t) for t in self.open):
            self.headings[-1][1] += data
        if not {"code", "pre", "style", "title"} & set(self.open):
            self.text.append(data)
        if "body" in self.open:
            self.body.append(data)

dom = Dom()
dom.feed(open(dom_path, encoding="utf-8").read())
markdown = open(guide, encoding="utf-8").read().split("\n")
in_code, headings, tables, items, blocks, words = False, [], [], 0, 0, []
for i, line in enumerate(markdown):
    if line.startswith("```"):
        blocks += not in_code
        in_code = not in_code
        continue
    if in_code:
        words.append(line)
        continue
    rule = re.match(r"\|?\s*-{3,}", line)
    if not rule:
        words.append(re.sub(r"\[([^]]*)\]\([^)]*\)", r"\1", re.sub(r"^(#+|-|\d+\.)\s", "", line)))
    if m := re.match(r"(#{1,6})\s+(.*)", line):
        headings.append([f"h{len(m.group(1))}", m.group(2).replace("`", "").strip()])
    elif rule and markdown[i - 1].startswith("|"):
        rows = 1
        while i + rows < len(markdown) and markdown[i + rows].startswith("|"):
            rows += 1
        tables.append([markdown[i - 1].strip().strip("|").count("|") + 1] * rows)
    elif re.match(r"(-|\d+\.)\s", line):
        items += 1
if dom.headings != headings:
    problems.append(f"headings on the page {dom.headings}, in the guide {headings}")
if dom.tables != tables:
    problems.append(f"tables on the page (cells per row) {dom.tables}, in the guide {tables}")
if (dom.lists, dom.pre) != (items, blocks):
    problems.append(f"{dom.lists} list items and {dom.pre} code blocks on the page, "
                    f"in the guide {items} and {blocks}")
# Every word of the guide is on the page, and nothing else: the text with
# the markers and all spacing taken out.
def bare(text):
    return re.sub(r"[\s|*`]", "", text)
on_page, in_guide = bare("".join(dom.body)), bare("".join(words))
if on_page != in_guide:
    at = next((k for k, (a, b) in enumerate(zip(on_page, in_guide)) if a != b),
              min(len(on_page), len(in_guide)))
    problems.append(f"the page's text parts from the guide's at ...{in_guide[max(0, at - 30):at]}: "
                    f"page {on_page[at:at + 30]!r}, guide {in_guide[at:at + 30]!r}")
text = "".join(dom.text)
for marker in ("| --- |", "|---|", "**", "```", "](", "`"):
    if marker in text:
        problems.append(f"raw Markdown on the page: {marker}")
if problems:
    print("\n".join(problems))
    sys.exit(1)
print(f"the guide opens: {len(headings)} headings, {len(tables)} tables, {items} list items")
PY

project="$unpacked/示例项目/bridge1"
folder="Z:$(echo "$project" | tr / '\\')"
printf '%s\r\nq\r\n' "$folder" | iconv -f UTF-8 -t GBK | "$wine" "$unpacked/tendon-convert.exe" \
  | iconv -f GBK -t UTF-8 > "$scratch/console.txt"
grep -q "转换完成！" "$scratch/console.txt" || { cat "$scratch/console.txt"; exit 1; }
"$wine" "$unpacked/tendon-inspect.exe" "$folder" --lang en > "$scratch/inspect.txt"
grep -q "3 tendons, the outputs are the faithful conversion of model.dbs" "$scratch/inspect.txt" \
  || { cat "$scratch/inspect.txt"; exit 1; }
echo "the unpacked programs convert and inspect the sample: $(basename "$zip")"
