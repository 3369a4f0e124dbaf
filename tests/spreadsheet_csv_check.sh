#!/usr/bin/env bash
# The CSV as a spreadsheet opens it: LibreOffice (headless) reads the CSV of
# a project whose names look like dates and numbers (1-1, 01, 1E3, 3/4,
# TRUE) with a Chinese locale and special numbers detected, the strictest
# reading, and writes it as a flat spreadsheet file; every name must come
# back as the same text, every number as a number, a figure left empty as
# an empty cell.
#   spreadsheet_csv_check.sh CONVERTER INSPECTOR
set -euo pipefail
converter="$1" inspector="$2"
office="$(command -v soffice || true)"
if [ -z "$office" ]; then
  echo "SKIPPED: no soffice (scripts/test.sh installs libreoffice-calc-nogui)"
  exit 77
fi
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/project"
names=('1-1' '01' '1E3' '3/4' 'TRUE' '=1+1' '"q"' '12%')
for i in "${!names[@]}"; do
  n=$((i + 1))
  printf 'TDN[%d].Name = "%s";\r\nTDN[%d].nW = 12\r\nTDN[%d].SK = 1395\r\nTDN[%d].bLT = 1\r\n' \
    "$n" "${names[$i]}" "$n" "$n" "$n"
  printf 'TDN[%d].VGeo[1].X = 0\r\nTDN[%d].VGeo[2].X = 30\r\nTDN[%d].VGeo[2].Y = -0.5\r\n' "$n" "$n" "$n"
done > "$scratch/project/model.dbs"
# One tendon of a single point: no figures.
printf 'TDN[9].Name = "P";\r\nTDN[9].bLT = 1\r\nTDN[9].VGeo[1].X = 1\r\n' >> "$scratch/project/model.dbs"
"$converter" "$scratch/project" > /dev/null
"$inspector" "$scratch/project" --lang zh --csv "$scratch/t.csv" --json > "$scratch/audit.json" || true
# Comma, quote, UTF-8, from row 1, standard columns, zh-CN, quoted fields
# not forced to text, special numbers detected.
timeout 120 "$office" --headless "-env:UserInstallation=file://$scratch/profile" \
  --infilter="CSV:44,34,76,1,,2052,false,true" --convert-to fods --outdir "$scratch" "$scratch/t.csv" \
  > "$scratch/office.log" 2>&1
python3 - "$scratch" <<'PY'
import json, sys, xml.etree.ElementTree as tree
scratch = sys.argv[1]
ns = {"table": "urn:oasis:names:tc:opendocument:xmlns:table:1.0",
      "office": "urn:oasis:names:tc:opendocument:xmlns:office:1.0",
      "text": "urn:oasis:names:tc:opendocument:xmlns:text:1.0"}
def at(element, name):
    prefix, local = name.split(":")
    return element.get("{%s}%s" % (ns[prefix], local))
rows = []
for row in tree.parse(f"{scratch}/t.fods").iter("{%s}table-row" % ns["table"]):
    cells = []
    for cell in row.findall("table:table-cell", ns):
        repeat = int(at(cell, "table:number-columns-repeated") or 1)
        kind = at(cell, "office:value-type")
        text = "\n".join("".join(p.itertext()) for p in cell.findall("text:p", ns))
        value = (at(cell, "office:string-value") or text) if kind == "string" else at(cell, "office:value")
        cells += [(kind, value)] * min(repeat, 64)
    rows.append(cells)
audit = json.load(open(f"{scratch}/audit.json", encoding="utf-8"))
problems = []
header = rows[0]
for column, wanted in [(1, "名称"), (3, "x (m)"), (15, "张拉力 P（kN）"), (17, "长度 L（m）")]:
    if header[column] != ("string", wanted):
        problems.append(f"header column {column} reads {header[column]}, wanted {wanted!r}")
names = {t["number"]: t["name"] for t in audit["tendons"]}
for row in rows[1:]:
    if not row or row[0][0] is None:
        continue
    number = int(float(row[0][1]))
    if row[1] != ("string", names[number]):
        problems.append(f"tendon {number}'s name reads back as {row[1]}, wanted the text {names[number]!r}")
    for column in [0, 2, 3, 4, 5, 6, 8, 13, 15, 16]:
        if row[column][0] != "float":
            problems.append(f"tendon {number}, column {column}: {row[column]} is no number")
    if row[14] != ("string", "左端张拉"):
        problems.append(f"tendon {number}'s tensioning reads {row[14]}")
    figures = [row[c][0] for c in range(17, 26)]
    if number == 9:
        if any(kind is not None for kind in figures):
            problems.append(f"a tendon of one point has figures: {row[17:26]}")
    elif figures[:8] != ["float"] * 8:
        problems.append(f"tendon {number}'s figures are not numbers: {row[17:26]}")
if len(names) != 9:
    problems.append(f"{len(names)} tendons, wanted 9")
if problems:
    print("\n".join(problems))
    sys.exit(1)
print(f"spreadsheet read {len(rows) - 1} rows: names as text, numbers as numbers")
PY
