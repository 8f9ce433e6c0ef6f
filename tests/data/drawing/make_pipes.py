"""Writes the pipe drawings of the code-page tests with ezdxf.

Usage: make_pipes.py FOLDER

pipes-950.dxf   R2000, $DWGCODEPAGE ANSI_950 (Big5)
pipes-936.dxf   R2000, $DWGCODEPAGE ANSI_936 (GBK)
pipes-1252.dxf  R2000, $DWGCODEPAGE ANSI_1252: the Chinese characters as \\U+XXXX sequences
pipes-2007.dxf  R2007, the first release whose drawings are UTF-8
pipes-2018.dxf  R2018: UTF-8

Each holds the same Chinese texts: the layer 管線, the blocks 閥門 (an attribute 編號 with the
prompt 輸入編號 and the default 閥-1), 水管 and 風管 (a line and their name as a TEXT; Big5
names that decode alike when read as UTF-8), a reference to 閥門 with its attribute 閘閥-2, and a line on 管線 with the BOM data
P閥1 / 閘閥 / 鋼管 (VANTREL). The GBK drawing holds the same characters (GBK has them).
"""
import os
import sys

import ezdxf

TEXTS = {
    "layer": "管線",
    "block": "閥門",
    "tag": "編號",
    "prompt": "輸入編號",
    "default": "閥-1",
    "value": "閘閥-2",
    "bom": ["P閥1", "閘閥", "鋼管"],
}


def write(path, version, codepage):
    doc = ezdxf.new(version)
    if codepage:
        doc.encoding = codepage  # written as $DWGCODEPAGE
    doc.layers.add(TEXTS["layer"], color=3)
    doc.appids.new("VANTREL")
    block = doc.blocks.new(name=TEXTS["block"], base_point=(0, 0))
    block.add_circle((0, 0), 5)
    block.add_attdef(TEXTS["tag"], (0, 6), text=TEXTS["default"],
                     dxfattribs={"prompt": TEXTS["prompt"], "height": 2.5})
    for name in ("水管", "風管"):
        pipe = doc.blocks.new(name=name)
        pipe.add_line((0, 0), (10, 0))
        pipe.add_text(name, dxfattribs={"height": 2.5})
    msp = doc.modelspace()
    ref = msp.add_blockref(TEXTS["block"], (20, 0))
    ref.add_attrib(TEXTS["tag"], TEXTS["value"], (20, 6))
    msp.add_blockref("水管", (40, 0))
    msp.add_blockref("風管", (60, 0))
    line = msp.add_line((0, 0), (10, 0), dxfattribs={"layer": TEXTS["layer"]})
    line.set_xdata("VANTREL", [(1000, t) for t in TEXTS["bom"]])
    doc.saveas(path)


def main():
    folder = sys.argv[1]
    write(os.path.join(folder, "pipes-950.dxf"), "R2000", "cp950")
    write(os.path.join(folder, "pipes-936.dxf"), "R2000", "gbk")
    write(os.path.join(folder, "pipes-1252.dxf"), "R2000", "cp1252")
    write(os.path.join(folder, "pipes-2007.dxf"), "R2007", None)
    write(os.path.join(folder, "pipes-2018.dxf"), "R2018", None)


if __name__ == "__main__":
    main()
