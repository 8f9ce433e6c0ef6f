"""Drawings whose entities link to other objects, and a walk over the links of their copies.

Usage: copylinks.py make SOURCE.dxf [big5|ownerless]
       copylinks.py target TARGET.dxf
       copylinks.py walk SOURCE.dxf RESULT.dxf WHERE

make writes a drawing of R2018 (with big5: of R2000 in Big5, without the kinds R2000 lacks) whose
model space holds every kind the host keeps as groups with its links: a circle and the associative
hatch it bounds, an image with its definition and reactor, a multileader with a block of an
attribute and its style, a table with its block and style, a dimension and a dimension of an arc
with their blocks, a line with an extension dictionary whose record points at the circle and with
extended data naming the circle (1005), and a reference at the origin to the block KEPT, which
holds another hatch, circle, image and line of the same links.

With ownerless, the image's definition gives no owner (as dxfrw writes it), its dictionary
listing it all the same.

target writes a drawing of R2018 whose handles are those of the source's objects (hundreds of
lines first), holding a definition of an image of the same name, and a block TAG of an attribute
definition NO that a multileader of its own names.

walk pairs each entity of the block WHERE of the result (+WHERE: only those of handles the source
lacks) with the source's entity of the same kind and content, and compares every link of the two
(with the objects each owns, through their owner links): each link of the copy must name an object
of the kind and content (for a record, a block's attribute definition or an object listed in a
dictionary of named objects: of the name) that the same link of the source names. It prints a line
for each link of the copy that names another object ("other: ..."), for each link of the source
the copy lacks ("dropped: ..."), for each link in the result (outside its header) to a handle the
file lacks ("dangling: ..."), for a hatch that says it is associative without a boundary, and for
each fault ezdxf's audit finds; nothing when all is well.
"""
import collections
import sys

import ezdxf
from ezdxf.entities import factory
from ezdxf.lldxf.extendedtags import ExtendedTags
from ezdxf.lldxf.tags import Tags
from ezdxf.lldxf.types import DXFTag
from ezdxf.math import Vec2
from ezdxf.render.mleader import BlockAlignment, ConnectionSide

from keptgroups import faults, file_objects, groups, normalized

RECORDS = {"LAYER", "LTYPE", "STYLE", "DIMSTYLE", "APPID", "UCS", "VIEW", "VPORT", "BLOCK_RECORD"}


def is_link(code):
    return 330 <= code <= 369 or 390 <= code <= 399 or code in (480, 481, 1005)


def tagged(doc, tags):
    """An entity or object of the groups given, as ezdxf keeps a kind it does not model."""
    tags = [(c, doc.entitydb.next_handle() if c == 5 else v) for c, v in tags]
    entity = factory.load(ExtendedTags(Tags(DXFTag(c, v) for c, v in tags)), doc)
    doc.entitydb.add(entity)
    return entity


def linked(layout, at, definition, note):
    """A circle bounding an associative hatch, an image of the definition, and a line whose
    extension dictionary's record and extended data name the circle."""
    x, y = at
    circle = layout.add_circle((x, y), 5)
    hatch = layout.add_hatch(color=3 if x == 0 else 4)
    path = hatch.paths.add_edge_path()
    path.add_arc((x, y), 5, 0, 360)
    hatch.dxf.associative = 1
    path.source_boundary_objects = [circle.dxf.handle]
    circle.set_reactors([hatch.dxf.handle])
    layout.add_image(definition, insert=(x + 20, y), size_in_units=(6.4, 4.8))
    line = layout.add_line((x, y - 10), (x + 10, y - 10))
    record = line.new_extension_dict().add_xrecord("LINK")
    record.reset([(1, note), (330, circle.dxf.handle), (340, circle.dxf.handle)])
    line.set_xdata("LINKAPP", [(1000, note), (1005, circle.dxf.handle)])


def without_owner(path, kind):
    """Takes the owner group (330 outside a 102 group) out of each object of the kind in the file."""
    with open(path, "rt", encoding="utf8") as stream:
        lines = stream.read().split("\n")
    out, at, braces, dropped = [], None, False, False
    for k in range(0, len(lines) - 1, 2):
        code, value = lines[k].strip(), lines[k + 1]
        if code == "0":
            at, braces, dropped = value, False, False
        elif code == "102":
            braces = value.startswith("{")
        elif code == "330" and at == kind and not braces and not dropped:
            dropped = True
            continue
        out += [lines[k], lines[k + 1]]
    with open(path, "wt", encoding="utf8") as stream:
        stream.write("\n".join(out) + "\n")


def make(path, variant):
    big5 = variant == "big5"
    modern = not big5
    doc = ezdxf.new("R2000" if big5 else "R2018", setup=True)
    if big5:
        doc.encoding = "cp950"
    doc.appids.new("LINKAPP")
    note = "\u95a5\u9580 \u8a31" if big5 else "note"  # Big5 bytes whose second is ASCII punctuation
    msp = doc.modelspace()
    definition = doc.add_image_def("photo.png", size_in_pixel=(640, 480), name="photo")
    linked(msp, (0, 0), definition, note)
    linked(doc.blocks.new("KEPT"), (100, 100), definition, note + " kept")
    msp.add_blockref("KEPT", (0, 0))
    msp.add_linear_dim(base=(0, 60), p1=(0, 50), p2=(20, 50)).render()
    if not modern:
        return doc.saveas(path)
    msp.add_arc_dim_3p(base=(130, 60), center=(120, 50), p1=(125, 50), p2=(120, 55)).render()
    tag = doc.blocks.new("TAG")
    tag.add_circle((0, 0), 1)
    tag.add_attdef("NO", (0, 0), dxfattribs={"height": 0.5})
    leader = msp.add_multileader_block("Standard")
    leader.set_content(name="TAG", alignment=BlockAlignment.center_extents)
    leader.set_attribute("NO", "7")
    leader.add_leader_line(ConnectionSide.left, [Vec2(40, 10)])
    leader.build(insert=Vec2(50, 20))
    # A table, which ezdxf keeps as its groups: its style and its block.
    styles = doc.rootdict["ACAD_TABLESTYLE"]
    style = tagged(doc, [(0, "TABLESTYLE"), (5, "0"), (330, styles.dxf.handle), (100, "AcDbTableStyle"), (280, 0),
                         (3, "Standard"), (70, 0), (71, 0), (40, 0.06), (41, 0.06), (280, 0), (281, 0)])
    style.dxf.owner = styles.dxf.handle
    doc.objects.add_object(style)
    styles.add("Standard", style)
    cells = doc.blocks.new_anonymous_block("T")
    cells.add_line((0, 30), (10, 30))
    cells.add_mtext("cell", dxfattribs={"insert": (1, 29), "char_height": 0.5})
    msp.add_entity(tagged(doc, [
        (0, "ACAD_TABLE"), (5, "0"), (330, msp.block_record_handle), (100, "AcDbEntity"), (8, "0"),
        (100, "AcDbBlockReference"), (2, cells.name), (10, 0.0), (20, 30.0), (30, 0.0), (100, "AcDbTable"),
        (280, 0), (342, style.dxf.handle), (343, cells.block_record_handle), (11, 1.0), (21, 0.0), (31, 0.0),
        (90, 22), (91, 1), (92, 1), (93, 0), (94, 0), (95, 0), (96, 0), (141, 1.0), (142, 10.0), (171, 1),
        (172, 0), (173, 0), (174, 0), (175, 1), (176, 1), (91, 0), (178, 0), (145, 0.0), (92, 0),
        (301, "CELL_VALUE"), (93, 6), (90, 4), (1, "cell"), (94, 0), (300, ""), (302, "cell"),
        (304, "ACVALUE_END")]))
    doc.saveas(path)
    if variant == "ownerless":
        without_owner(path, "IMAGEDEF")


def target(path):
    doc = ezdxf.new("R2018", setup=True)
    msp = doc.modelspace()
    for k in range(400):
        msp.add_line((k, -100), (k, -110))
    definition = doc.add_image_def("other.png", size_in_pixel=(320, 200), name="photo")
    msp.add_image(definition, insert=(0, -200), size_in_units=(3.2, 2.0))
    tag = doc.blocks.new("TAG")
    tag.add_attdef("NO", (5, 5), dxfattribs={"height": 0.25})
    leader = msp.add_multileader_block("Standard")
    leader.set_content(name="TAG", alignment=BlockAlignment.center_extents)
    leader.set_attribute("NO", "target")
    leader.add_leader_line(ConnectionSide.left, [Vec2(-40, -150)])
    leader.build(insert=Vec2(-30, -140))
    doc.saveas(path)


class Drawing:
    """A drawing as ezdxf reads it, and as its file gives it: each handle's object (file_objects)."""

    def __init__(self, path):
        self.path = path
        self.doc = ezdxf.readfile(path)
        objects, _ = file_objects(path)
        self.raw = {o[1]: o for o in objects if o[1] is not None and o[3] != "HEADER"}

    def links(self, handle):
        """The links of an object: (code, handle, label), label telling links of one code apart (the
        102 group it stands in, and a dictionary entry's name or else the link's place among those
        of its code); its owner apart."""
        kind, _, tags, _ = self.raw[handle]
        out, owner, name, count = [], None, None, collections.Counter()
        subclassed = False
        for code, value, braces in tags:
            if code == 100:
                subclassed = True
            if code == 3 and kind in ("DICTIONARY", "ACDBDICTIONARYWDFLT") and not braces:
                name = value
                continue
            if not is_link(code) or value in ("0", ""):
                continue
            if code == 330 and not braces and owner is None and not subclassed:
                owner = value.upper()
                continue
            label = name if code in (350, 360) and name is not None else count[(code, braces)]
            count[(code, braces)] += 1
            out.append((code, value.upper(), (braces, label)))
        return out, owner

    def listed_in(self):
        """Each object a dictionary lists: the dictionary."""
        if not hasattr(self, "_listed"):
            self._listed = {}
            for h, (kind, _, _, _) in self.raw.items():
                if kind in ("DICTIONARY", "ACDBDICTIONARYWDFLT"):
                    for code, value, _ in self.links(h)[0]:
                        if code in (350, 360):
                            self._listed.setdefault(value, h)
        return self._listed

    def named_path(self, handle, depth=0):
        """The names of the dictionaries down to an object from the dictionary of named objects,
        or None when it is listed in none."""
        raw = self.raw.get(handle)
        if raw is None or depth > 16:
            return None
        _, owner = self.links(handle)
        if owner is None:
            owner = self.listed_in().get(handle)  # (some writers give it no owner)
        if owner is None:
            return "" if raw[0] == "DICTIONARY" else None
        up = self.raw.get(owner)
        if up is None or up[0] not in ("DICTIONARY", "ACDBDICTIONARYWDFLT"):
            return None
        for code, value, (_, label) in self.links(owner)[0]:
            if code in (350, 360) and value == handle:
                above = self.named_path(owner, depth + 1)
                return None if above is None else above + "/" + str(label)
        return None

    def content(self, entity):
        """The groups of an entity or object but its handle and links (of a hatch, the count of
        its boundaries and whether it follows them, too); an anonymous block by its kind (a copy
        may give it another number)."""
        hatch = entity.dxftype() == "HATCH"
        return [(code, value[:2] if code == 2 and isinstance(value, str) and value.startswith("*") else value)
                for code, value in groups(normalized(entity), "AC1032")
                if not is_link(code) and code not in (5, 105, 102) and not (hatch and code in (71, 97))]

    def signature(self, handle):
        """What a link names: its kind and content, or for what is named, its name."""
        raw = self.raw.get(handle)
        entity = self.doc.entitydb.get(handle)
        if raw is None or entity is None:
            return ("nothing",)
        kind = raw[0]
        if kind in RECORDS:
            name = entity.dxf.name
            if kind == "BLOCK_RECORD" and name.startswith("*"):
                block = self.doc.blocks.get(name)
                return (kind, name[:2], str(sorted(str(self.content(e)) for e in block)))
            return (kind, name.upper())
        if kind == "ATTDEF":
            owner = self.doc.entitydb.get(entity.dxf.owner)
            return (kind, owner.dxf.name if owner else None, entity.dxf.tag)
        path = self.named_path(handle)
        if path is not None:
            return (kind, path.upper())
        return (kind, str(self.content(entity)))


def compare(result, source, copy, original, top, lines):
    """The links of a copy against its original's, then those of the objects each owns."""
    kind = result.raw[copy][0]
    got, copy_owner = result.links(copy)
    had, original_owner = source.links(original)
    if not top and result.signature(copy_owner) != source.signature(original_owner):
        lines.append("other: %s owner" % kind)
    mine = collections.Counter((code, label[0], result.signature(h)) for code, h, label in got)
    theirs = collections.Counter((code, label[0], source.signature(h)) for code, h, label in had)
    for code, braces, sig in (mine - theirs):
        lines.append("other: %s %d %s-> %s" % (kind, code, braces + " " if braces else "", sig[0]))
    for code, braces, sig in (theirs - mine):
        lines.append("dropped: %s %d %s-> %s" % (kind, code, braces + " " if braces else "", sig[0]))
    owned = {(code, label): h for code, h, label in had if code >= 350 and code <= 369}
    for code, h, label in got:
        if (code, label) in owned and 350 <= code <= 369 and h in result.raw:
            compare(result, source, h, owned[(code, label)], False, lines)


def walk(source_path, result_path, where):
    source, result = Drawing(source_path), Drawing(result_path)
    lines = []
    new_only = where.startswith("+")
    block = result.doc.blocks.get(where.lstrip("+"))
    by_content = collections.defaultdict(list)
    for entity in source.doc.entitydb.values():
        if entity.dxf.handle in source.raw and entity.dxftype() not in RECORDS:
            by_content[(entity.dxftype(), str(source.content(entity)))].append(entity.dxf.handle)
    copies = 0
    for entity in block if block is not None else []:
        handle = entity.dxf.handle
        if new_only and handle in source.raw:
            continue
        copies += 1
        originals = by_content.get((entity.dxftype(), str(result.content(entity))), [])
        if len(originals) != 1:
            lines.append("no source: %s" % entity.dxftype())
            continue
        compare(result, source, handle, originals[0], True, lines)
        if entity.dxftype() == "HATCH" and entity.dxf.associative and not any(
                p.source_boundary_objects for p in entity.paths):
            lines.append("associative without a boundary: HATCH")
    if copies == 0:
        lines.append("no copies in %s" % where)
    lines += faults(result.doc, result.path)
    sys.stdout.write("".join(line + "\n" for line in sorted(lines)))


def main():
    if sys.argv[1] == "make":
        make(sys.argv[2], sys.argv[3] if len(sys.argv) > 3 else "")
    elif sys.argv[1] == "target":
        target(sys.argv[2])
    else:
        walk(sys.argv[2], sys.argv[3], sys.argv[4])


if __name__ == "__main__":
    main()
