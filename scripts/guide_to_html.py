#!/usr/bin/env python3
"""Turns the user guide (Markdown) into one self-contained HTML page.

    guide_to_html.py GUIDE.md PAGE.html

An engineer opens the page by double-clicking it on any Windows, from a USB
stick or a drive without network: so styles are inline, there is no script
and nothing is loaded from outside. Only what the guide uses is understood:
headings, paragraphs, lists (one level, items may run over several lines),
tables, fenced code blocks, inline code, bold and links. Anything else that
looks like Markdown stops the conversion, so that a raw marker never reaches
the page unnoticed.
"""

import html
import re
import sys

STYLE = """
body { font-family: "Microsoft YaHei", "微软雅黑", "PingFang SC", "Noto Sans CJK SC",
       "SimSun", sans-serif; line-height: 1.7; color: #222; max-width: 58em;
       margin: 2em auto; padding: 0 1.5em; }
h1 { font-size: 1.6em; border-bottom: 2px solid #2471a3; padding-bottom: 0.3em; }
h2 { font-size: 1.3em; margin-top: 1.8em; border-bottom: 1px solid #ccc; padding-bottom: 0.2em; }
h3 { font-size: 1.1em; margin-top: 1.4em; }
code { font-family: Consolas, "Courier New", monospace; background: #f3f3f3;
       padding: 0 0.25em; border-radius: 3px; }
pre { background: #f3f3f3; border: 1px solid #ddd; padding: 0.7em 1em; overflow-x: auto;
      line-height: 1.45; }
pre code { background: none; padding: 0; }
table { border-collapse: collapse; margin: 1em 0; }
th, td { border: 1px solid #bbb; padding: 0.3em 0.6em; vertical-align: top; text-align: left; }
th { background: #eaf1f7; }
li { margin: 0.2em 0; }
a { color: #2471a3; }
@media print { body { max-width: none; margin: 0; } pre { white-space: pre-wrap; } }
"""

# A line break inside a paragraph is nothing between two Chinese characters
# (a browser would show a space there) and a space otherwise, as the guide
# spaces Latin words from Chinese text.
WIDE = re.compile(r"[\u2e80-\u9fff\uf900-\ufaff\uff00-\uffef\u3000-\u303f]")

LIST_ITEM = re.compile(r"^(\s*)([-*]|\d+\.)\s+(.*)$")
HEADING = re.compile(r"^(#{1,6})\s+(.*?)\s*#*\s*$")
TABLE_RULE = re.compile(r"^\|?\s*:?-{3,}:?\s*(\|\s*:?-{3,}:?\s*)*\|?\s*$")


class GuideError(Exception):
    pass


def join_lines(lines):
    text = ""
    for line in lines:
        line = line.strip()
        if text and not (WIDE.match(text[-1]) and WIDE.match(line[0])):
            text += " "
        text += line
    return text


def inline(text, where):
    """Inline code, bold and links; everything else is text."""
    out = []
    # Code spans first: what is inside them is shown as it stands.
    for i, piece in enumerate(re.split(r"(`[^`]*`)", text)):
        if i % 2 == 1:
            out.append("<code>" + html.escape(piece[1:-1], quote=False) + "</code>")
            continue
        if "`" in piece:
            raise GuideError(f"{where}: a backtick without its pair")
        rendered = html.escape(piece, quote=False)
        rendered = re.sub(r"\*\*(.+?)\*\*", r"<strong>\1</strong>", rendered)
        rendered = re.sub(
            r"\[([^\]]+)\]\(([^)\s]+)\)",
            lambda m: f'<a href="{m.group(2).replace(chr(34), "&quot;")}">{m.group(1)}</a>',
            rendered,
        )
        for marker in ("**", "](", "__"):
            if marker in rendered:
                raise GuideError(f"{where}: Markdown left over ({marker!r}) in: {piece.strip()}")
        out.append(rendered)
    return "".join(out)


def table_cells(line):
    line = line.strip()
    if line.startswith("|"):
        line = line[1:]
    if line.endswith("|") and not line.endswith("\\|"):
        line = line[:-1]
    # A bar inside a code span or escaped as \| belongs to the cell.
    cells, cell, in_code, i = [], "", False, 0
    while i < len(line):
        c = line[i]
        if c == "\\" and line[i + 1:i + 2] == "|":
            cell += "|"
            i += 2
            continue
        if c == "`":
            in_code = not in_code
        if c == "|" and not in_code:
            cells.append(cell.strip())
            cell = ""
        else:
            cell += c
        i += 1
    cells.append(cell.strip())
    return cells


def convert(markdown):
    lines = markdown.replace("\r\n", "\n").split("\n")
    body, title = [], None
    i = 0

    def where():
        return f"line {i + 1}"

    while i < len(lines):
        line = lines[i]
        if not line.strip():
            i += 1
            continue
        if line.startswith("```"):
            start = i
            i += 1
            code = []
            while i < len(lines) and not lines[i].startswith("```"):
                code.append(lines[i])
                i += 1
            if i == len(lines):
                raise GuideError(f"line {start + 1}: a code block that is never closed")
            i += 1
            body.append("<pre><code>" + html.escape("\n".join(code), quote=False) + "</code></pre>")
            continue
        heading = HEADING.match(line)
        if heading:
            level = len(heading.group(1))
            text = heading.group(2)
            if title is None:
                title = re.sub(r"[`*]", "", text)
            body.append(f"<h{level}>{inline(text, where())}</h{level}>")
            i += 1
            continue
        if line.lstrip().startswith("|"):
            if i + 1 >= len(lines) or not TABLE_RULE.match(lines[i + 1]):
                raise GuideError(f"{where()}: a table without its rule line (|---|)")
            headers = table_cells(line)
            rows = []
            i += 2
            while i < len(lines) and lines[i].lstrip().startswith("|"):
                cells = table_cells(lines[i])
                if len(cells) != len(headers):
                    raise GuideError(f"{where()}: {len(cells)} cells, the header has {len(headers)}")
                rows.append([inline(c, where()) for c in cells])
                i += 1
            out = ["<table>", "<tr>" + "".join(f"<th>{inline(h, where())}</th>" for h in headers) + "</tr>"]
            out += ["<tr>" + "".join(f"<td>{c}</td>" for c in row) + "</tr>" for row in rows]
            body.append("\n".join(out + ["</table>"]))
            continue
        item = LIST_ITEM.match(line)
        if item:
            ordered = item.group(2)[0].isdigit()
            tag = "ol" if ordered else "ul"
            items = []
            while i < len(lines):
                item = LIST_ITEM.match(lines[i])
                if not item:
                    break
                if item.group(1):
                    raise GuideError(f"{where()}: a nested list")
                if item.group(2)[0].isdigit() != ordered:
                    raise GuideError(f"{where()}: a list that changes from numbered to bulleted")
                text = [item.group(3)]
                i += 1
                # Continuation lines are indented.
                while i < len(lines) and lines[i].startswith((" ", "\t")) and lines[i].strip() \
                        and not LIST_ITEM.match(lines[i]):
                    text.append(lines[i])
                    i += 1
                items.append("<li>" + inline(join_lines(text), where()) + "</li>")
                # A blank line between items keeps the list going.
                if i + 1 < len(lines) and not lines[i].strip() and LIST_ITEM.match(lines[i + 1]) \
                        and not LIST_ITEM.match(lines[i + 1]).group(1):
                    i += 1
            body.append(f"<{tag}>\n" + "\n".join(items) + f"\n</{tag}>")
            continue
        if line.startswith((">", "    ", "\t")) or re.match(r"^(\*\*\*|---|___)\s*$", line):
            raise GuideError(f"{where()}: not understood (quote, indented code or rule): {line}")
        paragraph = []
        while i < len(lines) and lines[i].strip() and not lines[i].startswith("```") \
                and not HEADING.match(lines[i]) and not lines[i].lstrip().startswith("|") \
                and not LIST_ITEM.match(lines[i]):
            paragraph.append(lines[i])
            i += 1
        body.append("<p>" + inline(join_lines(paragraph), where()) + "</p>")
    return (
        "<!DOCTYPE html>\n<html lang=\"zh-CN\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
        f"<title>{html.escape(title or '')}</title>\n<style>{STYLE}</style>\n</head>\n<body>\n"
        + "\n".join(body)
        + "\n</body>\n</html>\n"
    )


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: guide_to_html.py GUIDE.md PAGE.html")
    with open(sys.argv[1], encoding="utf-8") as source:
        markdown = source.read()
    try:
        page = convert(markdown)
    except GuideError as error:
        sys.exit(f"{sys.argv[1]}: {error}")
    with open(sys.argv[2], "w", encoding="utf-8", newline="\r\n") as out:
        out.write(page)


if __name__ == "__main__":
    main()
