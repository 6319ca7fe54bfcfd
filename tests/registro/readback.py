#!/usr/bin/python3
# Reads a spreadsheet of the register back as a spreadsheet program would, and prints it as
# JSON: "csv FILE" gives whether the byte order mark is there and the rows as Python's csv
# module splits them with ";"; "xlsx FILE" gives every sheet's cells as openpyxl reads them,
# each with its value, its type and its number format.
import csv
import datetime
import json
import sys

import openpyxl


def read_csv(path):
    with open(path, "rb") as f:
        bom = f.read(3) == b"\xef\xbb\xbf"
    with open(path, newline="", encoding="utf-8-sig") as f:
        rows = list(csv.reader(f, delimiter=";"))
    return {"bom": bom, "rows": rows}


def cell(c):
    v = c.value
    if isinstance(v, (datetime.datetime, datetime.date)):
        shown = v.isoformat()
    else:
        shown = v
    return {"v": shown, "t": type(v).__name__, "f": c.number_format}


def read_xlsx(path):
    book = openpyxl.load_workbook(path)
    return {"sheets": book.sheetnames,
            "cells": {ws.title: [[cell(c) for c in row] for row in ws.iter_rows()] for ws in book}}


kind, path = sys.argv[1], sys.argv[2]
print(json.dumps(read_csv(path) if kind == "csv" else read_xlsx(path), ensure_ascii=False))
