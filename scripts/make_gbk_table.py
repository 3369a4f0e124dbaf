#!/usr/bin/env python3
"""Writes reader/gbk_code_table.inc: every two-byte character of code page
936 as (code point << 16 | GBK code), sorted by code point, so that names
are converted to GBK by the same table on every build. The table is kept in
the repository; run this again only to change it:
    python3 scripts/make_gbk_table.py > reader/gbk_code_table.inc
"""
import sys

pairs = []
for lead in range(0x81, 0xFF):
    for trail in range(0x40, 0xFF):
        if trail == 0x7F:
            continue
        try:
            text = bytes([lead, trail]).decode("cp936")
        except UnicodeDecodeError:
            continue
        if len(text) == 1:
            pairs.append((ord(text), lead << 8 | trail))
pairs.sort()
out = sys.stdout
out.write("// Made by scripts/make_gbk_table.py: code point << 16 | GBK code, by code point.\n")
for i in range(0, len(pairs), 8):
    out.write(" ".join("0x%04X%04X," % p for p in pairs[i:i + 8]) + "\n")
