#!/usr/bin/env python3
"""Opens a CSV file in LibreOffice Calc (headless, comma separated, UTF-8, special numbers such as
dates detected, as a teacher's import dialog does) and prints every row as JSON, each cell as
"type:text" ("float:4.5", "date:2026-12-19", "string:Dara", ":" for an empty cell): what a
spreadsheet makes of a file, numbers and dates that sort as such."""
import json
import os
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

TABLE = "urn:oasis:names:tc:opendocument:xmlns:table:1.0"
OFFICE = "urn:oasis:names:tc:opendocument:xmlns:office:1.0"
TEXT = "urn:oasis:names:tc:opendocument:xmlns:text:1.0"

source = os.path.abspath(sys.argv[1])
with tempfile.TemporaryDirectory() as work:
    subprocess.run(
        ["soffice", "-env:UserInstallation=file://" + os.path.join(work, "profile"), "--headless",
         "--infilter=CSV:44,34,76,1,,1033,false,true", "--convert-to", "fods", "--outdir", work, source],
        check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120)
    name = os.path.splitext(os.path.basename(source))[0] + ".fods"
    tree = ET.parse(os.path.join(work, name))

rows = []
for row in tree.iter("{%s}table-row" % TABLE):
    cells = []
    for cell in row.iter("{%s}table-cell" % TABLE):
        repeat = int(cell.get("{%s}number-columns-repeated" % TABLE, "1"))
        kind = cell.get("{%s}value-type" % OFFICE, "")
        text = "".join("".join(p.itertext()) for p in cell.iter("{%s}p" % TEXT))
        if kind == "date":
            text = cell.get("{%s}date-value" % OFFICE, text)
        elif kind == "float":
            text = cell.get("{%s}value" % OFFICE, text)
        cells.extend([kind + ":" + text] * min(repeat, 64))
    while cells and cells[-1] == ":":
        cells.pop()
    if cells:
        rows.append(cells)
json.dump(rows, sys.stdout, ensure_ascii=False)
