"""Prints the code page and the texts of a DXF file as ezdxf reads them, one text a line:
where it stands, the bytes the file holds for it (hexadecimal), and the text they are.

Usage: texts.py file.dxf
"""
import sys

import ezdxf


def main():
    doc = ezdxf.readfile(sys.argv[1])
    # Files of R2007 and later are UTF-8 whatever their code page says.
    encoding = "utf-8" if doc.dxfversion >= "AC1021" else doc.encoding
    lines = ["CODEPAGE %s" % doc.header.get("$DWGCODEPAGE", "")]

    def text(where, value):
        data = value.encode(encoding, errors="surrogateescape")
        lines.append("%s %s %s" % (where, data.hex(), value))

    for block in doc.blocks:
        if block.name.startswith("*"):
            continue
        for e in block.query("ATTDEF"):
            text("ATTDEF tag", e.dxf.tag)
            text("ATTDEF prompt", e.dxf.prompt)
            text("ATTDEF value", e.dxf.text)
    for e in doc.modelspace():
        if e.dxftype() == "TEXT":
            text("TEXT", e.dxf.text)
        elif e.dxftype() == "MTEXT":
            text("MTEXT", e.text)
        elif e.dxftype() == "INSERT":
            for a in e.attribs:
                text("ATTRIB tag", a.dxf.tag)
                text("ATTRIB value", a.dxf.text)
    sys.stdout.buffer.write(("\n".join(lines) + "\n").encode("utf-8", errors="surrogateescape"))


if __name__ == "__main__":
    main()
