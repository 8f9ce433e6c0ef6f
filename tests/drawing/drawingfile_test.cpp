// Drawing files: the .dwg layout with its preview, older version tags, inserting a drawing as a
// block and writing out a selection.
#include "cad/database/dxfformat.h"
#include "cad/drawingfile.h"
#include "cad/dxf.h"
#include "cad/editor.h"
#include "cad/files/dxfvalue.h"
#include "drawingfixture.h"
#include "../support/dwggroups.h"
#include "../support/faultshim.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <gtest/gtest.h>

using namespace cad;
using namespace drawingtest;
using ES = ErrorStatus;

namespace {

QByteArray readBytes(const std::string& path)
{
    QFile f(QString::fromStdString(path));
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

void writeBytes(const std::string& path, const QByteArray& b)
{
    QFile f(QString::fromStdString(path));
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(b);
}

// DXF text with its reals (the lines that hold a number with a point or an exponent) rounded to
// nine significant digits.
std::string realsRounded(const std::string& dxf)
{
    std::string out;
    size_t at = 0;
    while (at < dxf.size()) {
        size_t end = dxf.find('\n', at);
        if (end == std::string::npos)
            end = dxf.size();
        const std::string line = dxf.substr(at, end - at);
        double v = 0;
        const auto r = std::from_chars(line.data(), line.data() + line.size(), v);
        if (!line.empty() && r.ec == std::errc() && r.ptr == line.data() + line.size()
            && line.find_first_of(".e") != std::string::npos) {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%.9g", v);
            out += buf;
        } else {
            out += line;
        }
        out += '\n';
        at = end + 1;
    }
    return out;
}

uint32_t u32(const QByteArray& b, qsizetype at)
{
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(b.at(at + i));
    return v;
}

// What a thumbnail reader takes from a drawing file: the version number, and the picture found
// from the address at byte 13 (entry count 2, code 1, start, length; the picture after the entry).
struct Thumbnail {
    int version = 0;
    bool found = false;
    QByteArray info, palette, bits;
};

Thumbnail readThumbnail(const QByteArray& file)
{
    Thumbnail t;
    t.version = file.mid(4, 2).toInt();
    const qint64 len = file.size();
    qint64 pos = u32(file, 13);
    if (t.version < 13 || pos >= len)
        return t;
    for (;;) {
        if (pos + 1 >= len)
            return t;
        if (file.at(pos++) != 2)
            continue;
        if (pos + 1 >= len)
            return t;
        if (file.at(pos++) == 1)
            break;
    }
    const qint64 start = u32(file, pos), length = u32(file, pos + 4);
    if (start + length >= len)
        return t;
    t.info = file.mid(start + length, 40);
    t.palette = file.mid(start + length + 40, 1024);
    t.bits = file.mid(start + length + 1064, u32(t.info, 20));
    t.found = true;
    return t;
}

std::string line3(const QByteArray& palette, int i)
{
    return std::to_string(uint8_t(palette.at(4 * i))) + "," + std::to_string(uint8_t(palette.at(4 * i + 1))) + "," +
           std::to_string(uint8_t(palette.at(4 * i + 2))) + "," + std::to_string(uint8_t(palette.at(4 * i + 3)));
}

ObjectId addLine(Database& db, Point3d a, Point3d b)
{
    ObjectPtr<BlockTableRecord> ms(db.modelSpaceId(), OpenMode::ForWrite);
    auto* l = new Line(a, b);
    ObjectId id;
    ms->appendAcDbEntity(id, l);
    ms.close();
    l->close();
    return id;
}

}  // namespace

TEST(DrawingFile, LayoutThatTheThumbnailReaderExpects)
{
    Database db;
    addLine(db, {0, 0}, {100, 0});   // across the middle of the picture
    addLine(db, {0, -20}, {0, 20});  // and up its left side
    const std::string path = workPath("layout.dwg");
    ASSERT_EQ(db.saveAs(path), ES::eOk);
    const QByteArray file = readBytes(path);

    ASSERT_TRUE(file.startsWith("AC1018"));
    EXPECT_EQ(u32(file, 13), kPreviewAddress);
    EXPECT_EQ(file.at(kPreviewAddress), 2);      // the entry count
    EXPECT_EQ(file.at(kPreviewAddress + 1), 1);  // the header entry first
    const Thumbnail t = readThumbnail(file);
    ASSERT_TRUE(t.found);
    EXPECT_EQ(t.version, 18);
    EXPECT_EQ(u32(t.info, 0), 40u);
    const int w = int(u32(t.info, 4)), h = int(u32(t.info, 8));
    EXPECT_EQ(w, kPreviewWidth);
    EXPECT_EQ(h, kPreviewHeight);
    EXPECT_EQ(t.info.at(14), 8);          // bits per pixel
    EXPECT_EQ(u32(t.info, 16), 0u);       // no compression
    EXPECT_EQ(u32(t.info, 32), 0u);       // colours used: all 256 entries of the palette
    const int stride = (w + 3) / 4 * 4;
    ASSERT_EQ(int(u32(t.info, 20)), stride * h);
    ASSERT_EQ(t.bits.size(), stride * h);
    // Exact black behind exact white lines; no other entry is either, so the reader's swap
    // touches these two only.
    EXPECT_EQ(line3(t.palette, 0), "0,0,0,0");
    EXPECT_EQ(line3(t.palette, 7), "255,255,255,0");
    for (int i = 1; i < 256; ++i)
        if (i != 7) {
            EXPECT_NE(line3(t.palette, i), "0,0,0,0") << i;
            EXPECT_NE(line3(t.palette, i), "255,255,255,0") << i;
        }
    // Only those two colours; the horizontal line lies across the middle row (rows from the
    // bottom), the vertical one at the left, and most of the picture is background.
    int lines = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const char px = t.bits.at(y * stride + x);
            ASSERT_TRUE(px == 0 || px == 7);
            lines += px == 7;
        }
    EXPECT_GT(lines, w / 2);
    EXPECT_LT(lines, w * h / 10);
    int middleRow = 0;
    for (int x = 0; x < w; ++x)
        middleRow += t.bits.at((h / 2) * stride + x) == 7 || t.bits.at((h / 2 - 1) * stride + x) == 7;
    EXPECT_GT(middleRow, w / 3);
    EXPECT_EQ(t.bits.at(5 * stride + w - 5), 0);  // a bottom right corner without lines

    // The drawing follows as binary groups (layout version 4 at byte 25): code, kind, value,
    // what a first pass learns first, then the names that direct records (kind 3) give.
    const uint32_t d = u32(file, 17), n = u32(file, 21);
    EXPECT_EQ(qint64(d) + n, file.size());
    EXPECT_EQ(file.at(25), 4);
    EXPECT_EQ(file.mid(d, 13), QByteArray("\0\0\0\0\0\4\0\0\0SCAN", 13));
    EXPECT_TRUE(file.contains(QByteArray("\0\0\0\0\0\7\0\0\0ENDSCAN\0\0\0\0\4", 21)));
    EXPECT_TRUE(file.contains(QByteArray("\0\0\0\0\3", 5)));

    // Without a preview the address is the end of the file, where a reader finds nothing.
    SaveOptions plain;
    plain.withPreview = false;
    ASSERT_EQ(db.saveAs(workPath("plain.dwg"), plain), ES::eOk);
    const QByteArray plainFile = readBytes(workPath("plain.dwg"));
    EXPECT_EQ(u32(plainFile, 13), uint32_t(plainFile.size()));
    EXPECT_FALSE(readThumbnail(plainFile).found);
}

TEST(DrawingFile, ReadBackOlderTagsAndFailures)
{
    Database db;
    buildSampleDrawing(db);
    const std::string path = workPath("sample.dwg");
    ASSERT_EQ(db.saveAs(path), ES::eOk);
    EXPECT_EQ(db.fileName(), path);
    makePreviewImage(db).save(QString::fromStdString(workPath("sample-preview.png")));  // to look at
    Database back(false);
    ASSERT_EQ(back.readDwgFile(path), ES::eOk);
    EXPECT_EQ(describe(back), describe(db));
    EXPECT_EQ(back.originalVersion(), "AC1018");
    EXPECT_EQ(drawingPreview(back).size(), 40 + 1024 + (kPreviewWidth + 3) / 4 * 4 * kPreviewHeight);

    // Older releases read; an old file saved again is a current one with a preview.
    for (const char* tag : {"AC1009", "AC1012", "AC1014", "AC1015"}) {
        SaveOptions old;
        old.versionTag = tag;
        old.withPreview = std::string(tag) != "AC1009";
        const std::string oldPath = workPath(std::string("old-") + tag + ".dwg");
        ASSERT_EQ(db.saveAs(oldPath, old), ES::eOk) << tag;
        Database o(false);
        ASSERT_EQ(o.readDwgFile(oldPath), ES::eOk) << tag;
        EXPECT_EQ(o.originalVersion(), tag);
        EXPECT_EQ(describe(o), describe(db)) << tag;
        if (std::string(tag) == "AC1009") {
            EXPECT_EQ(readThumbnail(readBytes(oldPath)).version, 9);
            ASSERT_EQ(o.saveAs(oldPath), ES::eOk);
            const Thumbnail t = readThumbnail(readBytes(oldPath));
            EXPECT_EQ(t.version, 18);
            EXPECT_TRUE(t.found);
        }
    }

    // Files the host refuses leave the database as it was.
    struct Bad { const char* name; QByteArray bytes; ES status; };
    QByteArray newer = readBytes(path);
    newer.replace(0, 6, "AC1021");
    QByteArray ancient = readBytes(path);
    ancient.replace(0, 6, "AC1006");
    QByteArray cut = readBytes(path).left(2000);
    // The header's length ends the drawing inside its last group: nothing may be built of it.
    QByteArray shortened = readBytes(path);
    {
        const QByteArray length = shortened.mid(21, 4);
        uint32_t n = 0;
        std::memcpy(&n, length.constData(), 4);
        n -= 3;
        shortened.replace(21, 4, QByteArray(reinterpret_cast<const char*>(&n), 4));
    }
    // A direct record that names a layer past the table of names.
    QByteArray misnamed = readBytes(path);
    {
        const QByteArray head("\0\0\0\0\3", 5);
        qsizetype at = misnamed.indexOf(head);
        while (at >= 0 && !(misnamed.at(at + 9) >= 1 && misnamed.at(at + 9) <= 6 && misnamed.at(at + 10) == 0))
            at = misnamed.indexOf(head, at + 1);
        ASSERT_GE(at, 0);
        misnamed.replace(at + 9 + 10, 4, QByteArray(4, '\xFF'));
    }
    // Records that name a layer, a style or a block by the index one past the last name.
    QByteArray names;
    {
        Database small;
        ObjectId block;
        {
            ObjectPtr<BlockTable> bt(small.blockTableId(), OpenMode::ForWrite);
            auto* b = new BlockTableRecord;
            b->setName("PLAIN");
            bt->add(block, b);
            b->close();
            ObjectPtr<BlockTableRecord> ms(small.modelSpaceId(), OpenMode::ForWrite);
            for (Entity* e : std::initializer_list<Entity*>{
                     new Line({0, 0, 0}, {1, 1, 0}), new Text({0, 0, 0}, "t", 1), new BlockReference({2, 2, 0}, block),
                     new OtherEntity("POINT", {{100, "AcDbPoint"}, {10, "7.5"}, {20, "-8.25"}, {30, "0.0"}})}) {
                ms->appendAcDbEntity(e);
                e->close();
            }
        }
        SaveOptions plain;
        plain.withPreview = false;
        ASSERT_EQ(small.saveAs(workPath("small.dwg"), plain), ES::eOk);
        names = readBytes(workPath("small.dwg"));
    }
    const auto pastTheNames = [&names](uint8_t kind, int field) {
        QByteArray b = names;
        const dwgtest::DrawingGroups groups = dwgtest::DrawingGroupsOf(b);
        const auto record = std::find_if(groups.records.begin(), groups.records.end(),
                                         [&](qsizetype r) { return b.at(r) == char(kind); });
        EXPECT_TRUE(groups.names >= 0 && record != groups.records.end());
        if (groups.names >= 0 && record != groups.records.end())
            b.replace(*record + field, 4, b.mid(groups.names, 4));  // the number of names
        return b;
    };
    // A run of packed groups whose last group goes on past the run's end.
    const auto packedPastItsRun = [&names] {
        QByteArray b = names;
        const dwgtest::DrawingGroups groups = dwgtest::DrawingGroupsOf(b);
        EXPECT_FALSE(groups.packed.empty());
        if (!groups.packed.empty()) {
            const qsizetype run = groups.packed.front();
            const uint32_t size = dwgtest::U32At(b, run - 4) - 1;
            b.replace(run - 4, 4, QByteArray(reinterpret_cast<const char*>(&size), 4));
        }
        return b;
    };
    const Bad bad[] = {
        {"groups cut short", shortened, ES::eBadDwgHeader},
        {"packed group past its run", packedPastItsRun(), ES::eBadDwgHeader},
        {"record naming past the names", misnamed, ES::eBadDwgHeader},
        {"record naming a layer one past the names", pastTheNames(1, 10), ES::eBadDwgHeader},
        {"record naming a style one past the names", pastTheNames(5, 134), ES::eBadDwgHeader},
        {"record naming a block one past the names", pastTheNames(6, 54), ES::eBadDwgHeader},
        {"newer release", newer, ES::eInvalidDwgVersion},
        {"older than R12", ancient, ES::eInvalidDwgVersion},
        {"cut short", cut, ES::eBadDwgHeader},
        {"header only", QByteArray("AC1018\0\0\0", 9), ES::eBadDwgHeader},
        {"not a drawing", QByteArray("PK\3\4 a zip file"), ES::eBadDwgHeader},
    };
    // Cut at each boundary of its groups, the file itself or the length its header gives: the
    // drawing without its last groups is refused, never opened as whole nor in part. So is a
    // drawing of an entity whose type is EOF, which ends no drawing inside its section.
    {
        Database inside(false);
        ASSERT_EQ(readDxf(inside, "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n11\n1\n0\nEOF\n8\n0\n"
                                  "0\nCIRCLE\n8\n0\n40\n2\n0\nENDSEC\n0\nEOF\n"),
                  ES::eOk);
        SaveOptions plain;
        plain.withPreview = false;
        ASSERT_EQ(inside.saveAs(workPath("eof-inside.dwg"), plain), ES::eOk);
    }
    for (const QByteArray& whole : {readBytes(path), readBytes(workPath("eof-inside.dwg"))}) {
        std::vector<Bad> cuts;
        const dwgtest::DrawingGroups groups = dwgtest::DrawingGroupsOf(whole);
        ASSERT_GT(groups.starts.size(), 10u);
        const qsizetype start = groups.starts.front();
        for (size_t k = 0; k + 1 < groups.starts.size(); ++k) {
            const qsizetype at = groups.starts[k];
            cuts.push_back({"file cut between groups", whole.left(at), ES::eBadDwgHeader});
            QByteArray shorter = whole;
            const uint32_t n = uint32_t(at - start);
            shorter.replace(21, 4, QByteArray(reinterpret_cast<const char*>(&n), 4));
            cuts.push_back({"length ending between groups", shorter, ES::eBadDwgHeader});
        }
        for (const Bad& b : cuts) {
            writeBytes(workPath("cut.dwg"), b.bytes);
            Database other(false);
            EXPECT_EQ(other.readDwgFile(workPath("cut.dwg")), b.status) << b.name << " at " << b.bytes.size();
            EXPECT_TRUE(other.blockTableId().isNull()) << b.name << " at " << b.bytes.size();
        }
    }
    for (const Bad& b : bad) {
        const std::string p = workPath("bad.dwg");
        writeBytes(p, b.bytes);
        EXPECT_EQ(back.readDwgFile(p), b.status) << b.name;
        EXPECT_EQ(describe(back), describe(db)) << b.name;
        Database other;  // a drawing unlike the file's
        const std::string before = describe(other);
        EXPECT_EQ(other.readDwgFile(p), b.status) << b.name;
        EXPECT_EQ(describe(other), before) << b.name;
    }
    EXPECT_EQ(back.readDwgFile(workPath("missing.dwg")), ES::eFileNotFound);

    // The layouts of earlier hosts (the drawing as DXF text, version 0; binary groups without
    // their scan, version 1; binary groups after their scan, version 2; with direct records whose
    // polylines take five numbers a vertex, version 3) still open, preview and all; a later
    // version of the layout is refused with the file and the version named.
    struct Earlier { const char* file; int version; const char* source; const char* codePage; };
    const Earlier earlierLayouts[] = {
        {"old-layout.dwg", 0, "pipes-950.dxf", "ANSI_950"},
        {"binary-layout.dwg", 1, "pipes-950.dxf", "ANSI_950"},
        {"scanned-layout.dwg", 2, "pipes-950.dxf", "ANSI_950"},
        {"record-layout.dwg", 3, "polylines.dxf", "ANSI_1252"},
    };
    for (const Earlier& earlier : earlierLayouts) {
        SCOPED_TRACE(earlier.file);
        Database fromDxf(false);
        ASSERT_EQ(readDxfFile(fromDxf, dataPath(earlier.source)), ES::eOk);
        Database oldLayout(false);
        ASSERT_EQ(oldLayout.readDwgFile(dataPath(earlier.file)), ES::eOk);
        EXPECT_EQ(describe(oldLayout), describe(fromDxf));
        EXPECT_EQ(oldLayout.dwgCodePage(), earlier.codePage);
        EXPECT_EQ(drawingPreview(oldLayout).size(), 40 + 1024 + (kPreviewWidth + 3) / 4 * 4 * kPreviewHeight);
        if (earlier.version > 0)
            EXPECT_EQ(readBytes(dataPath(earlier.file)).at(25), earlier.version);
    }
    QByteArray later = readBytes(path);
    later[25] = 5;
    writeBytes(workPath("later.dwg"), later);
    clearCommandLineText();
    EXPECT_EQ(back.readDwgFile(workPath("later.dwg")), ES::eInvalidDwgVersion);
    EXPECT_EQ(describe(back), describe(db));
    EXPECT_TRUE(commandLineText().contains(QString::fromStdString(workPath("later.dwg")))) << qPrintable(commandLineText());
    EXPECT_TRUE(commandLineText().contains(QStringLiteral("version 5"))) << qPrintable(commandLineText());

    // A DXF file is read whatever its name, and saving under ".dxf" writes DXF.
    ASSERT_EQ(db.saveAs(workPath("sample.dxf")), ES::eOk);
    EXPECT_TRUE(readBytes(workPath("sample.dxf")).startsWith("  0\nSECTION"));
    QFile::remove(QString::fromStdString(workPath("named.dwg")));
    QFile::copy(QString::fromStdString(workPath("sample.dxf")), QString::fromStdString(workPath("named.dwg")));
    Database named(false);
    ASSERT_EQ(named.readDwgFile(workPath("named.dwg")), ES::eOk);
    EXPECT_EQ(describe(named), describe(db));
}

// Files are read a piece at a time (a megabyte): a drawing larger than that, with one object
// larger than a piece, reads the same from either layout as from its text in memory. Its objects
// fill blocks of the reader's arena, made ready in another thread (two megabytes each) while the
// first pass runs.
TEST(DrawingFile, LargeDrawingsReadInPieces)
{
    Database db;
    buildSampleDrawing(db);
    {
        ObjectPtr<BlockTableRecord> ms(db.modelSpaceId(), OpenMode::ForWrite);
        auto* note = new MText();
        std::string contents;
        for (int i = 0; contents.size() < 1500000; ++i)
            contents += "line " + std::to_string(i) + "\\P";
        ASSERT_EQ(note->setContentsBytes(contents), ES::eOk);
        ms->appendAcDbEntity(note);
        note->close();
        // A polyline larger than a piece: what is read around its vertices stays whole.
        auto* pl = new Polyline;
        for (unsigned i = 0; i < 100000; ++i)
            pl->addVertexAt(i, {i * 0.25, double(i % 10)}, i % 9 == 0 ? 0.5 : 0, i % 11 == 0 ? 0.125 : 0);
        pl->setNormal(Vector3d(0, 0.6, 0.8));
        pl->setElevation(2);
        pl->setThickness(0.5);
        pl->setColorIndex(3);
        ms->appendAcDbEntity(pl);
        pl->setXData({{1001, "VANTREL"}, {1000, "a long polyline"}});
        pl->close();
        // So does a hatch, kept as its groups.
        OtherEntity::Groups boundary{{100, "AcDbHatch"}, {2, "SOLID"}, {93, "100000"}};
        for (int i = 0; i < 100000; ++i) {
            boundary.push_back(10, std::to_string(i) + ".5");
            boundary.push_back(20, std::to_string(i % 7));
        }
        auto* hatch = new OtherEntity("HATCH", std::move(boundary));
        hatch->setColorIndex(5);
        ms->appendAcDbEntity(hatch);
        hatch->setXData({{1001, "VANTREL"}, {1000, "a large hatch"}});
        hatch->close();
        for (int i = 0; i < 4000; ++i) {
            auto* l = new Line({double(i), 0, 0}, {double(i), 1.0 / 3, 0});
            ms->appendAcDbEntity(l);
            l->setXData({{1001, "VANTREL"}, {1000, "P" + std::to_string(i)}, {1000, "part"}, {1040, i / 7.0}});
            l->close();
        }
    }
    std::string text;
    ASSERT_EQ(writeDxf(db, text), ES::eOk);
    Database inMemory(false);
    ASSERT_EQ(readDxf(inMemory, text), ES::eOk);
    const std::string expected = describe(inMemory);
    EXPECT_EQ(expected, describe(db));
    Database back(false);
    for (const char* name : {"large.dxf", "large.dwg"}) {
        SaveOptions plain;
        plain.withPreview = false;
        ASSERT_EQ(db.saveAs(workPath(name), plain), ES::eOk) << name;
        ASSERT_GT(readBytes(workPath(name)).size(), 2 << 20) << name;
        // Read into the same database each time: what the first read made goes before the second.
        ASSERT_EQ(back.readDwgFile(workPath(name)), ES::eOk) << name;
        EXPECT_TRUE(describe(back) == expected) << name;
    }

    // The objects of a large drawing are edited, erased, added and taken back like any others.
    std::vector<ObjectId> ids;
    {
        ObjectPtr<BlockTableRecord> ms(back.modelSpaceId(), OpenMode::ForRead);
        ids = ms->entityIds();
    }
    ASSERT_GT(ids.size(), 4000u);
    back.beginUndoGroup(Database::UndoScope::Explicit);
    for (size_t i = 0; i < ids.size(); i += 3) {
        ObjectPtr<Entity> e(ids[i], OpenMode::ForWrite);
        ASSERT_TRUE(e);
        if (i % 2)
            EXPECT_EQ(e->erase(), ES::eOk);
        else
            EXPECT_EQ(e->setXData({{1001, "VANTREL"}, {1000, "changed"}}), ES::eOk);
    }
    {
        ObjectPtr<BlockTableRecord> ms(back.modelSpaceId(), OpenMode::ForWrite);
        auto* l = new Line({0, 0, 0}, {1, 1, 0});
        ASSERT_EQ(ms->appendAcDbEntity(l), ES::eOk);
        l->close();
    }
    back.endUndoGroup(Database::UndoScope::Explicit);
    EXPECT_FALSE(describe(back) == expected);
    EXPECT_TRUE(back.undo());
    EXPECT_TRUE(describe(back) == expected);
    ASSERT_EQ(readDxf(back, text), ES::eOk);
    EXPECT_TRUE(describe(back) == expected);
}

// A drawing larger than the writer's buffer is written a chunk at a time straight into the file
// made beside its file: a .dwg's groups after room for what goes ahead of them, which is written
// last, or moved on where it does not fit (a drawing of many blocks, which its scan names). The file
// holds the groups a save in memory gives, whatever calls the system cuts short, and a save that
// fails on the way (the disk full halfway, at its last write, a failing sync, a read or a write that
// fails inside the move) leaves the old file as it was and nothing beside it.
TEST(DrawingFile, LargeDrawingsSaveAllOrNothing)
{
    for (const int blocks : {0, 3000}) {
        SCOPED_TRACE(blocks);
        Database db;
        {
            BlockTable* bt = nullptr;
            db.getBlockTable(bt, OpenMode::ForWrite);
            for (int i = 0; i < blocks; ++i) {
                auto* b = new BlockTableRecord;
                b->setName("a block of a long name, number " + std::to_string(i));
                b->setOrigin({i / 3.0, 0.1});
                bt->add(b);
                b->close();
            }
            bt->close();
            ObjectPtr<BlockTableRecord> ms(db.modelSpaceId(), OpenMode::ForWrite);
            OtherEntity::Groups boundary{{100, "AcDbHatch"}, {2, "SOLID"}, {93, "250000"}};
            for (int i = 0; i < 250000; ++i) {
                boundary.push_back(10, std::to_string(i) + ".5");
                boundary.push_back(20, std::to_string(i % 7));
            }
            auto* hatch = new OtherEntity("HATCH", std::move(boundary));
            ms->appendAcDbEntity(hatch);
            hatch->close();
            for (int i = 0; i < 5000; ++i) {
                auto* l = new Line({double(i), 0, 0}, {double(i), 1.0 / 3, 0});
                ms->appendAcDbEntity(l);
                l->setXData({{1001, "VANTREL"}, {1000, "part " + std::to_string(i)}});
                l->close();
            }
        }
        std::string text, groups;
        ASSERT_EQ(writeDxf(db, text), ES::eOk);
        ASSERT_EQ(writeDxfBinary(db, groups), ES::eOk);
        const QString folder = QString::fromStdString(workPath("large saves"));
        QDir(folder).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(folder));
        for (const char* name : {"large.dxf", "large.dwg"}) {
            SCOPED_TRACE(name);
            const std::string path = (folder + u'/' + QLatin1String(name)).toStdString();
            SaveOptions plain;
            plain.withPreview = false;
            long long written = 0;  // to the file beside, all told
            {
                faultshim::Armed counting(QStringLiteral("path=%1/;after=1000000000000").arg(folder));
                ASSERT_EQ(db.saveAs(path, plain), ES::eOk);
                written = faultshim_written();
            }
            const QByteArray saved = readBytes(path);
            const bool moved = blocks > 0 && QByteArray(name).endsWith(".dwg");
            if (QByteArray(name).endsWith(".dxf")) {
                EXPECT_TRUE(saved.toStdString() == text);
            } else {
                ASSERT_GT(saved.size(), 25);
                uint32_t at = 0, size = 0;
                std::memcpy(&at, saved.constData() + 17, 4);
                std::memcpy(&size, saved.constData() + 21, 4);
                EXPECT_EQ(qint64(at) + size, saved.size());
                // (Moved on, the groups follow the layout's head at once; else after room left.)
                EXPECT_EQ(at == kPreviewAddress, moved);
                EXPECT_TRUE(saved.mid(at, size).toStdString() == groups);
                // Read back, as the file it was saved from.
                Database back(false);
                ASSERT_EQ(back.readDwgFile(path), ES::eOk);
                std::string again;
                ASSERT_EQ(writeDxf(back, again), ES::eOk);
                EXPECT_TRUE(again == text);
            }
            ASSERT_GT(saved.size(), 2 << 20);
            // Every write and read cut short by the system: the rest goes after what was written
            // or read, and the file holds the same bytes.
            {
                faultshim::Armed cut(QStringLiteral("path=%1/;ops=write,pread;short=4093").arg(folder));
                ASSERT_EQ(db.saveAs(path, plain), ES::eOk);
            }
            EXPECT_TRUE(readBytes(path) == saved);
            const QByteArray old("the drawing as it was");
            writeBytes(path, old);
            std::vector<QString> faults = {QStringLiteral("ops=write;after=%1").arg(written / 2),
                                           QStringLiteral("ops=write;after=%1").arg(written - 1),
                                           QStringLiteral("ops=fsync;errno=EIO")};
            if (moved) {
                // Inside the move, after its first chunk (all written before it is the groups,
                // patched, and all after it their move and what goes ahead of them): a read that
                // fails or finds the end of the file, a write that fails and no other after it.
                const long long inside = written - saved.size() + 1;
                for (const char* fault : {"ops=pread;errno=EIO", "ops=pread;short=0", "ops=write;once=1"})
                    faults.push_back(QStringLiteral("%1;after=%2").arg(QLatin1String(fault)).arg(inside));
            }
            for (const QString& fault : faults) {
                SCOPED_TRACE(fault.toStdString());
                {
                    faultshim::Armed armed(QStringLiteral("path=%1/;%2").arg(folder, fault));
                    EXPECT_EQ(db.saveAs(path, plain), ES::eFileAccessErr);
                }
                EXPECT_EQ(readBytes(path), old);
                EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).join(u' '),
                          QLatin1String(name));
            }
            QFile::remove(QString::fromStdString(path));
        }
    }
}

// The scan ahead of a .dwg's groups learns the handles a kept entity's groups give, whether it
// reads them from a small run or from the summary of a large one: a drawing read back gives new
// objects handles above them.
TEST(DrawingFile, TheScanLearnsTheHandlesOfAKeptEntitysGroupsSmallOrLarge)
{
    // (The largest goes in several runs: the handle last is in the last of them.)
    for (const int points : {10, 100000, 400000}) {
        SCOPED_TRACE(points);
        Database db;
        {
            ObjectPtr<BlockTableRecord> ms(db.modelSpaceId(), OpenMode::ForWrite);
            OtherEntity::Groups groups{{100, "AcDbHatch"}, {2, "SOLID"}, {105, "7FFFF0"}, {93, std::to_string(points)}};
            for (int i = 0; i < points; ++i) {
                groups.push_back(10, std::to_string(i) + ".5");
                groups.push_back(20, std::to_string(i % 7));
            }
            if (points > 100000)
                groups.push_back(105, "8FFFF0");
            auto* hatch = new OtherEntity("HATCH", std::move(groups));
            ms->appendAcDbEntity(hatch);
            hatch->close();
        }
        SaveOptions plain;
        plain.withPreview = false;
        ASSERT_EQ(db.saveAs(workPath("kept-handles.dwg"), plain), ES::eOk);
        const QByteArray file = readBytes(workPath("kept-handles.dwg"));
        // After "0 SCAN": its largest handle.
        const uint32_t d = u32(file, 17);
        ASSERT_EQ(file.mid(d, 13), QByteArray("\0\0\0\0\0\4\0\0\0SCAN", 13));
        EXPECT_EQ(file.mid(d + 13, 15), QByteArray("\5\0\0\0\0\6\0\0\0", 9) + (points > 100000 ? "8FFFF0" : "7FFFF0"));
        Database back(false);
        ASSERT_EQ(back.readDwgFile(workPath("kept-handles.dwg")), ES::eOk);
        EXPECT_GT(addLine(back, {0, 0}, {1, 1}).handle(), points > 100000 ? 0x8FFFF0u : 0x7FFFF0u);
    }
}

// Many entities of a large drawing carry equal extended data: after a read from either layout,
// each entity's data is its own, changed, recoded for another code page and taken back one
// entity at a time.
TEST(DrawingFile, EqualExtendedDataOfALargeDrawingStaysEachEntitysOwn)
{
    Database db;
    buildSampleDrawing(db);
    std::vector<XData> tags;
    for (const char* part : {"bolt", "nut", "washer"})
        tags.push_back({{1001, "VANTREL"}, {1000, part}, {1000, "steel"}, {1070, int32_t(4)}});
    {
        ObjectPtr<BlockTableRecord> ms(db.modelSpaceId(), OpenMode::ForWrite);
        auto* note = new MText();
        ASSERT_EQ(note->setContentsBytes(std::string(size_t(3) << 19, 'x')), ES::eOk);
        ms->appendAcDbEntity(note);
        note->close();
        for (int i = 0; i < 3000; ++i) {
            auto* l = new Line({double(i), 0, 0}, {double(i), 1, 0});
            ms->appendAcDbEntity(l);
            ASSERT_EQ(l->setXData(tags[i % 3]), ES::eOk);
            l->close();
        }
    }
    const auto lineTags = [](Database& d) {
        std::vector<XData> out;
        ObjectPtr<BlockTableRecord> ms(d.modelSpaceId(), OpenMode::ForRead);
        for (ObjectId id : ms->entityIds()) {
            ObjectPtr<Line> l(id, OpenMode::ForRead);
            if (l)
                out.push_back(l->xData("VANTREL"));
        }
        return out;
    };
    const std::vector<XData> expected = lineTags(db);
    ASSERT_GE(expected.size(), 3000u);
    for (const char* name : {"equal-tags.dxf", "equal-tags.dwg"}) {
        ASSERT_EQ(db.saveAs(workPath(name)), ES::eOk) << name;
        Database back(false);
        ASSERT_EQ(back.readDwgFile(workPath(name)), ES::eOk) << name;
        ASSERT_EQ(lineTags(back), expected) << name;
        std::vector<ObjectId> ids;
        {
            ObjectPtr<BlockTableRecord> ms(back.modelSpaceId(), OpenMode::ForRead);
            for (ObjectId id : ms->entityIds())
                if (ObjectPtr<Line>(id, OpenMode::ForRead))
                    ids.push_back(id);
        }
        std::vector<XData> now = expected;
        back.beginUndoGroup(Database::UndoScope::Explicit);
        {
            ObjectPtr<Line> l(ids[3], OpenMode::ForWrite);
            ASSERT_EQ(l->setXData({{1001, "VANTREL"}, {1000, "screw"}}), ES::eOk);
            now[3] = {{1001, "VANTREL"}, {1000, "screw"}};
        }
        back.endUndoGroup(Database::UndoScope::Explicit);
        EXPECT_EQ(lineTags(back), now) << name;
        ASSERT_EQ(back.changeCodePage("ANSI_936"), ES::eOk) << name;
        EXPECT_EQ(lineTags(back), now) << name;
        EXPECT_TRUE(back.undo()) << name;
        EXPECT_EQ(lineTags(back), expected) << name;
    }
}

// A database cleared and read again gives its arena's blocks back and takes them anew: a second
// database that then reads a larger drawing shares none of them, and both keep their entities.
// (Drawings of a megabyte and more take their objects from the arena: the small one is its long
// text, its few objects far from filling a block.)
TEST(DrawingFile, ADrawingReadAgainSharesNoArenaBlockWithAnother)
{
    const auto save = [](Database& db, int lines, size_t noteBytes, const std::string& path) {
        ObjectPtr<BlockTableRecord> ms(db.modelSpaceId(), OpenMode::ForWrite);
        for (int i = 0; i < lines; ++i) {
            auto* l = new Line({double(i), 0, 0}, {double(i), 2, 0});
            ASSERT_EQ(ms->appendAcDbEntity(l), ES::eOk);
            l->setXData({{1001, "ACAD"}, {1000, "P" + std::to_string(i)}});
            l->close();
        }
        auto* note = new MText();
        ASSERT_EQ(note->setContentsBytes(std::string(noteBytes, 'x')), ES::eOk);
        ASSERT_EQ(ms->appendAcDbEntity(note), ES::eOk);
        note->close();
        ms.close();
        ASSERT_EQ(db.saveAs(path), ES::eOk);
    };
    Database small, large;
    save(small, 20, size_t(3) << 19, workPath("arena-small.dxf"));  // 1.5 MB of text
    save(large, 18000, 0, workPath("arena-large.dxf"));              // 2.4 MB of lines
    Database first(false), second(false);
    for (int read = 0; read < 3; ++read)
        ASSERT_EQ(readDxfFile(first, workPath("arena-small.dxf")), ES::eOk);
    ASSERT_EQ(readDxfFile(second, workPath("arena-large.dxf")), ES::eOk);
    EXPECT_TRUE(describe(first) == describe(small));
    EXPECT_TRUE(describe(second) == describe(large));
}

TEST(DrawingFile, InsertDrawingAsBlock)
{
    Database source;
    buildSampleDrawing(source);  // base point (1, 2), its own block DOOR
    const std::string path = workPath("part.dwg");
    ASSERT_EQ(source.saveAs(path), ES::eOk);

    Database target;
    // The target has a DOOR of its own: it keeps it.
    {
        BlockTable* bt = nullptr;
        target.getBlockTable(bt, OpenMode::ForWrite);
        auto* door = new BlockTableRecord;
        door->setName("door");
        bt->add(door);
        auto* circle = new Circle({0, 0}, Vector3d::kZAxis, 1);
        door->appendAcDbEntity(circle);
        circle->close();
        door->close();
        bt->close();
    }
    Database file(false);
    ASSERT_EQ(file.readDwgFile(path), ES::eOk);
    const std::string before = describe(file);
    ObjectId part;
    ASSERT_EQ(target.insert(part, "PART", &file), ES::eOk);
    EXPECT_EQ(describe(file), before);  // the source stays as it was

    ObjectPtr<BlockTableRecord> b(part, OpenMode::ForRead);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->getName(), "PART");
    EXPECT_EQ(b->origin(), Point3d(1, 2, 0));
    ObjectPtr<BlockTableRecord> ms(file.modelSpaceId(), OpenMode::ForRead);
    const size_t count = ms->entityIds().size();
    EXPECT_EQ(b->entityIds().size(), count);
    b.close();
    EXPECT_FALSE(target.layerId("Hidden").isNull());
    EXPECT_FALSE(target.linetypeId("DASHED").isNull());
    EXPECT_TRUE(target.isApplicationRegistered("VANTREL"));
    {
        ObjectPtr<BlockTableRecord> door(target.blockId("DOOR"), OpenMode::ForRead);
        ASSERT_EQ(door->entityIds().size(), 1u);
        ObjectPtr<Circle> own(door->entityIds()[0], OpenMode::ForRead);
        EXPECT_TRUE(own);
    }
    // The reference inside PART keeps its attributes and points at the target's DOOR.
    const std::string partText = describe(target);
    EXPECT_NE(partText.find("INSERT layer=0 door at=(50.000000,20.000000,0.000000)"), std::string::npos) << partText;
    EXPECT_NE(partText.find("ATTRIB tag=MAKER"), std::string::npos);

    // Inserting the same name again redefines the block, not doubles it.
    ObjectId again;
    ASSERT_EQ(target.insert(again, "part", &file), ES::eOk);
    EXPECT_EQ(again, part);
    ObjectPtr<BlockTableRecord> b2(part, OpenMode::ForRead);
    EXPECT_EQ(b2->entityIds().size(), count);
    EXPECT_EQ(target.insert(again, "", &file), ES::eInvalidInput);
    EXPECT_EQ(target.insert(again, "X", &target), ES::eInvalidInput);
}

TEST(DrawingFile, WriteOutSelectionWithBasePoint)
{
    Database db;
    buildSampleDrawing(db);
    ObjectPtr<BlockTableRecord> ms(db.modelSpaceId(), OpenMode::ForRead);
    std::vector<ObjectId> chosen;
    for (ObjectId id : ms->entityIds()) {
        ObjectPtr<Entity> e(id, OpenMode::ForRead);
        if (std::string(e->dxfName()) == "LINE" || std::string(e->dxfName()) == "INSERT")
            chosen.push_back(id);
    }
    ms.close();
    ASSERT_EQ(chosen.size(), 3u);  // a line, a door, an array of doors
    std::unique_ptr<Database> out;
    ASSERT_EQ(db.wblock(out, chosen, {10, 10, 0}), ES::eOk);
    EXPECT_EQ(out->insbase(), Point3d(10, 10, 0));
    const std::string text = describe(*out);
    EXPECT_EQ(text.find("BLOCK DOOR"), 0u) << text;
    EXPECT_NE(text.find("LINE layer=Wall color=3"), std::string::npos);
    EXPECT_NE(text.find("ATTRIB tag=NO 'D-7'"), std::string::npos);
    EXPECT_EQ(text.find("CIRCLE"), std::string::npos);
    EXPECT_FALSE(out->layerId("Wall").isNull());

    const std::string path = workPath("selection.dwg");
    ASSERT_EQ(makeDrawingPreview(out.get()), ES::eOk);
    EXPECT_FALSE(drawingPreview(*out).isEmpty());
    ASSERT_EQ(out->saveAs(path), ES::eOk);
    Database file(false), other;
    ASSERT_EQ(file.readDwgFile(path), ES::eOk);
    ObjectId id;
    ASSERT_EQ(other.insert(id, "selection", &file), ES::eOk);
    ObjectPtr<BlockTableRecord> b(id, OpenMode::ForRead);
    EXPECT_EQ(b->origin(), Point3d(10, 10, 0));

    std::vector<ObjectId> foreign{id};
    EXPECT_EQ(db.wblock(out, foreign, {0, 0}), ES::eInvalidInput);
}

TEST(DrawingFile, PreviewShowsTheSavedViewElseTheExtents)
{
    Database db;
    addLine(db, {0, 0}, {100, 0});
    QImage whole = makePreviewImage(db);
    auto whiteRun = [](const QImage& img) {
        int first = -1, last = -1;
        for (int y = img.height() / 2 - 1; y <= img.height() / 2; ++y)
            for (int x = 0; x < img.width(); ++x)
                if (img.pixel(x, y) == qRgb(255, 255, 255)) {
                    first = first < 0 ? x : std::min(first, x);
                    last = std::max(last, x);
                }
        return std::pair{first, last};
    };
    auto [f1, l1] = whiteRun(whole);
    EXPECT_NEAR(f1, kPreviewWidth * 0.05, 2);  // the extents with a margin
    EXPECT_NEAR(l1, kPreviewWidth * 0.95, 2);
    db.setViewWindow(Extents3d({50, -10}, {200, 10}));
    auto [f2, l2] = whiteRun(makePreviewImage(db));
    EXPECT_LE(f2, 1);                           // the line starts left of the window
    EXPECT_NEAR(l2, kPreviewWidth / 3.0, 2);    // and ends a third of the way across
}

// The kinds that the .dwg layout keeps as direct records, with odd values, in drawings of the two
// Chinese code pages: read back from the .dwg they write the very DXF that the drawing writes,
// and the DXF read back writes it too.
TEST(DrawingFile, DirectRecordsReadBackAsTheDrawingWritesThem)
{
    struct Page { const char* codePage; const char* layer; const char* text; const char* block; const char* app; };
    const Page pages[] = {
        {"ANSI_950", "\xE7\xAE\xA1\xE7\xB7\x9A", "\xE9\x96\x80 \xE7\xAA\x97", "\xE9\x96\x80", "\xE6\x87\x89\xE7\x94\xA8"},
        {"ANSI_936", "\xE7\xAE\xA1\xE7\xBA\xBF", "\xE9\x97\xA8 \xE7\xAA\x97", "\xE9\x97\xA8", "\xE5\xBA\x94\xE7\x94\xA8"},
    };
    const Vector3d tilted = Vector3d(0.3, -0.4, 0.866).normal();
    for (const Page& page : pages) {
        SCOPED_TRACE(page.codePage);
        Database db;
        db.setDwgCodePage(page.codePage);
        db.registerApplication("VANTREL");
        db.registerApplication(page.app);
        {
            LayerTable* layers = nullptr;
            db.getLayerTable(layers, OpenMode::ForWrite);
            auto* l = new LayerTableRecord;
            l->setName(page.layer);
            layers->add(l);
            l->close();
            layers->close();
            LinetypeTable* lts = nullptr;
            db.getLinetypeTable(lts, OpenMode::ForWrite);
            auto* dashed = new LinetypeTableRecord;
            dashed->setName("DASHED");
            lts->add(dashed);
            dashed->close();
            lts->close();
        }
        ObjectId block;
        {
            BlockTable* bt = nullptr;
            db.getBlockTable(bt, OpenMode::ForWrite);
            auto* b = new BlockTableRecord;
            b->setName(page.block);
            bt->add(block, b);
            bt->close();
            // Records inside a block too.
            auto* inner = new Circle({1, 1, 0}, tilted, 0.5);
            b->appendAcDbEntity(inner);
            inner->close();
            b->close();
        }
        const XData every{{1001, "VANTREL"}, {1000, page.text}, {1002, "{"}, {1003, page.layer}, {1004, "0A1B"},
                          {1005, "1F"}, {1010, Point3d(1, 2, 3)}, {1011, Point3d(-1, 0.1, 1e-9)},
                          {1012, Point3d(0, 0, 7)}, {1013, Point3d(4, 5, 6)}, {1040, 1.0 / 3},
                          {1041, -2.5e10}, {1042, 0.75}, {1070, int32_t(-7)}, {1071, int32_t(2000000000)},
                          {1002, "}"}, {1001, page.app}, {1000, ""}};

        struct Case { const char* name; std::function<Entity*()> make; bool paper = false; };
        const Case cases[] = {
            {"line off Z, by block", [&] {
                 auto* l = new Line({1, 2, 3}, {-4.25, 1e-7, 1e12});
                 l->setNormal(tilted);
                 l->setThickness(2.5);
                 l->setColorIndex(0);
                 return l;
             }},
            {"line by layer in paper space", [&] {
                 auto* l = new Line({0, 0, 0}, {1, 1, 0});
                 l->setColorIndex(256);
                 l->setLinetype("DASHED");
                 return l;
             }, true},
            {"circle from below", [&] {
                 auto* c = new Circle({10, -3, 2}, {0, 0, -1}, 4.125);
                 c->setThickness(-1);
                 c->setColorIndex(7);
                 return c;
             }},
            {"arc across zero, tilted", [&] {
                 auto* a = new Arc({5, 5, 5}, tilted, 2.0, kTwoPi * 350 / 360, kTwoPi * 10 / 360);
                 a->setThickness(0.1);
                 return a;
             }},
            {"polyline, closed, widths and bulges", [&] {
                 auto* pl = new Polyline;
                 pl->addVertexAt(0, {0, 0}, 0.5, 0.2, 0.4);
                 pl->addVertexAt(1, {10, 0}, -1, 0, 0);
                 pl->addVertexAt(2, {10, 10}, 0, 0.3, 0.1);
                 pl->setClosed(true);
                 pl->setElevation(3);
                 pl->setNormal(tilted);
                 pl->setThickness(1.5);
                 return pl;
             }},
            {"polyline of constant width", [&] {
                 auto* pl = new Polyline;
                 pl->addVertexAt(0, {0, 0});
                 pl->addVertexAt(1, {5, 5});
                 pl->setConstantWidth(0.25);
                 return pl;
             }},
            {"text, middle, mirrored, tilted", [&] {
                 auto* t = new Text({1, 2, 0}, page.text, 2.5, kPi / 7);
                 t->setHorizontalMode(TextHorzMode::Middle);
                 t->setAlignmentPoint({40, 40, 0});
                 t->setWidthFactor(0.8);
                 t->setOblique(0.2);
                 t->setGenerationFlags(2);
                 t->setNormal(tilted);
                 t->setThickness(0.5);
                 return t;
             }},
            {"text, fit", [&] {
                 auto* t = new Text({0, 0, 0}, "fit", 1.0);
                 t->setHorizontalMode(TextHorzMode::Fit);
                 t->setAlignmentPoint({3, 4, 0});
                 return t;
             }},
            {"text placed by its position", [&] { return new Text({-1, -2, -3}, page.text, 0.5); }},
            {"reference, scaled and tilted", [&] {
                 auto* r = new BlockReference({50, 20, 1}, block);
                 r->setScaleFactors({-1, 2, 3.5});
                 r->setRotation(kPi / 3);
                 r->setNormal(tilted);
                 return r;
             }},
        };
        {
            ObjectPtr<BlockTableRecord> ms(db.modelSpaceId(), OpenMode::ForWrite);
            ObjectPtr<BlockTableRecord> ps(db.paperSpaceId(), OpenMode::ForWrite);
            for (const Case& c : cases) {
                Entity* e = c.make();
                e->setLayer(page.layer);
                ASSERT_EQ((c.paper ? ps : ms)->appendAcDbEntity(e), ES::eOk) << c.name;
                ASSERT_EQ(e->setXData(every), ES::eOk) << c.name;
                e->close();
            }
        }
        std::string expected;
        ASSERT_EQ(writeDxf(db, expected), ES::eOk);
        const std::string path = workPath(std::string("records-") + page.codePage + ".dwg");
        ASSERT_EQ(db.saveAs(path), ES::eOk);
        // Every one of them went as a record: no subclass marker of their kinds is in the file.
        const QByteArray file = readBytes(path);
        for (const char* marker : {"AcDbLine", "AcDbCircle", "AcDbPolyline", "AcDbText", "AcDbBlockReference"}) {
            const uint32_t size = uint32_t(std::strlen(marker));
            const QByteArray group = QByteArray(reinterpret_cast<const char*>(&size), 4) + marker;
            EXPECT_FALSE(file.contains(group)) << marker;
        }

        Database back(false);
        ASSERT_EQ(back.readDwgFile(path), ES::eOk);
        EXPECT_EQ(back.dwgCodePage(), page.codePage);
        std::string fromDwg;
        ASSERT_EQ(writeDxf(back, fromDwg), ES::eOk);
        EXPECT_EQ(describe(back), describe(db));

        Database viaDxf(false);
        ASSERT_EQ(readDxf(viaDxf, expected), ES::eOk);
        std::string fromDxf;
        ASSERT_EQ(writeDxf(viaDxf, fromDxf), ES::eOk);
        // The DXF's points in the plane of a normal off Z come back a few units in the last place
        // off; the records' do not.
        EXPECT_EQ(realsRounded(fromDwg), realsRounded(fromDxf));
    }
}

namespace {

// Saves a drawing as .dwg and as DXF, the .dwg's drawing in less room than the DXF, and reads the
// .dwg back into another.
void saveSmallerDwgAndReadBack(Database& db, const std::string& name, Database& back)
{
    const std::string dwg = workPath(name + ".dwg"), dxf = workPath(name + ".dxf");
    ASSERT_EQ(db.saveAs(dwg), ES::eOk);
    ASSERT_EQ(db.saveAs(dxf), ES::eOk);
    EXPECT_LT(u32(readBytes(dwg), 21), uint32_t(readBytes(dxf).size()));
    ASSERT_EQ(back.readDwgFile(dwg), ES::eOk);
}

}  // namespace

// A lightweight polyline's record keeps each number as it is, whether it repeats the vertex
// before, fits a float or needs a double; and a long polyline of short numbers, as drawings hold
// them, takes less room in the .dwg than in its DXF.
TEST(DrawingFile, PolylineRecordsKeepEveryNumberInLessRoomThanTheirDxf)
{
    const double forms[] = {0.0, -0.0, 0.5, -3.25, 0.1, 1.0 / 3, 16777217.0, 1e20, 3.0e38, 1e-310, -1e300};
    std::vector<Polyline::Vertex> odd;
    for (double x : forms)
        for (double y : forms) {
            const size_t k = odd.size();
            const double width = k % 7 == 0 ? 1.0 / 3 : 0;
            odd.push_back({{x, y}, k % 5 == 0 ? 0.25 * double(k % 3) - 0.1 : 0, width, width / 2});
        }
    std::vector<Polyline::Vertex> plain;
    for (int i = 0; i < 10000; ++i)
        plain.push_back({{i % 1000 / 2 + (i % 2 ? 0.5 : 0.0), double(i / 1000 % 10)}, 0, 0, 0});
    Database db;
    {
        ObjectPtr<BlockTableRecord> ms(db.modelSpaceId(), OpenMode::ForWrite);
        for (const auto* vertices : {&odd, &plain}) {
            auto* pl = new Polyline;
            for (const Polyline::Vertex& v : *vertices)
                pl->addVertexAt(pl->numVerts(), v.point, v.bulge, v.startWidth, v.endWidth);
            ASSERT_EQ(ms->appendAcDbEntity(pl), ES::eOk);
            pl->close();
        }
    }
    Database back(false);
    ASSERT_NO_FATAL_FAILURE(saveSmallerDwgAndReadBack(db, "polylines", back));
    ObjectPtr<BlockTableRecord> ms(back.modelSpaceId(), OpenMode::ForRead);
    ASSERT_EQ(ms->entityIds().size(), 2u);
    const auto bits = [](const Polyline::Vertex& v) {
        return std::array<uint64_t, 5>{std::bit_cast<uint64_t>(v.point.x), std::bit_cast<uint64_t>(v.point.y),
                                       std::bit_cast<uint64_t>(v.bulge), std::bit_cast<uint64_t>(v.startWidth),
                                       std::bit_cast<uint64_t>(v.endWidth)};
    };
    for (size_t n = 0; n < 2; ++n) {
        const std::vector<Polyline::Vertex>& written = n == 0 ? odd : plain;
        ObjectPtr<Entity> e(ms->entityIds()[n], OpenMode::ForRead);
        const auto* pl = dynamic_cast<const Polyline*>(e.get());
        ASSERT_TRUE(pl);
        ASSERT_EQ(pl->numVerts(), written.size());
        for (size_t i = 0; i < written.size(); ++i)
            ASSERT_EQ(bits(pl->vertices()[i]), bits(written[i])) << "polyline " << n << ", vertex " << i;
    }
}

// The groups of an entity kept as groups (a hatch of many points, a solid) come back from a .dwg
// as they went, every number to the bit and every text as it was, in less room than their DXF.
TEST(DrawingFile, PackedGroupsKeepEveryValueInLessRoomThanTheirDxf)
{
    const double forms[] = {0.5, -3.25, 0.1, 1.0 / 3, 16777217.0, 1e20, 3.0e38, 1e-310, -1e300};
    // Texts each side of the longest that a byte gives the size of.
    OtherEntity::Groups odd{{100, "AcDbHatch"}, {2, "SOLID"}, {70, "1"}, {91, "-2147483648"}, {1, std::string(300, 'w')},
                            {1, std::string(254, 'a')}, {1, std::string(255, 'b')}, {1, std::string(256, 'c')},
                            {1, ""}, {10, "1.50"}, {20, " 2"}};
    for (double x : forms)
        for (double y : forms) {
            odd.push_back(10, dxf::num(x));
            odd.push_back(20, dxf::num(y));
            odd.push_back(40, dxf::num(x * y));
        }
    // A boundary as a writer of short numbers gives it, which repeats many of them.
    OtherEntity::Groups plain{{100, "AcDbHatch"}, {2, "SOLID"}, {93, "10000"}};
    for (int i = 0; i < 10000; ++i) {
        plain.push_back(10, std::to_string(i % 1000 / 2) + (i % 2 ? ".5" : ""));
        plain.push_back(20, std::to_string(i / 1000 % 10) + (i % 3 ? ".0" : ""));
    }
    // So many that they go in runs side by side, each packed afresh.
    OtherEntity::Groups many{{100, "AcDbHatch"}};
    for (int k = 0; k < 2000; ++k)
        for (const auto& [code, value] : odd)
            if (code != 100)
                many.push_back(code, value);
    Database db;
    db.registerApplication("VANTREL");
    {
        ObjectPtr<BlockTableRecord> ms(db.modelSpaceId(), OpenMode::ForWrite);
        for (const auto* groups : {&odd, &plain, &odd, &many}) {
            auto* e = new OtherEntity(groups == &plain ? "SOLID" : "HATCH", *groups);
            ASSERT_EQ(ms->appendAcDbEntity(e), ES::eOk);
            ASSERT_EQ(e->setXData({{1001, "VANTREL"}, {1040, 0.1}, {1040, 0.1}, {1071, 7}, {1000, "x"}}), ES::eOk);
            e->close();
        }
    }
    Database back(false);
    ASSERT_NO_FATAL_FAILURE(saveSmallerDwgAndReadBack(db, "hatches", back));
    ObjectPtr<BlockTableRecord> ms(back.modelSpaceId(), OpenMode::ForRead);
    ASSERT_EQ(ms->entityIds().size(), 4u);
    size_t n = 0;
    for (const auto* groups : {&odd, &plain, &odd, &many}) {
        ObjectPtr<Entity> e(ms->entityIds()[n++], OpenMode::ForRead);
        const auto* other = dynamic_cast<const OtherEntity*>(e.get());
        ASSERT_TRUE(other);
        EXPECT_TRUE(std::equal(other->groups().begin(), other->groups().end(), groups->begin(), groups->end()))
            << "entity " << n;
        const XData xdata = e->xData();
        ASSERT_EQ(xdata.size(), 5u);
        EXPECT_EQ(std::bit_cast<uint64_t>(xdata[2].real()), std::bit_cast<uint64_t>(0.1));
        EXPECT_EQ(xdata[3].integer(), 7);
    }
}

// A direct record whose value a setter refuses gives no entity, and the names it gives are in
// their tables afterwards all the same, as an entity of a DXF file that the reader leaves out.
TEST(DrawingFile, RefusedRecordsStillMakeTheirNames)
{
    Database db;
    db.registerApplication("ONLYHERE");
    {
        LayerTable* layers = nullptr;
        db.getLayerTable(layers, OpenMode::ForWrite);
        auto* l = new LayerTableRecord;
        l->setName("Refused");
        layers->add(l);
        l->close();
        layers->close();
        ObjectPtr<BlockTableRecord> ms(db.modelSpaceId(), OpenMode::ForWrite);
        auto* c = new Circle({1, 2, 0}, Vector3d::kZAxis, 4);
        c->setLayer("Refused");
        ms->appendAcDbEntity(c);
        ASSERT_EQ(c->setXData({{1001, "ONLYHERE"}, {1000, "x"}}), ES::eOk);
        c->close();
    }
    const std::string path = workPath("refused.dwg");
    ASSERT_EQ(db.saveAs(path), ES::eOk);
    // The circle's radius (after the common fields and its centre) made 0.
    QByteArray file = readBytes(path);
    const QByteArray head("\0\0\0\0\3", 5);
    qsizetype at = file.indexOf(head);
    while (at >= 0 && !(file.at(at + 9) == 2 && file.at(at + 10) == 0))
        at = file.indexOf(head, at + 1);
    ASSERT_GE(at, 0);
    const double zero = 0;
    file.replace(at + 9 + 54 + 24, 8, QByteArray(reinterpret_cast<const char*>(&zero), 8));
    // And the application's record in the table renamed: only the circle's data names it.
    const qsizetype app = file.indexOf(QByteArray("\x08\0\0\0ONLYHERE", 12));
    ASSERT_GE(app, 0);
    ASSERT_LT(app, at);
    file[app + 11] = 'X';
    writeBytes(path, file);

    Database back(false);
    ASSERT_EQ(back.readDwgFile(path), ES::eOk);
    ObjectPtr<BlockTableRecord> ms(back.modelSpaceId(), OpenMode::ForRead);
    ASSERT_TRUE(ms);
    EXPECT_TRUE(ms->entityIds().empty());
    EXPECT_FALSE(back.layerIdBytes("Refused").isNull());
    EXPECT_TRUE(back.isApplicationRegistered("ONLYHERX"));
    EXPECT_TRUE(back.isApplicationRegistered("ONLYHERE"));
}

// A file may give its objects handles up to the top of their range: new objects then take free
// handles below them (never 0), whether the file is DXF or a .dwg whose scan or record says so,
// and the drawing saves and reads back whole.
TEST(DrawingFile, HandlesAtTheTopLeaveRoomForNewObjects)
{
    const auto lineDxf = [](const char* handle) {
        return QByteArray("0\nSECTION\n2\nENTITIES\n0\nLINE\n5\n") + handle + "\n0\nENDSEC\n0\nEOF\n";
    };
    writeBytes(workPath("top.dxf"), lineDxf("FFFFFFFFFFFFFFFF"));
    SaveOptions plain;
    plain.withPreview = false;
    {
        // Its scan and its line's record carry the handle.
        Database db(false);
        ASSERT_EQ(readDxfFile(db, dataPath("handle-near-top.dxf")), ES::eOk);
        ASSERT_EQ(db.saveAs(workPath("top-1.dwg"), plain), ES::eOk);
    }
    {
        // Only its line's record does.
        Database db;
        ObjectPtr<BlockTableRecord> ms(db.modelSpaceId(), OpenMode::ForWrite);
        auto* line = new Line({0, 0, 0}, {1, 0, 0});
        ms->appendAcDbEntity(line);
        line->close();
        ms.close();
        ASSERT_EQ(db.saveAs(workPath("record-top.dwg"), plain), ES::eOk);
        QByteArray file = readBytes(workPath("record-top.dwg"));
        const dwgtest::DrawingGroups groups = dwgtest::DrawingGroupsOf(file);
        ASSERT_EQ(groups.records.size(), 1u);
        file.replace(groups.records[0] + 2, 8, QByteArray(8, '\xFF')).replace(groups.records[0] + 2, 1, "\xFE");
        writeBytes(workPath("record-top.dwg"), file);
    }
    for (const std::string& path : {dataPath("handle-near-top.dxf"), workPath("top.dxf"), workPath("top-1.dwg"),
                                    workPath("record-top.dwg")}) {
        SCOPED_TRACE(path);
        Database db(false);
        ASSERT_EQ(db.readDwgFile(path), ES::eOk);
        std::set<uint64_t> handles;
        {
            ObjectPtr<BlockTableRecord> ms(db.modelSpaceId(), OpenMode::ForWrite);
            ASSERT_TRUE(ms);
            for (ObjectId id : ms->entityIds())
                handles.insert(id.handle());
            // The second line drawn is where the handles ran out.
            for (int k = 0; k < 3; ++k) {
                auto* line = new Line({0, double(k), 0}, {5, double(k), 0});
                ObjectId id;
                ASSERT_EQ(ms->appendAcDbEntity(id, line), ES::eOk);
                EXPECT_FALSE(id.isNull());
                EXPECT_TRUE(handles.insert(id.handle()).second) << std::hex << id.handle();
                line->close();
            }
        }
        EXPECT_EQ(handles.size(), 4u);
        EXPECT_EQ(handles.count(0), 0u);
        // A vertex's name (a handle that no object has, taken where the handles wrapped) stays
        // the vertex's: no new object takes it, nor one that asks for it.
        ObjectId polyline;
        {
            ObjectPtr<BlockTableRecord> ms(db.modelSpaceId(), OpenMode::ForWrite);
            auto* pl = new Polyline2d;
            pl->appendVertex({0, 0});
            pl->appendVertex({3, 1}, 0.5);
            ASSERT_EQ(ms->appendAcDbEntity(polyline, pl), ES::eOk);
            pl->close();
        }
        const uint64_t vertex = db.subentityHandle(polyline, 1);
        EXPECT_TRUE(handles.insert(polyline.handle()).second);
        EXPECT_TRUE(handles.insert(vertex).second) << std::hex << vertex;
        {
            ObjectPtr<BlockTableRecord> ms(db.modelSpaceId(), OpenMode::ForWrite);
            for (int k = 0; k < 3; ++k) {
                auto* circle = new Circle({double(k), 9, 0}, Vector3d::kZAxis, 1);
                ObjectId id;
                ASSERT_EQ(ms->appendAcDbEntity(id, circle), ES::eOk);
                EXPECT_TRUE(handles.insert(id.handle()).second) << std::hex << id.handle();
                circle->close();
            }
        }
        EXPECT_NE(db.addObjectRaw(std::make_unique<Line>(), {}, vertex).handle(), vertex);
        ObjectId owner;
        int index = -1;
        EXPECT_TRUE(db.subentityOf(vertex, owner, index));
        EXPECT_EQ(owner, polyline);
        EXPECT_EQ(index, 1);
        for (const char* saved : {"saved.dwg", "saved.dxf"}) {
            ASSERT_EQ(db.saveAs(workPath(saved)), ES::eOk);
            Database back(false);
            ASSERT_EQ(back.readDwgFile(workPath(saved)), ES::eOk) << saved;
            EXPECT_EQ(describe(back), describe(db)) << saved;
        }
        // The handles that the writer makes up (tables, block ends, vertices) are no object's:
        // every handle in the file is one thing's, as ezdxf's audit finds too.
        const QByteArray dxf = readBytes(workPath("saved.dxf"));
        std::set<std::string> written;
        const QList<QByteArray> lines = dxf.split('\n');
        for (qsizetype i = 0; i + 1 < lines.size(); i += 2)
            if (const QByteArray code = lines[i].trimmed(); code == "5" || code == "105")
                EXPECT_TRUE(written.insert(lines[i + 1].trimmed().toStdString()).second) << lines[i + 1].toStdString();
        EXPECT_FALSE(runScript("describe.py", {QString::fromStdString(workPath("saved.dxf")), QStringLiteral("--audit")}).empty());
    }
}

// A line with a coordinate far from the others keeps every digit of both ends, saved as DXF and
// as .dwg; a .dwg whose real is no number (NaN, an infinity) is refused as the DXF is.
TEST(DrawingFile, HugeCoordinatesKeepEveryDigitAndNoNumberIsRefused)
{
    for (const double huge : {1e15, 1e16, 1e17, 1e300, 1e308, -1.7976931348623157e308}) {
        SCOPED_TRACE(huge);
        Database db;
        addLine(db, {huge, 2, 0}, {3, 4, 5});
        addLine(db, {3, 4, 5}, {1, 2, huge});
        for (const char* saved : {"huge.dwg", "huge.dxf"}) {
            ASSERT_EQ(db.saveAs(workPath(saved)), ES::eOk);
            Database back(false);
            ASSERT_EQ(back.readDwgFile(workPath(saved)), ES::eOk) << saved;
            ObjectPtr<BlockTableRecord> ms(back.modelSpaceId(), OpenMode::ForRead);
            ASSERT_EQ(ms->entityIds().size(), 2u);
            ObjectPtr<Line> a(ms->entityIds()[0], OpenMode::ForRead), b(ms->entityIds()[1], OpenMode::ForRead);
            EXPECT_EQ(a->startPoint(), Point3d(huge, 2, 0)) << saved;
            EXPECT_EQ(a->endPoint(), Point3d(3, 4, 5)) << saved;
            EXPECT_EQ(b->startPoint(), Point3d(3, 4, 5)) << saved;
            EXPECT_EQ(b->endPoint(), Point3d(1, 2, huge)) << saved;
        }
    }
    // A line as groups (a reference array goes as groups) whose real is made no number.
    Database db;
    addLine(db, {1.5, 2, 0}, {3, 4, 0});
    SaveOptions plain;
    plain.withPreview = false;
    ASSERT_EQ(db.saveAs(workPath("nan.dwg"), plain), ES::eOk);
    const QByteArray file = readBytes(workPath("nan.dwg"));
    const dwgtest::DrawingGroups groups = dwgtest::DrawingGroupsOf(file);
    ASSERT_EQ(groups.records.size(), 1u);
    // The record holds 1.5 as its first coordinate.
    const double given = 1.5;
    const qsizetype at = file.indexOf(QByteArray(reinterpret_cast<const char*>(&given), 8), groups.records[0]);
    ASSERT_GT(at, 0);
    for (const double bad : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
        QByteArray damaged = file;
        damaged.replace(at, 8, QByteArray(reinterpret_cast<const char*>(&bad), 8));
        writeBytes(workPath("nan.dwg"), damaged);
        Database back(false);
        EXPECT_EQ(back.readDwgFile(workPath("nan.dwg")), ES::eBadDwgHeader) << bad;
        EXPECT_EQ(drawingFileProblem().toStdString(),
                  "the drawing is damaged (its record at byte " + std::to_string(groups.recordGroups[0]) + " is refused)");
    }

    // Each field of the records, and a colour of groups, given a value that is no number of its
    // group (no number, an infinity; a colour past by layer): the drawing is refused, as DXF and as
    // .dwg alike, whichever field holds it.
    struct Field {
        const char* what;
        std::string entity;  // of DXF
        int code;            // the group that gives the field
        int at;              // where the record holds it; -1: in the value of the binary group
        int size = 8;        // of a real: a double or a float
    };
    const std::string line = "0\nLINE\n8\n0\n62\n5\n39\n0.25\n10\n1\n20\n2\n30\n3\n11\n4\n21\n5\n31\n6\n"
                             "210\n0\n220\n0\n230\n1\n";
    const std::string arc = "0\nARC\n8\n0\n10\n1\n20\n2\n30\n0\n40\n3\n50\n10\n51\n80\n";
    const std::string text = "0\nTEXT\n8\n0\n10\n1\n20\n2\n30\n0\n40\n2.5\n50\n15\n41\n0.8\n51\n5\n1\nt\n";
    const std::string insert = "0\nINSERT\n8\n0\n2\nB\n10\n1\n20\n2\n30\n0\n41\n2\n42\n3\n43\n4\n50\n30\n";
    // (Its first vertex: form 0x35 at 67, X and Y as floats, bulge, start and end width.)
    const std::string polyline = "0\nLWPOLYLINE\n8\n0\n90\n2\n38\n0.5\n10\n1\n20\n2\n40\n0.25\n41\n0.75\n42\n0.5\n"
                                 "10\n3\n20\n4\n";
    const std::string point = "0\nPOINT\n8\n0\n62\n5\n10\n1\n20\n2\n30\n0\n";
    const Field fields[] = {
        {"a line's colour", line, 62, 18},       {"a line's thickness", line, 39, 22},
        {"a line's normal X", line, 210, 30},    {"a line's normal Y", line, 220, 38},
        {"a line's normal Z", line, 230, 46},    {"a line's start X", line, 10, 54},
        {"a line's start Z", line, 30, 70},      {"a line's end X", line, 11, 78},
        {"a line's end Y", line, 21, 86},        {"a line's end Z", line, 31, 94},
        {"an arc's radius", arc, 40, 78},        {"an arc's start angle", arc, 50, 86},
        {"an arc's end angle", arc, 51, 94},     {"a text's height", text, 40, 102},
        {"a text's rotation", text, 50, 110},    {"a text's width", text, 41, 118},
        {"a text's slant", text, 51, 126},       {"a reference's X scale", insert, 41, 82},
        {"a reference's rotation", insert, 50, 106}, {"a polyline's elevation", polyline, 38, 54},
        {"a polyline's vertex X", polyline, 10, 68, 4}, {"a polyline's vertex Y", polyline, 20, 72, 4},
        {"a polyline's bulge", polyline, 42, 76},      {"a polyline's start width", polyline, 40, 84},
        {"a polyline's end width", polyline, 41, 92},  {"a point's colour", point, 62, -1},
    };
    const auto drawingOf = [](const std::string& entity) {
        return "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nB\n10\n0\n20\n0\n30\n0\n0\nENDBLK\n0\nENDSEC\n"
               "0\nSECTION\n2\nENTITIES\n" + entity + "0\nENDSEC\n0\nEOF\n";
    };
    std::map<std::string, QByteArray> saved;  // by entity
    for (const Field& f : fields) {
        SCOPED_TRACE(f.what);
        const std::string good = drawingOf(f.entity);
        if (!saved.count(f.entity)) {
            Database read(false);
            ASSERT_EQ(readDxf(read, good), ES::eOk);
            ASSERT_EQ(read.saveAs(workPath("field.dwg"), plain), ES::eOk);
            saved[f.entity] = readBytes(workPath("field.dwg"));
        }
        const QByteArray& dwg = saved[f.entity];
        const dwgtest::DrawingGroups groups = dwgtest::DrawingGroupsOf(dwg);
        qsizetype at = -1;
        if (f.at >= 0) {
            ASSERT_EQ(groups.records.size(), 1u);
            at = groups.records[0] + f.at;
            if (f.entity == polyline)
                ASSERT_EQ(dwg.at(groups.records[0] + 67), 0x35);
        } else {
            for (size_t k = 0; k + 1 < groups.starts.size() && at < 0; ++k)
                if (dwgtest::U32At(dwg, groups.starts[k]) == uint32_t(f.code))
                    at = groups.starts[k] + 5;
            ASSERT_GE(at, 0);
        }
        const bool colour = f.code == 62;
        const size_t value = good.find("\n" + std::to_string(f.code) + "\n", good.find("ENTITIES")) + 1 +
                             std::to_string(f.code).size() + 1;
        const std::vector<std::string> texts =
            colour ? std::vector<std::string>{"257", "-1", "300"} : std::vector<std::string>{"nan", "inf", "-inf"};
        for (const std::string& bad : texts) {
            SCOPED_TRACE(bad);
            std::string dxf = good;
            dxf.replace(value, dxf.find('\n', value) - value, bad);
            Database fromDxf(false);
            EXPECT_EQ(readDxf(fromDxf, dxf), ES::eBadDwgHeader);
            QByteArray damaged = dwg;
            if (colour) {
                const int32_t c = std::stoi(bad);
                damaged.replace(at, 4, QByteArray(reinterpret_cast<const char*>(&c), 4));
            } else if (f.size == 4) {
                const float d = std::strtof(bad.c_str(), nullptr);
                damaged.replace(at, 4, QByteArray(reinterpret_cast<const char*>(&d), 4));
            } else {
                const double d = std::strtod(bad.c_str(), nullptr);
                damaged.replace(at, 8, QByteArray(reinterpret_cast<const char*>(&d), 8));
            }
            writeBytes(workPath("field.dwg"), damaged);
            Database fromDwg(false);
            EXPECT_EQ(fromDwg.readDwgFile(workPath("field.dwg")), ES::eBadDwgHeader);
        }
    }
}

// After a read, every handle is one object's: those the reader makes on the way (tables, records
// of blocks that only entities name) never take one that a later object of the file has.
TEST(DrawingFile, EveryHandleIsOneObjectsAfterTheRead)
{
    // Blocks and a layer known only from entities, whose handles lie just above the few the file
    // gives before them.
    const std::string made = "0\nSECTION\n2\nENTITIES\n0\nINSERT\n5\n1\n8\nNEW\n2\nB1\n0\nINSERT\n5\n2\n2\nB2\n"
                             "0\nLINE\n5\n3\n8\nL\n0\nLINE\n5\n4\n0\nLINE\n5\n5\n0\nLINE\n5\n6\n0\nLINE\n5\n7\n"
                             "0\nLINE\n5\n8\n0\nLINE\n5\n9\n0\nLINE\n5\nA\n0\nLINE\n5\nB\n0\nLINE\n5\nC\n0\nENDSEC\n"
                             "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n5\nD\n2\nB3\n0\nLINE\n5\nE\n0\nENDBLK\n0\nENDSEC\n0\nEOF\n";
    writeBytes(workPath("made.dxf"), QByteArray::fromStdString(made));
    Database db(false);
    ASSERT_EQ(readDxfFile(db, workPath("made.dxf")), ES::eOk);
    ASSERT_EQ(db.saveAs(workPath("made.dwg")), ES::eOk);
    for (const std::string& path :
         {workPath("made.dxf"), workPath("made.dwg"), dataPath("pipes-950.dxf"), dataPath("pipes-2018.dxf"),
          dataPath("r12.dxf"), dataPath("polylines.dxf"), dataPath("selfinsert.dxf"), dataPath("old-layout.dwg"),
          dataPath("binary-layout.dwg"), dataPath("scanned-layout.dwg"), dataPath("record-layout.dwg")}) {
        SCOPED_TRACE(path);
        Database read(false);
        ASSERT_EQ(read.readDwgFile(path), ES::eOk);
        std::string dxf;
        ASSERT_EQ(writeDxf(read, dxf), ES::eOk);
        std::set<std::string> handles;
        std::istringstream in(dxf);
        std::string code, value;
        size_t lines = 0;
        bool header = false, section = false;  // the header's $HANDSEED is no object's
        while (std::getline(in, code) && std::getline(in, value)) {
            lines += 2;
            const int c = std::stoi(code);
            if (section || (c == 0 && value == "ENDSEC"))
                header = section && c == 2 && value == "HEADER";
            section = c == 0 && value == "SECTION";
            if ((c == 5 || c == 105) && !header)
                EXPECT_TRUE(handles.insert(value).second) << value << " at line " << lines;
        }
        if (path == workPath("made.dxf") || path == workPath("made.dwg"))
            for (const char* h : {"1", "2", "3", "C", "E"})
                EXPECT_TRUE(handles.count(h)) << h;
    }
}

// A drawing read from DXF reads back from its .dwg as the same drawing:
// - when a group of code 0 inside a section says SECTION or EOF (the type of an entity, a record,
//   an object; a header variable's group): only between sections do they start a section or end
//   the drawing;
// - when an entity that the model refuses, kept as its groups, names a kind that the .dwg holds as
//   a direct record: it goes as its groups.
TEST(DrawingFile, WhatADxfFileHoldsReadsBackFromItsDwgAsTheSameDrawing)
{
    const std::string line = "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n1\n";
    const std::string entities = "0\nSECTION\n2\nENTITIES\n" + line + "0\nENDSEC\n";
    const struct {
        const char* what;
        std::string dxf;
    } rows[] = {
        {"an entity of a block that references it",
         "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nA\n10\n0\n20\n0\n" + line +
             "0\nSECTION\n8\n0\n2\nENTITIES\n0\nINSERT\n8\n0\n2\nA\n10\n0\n20\n0\n0\nENDBLK\n0\nENDSEC\n"
             "0\nSECTION\n2\nENTITIES\n0\nINSERT\n8\n0\n2\nA\n10\n0\n20\n0\n0\nENDSEC\n0\nEOF\n"},
        {"an entity of model space", "0\nSECTION\n2\nENTITIES\n" + line + "0\nSECTION\n8\n0\n" + line +
                                         "0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n"},
        {"an object", entities + "0\nSECTION\n2\nOBJECTS\n0\nSECTION\n5\n99\n330\n0\n0\nENDSEC\n0\nEOF\n"},
        {"a table's record",
         "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nVIEW\n0\nSECTION\n5\n98\n0\nENDTAB\n0\nENDSEC\n" + entities + "0\nEOF\n"},
        {"a header variable's group",
         "0\nSECTION\n2\nHEADER\n9\n$ODD\n0\nSECTION\n0\nENDSEC\n" + entities + "0\nEOF\n"},
        {"an entity named as the drawing's end",
         "0\nSECTION\n2\nENTITIES\n0\nEOF\n8\n0\n" + line + "0\nENDSEC\n0\nEOF\n"},
        {"a circle of radius 0, kept as groups",
         "0\nSECTION\n2\nENTITIES\n0\nCIRCLE\n8\n0\n10\n1\n20\n2\n40\n0\n0\nENDSEC\n0\nEOF\n"},
        {"an arc of radius -5, kept as groups",
         "0\nSECTION\n2\nENTITIES\n0\nARC\n8\n0\n10\n1\n20\n2\n40\n-5\n50\n0\n51\n90\n0\nENDSEC\n0\nEOF\n"},
        {"a circle and a text in a slanted plane, whose plane coordinates the world's do not give back",
         "0\nSECTION\n2\nENTITIES\n0\nCIRCLE\n8\n0\n10\n1\n20\n2\n30\n0\n40\n3\n210\n0\n220\n7\n230\n1\n"
         "0\nTEXT\n8\n0\n10\n1.1\n20\n2.3\n30\n0.7\n40\n1\n1\nx\n210\n0.3\n220\n7\n230\n1\n0\nENDSEC\n0\nEOF\n"},
        {"a table whose name has a blank after it, written as given",
         "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nVPORT \n0\nENDTAB\n0\nTABLE\n2\nODD \n0\nENDTAB\n0\nENDSEC\n" + entities +
             "0\nEOF\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        [&] {
            writeBytes(workPath("marker.dxf"), QByteArray::fromStdString(row.dxf));
            Database db(false);
            ASSERT_EQ(readDxfFile(db, workPath("marker.dxf")), ES::eOk);
            std::string written, back;
            ASSERT_EQ(writeDxf(db, written), ES::eOk);
            ASSERT_EQ(db.saveAs(workPath("marker.dwg")), ES::eOk);
            Database read(false);
            ASSERT_EQ(read.readDwgFile(workPath("marker.dwg")), ES::eOk) << drawingFileProblem().toStdString();
            ASSERT_EQ(writeDxf(read, back), ES::eOk);
            EXPECT_EQ(back, written);
        }();
    }
}
