"""Writes a drawing with ezdxf for the drawing tests: blocks with a base point off the origin,
attribute definitions, scaled and rotated references with attributes, texts outside ASCII (which
an R2000 file holds as \\U+XXXX escapes) extended data of the application VANTREL, 2D polylines with
bulges and widths, 3D polylines, and a dimension with its block.

Usage: make_ezdxf.py R2000|R2013 out.dxf
"""
import math
import sys

import ezdxf

version, path = sys.argv[1], sys.argv[2]
doc = ezdxf.new(version)
doc.appids.new("VANTREL")
doc.layers.new("Pipe", dxfattribs={"color": 5})
doc.layers.new("Valves", dxfattribs={"color": 3})

valve = doc.blocks.new("VALVE", base_point=(2, 3))
valve.add_line((0, 3), (4, 3))
valve.add_circle((2, 3), 1)
valve.add_attdef("TYPE", (2, 4.5), dxfattribs={"prompt": "Valve type", "height": 0.25}).dxf.text = "GATE"
size = valve.add_attdef("SIZE", (2, 1.5), dxfattribs={"prompt": "Size \u5c3a\u5bf8", "height": 0.25})
size.set_placement((2, 1.5), align=ezdxf.enums.TextEntityAlignment.MIDDLE_CENTER)

msp = doc.modelspace()
line = msp.add_line((0, 0), (100, 0), dxfattribs={"layer": "Pipe"})
line.set_xdata("VANTREL", [(1000, "P-1"), (1000, "\u7ba1 pipe"), (1000, "memo"), (1040, 2.5), (1070, 3),
                           (1010, (1, 2, 3))])
ref = msp.add_blockref("VALVE", (50, 0), dxfattribs={"xscale": 2, "yscale": 2, "rotation": 30})
ref.add_auto_attribs({"TYPE": "BALL", "SIZE": "DN50 \u53e3\u5f84"})
ref.set_xdata("VANTREL", [(1000, "V-1"), (1000, "Valve"), (1000, "")])
msp.add_blockref("VALVE", (80, 10), dxfattribs={"xscale": -1, "rotation": 90, "layer": "Valves"})
msp.add_blockref("VALVE", (0, 100), dxfattribs={"column_count": 3, "row_count": 4, "column_spacing": 10,
                                                "row_spacing": 10})  # an array of copies
msp.add_text("Pipe \u7ba1\u9053 \u4e2d\u6587", dxfattribs={"height": 2.5, "rotation": 45, "insert": (10, 20)})
right = msp.add_text("right", dxfattribs={"height": 1})
right.set_placement((30, 20), align=ezdxf.enums.TextEntityAlignment.BOTTOM_RIGHT)
msp.add_mtext("First \u7b2c\u4e00\\PSecond", dxfattribs={"char_height": 1.5, "insert": (0, 40)})
msp.add_arc((10, -10), 5, 30, 300)
msp.add_ellipse((40, -10), major_axis=(6, 2), ratio=0.5, start_param=0.5, end_param=5.0)
msp.add_lwpolyline([(0, -30, 0, 0, 0.5), (10, -30, 0, 0, 0), (10, -40, 0, 0, -1), (0, -40)],
                   format="xyseb", close=True)
msp.add_polyline2d([(20, -30, 0.5, 1, 0), (30, -30, 1, 1, 0.5), (30, -40, 0, 0, 0), (20, -40, 0, 0, -1)],
                   format="xyseb", close=True, dxfattribs={"layer": "Pipe", "default_start_width": 0.25})
msp.add_polyline2d([(40, -30), (50, -30)])
msp.add_polyline3d([(0, 0, 0), (1, 1, 1), (2, 0, 2)], dxfattribs={"layer": "Pipe"})
msp.add_polyline3d([(5, 5, 0), (6, 5, 1), (6, 6, 2), (5, 6, 3)], close=True)
msp.add_circle((60, -30), 3, dxfattribs={"color": 1})
msp.add_point((1, 1))  # kinds the host keeps as they are
dim = msp.add_linear_dim(base=(0, 60), p1=(0, 50), p2=(20, 50), text="\u5c3a\u5bf8 <>", dxfattribs={"layer": "Pipe"})
dim.render()
hatch = msp.add_hatch(color=2, dxfattribs={"layer": "Pipe"})
hatch.set_pattern_fill("ANSI31", scale=0.5)
hatch.paths.add_polyline_path([(0, 0), (10, 0), (10, 10), (0, 10)], is_closed=True)
hatch.set_xdata("OTHERAPP", [(1000, "first")])
hatch.set_xdata("VANTREL", [(1000, "H-1"), (1000, "Hatch"), (1000, "")])
doc.saveas(path)
