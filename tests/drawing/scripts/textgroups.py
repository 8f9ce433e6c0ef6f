"""Drawings with a text outside ASCII in every text group that ezdxf writes and the host keeps, and
the list of such groups in a drawing as ezdxf reads them.

Usage: textgroups.py make ENCODING FILE.dxf   (cp950, gbk or cp1252; an R2000 drawing; cp950-trail
                                              and gbk-trail give every text one character for each
                                              second byte 0x40-0x7E: @ [ \\ ] ^ _ ` { | } and the letters)
       textgroups.py list FILE.dxf [characters]

list prints one line for each group whose value is not ASCII: the kind of object it belongs to
(the table's name for a table's record), its group code and its bytes (hexadecimal; with
characters, the characters they are in the drawing's code page), sorted, so that two drawings
holding the same texts in the same groups print the same lines. An MTEXT's contents print whole,
as group 1, however they were cut into pieces.
"""
import sys

import ezdxf
from ezdxf.lldxf.tagger import ascii_tags_loader

WORDS = {
    "cp950": ["管線", "虛線", "虛線 __ _", "宋體", "許功蓋", "閥門", "閥門說明", "編號", "請輸入編號", "閘閥",
              "說明文字", "標註", "尺寸", "應用", "資料"],
    "gbk": ["管线", "虚线", "虚线 __ _", "宋体", "许功盖", "阀门", "阀门说明", "编号", "请输入编号", "闸阀",
            "说明文字", "标注", "尺寸", "应用", "资料"],
    "cp1252": ["Tuyauté", "Pointillé", "Pointillé __ _", "Police é", "Grand œuvre", "Vanne ñ", "Vanne à bille",
               "Numéro", "Entrez le numéro", "Vanne ß", "Texte €", "Cote ü", "Mesure ø", "Appli æ", "Données ç"],
}


def trail_characters(encoding):
    """One character for each second byte that is ASCII, 0x40 to 0x7E, of a double-byte code page."""
    lead = 0xA5 if encoding == "cp950" else 0x81
    return "".join(bytes([lead, trail]).decode(encoding) for trail in range(0x40, 0x7F))


def make(encoding, path):
    encoding, _, variant = encoding.partition("-")
    words = WORDS[encoding]
    if variant == "trail":
        words = [word + trail_characters(encoding) for word in words]
    (layer, linetype, description, style, bigfont, block, block_description, tag, prompt, value, text,
     dimstyle, override, app, data) = words
    doc = ezdxf.new("R2000")
    doc.encoding = encoding  # written as $DWGCODEPAGE
    doc.linetypes.add(linetype, pattern=[0.75, 0.5, -0.25], description=description)
    doc.layers.add(layer, color=3, linetype=linetype)
    doc.styles.add(style, font=style + ".ttf", dxfattribs={"bigfont": bigfont + ".shx"})
    doc.dimstyles.new(dimstyle)
    doc.appids.add(app)
    doc.header["$CLAYER"] = layer
    doc.header["$CELTYPE"] = linetype
    doc.header["$TEXTSTYLE"] = style

    on_layer = {"layer": layer, "linetype": linetype}
    definition = doc.blocks.new(name=block, base_point=(0, 0))
    definition.block.dxf.description = block_description
    definition.add_circle((0, 0), 5, dxfattribs=on_layer)
    definition.add_attdef(tag, (0, 6), text=value, dxfattribs={"prompt": prompt, "style": style, **on_layer})

    msp = doc.modelspace()
    line = msp.add_line((0, 0), (10, 0), dxfattribs=on_layer)
    line.set_xdata(app, [(1000, data), (1003, layer)])
    msp.add_text(text, dxfattribs={"style": style, **on_layer})
    msp.add_mtext(text * 3, dxfattribs={"style": style, **on_layer})
    ref = msp.add_blockref(block, (20, 0), dxfattribs=on_layer)
    ref.add_attrib(tag, value, (20, 6), dxfattribs={"style": style, **on_layer})
    msp.add_linear_dim(base=(0, 5), p1=(0, 0), p2=(10, 0), text=override, dimstyle=dimstyle,
                       dxfattribs=on_layer).render()
    # The objects' texts: a layout's name, a dictionary's entries, an XRECORD's texts.
    doc.layouts.new(dimstyle)
    doc.rootdict.add_new_dict(app).add_xrecord(tag).reset([(1, data), (300, text), (70, 1)])
    doc.saveas(path)


def list_groups(path, characters):
    doc = ezdxf.readfile(path)  # the drawing must be one that ezdxf reads
    lines = []
    kind = table = ""
    pieces = ""  # an MTEXT's contents before its last piece: writers cut them where they like
    with open(path, "rt", encoding=doc.encoding, errors="surrogateescape") as stream:
        for tag in ascii_tags_loader(stream):
            value = tag.value
            if tag.code == 0:
                kind = value
                pieces = ""
                continue
            if kind == "TABLE" and tag.code == 2:
                table = value
            if kind == "MTEXT" and tag.code == 3:
                pieces += value
                continue
            if kind == "MTEXT" and tag.code == 1:
                value = pieces + value
            if not isinstance(value, str) or value.isascii():
                continue
            where = table if kind == table else kind
            shown = value if characters else value.encode(doc.encoding, errors="surrogateescape").hex()
            lines.append("%s %d %s" % (where, tag.code, shown))
    sys.stdout.write("\n".join(sorted(lines)) + "\n")


def main():
    if sys.argv[1] == "make":
        make(sys.argv[2], sys.argv[3])
    else:
        list_groups(sys.argv[2], "characters" in sys.argv[3:])


if __name__ == "__main__":
    main()
