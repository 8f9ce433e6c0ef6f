"""Prints ezdxf's view of a DXF file in the text form the drawing tests compare with.

Usage: describe.py file.dxf [--audit]

Texts are given as the bytes the file holds (\\U+XXXX escapes as they stand), which is how the
host keeps drawing texts.
"""
import math
import sys

import ezdxf


def f6(v):
    v = float(v)
    if abs(v) < 5e-7:
        v = 0.0
    return "%.6f" % v


def deg(d):
    d = math.fmod(float(d), 360.0)
    if d < 0:
        d += 360.0
    if abs(d - 360.0) < 5e-7:
        d = 0.0
    return f6(d)


def pt(p):
    p = tuple(p) + (0.0,) * (3 - len(tuple(p)))
    return "(%s,%s,%s)" % (f6(p[0]), f6(p[1]), f6(p[2]))


class Describer:
    def __init__(self, doc):
        self.doc = doc
        self.out = []

    def raw(self, s):
        # Files of R2007 and later are UTF-8 whatever their code page says.
        encoding = "utf-8" if self.doc.dxfversion >= "AC1021" else self.doc.encoding
        return s.encode(encoding, errors="surrogateescape")

    def text_line(self, e):
        ocs = e.ocs()
        s = b" '" + self.raw(e.dxf.text) + b"'"
        halign, valign = e.dxf.get("halign", 0), e.dxf.get("valign", 0)
        if halign == 0 and valign == 0:
            s += b" at=" + pt(ocs.to_wcs(e.dxf.insert)).encode()
        else:
            s += (" at=%s align=%d,%d" % (pt(ocs.to_wcs(e.dxf.align_point)), halign, valign)).encode()
        s += (" h=%s rot=%s" % (f6(e.dxf.height), deg(e.dxf.get("rotation", 0)))).encode()
        return s

    def xdata(self, e, indent):
        s = b""
        if not e.xdata:
            return s
        for app, tags in e.xdata.data.items():
            s += b"\n" + indent + b"XDATA " + self.raw(app)
            for tag in tags:
                code, value = tag.code, tag.value
                if code == 1001:
                    continue
                s += (" %d=" % code).encode()
                if 1010 <= code <= 1013:
                    s += pt(value).encode()
                elif 1040 <= code <= 1042:
                    s += f6(value).encode()
                elif 1060 <= code <= 1071:
                    s += str(int(value)).encode()
                else:
                    s += self.raw(value)
        return s

    def entity(self, e, indent):
        t = e.dxftype()
        s = indent + t.encode() + b" layer=" + self.raw(e.dxf.layer)
        color = e.dxf.get("color", 256)
        if color != 256:
            s += (" color=%d" % color).encode()
        if t == "LINE":
            s += (" %s %s" % (pt(e.dxf.start), pt(e.dxf.end))).encode()
        elif t == "CIRCLE":
            s += (" c=%s r=%s n=%s" % (pt(e.ocs().to_wcs(e.dxf.center)), f6(e.dxf.radius),
                                       pt(e.dxf.extrusion))).encode()
        elif t == "ARC":
            s += (" c=%s r=%s a=%s..%s n=%s" % (pt(e.ocs().to_wcs(e.dxf.center)), f6(e.dxf.radius),
                                                deg(e.dxf.start_angle), deg(e.dxf.end_angle),
                                                pt(e.dxf.extrusion))).encode()
        elif t == "ELLIPSE":
            s += (" c=%s major=%s ratio=%s t=%s..%s" % (pt(e.dxf.center), pt(e.dxf.major_axis), f6(e.dxf.ratio),
                                                       f6(e.dxf.start_param), f6(e.dxf.end_param))).encode()
        elif t == "LWPOLYLINE":
            s += (" closed=%d" % (1 if e.closed else 0)).encode()
            for x, y, b in e.get_points("xyb"):
                s += (" %s,%s,%s" % (f6(x), f6(y), f6(b))).encode()
        elif t == "POLYLINE" and e.is_3d_polyline:
            s += (" 3d closed=%d" % (1 if e.is_closed else 0)).encode()
            for v in e.vertices:
                s += b" " + pt(v.dxf.location).encode()
        elif t == "POLYLINE":
            if not e.is_2d_polyline:
                return
            s += (" closed=%d elev=%s" % (1 if e.is_closed else 0, f6(e.dxf.elevation[2]))).encode()
            for v in e.vertices:
                # A width the vertex does not give is the polyline's default.
                sw = v.dxf.start_width if v.dxf.hasattr("start_width") else e.dxf.get("default_start_width", 0)
                ew = v.dxf.end_width if v.dxf.hasattr("end_width") else e.dxf.get("default_end_width", 0)
                x, y = v.dxf.location[0], v.dxf.location[1]
                s += (" %s,%s,%s,%s,%s" % (f6(x), f6(y), f6(v.dxf.get("bulge", 0)), f6(sw), f6(ew))).encode()
        elif t == "ATTDEF":
            s += b" tag=" + self.raw(e.dxf.tag) + b" prompt='" + self.raw(e.dxf.prompt) + b"'" + self.text_line(e)
        elif t == "TEXT":
            s += self.text_line(e)
        elif t == "MTEXT":
            s += b" '" + self.raw(e.text) + b"'" + (" at=%s h=%s" % (pt(e.dxf.insert), f6(e.dxf.char_height))).encode()
        elif t == "INSERT":
            s += b" " + self.raw(e.dxf.name) + (" at=%s scale=%s,%s,%s rot=%s" % (
                pt(e.ocs().to_wcs(e.dxf.insert)), f6(e.dxf.get("xscale", 1)), f6(e.dxf.get("yscale", 1)),
                f6(e.dxf.get("zscale", 1)), deg(e.dxf.get("rotation", 0)))).encode()
            columns, rows = e.dxf.get("column_count", 1), e.dxf.get("row_count", 1)
            if columns * rows > 1:
                s += (" array=%dx%d step=%s,%s" % (columns, rows, f6(e.dxf.get("column_spacing", 0)),
                                                  f6(e.dxf.get("row_spacing", 0)))).encode()
            for a in e.attribs:
                s += b"\n" + indent + b"  ATTRIB tag=" + self.raw(a.dxf.tag) + b" '" + self.raw(a.dxf.text) + b"'"
        elif t == "DIMENSION":
            s += b" text='" + self.raw(e.dxf.get("text", "")) + b"'" + (" style=%s type=%d" % (
                e.dxf.get("dimstyle", "Standard"), e.dxf.get("dimtype", 0) & 15)).encode()
            for code, name in ((10, "defpoint"), (13, "defpoint2"), (14, "defpoint3")):
                s += (" p%d=%s" % (code, pt(e.dxf.get(name, (0, 0, 0))))).encode()
            self.out.append(s + self.xdata(e, indent + b"  "))
            # Then what its block shows.
            block = self.doc.blocks.get(e.dxf.geometry)
            for child in block if block is not None else []:
                self.entity(child, indent + b"  ")
            return
        elif t == "POINT":
            s += (" at=%s" % pt(e.dxf.location)).encode()
        elif t == "HATCH":
            s += b" pattern=" + self.raw(e.dxf.pattern_name)
        elif t not in ("SOLID", "TRACE", "3DFACE"):
            return
        self.out.append(s + self.xdata(e, indent + b"  "))

    def run(self):
        blocks = [b for b in self.doc.blocks
                  if not b.block_record.is_any_layout and not b.name.startswith("*")]
        for b in sorted(blocks, key=lambda b: b.name.upper()):
            self.out.append(b"BLOCK " + self.raw(b.name) + b" base=" + pt(b.block.dxf.base_point).encode())
            for e in b:
                self.entity(e, b"  ")
        self.out.append(b"ENTITIES")
        for e in self.doc.modelspace():
            self.entity(e, b"  ")
        return b"\n".join(self.out) + b"\n"


if __name__ == "__main__":
    doc = ezdxf.readfile(sys.argv[1])
    if "--audit" in sys.argv[2:]:
        # The file must need no repair by ezdxf.
        auditor = doc.audit()
        for problem in auditor.errors + auditor.fixes:
            print(problem.message, file=sys.stderr)
        if auditor.errors or auditor.fixes:
            sys.exit(1)
    sys.stdout.buffer.write(Describer(doc).run())
