"""Drawings of every kind ezdxf writes, and what of one drawing another one lost or changed.

Usage: keptgroups.py make R12|R2000|R2004|R2018 FILE.dxf [links]
       keptgroups.py compare SOURCE.dxf SAVED.dxf
       keptgroups.py renamed SOURCE.dxf SAVED.dxf

make ... links adds an entry of a dictionary for an object another one owns, and links that name
nothing the file holds: a reactor, an entry of a dictionary.

compare reads both drawings with ezdxf and prints one line for each difference (and for each
fault ezdxf's audit finds in the saved one, and for each pointer there to nothing), nothing when
the saved drawing holds what the source holds: every header variable; the classes; each table's
head and record by name (its handle and owner too); every entity and object by handle, as the groups
ezdxf writes for it at the source's version (its owner, reactors, extension dictionary and
extended data among them); and, as the files give them, what ezdxf makes anew as it reads (raw).
Values that a program saving the drawing recomputes are left out: RECOMPUTED names them.

renamed compares the same, but table records by handle (so that a record renamed is the same
record), and prints for each group that changed "KIND CODE OLD -> NEW (COUNT)", one line for the
groups of that kind, code and values (a header variable: "HEADER $NAME OLD -> NEW"); any other
difference as "other: WHAT", and what the audit finds.
"""
import math
import sys

import ezdxf
from ezdxf.lldxf.tagger import ascii_tags_loader
from ezdxf.lldxf.tagwriter import TagCollector
from ezdxf.math import Vec2, Vec3

# Header variables a save sets anew: the next free handle, the extents of what the drawing
# holds, the times of the save, the version of the program that saved it.
# (ezdxf itself gives the two GUIDs new values whenever it reads a drawing.)
RECOMPUTED = {"$HANDSEED", "$EXTMIN", "$EXTMAX", "$TDUPDATE", "$TDUUPDATE", "$ACADMAINTVER", "$FINGERPRINTGUID",
              "$VERSIONGUID"}


def make(version, path, links=False):
    doc = ezdxf.new(version, setup=True)  # linetypes, text styles and dimension styles
    modern = version != "R12"
    for app in ("OTHERAPP", "THIRDAPP"):
        doc.appids.new(app)
    doc.header["$INSUNITS"] = 4
    doc.header["$MEASUREMENT"] = 1
    doc.header["$LTSCALE"] = 2.5
    doc.header["$DIMSCALE"] = 3.0
    doc.header["$PDMODE"] = 34
    layer = doc.layers.new("Walls", dxfattribs={"color": 5, "linetype": "DASHED"})
    if modern:
        layer.dxf.lineweight = 50
    # Every flag a layer has (frozen, frozen in new viewports, locked, of an external reference,
    # resolved, referenced), and of R2000 its plot flag and lineweight.
    flags = doc.layers.new("Flags", dxfattribs={"flags": 1 | 2 | 4 | 16 | 32 | 64})
    if modern:
        flags.dxf.plot = 0
        flags.dxf.lineweight = 13
    # Header variables that name a text style, a block, a layer, a linetype and (R2007 on) a
    # dimension's linetype.
    doc.header["$DIMTXSTY"] = "OpenSans"
    doc.header["$DIMBLK"] = "TAG"
    doc.header["$CLAYER"] = "Walls"
    doc.header["$CELTYPE"] = "DASHED"
    if version >= "R2007":
        doc.header["$DIMLTYPE"] = "DASHED"
    doc.styles.new("Unused", dxfattribs={"font": "romans.shx", "width": 0.8})
    doc.dimstyles.new("Mine", dxfattribs={"dimtxt": 3.5, "dimasz": 2.0, "dimexe": 1.5, "dimgap": 0.8,
                                         "dimscale": 2.0, "dimdec": 3, "dimclrd": 1})
    msp = doc.modelspace()
    line = msp.add_line((0, 0), (10, 5), dxfattribs={"layer": "Walls"})
    line.set_xdata("OTHERAPP", [(1000, "Walls"), (1003, "Walls"), (1040, 2.5), (1070, 7)])
    line.set_xdata("THIRDAPP", [(1000, "two"), (1005, line.dxf.handle), (1010, (1, 2, 3))])
    circle = msp.add_circle((5, 5), 2)
    arc = msp.add_arc((5, 5), 3, 10, 170)
    if modern:
        # As a boundary tells its associative hatch; with links, and a hatch no longer there.
        circle.set_reactors([arc.dxf.handle] + (["FFFFF"] if links else []))
    msp.add_point((1, 1))
    msp.add_solid([(0, 0), (1, 0), (0, 1), (1, 1)])
    msp.add_3dface([(0, 0, 0), (1, 0, 1), (1, 1, 2), (0, 1, 1)])
    msp.add_text("text", dxfattribs={"height": 2.0, "insert": (0, 20)})
    msp.add_polyline2d([(0, 0), (3, 0), (3, 3)], dxfattribs={"layer": "Walls"})
    msp.add_polyline3d([(0, 0, 0), (1, 2, 3), (4, 5, 6)])
    mesh = msp.add_polymesh((3, 3))
    for m in range(3):
        for n in range(3):
            mesh.set_mesh_vertex((m, n), (m, n, m * n))
    msp.add_polyface().append_face([(0, 0, 0), (1, 0, 0), (1, 1, 0)])
    block = doc.blocks.new("TAG", base_point=(1, 1))
    block.add_circle((1, 1), 1)
    block.add_attdef("NO", (1, 2), dxfattribs={"height": 0.5})
    msp.add_blockref("TAG", (30, 30)).add_auto_attribs({"NO": "7"})
    doc.dimstyles.get("Mine").dxf.dimblk = "TAG"  # by name in R12, by handle since
    if not modern:
        doc.dimstyles.get("Mine").dxf.dimblk2 = "TAG"  # the second arrow, 7
    # What the host keeps as groups naming a text style: a text of a height below zero.
    msp.add_text("kept", dxfattribs={"style": "OpenSans"}).dxf.unprotected_set("height", -5.0)
    msp.add_linear_dim(base=(0, 60), p1=(0, 50), p2=(20, 50), dimstyle="Mine").render()
    msp.add_aligned_dim(p1=(0, 70), p2=(10, 80), distance=2).render()
    msp.add_angular_dim_3p(base=(50, 60), center=(40, 50), p1=(50, 50), p2=(40, 60)).render()
    msp.add_radius_dim(center=(60, 50), radius=5, angle=45).render()
    msp.add_diameter_dim(center=(80, 50), radius=5, angle=30).render()
    if modern:
        msp.add_angular_dim_2l(base=(100, 60), line1=((90, 50), (100, 50)), line2=((90, 50), (95, 58))).render()
        msp.add_ordinate_x_dim(feature_location=(110, 50), offset=(0, 5)).render()
        msp.add_arc_dim_3p(base=(130, 60), center=(120, 50), p1=(125, 50), p2=(120, 55)).render()
    if not modern:
        return doc.saveas(path)
    msp.add_leader([(0, 90), (5, 95), (10, 95)])

    line.set_reactors([doc.rootdict.dxf.handle])
    xdict = line.new_extension_dict()
    note = xdict.add_xrecord("NOTE")
    note.reset([(1, "kept"), (40, 1.25), (90, 3)])
    # Free texts that spell names of records: no reference to them.
    data = doc.rootdict.add_new_dict("OTHERAPP_DATA")
    data.add_xrecord("SETTINGS").reset([(1, "Walls"), (1, "TAG"), (70, 2)])
    # What names the circle: a group of it and the line, a record, a hatch it bounds.
    doc.groups.new("PAIR").extend([line, circle])
    data.add_xrecord("CIRCLE_LINKS").reset([(1, "circle"), (330, circle.dxf.handle), (340, circle.dxf.handle),
                                             (360, circle.dxf.handle), (70, 1)])
    bounded = msp.add_hatch(color=2)
    bounded.paths.add_edge_path().add_arc((5, 5), 2, 0, 360)
    bounded.dxf.associative = 1
    bounded.paths[0].source_boundary_objects = [circle.dxf.handle]
    circle.set_reactors(circle.get_reactors() + [bounded.dxf.handle])
    if links:
        data.add("LINE_NOTE", note)  # an entry for what another owns
        gone = data.add_xrecord("GONE")  # made an entry for nothing once written
    # A block that nothing inserts, with an extension dictionary.
    doc.blocks.new("SPARE").block_record.new_extension_dict().add_xrecord("SPARE_NOTE").reset([(1, "spare")])
    doc.rootdict.add_dict_var("OTHERAPP_VAR", "DASHED")
    doc.mline_styles.new("TwoLines").elements.append(0.5, 1, "DASHED")
    msp.add_ellipse((0, -20), major_axis=(6, 2), ratio=0.5, start_param=0.5, end_param=5)
    msp.add_spline([(0, -30), (5, -25), (10, -32), (15, -28)])
    msp.add_open_spline([(20, -30), (25, -25), (30, -32), (35, -28)], degree=3)
    msp.add_lwpolyline([(0, -40, 0.2, 0.3, 0.5), (5, -40, 0, 0, 0)], format="xyseb", close=True)
    msp.add_mtext("multi\\Pline", dxfattribs={"char_height": 1.5, "insert": (0, -50), "style": "OpenSans"})
    msp.add_blockref("TAG", (40, 40), dxfattribs={"column_count": 2, "row_count": 3,
                                                  "column_spacing": 5, "row_spacing": 6})
    hatch = msp.add_hatch(color=3)
    edges = hatch.paths.add_edge_path()
    edges.add_line((0, -60), (10, -60))
    edges.add_spline(fit_points=[(10, -60), (12, -65), (10, -70)])
    edges.add_line((10, -70), (0, -70))
    edges.add_arc((0, -65), 5, 90, 270, ccw=True)
    hatch.paths.add_polyline_path([(2, -62), (4, -62), (4, -64), (2, -64)], is_closed=True)  # a hole
    hatch.set_pattern_fill("ANSI31", scale=0.5)
    image_def = doc.add_image_def("photo.png", size_in_pixel=(640, 480))
    msp.add_image(image_def, insert=(50, -50), size_in_units=(6.4, 4.8))
    msp.add_wipeout([(60, -60), (70, -60), (70, -50)])
    pdf = doc.add_underlay_def("plan.pdf", fmt="pdf", name="1")
    msp.add_underlay(pdf, insert=(80, -60), scale=(1, 1, 1))
    mesh = msp.add_mesh(dxfattribs={"layer": "Walls"})
    with mesh.edit_data() as data:
        data.vertices = [(0, 0, 0), (1, 0, 0), (1, 1, 0), (0, 1, 1)]
        data.faces = [(0, 1, 2, 3)]
    body = msp.add_3dsolid()
    body.sat = ["400 0 1 0", "16ASM-BODY 1.0 0", "body $-1 -1 $-1 $-1 $-1 #", "End-of-ACIS-data"]
    msp.add_mline([(0, -80), (10, -80), (10, -90)])
    ml = msp.new_entity("XLINE", {"start": (0, 0), "unit_vector": (1, 1, 0)})
    ml.set_xdata("OTHERAPP", [(1000, "xline"), (1003, "Walls")])
    builder = msp.add_multileader_mtext("Standard")
    builder.set_content("leader text")
    builder.add_leader_line(ezdxf.render.mleader.ConnectionSide.left, [Vec3(90, -80)])
    builder.build(insert=Vec2(100, -70))
    layout = doc.layouts.new("Plan")
    layout.add_viewport(center=(100, 100), size=(150, 100), view_center_point=(20, 0), view_height=120)
    layout.add_line((0, 0), (20, 0))
    # Text drawn in the direction its style gives.
    msp.add_mtext("by style", dxfattribs={"insert": (0, -100), "flow_direction": 5})
    # Extension dictionaries of the tables themselves: the layer states among them.
    for table in (doc.layers, doc.linetypes, doc.styles, doc.appids, doc.block_records):
        xdict = table.head.new_extension_dict()
        xdict.dictionary.add_new_dict("ACAD_LAYERSTATES" if table is doc.layers else "OTHERAPP_NOTES")
    doc.saveas(path)
    # What ezdxf does not write: the image's definition names its reactor object first among its
    # reactors, ahead of its owner; with links, the entry GONE names nothing.
    reactors = "102\n{ACAD_REACTORS\n330\n%s\n330\n%s\n" % (image_def.dxf.owner, image_def.get_reactors()[-1])
    edits = [("IMAGEDEF\n  5\n%s\n%s" % (image_def.dxf.handle, reactors),
              "IMAGEDEF\n  5\n%s\n102\n{ACAD_REACTORS\n330\n%s\n330\n%s\n" % (
                  image_def.dxf.handle, image_def.get_reactors()[-1], image_def.dxf.owner))]
    if links:
        edits.append(("GONE\n350\n%s\n" % gone.dxf.handle, "GONE\n350\nFFFFE\n"))
    with open(path, encoding=doc.output_encoding, newline="") as stream:
        text = stream.read()
    for old, new in edits:
        assert text.count(old) == 1, old
        text = text.replace(old, new)
    with open(path, "w", encoding=doc.output_encoding, newline="") as stream:
        stream.write(text)
    # A preview picture, as the program that made a drawing may give one at its end.
    with open(path, "r+b") as stream:
        data = stream.read()
        end = data.rindex(b"0\nEOF")
        stream.seek(end)
        stream.write(b"0\nSECTION\n2\nTHUMBNAILIMAGE\n90\n4\n310\n424D0A0B\n0\nENDSEC\n" + data[end:])


def rounded(value):
    if isinstance(value, float):
        if not math.isfinite(value) or value == 0:
            return value
        return float("%.9g" % value)
    if isinstance(value, (tuple, list)) or hasattr(value, "__iter__") and not isinstance(value, (str, bytes)):
        return tuple(rounded(v) for v in value)
    return value


# Angles that a program keeps in [0, 360).
ANGLES = ("rotation", "start_angle", "end_angle", "oblique")


def normalized(entity):
    """The entity with the values that equal ones given otherwise made alike: attributes left out
    take their defaults, angles are in [0, 360), an MTEXT's direction is its rotation, a text's
    point that its alignment makes the program recompute is left out, and a linetype's pattern
    length (the sum of its dashes) too."""
    dxf = entity.dxf
    kind = entity.dxftype()
    if kind == "MTEXT":
        rotation = entity.get_rotation()
        dxf.discard("text_direction")
        dxf.rotation = rounded(rotation % 360.0) % 360.0
        if not dxf.hasattr("width"):
            dxf.width = 0.0
    for name, attrib in entity.DXFATTRIBS._attribs.items():
        if attrib.default is not None and attrib.code > 0 and not dxf.hasattr(name) and dxf.is_supported(name):
            try:
                dxf.set(name, attrib.default)
            except (ezdxf.DXFValueError, ezdxf.DXFAttributeError, TypeError):
                pass
    for name in ANGLES:
        if dxf.hasattr(name) and isinstance(dxf.get(name), float):
            dxf.set(name, rounded(dxf.get(name) % 360.0) % 360.0)
    if kind in ("TEXT", "ATTRIB", "ATTDEF"):
        halign, valign = dxf.get("halign", 0), dxf.get("valign", 0)
        if halign == 0 and valign == 0:
            dxf.discard("align_point")
        elif halign not in (3, 5):
            dxf.discard("insert")
    if kind == "DIMENSION" and not dxf.hasattr("leader_length"):
        dxf.leader_length = 0.0
    if kind in ("BLOCK", "ENDBLK"):
        dxf.discard("paperspace")
    return entity


def groups(entity, version):
    collector = TagCollector(dxfversion=version)
    entity.export_dxf(collector)
    # A linetype's pattern length is the sum of its dashes, which a program computes anew.
    return [(tag.code, rounded(tag.value)) for tag in collector.tags
            if not (entity.dxftype() == "LTYPE" and tag.code == 40)]


def file_handles(path, encoding):
    """The handles a drawing file gives (those ezdxf makes up when it reads one are not)."""
    handles = set()
    section, previous = "", None
    with open(path, "rt", encoding=encoding, errors="surrogateescape") as stream:
        for tag in ascii_tags_loader(stream):
            if tag.code == 2 and previous == (0, "SECTION"):
                section = tag.value.strip()
            if tag.code in (5, 105) and section != "HEADER":
                handles.add(tag.value.strip().upper())
            previous = (tag.code, tag.value)
    return handles


def raw(path):
    """What ezdxf makes anew as it reads a drawing, as the file gives it: its sections in order,
    each entity's paper space flag (67), and each sequence end's layer and that it names an owner
    (programs differ on which: the layout's block or the entity that the sequence ends)."""
    sections, flags = [], {}
    kind, handle, group, previous = None, None, "", None
    with open(path, "rt", encoding="cp1252", errors="surrogateescape") as stream:
        for tag in ascii_tags_loader(stream):
            code, value = tag.code, tag.value.strip() if isinstance(tag.value, str) else tag.value
            if code == 2 and previous == (0, "SECTION"):
                sections.append(value)
            previous = (code, value)
            if code == 0:
                kind, handle, group = value, None, ""
            elif code in (5, 105) and handle is None:
                handle = value.upper()
            elif code == 102:
                group = value if value.startswith("{") else ""
            elif handle and not group and (code == 67 or kind == "SEQEND" and code in (8, 330)):
                flags.setdefault(handle, {}).setdefault(code, "an owner" if code == 330 else value)
    return sections, flags


def raw_changes(source_path, saved_path):
    sections, flags = raw(source_path)
    saved_sections, saved_flags = raw(saved_path)
    # (An R12 drawing is written back in the R2000 form, which has sections more.)
    rest = iter(saved_sections)
    kept = all(name in rest for name in sections)
    lines = [] if kept else ["changed: sections %s -> %s" % (sections, saved_sections)]
    for handle, groups in flags.items():
        got = saved_flags.get(handle, {})
        for code, value in groups.items():
            if got.get(code) != value:
                lines.append("changed: #%s %d: %s -> %s" % (handle, code, value, got.get(code)))
    return lines


def prepare(doc):
    # A vertex without widths has its polyline's: given on the polyline or on each vertex alike.
    for polyline in doc.entitydb.query("POLYLINE"):
        for width in ("start_width", "end_width"):
            default = polyline.dxf.get("default_" + width, 0.0)
            polyline.dxf.discard("default_" + width)
            for vertex in polyline.vertices:
                if not vertex.dxf.hasattr(width):
                    vertex.dxf.set(width, default)
    for entity in doc.entitydb.values():
        normalized(entity)


def prepared_header(doc, version):
    """The drawing made alike (prepare), and its header's variables that a save does not set anew."""
    prepare(doc)
    out = {}
    for name in doc.header.varnames():
        # An R12 drawing is written back in the R2000 form.
        if name not in RECOMPUTED and not (name == "$ACADVER" and version == "AC1009"):
            out["HEADER " + name] = rounded(doc.header[name])
    return out


def described(doc, version, handles):
    out = prepared_header(doc, version)
    for c in doc.classes.classes.values():
        out["CLASS " + c.dxf.name] = groups(c, version)
    for table in [doc.layers, doc.linetypes, doc.styles, doc.dimstyles, doc.viewports, doc.ucs, doc.views,
                  doc.appids] + ([doc.block_records] if version > "AC1009" else []):
        if version > "AC1009":
            out["TABLE %s" % table.head.dxf.name] = groups(table.head, version)
        for record in table:
            entries = record if isinstance(record, list) else [record]
            for entry in entries:
                out["%s %s" % (entry.dxftype(), entry.dxf.name.upper())] = groups(entry, version)
    for block in doc.blocks:
        for entity in (block.block, block.endblk):
            out["%s %s" % (entity.dxftype(), block.name.upper())] = groups(entity, version)
    for entity in doc.entitydb.values():
        if entity.dxf.handle not in handles or entity.dxftype() in (
                "BLOCK", "ENDBLK", "TABLE", "LAYER", "LTYPE", "STYLE", "DIMSTYLE", "VPORT", "UCS", "VIEW",
                "APPID", "BLOCK_RECORD"):
            continue
        out["%s #%s" % (entity.dxftype(), entity.dxf.handle)] = groups(entity, version)
    return out


def file_objects(path):
    """Each object a drawing file gives, as [kind, handle, groups, section]: its first handle (None
    for none), and its groups after its 0 group but its handles and 102 groups, each with the 102
    group it stands in ("" for none); and every handle the file gives outside its header."""
    handles, objects = set(), []
    section, previous, group = "", None, ""
    with open(path, "rt", encoding="cp1252", errors="surrogateescape") as stream:
        for tag in ascii_tags_loader(stream):
            code, value = tag.code, tag.value.strip() if isinstance(tag.value, str) else tag.value
            if code == 2 and previous == (0, "SECTION"):
                section = value
            previous = (code, value)
            if code == 0:
                objects.append([value, None, [], section])
                group = ""
            elif code in (5, 105) and section != "HEADER":
                handles.add(value.upper())
                if objects and objects[-1][1] is None:
                    objects[-1][1] = value.upper()
            elif code == 102:
                group = value if value.startswith("{") else ""
            elif objects:
                objects[-1][2].append((code, value, group))
    return objects, handles


def dangling(path):
    """What in a drawing file points at a handle the file does not give: an object's owner, an
    entry of a dictionary, a reactor, an extension dictionary, any other link (a group's member, a
    record's value, a hatch's boundary; extended data's 1005 aside)."""
    objects, handles = file_objects(path)
    out = []
    for kind, handle, tags, _ in objects:
        owned = False
        for code, value, group in tags:
            pointer = None
            if code == 330 and group == "{ACAD_REACTORS":
                pointer = "reactor"
            elif code == 360 and group == "{ACAD_XDICTIONARY":
                pointer = "extension dictionary"
            elif code == 330 and not group and not owned:
                owned, pointer = True, "owner"
            elif code in (350, 360) and not group and kind in ("DICTIONARY", "ACDBDICTIONARYWDFLT"):
                pointer = "entry"
            elif 330 <= code <= 369 or 390 <= code <= 399 or code in (480, 481):
                pointer = "link %d" % code
            if pointer and value.upper() not in handles and value != "0":
                out.append("dangling: %s #%s %s %s" % (kind, handle, pointer, value))
    return out


def both(source_path, saved_path, describe):
    """The two drawings described alike, and the saved one."""
    source = ezdxf.readfile(source_path)
    saved = ezdxf.readfile(saved_path)
    version = source.dxfversion
    handles = file_handles(source_path, source.encoding)
    return describe(source, version, handles), describe(saved, version, handles), saved


def faults(saved, saved_path):
    """What ezdxf's audit finds wrong in the saved drawing (an owner or a link to nothing, a table
    without its handle, a name of no record), and its pointers to nothing."""
    auditor = saved.audit()
    return ["audit: %s" % entry.message for entry in auditor.errors + auditor.fixes] + dangling(saved_path)


def compare(source_path, saved_path):
    a, b, saved = both(source_path, saved_path, described)
    lines = []
    for key, value in a.items():
        if key not in b:
            lines.append("lost: %s" % key)
        elif b[key] != value:
            if isinstance(value, list):
                got = b[key]
                gone = [g for g in value if g not in got]
                new = [g for g in got if g not in value]
                lines.append("changed: %s: lost %s, got %s" % (key, gone[:6], new[:6]))
            else:
                lines.append("changed: %s: %r -> %r" % (key, value, b[key]))
    lines += raw_changes(source_path, saved_path) + faults(saved, saved_path)
    sys.stdout.write("".join(line + "\n" for line in sorted(lines)))


def by_handle(doc, version, handles):
    out = prepared_header(doc, version)
    for entity in doc.entitydb.values():
        if entity.dxf.handle in handles:
            out[entity.dxf.handle] = (entity.dxftype(), groups(entity, version))
    return out


def renamed(source_path, saved_path):
    a, b, saved = both(source_path, saved_path, by_handle)
    counts = {}
    lines = []
    for key, value in a.items():
        got = b.get(key)
        if got is None:
            lines.append("other: lost %s" % key)
        elif key.startswith("HEADER "):
            if got != value:
                lines.append("%s %s -> %s" % (key, value, got))
        elif [code for code, _ in got[1]] != [code for code, _ in value[1]]:
            lines.append("other: %s #%s changed its groups" % (value[0], key))
        else:
            for (code, old), (_, new) in zip(value[1], got[1]):
                if old != new:
                    what = "%s %d %s -> %s" % (value[0], code, old, new)
                    counts[what] = counts.get(what, 0) + 1
    lines += ["%s (%d)" % (what, n) for what, n in counts.items()]
    lines += faults(saved, saved_path)
    sys.stdout.write("".join(line + "\n" for line in sorted(lines)))


def main():
    if sys.argv[1] == "make":
        make(sys.argv[2], sys.argv[3], "links" in sys.argv[4:])
    elif sys.argv[1] == "renamed":
        renamed(sys.argv[2], sys.argv[3])
    else:
        compare(sys.argv[2], sys.argv[3])


if __name__ == "__main__":
    main()
