// DXF against an outside implementation: Debian's ezdxf reads our files, and we read its files,
// with the same content (compared through the same text description on both sides).
#include "cad/drawingfile.h"
#include "cad/drawingtext.h"
#include "cad/dxf.h"
#include "drawingfixture.h"
#include "os/codepage.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

#include <sstream>

using namespace cad;
using namespace drawingtest;
using ES = ErrorStatus;

TEST(Interop, EzdxfReadsOurDrawingWithTheSameContent)
{
    Database db;
    buildSampleDrawing(db);
    const std::string path = workPath("ours.dxf");
    ASSERT_EQ(writeDxfFile(db, path), ES::eOk);
    EXPECT_EQ(runScript("describe.py", {QString::fromStdString(path), QStringLiteral("--audit")}), describe(db));
}

TEST(Interop, EzdxfDrawingsOpenWithTheSameContent)
{
    for (const char* version : {"R2000", "R2013"}) {
        SCOPED_TRACE(version);
        const std::string path = workPath(std::string("ezdxf-") + version + ".dxf");
        runScript("make_ezdxf.py", {QString::fromLatin1(version), QString::fromStdString(path)});
        const std::string expected = runScript("describe.py", {QString::fromStdString(path)});
        ASSERT_FALSE(expected.empty());
        Database db(false);
        ASSERT_EQ(readDxfFile(db, path), ES::eOk);
        EXPECT_EQ(describe(db), expected);
        // The block's base point is off the origin: the scaled, turned reference puts the
        // block's circle (centred on the base point) at the insertion point.
        ObjectPtr<BlockTableRecord> ms(db.modelSpaceId(), OpenMode::ForRead);
        for (ObjectId id : ms->entityIds()) {
            ObjectPtr<BlockReference> ref(id, OpenMode::ForRead);
            if (!ref || ref->scaleFactors().sx != 2)
                continue;
            std::vector<std::unique_ptr<Entity>> pieces;
            ASSERT_EQ(ref->explode(pieces), ES::eOk);
            auto* circle = dynamic_cast<Circle*>(pieces.at(1).get());
            ASSERT_NE(circle, nullptr);
            EXPECT_TRUE(circle->center().isEqualTo({50, 0}, 1e-9));
            EXPECT_NEAR(circle->radius(), 2, 1e-12);
        }
    }
}

namespace {

// The code page and texts of a drawing in the form of texts.py: where a text stands, its bytes in
// hexadecimal, and the characters the host shows for them.
std::string drawingTexts(const Database& db)
{
    std::string out = "CODEPAGE " + db.dwgCodePage() + "\n";
    auto text = [&](const char* where, const std::string& bytes) {
        out += std::string(where) + ' ' + QByteArray::fromStdString(bytes).toHex().toStdString() + ' '
               + hostText(&db, bytes).toStdString() + '\n';
    };
    ObjectPtr<BlockTable> blocks(db.blockTableId(), OpenMode::ForRead);
    for (ObjectId id : blocks->recordIds()) {
        ObjectPtr<BlockTableRecord> block(id, OpenMode::ForRead);
        if (!block || block->isLayout() || block->isAnonymous())
            continue;
        for (ObjectId e : block->entityIds())
            if (ObjectPtr<AttributeDefinition> def(e, OpenMode::ForRead); def) {
                text("ATTDEF tag", def->tagBytes());
                text("ATTDEF prompt", def->promptBytes());
                text("ATTDEF value", def->textStringBytes());
            }
    }
    ObjectPtr<BlockTableRecord> ms(db.modelSpaceId(), OpenMode::ForRead);
    for (ObjectId id : ms->entityIds()) {
        ObjectPtr<Entity> e(id, OpenMode::ForRead);
        if (auto* t = dynamic_cast<const Text*>(e.get()))
            text("TEXT", t->textStringBytes());
        else if (auto* m = dynamic_cast<const MText*>(e.get()))
            text("MTEXT", m->contentsBytes());
        else if (auto* r = dynamic_cast<const BlockReference*>(e.get()))
            for (ObjectId a : r->attributeIds()) {
                ObjectPtr<Attribute> att(a, OpenMode::ForRead);
                text("ATTRIB tag", att->tagBytes());
                text("ATTRIB value", att->textStringBytes());
            }
    }
    return out;
}

// The values of the MTEXT groups 3 and 1 in a DXF text.
std::vector<std::string> mtextPiecesOf(const std::string& dxf)
{
    std::vector<std::string> pieces;
    std::istringstream in(dxf);
    std::string code, value;
    bool inMtext = false;
    while (std::getline(in, code) && std::getline(in, value)) {
        const int c = std::stoi(code);
        if (c == 0)
            inMtext = value == "MTEXT";
        else if (inMtext && (c == 3 || c == 1))
            pieces.push_back(value);
    }
    return pieces;
}

}  // namespace

// Drawings of Big5, GBK and (R2018) UTF-8 texts, made by ezdxf: opened and saved as DXF and in
// the host's .dwg layout, every text keeps its bytes and the drawing its code page, and ezdxf
// reads the same texts back.
TEST(Interop, DrawingTextsKeepTheirBytesAndCodePage)
{
    struct Case { const char* file; const char* version; int codePage; };
    const Case cases[] = {{"codepage-big5.dxf", "AC1015", 950}, {"codepage-gbk.dxf", "AC1015", 936},
                          {"codepage-utf8.dxf", "AC1032", 65001}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string fixture = dataPath(c.file);
        const std::string expected = runScript("texts.py", {QString::fromStdString(fixture)});
        ASSERT_FALSE(expected.empty());
        Database db(false);
        ASSERT_EQ(readDxfFile(db, fixture), ES::eOk);
        EXPECT_EQ(drawingTexts(db), expected);

        const std::string dxf = workPath(std::string("saved-") + c.file);
        const std::string dwg = dxf + ".dwg";
        ASSERT_EQ(db.saveAs(dxf), ES::eOk);
        ASSERT_EQ(db.saveAs(dwg), ES::eOk);
        EXPECT_EQ(runScript("texts.py", {QString::fromStdString(dxf)}), expected);
        for (const std::string& path : {dxf, dwg}) {
            Database back(false);
            ASSERT_EQ(back.readDwgFile(path), ES::eOk) << path;
            EXPECT_EQ(drawingTexts(back), expected) << path;
            EXPECT_EQ(back.dxfVersion(), c.version) << path;
        }
        // The 720 bytes of the MTEXT go in pieces of at most 250 bytes, cut between characters.
        std::string written;
        ASSERT_EQ(writeDxf(db, written), ES::eOk);
        EXPECT_EQ(written.find("\\U+"), std::string::npos);
        const std::vector<std::string> pieces = mtextPiecesOf(written);
        EXPECT_GE(pieces.size(), 3u);
        for (const std::string& piece : pieces) {
            EXPECT_LE(piece.size(), 250u);
            EXPECT_TRUE(os::convertCodePage(piece, c.codePage, os::CP_UTF8)) << "cut inside a character";
        }
    }
}

// A drawing of each code page with a text outside ASCII in every text group ezdxf writes (names of
// every table's records, a linetype's and a block's description, a style's font files, texts,
// attributes, a dimension's text and style, extended data, the header's names, a layout's name, a
// dictionary's entries, an XRECORD's texts): saved as DXF, and as a .dwg read back and saved as
// DXF, every one of those groups holds the bytes it was read with; the Big5 drawing given the code
// page GBK holds the same characters in each.
// The -trail rows give every text a Big5 or GBK character for each second byte 0x40-0x7E, which is
// ASCII punctuation or a letter (the 0x5E of 英 is no caret, the 0x5C of 許 no backslash).
TEST(Interop, EveryTextGroupKeepsItsBytes)
{
    for (const char* encoding : {"cp950", "gbk", "cp1252", "cp950-trail", "gbk-trail"}) {
        SCOPED_TRACE(encoding);
        const std::string fixture = workPath(std::string("groups-") + encoding + ".dxf");
        runScript("textgroups.py", {QStringLiteral("make"), QString::fromLatin1(encoding), QString::fromStdString(fixture)});
        const std::string expected = runScript("textgroups.py", {QStringLiteral("list"), QString::fromStdString(fixture)});
        ASSERT_NE(expected.find("LTYPE 3 "), std::string::npos);
        ASSERT_NE(expected.find("BLOCK 4 "), std::string::npos);
        Database db(false);
        ASSERT_EQ(readDxfFile(db, fixture), ES::eOk);
        const std::string dxf = workPath(std::string("groups-saved-") + encoding + ".dxf");
        const std::string dwg = dxf + ".dwg";
        ASSERT_EQ(db.saveAs(dxf), ES::eOk);
        ASSERT_EQ(db.saveAs(dwg), ES::eOk);
        EXPECT_EQ(runScript("textgroups.py", {QStringLiteral("list"), QString::fromStdString(dxf)}), expected) << "DXF";
        Database back(false);
        ASSERT_EQ(back.readDwgFile(dwg), ES::eOk);
        const std::string again = workPath(std::string("groups-again-") + encoding + ".dxf");
        ASSERT_EQ(back.saveAs(again), ES::eOk);
        EXPECT_EQ(runScript("textgroups.py", {QStringLiteral("list"), QString::fromStdString(again)}), expected)
            << ".dwg";
        if (std::string(encoding) == "cp950-trail") {
            ASSERT_EQ(back.changeCodePage("ANSI_936"), ES::eOk);
            const std::string gbk = workPath("groups-made-gbk.dxf");
            ASSERT_EQ(back.saveAs(gbk), ES::eOk);
            const QString characters = QStringLiteral("characters");
            EXPECT_EQ(runScript("textgroups.py", {QStringLiteral("list"), QString::fromStdString(gbk), characters}),
                      runScript("textgroups.py", {QStringLiteral("list"), QString::fromStdString(fixture), characters}))
                << "GBK";
        }
    }
}

// Drawings of every kind ezdxf writes (R12, R2000, R2004, R2018: splines, ellipses, every
// dimension kind, leaders, multileaders, hatches with spline edges and holes, images, wipeouts,
// underlays, meshes, ACIS bodies, MLINEs, 3D faces, viewports and a line of a second layout,
// extension dictionaries of entities and of tables (layer states), XRECORDs, extended data of
// several applications, a dimension style and a layer of their own, a layer of every flag, a text
// the host keeps as groups, a multiline text drawn by its style, header variables and objects
// naming records, a preview picture): saved as DXF, and through the .dwg layout, they hold every
// section, header variable, class, table, table record, entity and object the source holds, with
// its handle, owner and links, at the source's version, but for the values a save sets anew
// (keptgroups.py names them).
TEST(Interop, WhatTheHostDoesNotModelIsKept)
{
    for (const char* version : {"R12", "R2000", "R2004", "R2018"}) {
        SCOPED_TRACE(version);
        const QString source = QString::fromStdString(workPath(std::string("kept-") + version + ".dxf"));
        runScript("keptgroups.py", {QStringLiteral("make"), QString::fromLatin1(version), source});
        Database db(false);
        ASSERT_EQ(readDxfFile(db, source.toStdString()), ES::eOk) << drawingFileProblem().toStdString();
        const std::string dxf = workPath(std::string("kept-saved-") + version + ".dxf");
        const std::string dwg = dxf + ".dwg";
        ASSERT_EQ(db.saveAs(dxf), ES::eOk);
        ASSERT_EQ(db.saveAs(dwg), ES::eOk);
        EXPECT_EQ(runScript("keptgroups.py", {QStringLiteral("compare"), source, QString::fromStdString(dxf)}), "")
            << "DXF";
        Database back(false);
        ASSERT_EQ(back.readDwgFile(dwg), ES::eOk);
        const std::string again = workPath(std::string("kept-again-") + version + ".dxf");
        ASSERT_EQ(back.saveAs(again), ES::eOk);
        EXPECT_EQ(runScript("keptgroups.py", {QStringLiteral("compare"), source, QString::fromStdString(again)}), "")
            << ".dwg";
    }
}

// What the host drops takes along what points at it, and nothing else: a line erased takes its
// extension dictionary and the record in it, another dictionary's entry for that record, and its
// place in a group; an image erased takes its reactor object, and its definition's reactor link to
// that (its first, ahead of the link to its owner); an arc erased takes the reactor link a circle
// has to it; a circle erased takes its place in a group, the links a record holds to it (330, 340,
// 360), and its hatch's boundary link, the hatch no longer associative; a block purged takes its
// extension dictionary. The saved drawing points at nothing it lacks, nor at what the source
// lacked (a reactor, a dictionary's entry that named nothing there). A line drawn takes a handle at
// or above the file's next one.
TEST(Interop, WhatTheHostDropsTakesAlongWhatPointsAtIt)
{
    // (The entry for what another owns is a fault to ezdxf's audit while both stand: a drawing of
    // its own.)
    const QString source = QString::fromStdString(workPath("kept-dropped.dxf"));
    const QString linked = QString::fromStdString(workPath("kept-dropped-links.dxf"));
    runScript("keptgroups.py", {QStringLiteral("make"), QStringLiteral("R2018"), source});
    runScript("keptgroups.py", {QStringLiteral("make"), QStringLiteral("R2018"), linked, QStringLiteral("links")});
    QFile file(source);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    const qsizetype seed = lines.indexOf(QByteArray("$HANDSEED"));
    ASSERT_GT(seed, 0);
    const auto entityOf = [](Database& db, const std::function<bool(const Entity&)>& which) {
        ObjectPtr<BlockTableRecord> ms(db.modelSpaceId(), OpenMode::ForRead);
        for (ObjectId id : ms->entityIds())
            if (ObjectPtr<Entity> e(id, OpenMode::ForRead); e && which(*e))
                return id;
        return ObjectId();
    };
    struct Case {
        const char* what;
        const QString& source;
        std::function<ObjectId(Database&)> dropped;
        const char* gone;  // what the comparison of the saved drawing with the source says
    };
    const Case cases[] = {
        {"line", linked,
         [&](Database& db) {
             return entityOf(
                 db, [](const Entity& e) { return e.dxfName() == std::string("LINE") && e.layerBytes() == "Walls"; });
         },
         "changed: CIRCLE\nchanged: DICTIONARY\nchanged: GROUP\nlost: DICTIONARY\nlost: LINE\nlost: XRECORD\n"},
        {"circle", source,
         [&](Database& db) {
             return entityOf(db, [](const Entity& e) { return e.dxfName() == std::string("CIRCLE"); });
         },
         "changed: GROUP\nchanged: HATCH\nchanged: XRECORD\nlost: CIRCLE\n"},
        {"image", source,
         [&](Database& db) {
             return entityOf(db, [](const Entity& e) { return e.dxfName() == std::string("IMAGE"); });
         },
         "changed: IMAGEDEF\nlost: IMAGE\nlost: IMAGEDEF_REACTOR\n"},
        {"arc", source,
         [&](Database& db) { return entityOf(db, [](const Entity& e) { return e.dxfName() == std::string("ARC"); }); },
         "changed: CIRCLE\nlost: ARC\n"},
        {"block", source, [](Database& db) { return db.blockIdBytes("SPARE"); },
         "lost: BLOCK\nlost: BLOCK_RECORD\nlost: DICTIONARY\nlost: ENDBLK\nlost: XRECORD\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Database db(false);
        ASSERT_EQ(readDxfFile(db, c.source.toStdString()), ES::eOk) << drawingFileProblem().toStdString();
        {
            ObjectPtr<DbObject> object(c.dropped(db), OpenMode::ForWrite);
            ASSERT_TRUE(object);
            ASSERT_EQ(object->erase(), ES::eOk);
        }
        {
            ObjectPtr<BlockTableRecord> ms(db.modelSpaceId(), OpenMode::ForWrite);
            auto* drawn = new Line({0, 0, 0}, {1, 1, 0});
            ObjectId id;
            ASSERT_EQ(ms->appendAcDbEntity(id, drawn), ES::eOk);
            drawn->close();
            EXPECT_GE(id.handle(), lines.at(seed + 2).trimmed().toULongLong(nullptr, 16));
        }
        // Saved as DXF, and in the .dwg layout read back and saved as DXF.
        const std::string dxf = workPath(std::string("kept-dropped-") + c.what + ".dxf");
        const std::string dwg = dxf + ".dwg", again = dxf + ".dwg.dxf";
        ASSERT_EQ(db.saveAs(dxf), ES::eOk);
        ASSERT_EQ(db.saveAs(dwg), ES::eOk);
        Database back(false);
        ASSERT_EQ(back.readDwgFile(dwg), ES::eOk);
        ASSERT_EQ(back.saveAs(again), ES::eOk);
        for (const std::string& saved : {dxf, again}) {
            std::string gone;
            for (const QString& line :
                 QString::fromStdString(
                     runScript("keptgroups.py", {QStringLiteral("compare"), c.source, QString::fromStdString(saved)}))
                     .split('\n', Qt::SkipEmptyParts))
                gone += (line.startsWith(QLatin1String("lost")) || line.startsWith(QLatin1String("changed"))
                             ? line.section(QLatin1Char(' '), 0, 1)
                             : line)
                            .toStdString() +
                        "\n";
            EXPECT_EQ(gone, c.gone) << saved;
        }
    }
}

// A layer, a linetype, a text style and a block renamed through the interface: what names them in
// the saved drawing names them by their new names, as the groups the host keeps do (entities kept
// as groups, header variables, a dimension style's block of R12, a multiline style's linetypes);
// texts that merely spell a name (a record's, a variable's, extended data) stay as they were.
TEST(Interop, ARenamedRecordTakesAlongWhatNamesIt)
{
    const auto appId = [](Database& db, const char* name) {
        ObjectId id;
        RegAppTable* apps = nullptr;
        if (db.getRegAppTable(apps, OpenMode::ForRead) == ES::eOk) {
            apps->getAt(name, id);
            apps->close();
        }
        return id;
    };
    struct Case {
        const char* version;
        const char* renamed;  // what the comparison of the saved drawing with the source says
    };
    // (A polyline's groups hold its vertices' and its end's; the block is an arrow of the
    // dimension style too, so that the dimensions' blocks insert it.)
    const Case cases[] = {
        {"R12", "APPID 2 THIRDAPP -> APP3 (1)\n"
                "BLOCK 2 TAG -> LABEL (1)\n"
                "BLOCK 3 TAG -> LABEL (1)\n"
                "DIMSTYLE 5 TAG -> LABEL (1)\n"
                "DIMSTYLE 7 TAG -> LABEL (1)\n"
                "HEADER $CELTYPE DASHED -> Dash2\n"
                "HEADER $CLAYER Walls -> Outer\n"
                "HEADER $DIMBLK TAG -> LABEL\n"
                "HEADER $TEXTSTYLE OpenSans -> Sans2\n"
                "INSERT 2 TAG -> LABEL (3)\n"
                "LAYER 2 Walls -> Outer (1)\n"
                "LAYER 6 DASHED -> Dash2 (1)\n"
                "LINE 1001 THIRDAPP -> APP3 (1)\n"
                "LINE 1003 Walls -> Outer (1)\n"
                "LINE 8 Walls -> Outer (1)\n"
                "LTYPE 2 DASHED -> Dash2 (1)\n"
                "POLYLINE 8 Walls -> Outer (5)\n"
                "SEQEND 8 Walls -> Outer (1)\n"
                "STYLE 2 OpenSans -> Sans2 (1)\n"
                "TEXT 7 OpenSans -> Sans2 (1)\n"
                "VERTEX 8 Walls -> Outer (3)\n"},
        {"R2018", "APPID 2 THIRDAPP -> APP3 (1)\n"
                  "BLOCK 2 TAG -> LABEL (1)\n"
                  "BLOCK 3 TAG -> LABEL (1)\n"
                  "BLOCK_RECORD 2 TAG -> LABEL (1)\n"
                  "HEADER $CELTYPE DASHED -> Dash2\n"
                  "HEADER $CLAYER Walls -> Outer\n"
                  "HEADER $DIMBLK TAG -> LABEL\n"
                  "HEADER $DIMLTYPE DASHED -> Dash2\n"
                  "HEADER $DIMTXSTY OpenSans -> Sans2\n"
                  "HEADER $TEXTSTYLE OpenSans -> Sans2\n"
                  "INSERT 2 TAG -> LABEL (4)\n"
                  "LAYER 2 Walls -> Outer (1)\n"
                  "LAYER 6 DASHED -> Dash2 (1)\n"
                  "LINE 1001 THIRDAPP -> APP3 (1)\n"
                  "LINE 1003 Walls -> Outer (1)\n"
                  "LINE 8 Walls -> Outer (1)\n"
                  "LTYPE 2 DASHED -> Dash2 (1)\n"
                  "MESH 8 Walls -> Outer (1)\n"
                  "MLINESTYLE 6 DASHED -> Dash2 (1)\n"
                  "MTEXT 7 OpenSans -> Sans2 (1)\n"
                  "POLYLINE 8 Walls -> Outer (5)\n"
                  "SEQEND 8 Walls -> Outer (1)\n"
                  "STYLE 2 OpenSans -> Sans2 (1)\n"
                  "TEXT 7 OpenSans -> Sans2 (1)\n"
                  "VERTEX 8 Walls -> Outer (3)\n"
                  "XLINE 1003 Walls -> Outer (1)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        const QString source = QString::fromStdString(workPath(std::string("kept-renamed-") + c.version + ".dxf"));
        runScript("keptgroups.py", {QStringLiteral("make"), QString::fromLatin1(c.version), source});
        Database db(false);
        ASSERT_EQ(readDxfFile(db, source.toStdString()), ES::eOk) << drawingFileProblem().toStdString();
        const std::pair<ObjectId, const char*> renames[] = {{db.layerIdBytes("Walls"), "Outer"},
                                                            {db.linetypeId("DASHED"), "Dash2"},
                                                            {db.textStyleId("OpenSans"), "Sans2"},
                                                            {db.blockIdBytes("TAG"), "LABEL"},
                                                            {appId(db, "THIRDAPP"), "APP3"}};
        for (const auto& [id, name] : renames) {
            ObjectPtr<SymbolTableRecord> record(id, OpenMode::ForWrite);
            ASSERT_TRUE(record) << name;
            ASSERT_EQ(record->setName(name), ES::eOk);
        }
        const std::string dxf = workPath(std::string("kept-renamed-saved-") + c.version + ".dxf");
        ASSERT_EQ(db.saveAs(dxf), ES::eOk);
        EXPECT_EQ(runScript("keptgroups.py", {QStringLiteral("renamed"), source, QString::fromStdString(dxf)}),
                  c.renamed);
    }
}
