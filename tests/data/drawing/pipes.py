"""Prints the Chinese texts of a pipe drawing (tests/data/drawing/make_pipes.py) as ezdxf reads
them, \\U+XXXX sequences as their characters, one a line:

CODEPAGE ANSI_950
LAYER <each layer name but 0 and Defpoints>
BLOCK <name> ATTDEF <tag> <prompt> <default>   (for each attribute definition of a named block)
BLOCK <name> TEXT <text>
INSERT <block> ATTRIB <tag> <value>            (model space)
<type> <layer> VANTREL <strings joined by |>    (model space, entities with VANTREL data)
TEXT <layer> <text>                             (model space)

Usage: pipes.py file.dxf
"""
import re
import sys

import ezdxf

ESCAPE = re.compile(r"\\U\+([0-9A-Fa-f]{4})")


def shown(s):
    return ESCAPE.sub(lambda m: chr(int(m.group(1), 16)), s)


def main():
    doc = ezdxf.readfile(sys.argv[1])
    lines = ["CODEPAGE %s" % doc.header.get("$DWGCODEPAGE", "")]
    for layer in doc.layers:
        if layer.dxf.name not in ("0", "Defpoints"):
            lines.append("LAYER " + shown(layer.dxf.name))
    for block in doc.blocks:
        if block.name.startswith("*"):
            continue
        for e in block.query("ATTDEF"):
            lines.append("BLOCK %s ATTDEF %s %s %s" % (shown(block.name), shown(e.dxf.tag), shown(e.dxf.prompt), shown(e.dxf.text)))
        for e in block.query("TEXT"):
            lines.append("BLOCK %s TEXT %s" % (shown(block.name), shown(e.dxf.text)))
    for e in doc.modelspace():
        if e.dxftype() == "INSERT":
            for a in e.attribs:
                lines.append("INSERT %s ATTRIB %s %s" % (shown(e.dxf.name), shown(a.dxf.tag), shown(a.dxf.text)))
        if e.has_xdata("VANTREL"):
            data = "|".join(shown(t.value) for t in e.get_xdata("VANTREL"))
            lines.append("%s %s VANTREL %s" % (e.dxftype(), shown(e.dxf.layer), data))
        if e.dxftype() == "TEXT":
            lines.append("TEXT %s %s" % (shown(e.dxf.layer), shown(e.dxf.text)))
    sys.stdout.buffer.write(("\n".join(lines) + "\n").encode("utf-8", errors="surrogateescape"))


if __name__ == "__main__":
    main()
