#!/usr/bin/python3
"""Reads an .xlsx as a reader gets it and prints what it holds as JSON.

probe FILE          sheets, names, cells (value and formula), comments, hidden rows, breaks
recalc FILE         opens FILE in LibreOffice headless with recalculation on load forced, and lists every
                    formula cell whose recalculated value differs from the value cached in FILE
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

import openpyxl


def cell_value(v):
    if isinstance(v, bool):
        return {"bool": v}
    if isinstance(v, (int, float)):
        return {"num": float(v)}
    if v is None:
        return None
    if hasattr(v, "isoformat"):
        return {"date": v.isoformat()}
    return {"text": str(v)}


def probe(path):
    wb = openpyxl.load_workbook(path)  # formulas
    values = openpyxl.load_workbook(path, data_only=True)  # cached values
    normal = [st for st in wb._named_styles if st.name == "Normal"]
    out = {"sheets": [], "active": wb.active.title,
           "normalFont": normal[0].font.name if normal else ""}
    for ws in wb.worksheets:
        vs = values[ws.title]
        sheet = {"name": ws.title, "state": ws.sheet_state, "cells": {}, "comments": {}, "names": {},
                 "hiddenRows": [r for r, d in ws.row_dimensions.items() if d.hidden],
                 "breaks": [b.id for b in ws.row_breaks.brk],
                 "footer": ws.oddFooter.center.text or ws.oddFooter.left.text or ws.oddFooter.right.text or "",
                 "orientation": ws.page_setup.orientation, "paper": ws.page_setup.paperSize,
                 "images": len(ws._images),
                 "footerParts": header_footer_parts(ws.oddFooter),
                 "headerParts": header_footer_parts(ws.oddHeader),
                 "columns": [{"min": d.min, "max": d.max, "width": d.width}
                             for d in ws.column_dimensions.values() if d.width],
                 "rows": {str(r): d.height for r, d in ws.row_dimensions.items() if d.height},
                 "printArea": print_area(ws),
                 "hiddenColumns": hidden_columns(ws),
                 "merges": [str(m) for m in ws.merged_cells.ranges],
                 "scale": ws.page_setup.scale, "fitToPage": bool(ws.sheet_properties.pageSetUpPr.fitToPage)
                 if ws.sheet_properties.pageSetUpPr is not None else False,
                 # Absent from the file, each is 1.
                 "fitToWidth": 1 if ws.page_setup.fitToWidth is None else ws.page_setup.fitToWidth,
                 "fitToHeight": 1 if ws.page_setup.fitToHeight is None else ws.page_setup.fitToHeight,
                 "columnBreaks": [b.id for b in ws.col_breaks.brk],
                 "printTitleColumns": ws.print_title_cols or "",
                 "printTitleRows": ws.print_title_rows or ""}
        sheet["pictures"] = [picture_box(ws, image.anchor) for image in ws._images]
        for row in ws.iter_rows():
            for c in row:
                if c.value is None and c.comment is None:
                    continue
                entry = {"value": cell_value(vs[c.coordinate].value), "format": c.number_format,
                         "font": c.font.name, "size": c.font.sz, "bold": bool(c.font.b),
                         "align": c.alignment.horizontal or "general", "wrap": bool(c.alignment.wrap_text),
                         "shrink": bool(c.alignment.shrink_to_fit)}
                if isinstance(c.value, str) and c.value.startswith("=") and c.data_type == "f":
                    entry["formula"] = c.value
                sheet["cells"][c.coordinate] = entry
                if c.comment is not None:
                    sheet["comments"][c.coordinate] = {"text": c.comment.text, "width": c.comment.width,
                                                       "height": c.comment.height}
        out["sheets"].append(sheet)
    # Names scoped to a sheet (openpyxl keeps them on the workbook with the sheet's index).
    for dn in wb.defined_names.definedName:
        if dn.localSheetId is not None:
            out["sheets"][int(dn.localSheetId)]["names"][dn.name] = dn.attr_text
    return out


def hidden_columns(ws):
    """The numbers of the hidden columns (a column entry may stand for several)."""
    hidden = []
    for d in ws.column_dimensions.values():
        if d.hidden:
            hidden.extend(range(d.min, d.max + 1))
    return sorted(set(hidden))


def print_area(ws):
    """The print area as "$A$1:$G$41" ("" where none); openpyxl gives a list of ranges or a text."""
    area = ws.print_area
    if isinstance(area, (list, tuple)):
        area = ",".join(area)
    return area or ""


def header_footer_parts(hf):
    """The left, centre and right parts that hold text, each with the font it names ("" where none)."""
    parts = []
    for side in ("left", "center", "right"):
        part = getattr(hf, side)
        if part.text:
            parts.append({"side": side, "text": part.text, "font": part.font or ""})
    return parts


def picture_box(ws, anchor):
    """A picture's edges in points from the sheet's top left corner, from its cell anchors and the
    sheet's column widths and row heights as a spreadsheet lays them out (7-pixel digits, 96 pixels an inch)."""
    from openpyxl.utils import get_column_letter

    def col_px(col):  # 0-based
        # A saved width already holds the padding: pixels = trunc((256 * width + trunc(128 / 7)) / 256 * 7).
        d = ws.column_dimensions.get(get_column_letter(col + 1))
        if d is None or not d.width:
            return 64
        return int((256 * d.width + 18) / 256 * 7)

    def row_px(row):  # 0-based
        d = ws.row_dimensions.get(row + 1)
        if d is not None and d.hidden:
            return 0
        height = d.height if d is not None and d.height else 15
        return int(height * 4 / 3)

    def edge(marker):
        x = sum(col_px(c) for c in range(marker.col)) + marker.colOff / 9525
        y = sum(row_px(r) for r in range(marker.row)) + marker.rowOff / 9525
        return x * 0.75, y * 0.75

    left, top = edge(anchor._from)
    right, bottom = edge(anchor.to)
    return {"left": left, "top": top, "width": right - left, "height": bottom - top}


PROFILE = """<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry" xmlns:xs="http://www.w3.org/2001/XMLSchema"
 xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<item oor:path="/org.openoffice.Office.Calc/Formula/Load"><prop oor:name="OOXMLRecalcMode" oor:op="fuse"><value>0</value></prop></item>
<item oor:path="/org.openoffice.Office.Calc/Formula/Load"><prop oor:name="ODFRecalcMode" oor:op="fuse"><value>0</value></prop></item>
</oor:items>
"""


def recalc(path):
    soffice = shutil.which("soffice") or shutil.which("libreoffice")
    if not soffice:
        print(json.dumps({"error": "LibreOffice (soffice) is not installed"}))
        return 2
    with tempfile.TemporaryDirectory() as tmp:
        profile = os.path.join(tmp, "profile")
        os.makedirs(os.path.join(profile, "user"))
        with open(os.path.join(profile, "user", "registrymodifications.xcu"), "w") as f:
            f.write(PROFILE)
        outdir = os.path.join(tmp, "out")
        src = os.path.join(tmp, "in.xlsx")
        shutil.copy(path, src)
        run = subprocess.run([soffice, "-env:UserInstallation=file://" + profile, "--headless", "--norestore",
                              "--convert-to", "xlsx", "--outdir", outdir, src],
                             capture_output=True, text=True, timeout=300)
        converted = os.path.join(outdir, "in.xlsx")
        if not os.path.exists(converted):
            print(json.dumps({"error": "LibreOffice did not convert the file", "stdout": run.stdout,
                              "stderr": run.stderr}))
            return 2
        formulas = openpyxl.load_workbook(path)
        cached = openpyxl.load_workbook(path, data_only=True)
        again = openpyxl.load_workbook(converted, data_only=True)
        checked = 0
        differences = []
        for ws in formulas.worksheets:
            for row in ws.iter_rows():
                for c in row:
                    if c.data_type != "f":
                        continue
                    checked += 1
                    mine = cached[ws.title][c.coordinate].value
                    theirs = again[ws.title][c.coordinate].value
                    same = mine == theirs
                    if not same and isinstance(mine, (int, float)) and isinstance(theirs, (int, float)):
                        same = abs(mine - theirs) <= 1e-9 * max(1.0, abs(mine), abs(theirs))
                    if not same:
                        differences.append({"cell": ws.title + "!" + c.coordinate, "formula": c.value,
                                            "written": repr(mine), "recalculated": repr(theirs)})
        print(json.dumps({"checked": checked, "differences": differences}))
        return 0 if not differences else 1


if __name__ == "__main__":
    if sys.argv[1] == "probe":
        print(json.dumps(probe(sys.argv[2])))
    elif sys.argv[1] == "recalc":
        sys.exit(recalc(sys.argv[2]))
