"""Writes the code-page fixtures of the drawing tests with ezdxf.

Usage: make_codepage_dxf.py FOLDER

codepage-big5.dxf  R2000, $DWGCODEPAGE ANSI_950: texts in Big5
codepage-gbk.dxf   R2000, $DWGCODEPAGE ANSI_936: the same texts, simplified, in GBK
codepage-utf8.dxf  R2018: the Big5 file's texts, which files of R2007 on hold as UTF-8

Each has a TEXT (one whose Big5 bytes look like UTF-8), an MTEXT of 720 bytes in its code page
(written in group 3 pieces), a block with an attribute definition and a reference to it with
its attribute.
"""
import os
import sys

import ezdxf

TRADITIONAL = {
    "text": "管線閥門",
    "mtext": "給水管線閥門配置說明" * 36,
    "tag": "名稱",
    "prompt": "請輸入閥門名稱",
    "default": "閥",
    "value": "閘閥",
}
SIMPLIFIED = {
    "text": "管线阀门",
    "mtext": "给水管线阀门配置说明" * 36,
    "tag": "名称",
    "prompt": "请输入阀门名称",
    "default": "阀",
    "value": "闸阀",
}


def write(path, version, codepage, texts):
    doc = ezdxf.new(version)
    if codepage:
        doc.encoding = codepage  # written as $DWGCODEPAGE
    block = doc.blocks.new(name="VALVE", base_point=(0, 0))
    block.add_circle((0, 0), 5)
    block.add_attdef(texts["tag"], (0, 6), text=texts["default"], dxfattribs={"prompt": texts["prompt"], "height": 2.5})
    msp = doc.modelspace()
    msp.add_text(texts["text"], dxfattribs={"height": 3.5, "insert": (0, 0)})
    msp.add_mtext(texts["mtext"], dxfattribs={"char_height": 2.5, "insert": (0, -10), "width": 100})
    ref = msp.add_blockref("VALVE", (20, 0))
    ref.add_attrib(texts["tag"], texts["value"], (20, 6))
    doc.saveas(path)


def main():
    folder = sys.argv[1]
    write(os.path.join(folder, "codepage-big5.dxf"), "R2000", "cp950", TRADITIONAL)
    write(os.path.join(folder, "codepage-gbk.dxf"), "R2000", "gbk", SIMPLIFIED)
    write(os.path.join(folder, "codepage-utf8.dxf"), "R2018", None, TRADITIONAL)


if __name__ == "__main__":
    main()
