"""Writes the fixture of the code-page conversion tests with ezdxf.

Usage: make_kodrin_dxf.py OUT.dxf

An R2000 drawing with $DWGCODEPAGE ANSI_950 whose texts are Big5, each in the text style
"Kai": a TEXT, an MTEXT of 600 bytes (written in group 3 pieces), a dimension whose text
replaces the measurement, a block with attribute definitions and two references to it with
attributes of their own, and a block that holds a text and a reference (with an attribute) to
another block.
"""
import sys

import ezdxf

doc = ezdxf.new("R2000")
doc.encoding = "cp950"  # written as $DWGCODEPAGE ANSI_950
doc.styles.new("Kai", dxfattribs={"font": "kai.ttf"})
style = {"style": "Kai"}

valve = doc.blocks.new(name="VALVE", base_point=(0, 0))
valve.add_circle((0, 0), 5)
valve.add_attdef("名稱", (0, 6), text="閥", dxfattribs={"prompt": "請輸入閥門名稱", "height": 2.5, **style})
valve.add_attdef("規格", (0, 9), text="口徑", dxfattribs={"prompt": "請輸入規格", "height": 2.5, **style})
inner = doc.blocks.new(name="INNER", base_point=(0, 0))
inner.add_text("內件說明", dxfattribs={"height": 2, **style})
inner.add_attdef("編號", (0, 3), text="零", dxfattribs={"prompt": "請輸入編號", "height": 2, **style})
outer = doc.blocks.new(name="OUTER", base_point=(0, 0))
outer.add_text("外框標題", dxfattribs={"height": 2, "insert": (0, 5), **style})
nested = outer.add_blockref("INNER", (0, 0))
nested.add_attrib("編號", "內一", (0, 3), dxfattribs=style)

msp = doc.modelspace()
msp.add_text("管線閥門", dxfattribs={"height": 3.5, "insert": (0, 0), **style})
msp.add_mtext("給水管線閥門配置說明" * 30, dxfattribs={"char_height": 2.5, "insert": (0, -10), "width": 100, **style})
dim = msp.add_linear_dim(base=(0, 30), p1=(0, 20), p2=(40, 20), text="管長 <>", override={"dimtxsty": "Kai"})
dim.render()
for x, values in ((20, ("閘閥", "五十")), (40, ("球閥", "一百"))):
    ref = msp.add_blockref("VALVE", (x, 0))
    ref.add_attrib("名稱", values[0], (x, 6), dxfattribs=style)
    ref.add_attrib("規格", values[1], (x, 9), dxfattribs=style)
msp.add_blockref("OUTER", (60, 0))
doc.saveas(sys.argv[1])
