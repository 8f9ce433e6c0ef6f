#!/usr/bin/env python3
"""BOM counts of a drawing by ezdxf, for the BOM page's tests and benchmark.

  bom_counts.py make <out.dxf>              a small drawing with every form of BOM data
  bom_counts.py generate <out.dxf> <n>      n tagged entities in 500 groups (every tenth with a
                                            sub-item) and n/5 untagged ones
  bom_counts.py count <in.dxf>              one line per group, sorted: "ID|name|count|length"

An entity is counted when its "VANTREL" data (wherever it stands among its applications) holds a
non-empty ID: its own group and, in the six-string form, one more group per further complete
record; an array of block copies counts each copy. Lengths: lines, arcs, circles and polylines
along the curve; other kinds 0.
"""
import math
import sys
import time

import ezdxf
from ezdxf.math import bulge_to_arc

APP = "VANTREL"


def records(entity):
    if not entity.has_xdata(APP):
        return []
    texts = [value for code, value in entity.get_xdata(APP) if code == 1000]
    if len(texts) < 1 or not texts[0].strip():
        return []
    if len(texts) <= 3:
        texts += [""] * (3 - len(texts))
        return [tuple(t.strip() for t in texts[:3])]
    groups = [texts[i:i + 6] for i in range(0, len(texts) - len(texts) % 6, 6)]
    return [tuple(t.strip() for t in g[:3]) for g in groups]


def polyline_length(points, closed):
    total = 0.0
    count = len(points)
    for i in range(count if closed else count - 1):
        x0, y0, b = points[i][0], points[i][1], points[i][4]
        x1, y1 = points[(i + 1) % count][0], points[(i + 1) % count][1]
        chord = math.hypot(x1 - x0, y1 - y0)
        if abs(b) < 1e-12:
            total += chord
        else:
            _, _, _, radius = bulge_to_arc((x0, y0), (x1, y1), b)
            total += abs(4 * math.atan(b)) * radius
    return total


def length_of(entity):
    kind = entity.dxftype()
    if kind == "LINE":
        return (entity.dxf.end - entity.dxf.start).magnitude
    if kind == "CIRCLE":
        return 2 * math.pi * entity.dxf.radius
    if kind == "ARC":
        sweep = (entity.dxf.end_angle - entity.dxf.start_angle) % 360.0
        return math.radians(sweep) * entity.dxf.radius
    if kind == "LWPOLYLINE":
        return polyline_length(list(entity.get_points("xyseb")), entity.closed)
    return 0.0


def count(path):
    doc = ezdxf.readfile(path)
    groups = {}
    for entity in doc.modelspace():
        found = records(entity)
        if not found:
            continue
        length = length_of(entity)
        for rid, name, _memo in found:
            key = (rid.casefold(), name.casefold())
            entry = groups.setdefault(key, [rid, name, 0, 0.0, set()])
            # An entity counts once in a group, whatever its records repeat.
            if entity.dxf.handle in entry[4]:
                continue
            entry[4].add(entity.dxf.handle)
            if entity.dxftype() == "INSERT":
                entry[2] += entity.dxf.get("column_count", 1) * entity.dxf.get("row_count", 1)
            else:
                entry[2] += 1
            entry[3] += length
    return [(g[0], g[1], g[2], g[3]) for g in sorted(groups.values(), key=lambda g: (g[0].casefold(), g[1].casefold()))]


def tag(entity, *records_):
    items = []
    for record in records_:
        items += [(1000, text) for text in record]
    entity.set_xdata(APP, items)


def make(path):
    doc = ezdxf.new("R2000")
    doc.appids.new(APP)
    doc.appids.new("OTHERAPP")
    msp = doc.modelspace()
    tag(msp.add_line((0, 0), (10, 0)), ("A1", "Pipe", "steel"))
    tag(msp.add_line((0, 1), (3, 5)), ("a1", "PIPE", ""))
    tag(msp.add_circle((0, 0), 2), ("C1", "Ring", "m", "", "", ""), ("S1", "Sub", "", "", "", ""))
    tag(msp.add_arc((0, 0), 3, 0, 90), ("A1", "Pipe", ""))
    other = msp.add_lwpolyline([(0, 0, 0, 0, 0), (4, 0, 0, 0, 1), (4, 4, 0, 0, 0)])
    other.set_xdata("OTHERAPP", [(1000, "x"), (1070, 3)])
    tag(other, ("P1", "Plate", ""))
    tag(msp.add_text("T"), ("T1", "Tag", ""))
    block = doc.blocks.new("VALVE")
    tag(block.add_line((0, 0), (1, 0)), ("INSIDE", "never counted", ""))
    tag(msp.add_blockref("VALVE", (5, 5)), ("V1", "Valve", ""), ("S1", "Sub", ""), ("V2", "Spare", ""))
    array = msp.add_blockref("VALVE", (20, 20), dxfattribs={"column_count": 3, "row_count": 4, "column_spacing": 10,
                                                            "row_spacing": 10})
    tag(array, ("M1", "Array", ""))
    tag(msp.add_line((0, 0), (1, 1)), ("", "no id", ""))
    msp.add_line((0, 0), (2, 2))
    doc.saveas(path)


def generate(path, n):
    doc = ezdxf.new("R2000")
    doc.appids.new(APP)
    msp = doc.modelspace()
    for i in range(n):
        group = i % 500
        own = (f"G{group}", f"Part {group}", "memo", "", "", "")
        sub = [(f"S{group % 50}", f"Sub {group % 50}", "", "", "", "")] if group % 10 == 0 else []
        x = float(i % 1000)
        y = float(i // 1000)
        kind = i % 6
        if kind == 0:
            e = msp.add_line((x, y), (x + 1 + (i % 7), y + 0.5))
        elif kind == 1:
            e = msp.add_arc((x, y), 0.5 + (i % 3), 10, 100 + (i % 90))
        elif kind == 2:
            e = msp.add_circle((x, y), 0.25 + (i % 5))
        elif kind == 3:
            e = msp.add_lwpolyline([(x, y, 0, 0, 0), (x + 1, y, 0, 0, 0.5), (x + 1, y + 1, 0, 0, 0)])
        elif kind == 4:
            e = msp.add_text(f"T{i}", dxfattribs={"insert": (x, y)})
        else:
            if "B" not in doc.blocks:
                doc.blocks.new("B").add_line((0, 0), (1, 0))
            e = msp.add_blockref("B", (x, y))
        tag(e, own, *sub)
    for i in range(n // 5):
        msp.add_line((i, -1), (i + 1, -1))
    doc.saveas(path)


def main():
    if sys.argv[1] == "make":
        make(sys.argv[2])
    elif sys.argv[1] == "generate":
        generate(sys.argv[2], int(sys.argv[3]))
    else:
        start = time.perf_counter()
        rows = count(sys.argv[2])
        for rid, name, n, length in rows:
            print(f"{rid}|{name}|{n}|{length:.6f}")
        print(f"# {time.perf_counter() - start:.3f} s", file=sys.stderr)


if __name__ == "__main__":
    main()
