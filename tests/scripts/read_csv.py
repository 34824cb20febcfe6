#!/usr/bin/env python3
"""Reads a CSV file with Python's own csv module and prints its rows as JSON: an independent
reader for the files Lernova writes. A byte-order mark is taken off as a spreadsheet would."""
import csv
import json
import sys

with open(sys.argv[1], newline="", encoding="utf-8-sig") as f:
    rows = list(csv.reader(f, strict=True))
json.dump(rows, sys.stdout, ensure_ascii=False)
