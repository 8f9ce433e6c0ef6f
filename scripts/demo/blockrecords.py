#!/usr/bin/env python3
"""Writes the insert settings (.bid, 488 bytes) and BOM records (.bom, 512 bytes) of the tour's
sample blocks, in the layouts the Block List folder reads.
  blockrecords.py FOLDER"""
import struct
import sys
from pathlib import Path


def text(value, size):
    data = value.encode("utf-8")[: size - 1]
    return data + bytes(size - len(data))


def bid(angle=0.0, scale=(1.0, 1.0, 1.0), trim=0, uniform=1, explode=0, ask_angle=0, ask_scale=0,
        show_text=0, mark="", text_angle=0.0, text_height=10.0, text_distance=0.0, text_align=0, script=""):
    record = (text(script, 128) + text("", 64) + text("", 64)
              + struct.pack("<4d", angle, *scale)
              + struct.pack("<9i", 0, trim, 1, uniform, explode, ask_angle, ask_scale, 256, show_text)
              + text(mark, 64) + bytes(68)
              + struct.pack("<3d", text_angle, text_height, text_distance)
              + struct.pack("<i", text_align) + bytes(4))
    assert len(record) == 488
    return record


def bom(id_, name, memo):
    return text(id_, 128) + text(name, 128) + text(memo, 256)


folder = Path(sys.argv[1])
# The gate valve asks for its scale and rotation, opens the pipe it stands on and carries a mark
# text and a BOM record; the check valve has fixed settings and a BOM record; the others none.
(folder / "GateValve.bid").write_bytes(bid(ask_angle=1, ask_scale=1, trim=1, show_text=1, mark="GV-1",
                                           text_angle=90, text_height=2.5, text_distance=9, text_align=1,
                                           script="Gate valve DN50"))
(folder / "GateValve.bom").write_bytes(bom("GV-50", "Gate valve", "DN50 PN16"))
(folder / "CheckValve.bid").write_bytes(bid(angle=90, trim=1, script="Check valve"))
(folder / "CheckValve.bom").write_bytes(bom("CV-50", "Check valve", "DN50"))
