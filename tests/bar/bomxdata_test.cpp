// The BOM extended data as entities carry it, writing and removing it on real drawings, and the
// text form of entity names.
#include "bar/drawing/bomxdata.h"

#include "drawingfixture.h"

#include "cad/result.h"

#include <gtest/gtest.h>
#include <string>

namespace {

cad::XData TaggedBom(const std::string& id, const std::string& name, const std::string& memo)
{
    return {{1001, kBomApplication}, {1000, id}, {1000, name}, {1000, memo}};
}

cad::XData Strings(const char* app, std::vector<std::string> strings)
{
    cad::XData data{{1001, app}};
    for (std::string& s : strings)
        data.push_back({1000, std::move(s)});
    return data;
}

std::string Repeat(const std::string& s, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

TEST(ParseBomXData, Forms)
{
    const std::string han = "\xe7\xae\xa1";  // one character, three bytes
    struct Case {
        const char* what;
        cad::XData data;
        bool valid;
        std::string id, name, memo, sixth;
        std::vector<std::string> childIds;
    };
    const Case cases[] = {
        {"as the plug-in writes it", TaggedBom("A1", "Pipe", "m"), true, "A1", "Pipe", "m", "", {}},
        {"application name in lower case", Strings("vantrel", {"A1"}), true, "A1", "", "", "", {}},
        {"twelve strings: the record and one child",
         Strings("VANTREL", {"A1", "n1", "m1", "4", "5", "6", "C1", "n2", "m2", "", "", ""}), true, "A1", "n1",
         "m1", "6", {"C1"}},
        {"an incomplete group after a complete one is dropped",
         Strings("VANTREL", {"A1", "n1", "m1", "4", "5", "6", "C1"}), true, "A1", "n1", "m1", "6", {}},
        {"five strings alone are the record", Strings("VANTREL", {"A1", "n", "m", "4", "5"}), true, "A1", "n", "m", "", {}},
        {"another application first", Strings("OTHER", {"A1"}), false, "", "", "", "", {}},
        {"blanks around the ID", Strings("VANTREL", {"  A1 \t"}), true, "A1", "", "", "", {}},
        // What the drawing holds is read whole, however long: a field's width limits what is typed.
        {"an ID of 200 characters is kept whole", Strings("VANTREL", {std::string(200, 'x')}), true,
         std::string(200, 'x'), "", "", "", {}},
        {"a long ID of Chinese characters is kept whole", Strings("VANTREL", {Repeat(han, 50)}), true,
         Repeat(han, 50), "", "", "", {}},
        {"a memo of 300 bytes is kept whole", Strings("VANTREL", {"A1", "n", std::string(300, 'm')}), true, "A1", "n",
         std::string(300, 'm'), "", {}},
        {"a name of 200 bytes is kept whole", Strings("VANTREL", {"A2", std::string(200, 'y')}), true, "A2",
         std::string(200, 'y'), "", "", {}},
        {"a number ends the walk", cad::XData{{1001, "VANTREL"}, {1000, "A1"}, {1070, int32_t(5)}, {1000, "late"}},
         false, "A1", "", "", "", {}},
        {"no data", {}, true, "", "", "", "", {}},
    };
    const auto expect = [](const Case& c, const BomXData& record) {
        EXPECT_EQ(record.id, c.id);
        EXPECT_EQ(record.name, c.name);
        EXPECT_EQ(record.memo, c.memo);
        EXPECT_EQ(record.further[2], c.sixth);
        std::vector<std::string> childIds;
        for (const auto& child : record.children)
            childIds.push_back(child->id);
        EXPECT_EQ(childIds, c.childIds);
    };
    // A scan's reader takes the same data in place from entities, one reader for every case and
    // each case twice, the second time from what it kept.
    BomXDataReader reader;
    for (int pass = 0; pass < 2; ++pass)
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            BomXData record;
            record.children.push_back(std::make_unique<BomXData>());  // left over from an earlier use
            EXPECT_EQ(ParseBomXData(c.data, record), c.valid);
            expect(c, record);

            cad::Line carrier;
            ASSERT_EQ(carrier.setXData(c.data), cad::Es::eOk);
            const BomXData* read = reader.Read(carrier);
            ASSERT_EQ(read != nullptr, !c.id.empty());
            if (read)
                expect(c, *read);
        }
}

TEST(HandleText, FormatsAndParsesBothWords)
{
    QString text;
    FormatHandleText(text, {12, -5});
    EXPECT_EQ(text, "12--5");
    EntityNameWords words;
    ParseHandleText(words, text);
    EXPECT_EQ(words, (EntityNameWords{12, -5}));
    FormatHandleText(text, {INT32_MAX, INT32_MIN});
    EXPECT_EQ(text, "2147483647--2147483648");
    ParseHandleText(words, text);
    EXPECT_EQ(words, (EntityNameWords{INT32_MAX, INT32_MIN}));

    const std::pair<const char*, EntityNameWords> parsed[] = {
        {"12-34", {12, 34}}, {"7x-8y", {7, 8}}, {"-", {0, 0}}, {"42", {42, 0}}};
    for (const auto& [input, expected] : parsed) {
        ParseHandleText(words, input);
        EXPECT_EQ(words, expected) << input;
    }
}

class BomXDataOnDrawings : public ::testing::Test {
protected:
    void SetUp() override
    {
        cad::documentManager().closeAllDocuments();
        m_doc = cad::documentManager().createNewDocument();
    }
    void TearDown() override { cad::documentManager().closeAllDocuments(); }
    static cad::XData DataOf(cad::ObjectId id)
    {
        cad::ObjectPtr<cad::DbObject> obj(id, cad::OpenMode::ForRead, true);
        return obj ? obj->xData(kBomApplication) : cad::XData{};
    }
    cad::Document* m_doc = nullptr;
};

TEST_F(BomXDataOnDrawings, SetAnswersWhetherTheDataWasStored)
{
    using drawingtest::Append;
    using drawingtest::NewLine;
    const cad::ObjectId plain = Append(NewLine());
    const BomTag tag = MakeBomTag("A1", QStringLiteral("管 Pipe"), "");
    const cad::XData written = {{1001, kBomApplication}, {1000, "A1"}, {1000, "\xe7\xae\xa1 Pipe"}, {1000, ""}};

    // "VANTREL" is not registered in this drawing: nothing is stored, and the answer says so.
    EXPECT_EQ(SetBomXData(plain, tag), cad::RTFAIL);
    EXPECT_TRUE(DataOf(plain).empty());

    m_doc->database()->registerApplication(kBomApplication);
    EXPECT_EQ(SetBomXData(plain, tag), cad::RTNORM);
    EXPECT_EQ(DataOf(plain), written);
    BomXData record;
    ParseBomXData(DataOf(plain), record);
    EXPECT_EQ(record.name, "\xe7\xae\xa1 Pipe");
    EXPECT_TRUE(record.children.empty());
    EXPECT_TRUE(record.further[0].empty() && record.further[1].empty() && record.further[2].empty());

    // The entity's own drawing is locked, not the current one.
    cad::Document* other = cad::documentManager().createNewDocument();
    ASSERT_EQ(cad::curDoc(), other);
    EXPECT_EQ(SetBomXData(plain, MakeBomTag("B2", "n", "m")), cad::RTNORM);
    EXPECT_EQ(DataOf(plain)[1], cad::XDataItem(1000, "B2"));
    EXPECT_FALSE(m_doc->isWriteLocked());

    EXPECT_EQ(SetBomXData(cad::ObjectId(), tag), cad::RTFAIL);
}

TEST_F(BomXDataOnDrawings, RemoveTakesTheDataOfBlockReferencesOnly)
{
    using drawingtest::Append;
    using drawingtest::Bom;
    const cad::ObjectId line = Append(drawingtest::NewLine(), Bom("A1"));
    const cad::ObjectId reference =
        Append(std::make_unique<cad::BlockReference>(cad::Point3d(), m_doc->database()->paperSpaceId()), Bom("B2"));
    const cad::ObjectId erased = Append(drawingtest::NewLine(), Bom("C3"));
    {
        cad::DocumentLock lock(m_doc);
        cad::ObjectPtr<cad::Entity>(erased, cad::OpenMode::ForWrite)->erase();
    }

    EXPECT_EQ(RemoveBomXData(line), cad::RTFAIL);
    EXPECT_EQ(DataOf(line), Bom("A1"));
    EXPECT_EQ(RemoveBomXData(reference), cad::RTNORM);
    EXPECT_TRUE(DataOf(reference).empty());
    EXPECT_EQ(SetBomXData(erased, MakeBomTag("X", "", "")), cad::RTFAIL);
    EXPECT_EQ(DataOf(erased), Bom("C3"));
    EXPECT_FALSE(m_doc->isWriteLocked());
}

}  // namespace

// A name longer than its field in the drawing's code page (64 Chinese characters, second bytes a
// backslash or a caret among them) is read whole in drawings of every code page, and a name that
// differs from it only in its last character stays another name.
TEST_F(BomXDataOnDrawings, LongNamesAreReadWholeInEveryCodePage)
{
    const QString base = QStringLiteral("許功蓋回英").repeated(13).left(63);
    const QString names[] = {base + QStringLiteral("閥"), base + QStringLiteral("管")};
    for (const auto& [version, codePage] : {std::pair{"AC1015", "ANSI_950"}, {"AC1015", "ANSI_936"}, {"AC1032", "ANSI_1252"}}) {
        SCOPED_TRACE(std::string(version) + " " + codePage);
        cad::Database* db = cad::documentManager().createNewDocument()->database();
        db->setDxfVersion(version);
        db->setDwgCodePage(codePage);
        db->registerApplication(kBomApplication);
        BomXDataReader reader;
        for (const QString& name : names) {
            const cad::ObjectId line = drawingtest::Append(drawingtest::NewLine());
            ASSERT_EQ(SetBomXData(line, "P1", name, name), cad::RTNORM);
            cad::ObjectPtr<cad::Entity> e(line, cad::OpenMode::ForRead);
            EXPECT_GT(e->xDataBytes().at(2).string()->size(), 127u);
            const BomXData* record = reader.Read(*e);
            ASSERT_TRUE(record);
            EXPECT_EQ(QString::fromStdString(record->name), name);
            EXPECT_EQ(QString::fromStdString(record->memo), name);
        }
    }
}

// The same bytes are other characters in another code page: a reader that goes from one drawing
// to another decodes each drawing's data by that drawing's code page.
TEST_F(BomXDataOnDrawings, AReaderDecodesByTheCodePageOfEachEntitysDrawing)
{
    const std::string bytes = "P\xbb\xd6";  // "P閥" in code page 950, "P恢" in 936
    std::vector<cad::ObjectId> lines;
    for (const char* codePage : {"ANSI_950", "ANSI_936"}) {
        cad::Database* db = cad::documentManager().createNewDocument()->database();
        db->setDxfVersion("AC1015");
        db->setDwgCodePage(codePage);
        db->registerApplication(kBomApplication);
        lines.push_back(drawingtest::Append(drawingtest::NewLine()));
        cad::DocumentLock lock(cad::curDoc());
        cad::ObjectPtr<cad::Entity> line(lines.back(), cad::OpenMode::ForWrite);
        ASSERT_EQ(line->setXDataBytes({{1001, kBomApplication}, {1000, bytes}}), cad::Es::eOk);
    }
    BomXDataReader reader;
    for (const int i : {0, 1, 0}) {
        cad::ObjectPtr<cad::Entity> line(lines[i], cad::OpenMode::ForRead);
        const BomXData* record = reader.Read(*line);
        ASSERT_TRUE(record);
        EXPECT_EQ(record->id, i == 0 ? "P閥" : "P恢") << i;
    }
}

// The BOM data of the same drawing in four code pages reads as its characters, and what the bar
// writes is stored in the drawing's code page, so that the drawing's own strings and the bar's
// read alike.
TEST_F(BomXDataOnDrawings, DataOfDrawingsOfEveryCodePageIsText)
{
    const std::pair<const char*, std::string> drawings[] = {{"pipes-950.dxf", "P\xbb\xd6" "2"},
                                                             {"pipes-936.dxf", "P\xe9\x79" "2"},
                                                             {"pipes-1252.dxf", "P\\U+95A52"},
                                                             {"pipes-2018.dxf", "P閥2"}};
    for (const auto& [file, idBytes] : drawings) {
        SCOPED_TRACE(file);
        cad::documentManager().closeAllDocuments();
        ASSERT_TRUE(cad::documentManager().openDocument(qEnvironmentVariable("VANTREL_TEST_DATA") + "/drawing/" + file));
        cad::Database* db = cad::curDoc()->database();
        cad::ObjectId line;
        cad::ObjectPtr<cad::BlockTableRecord> ms(db->modelSpaceId(), cad::OpenMode::ForRead);
        for (cad::ObjectId id : ms->entityIds())
            if (cad::ObjectPtr<cad::Line> l(id, cad::OpenMode::ForRead); l)
                line = id;
        ms.close();
        BomXData record;
        {
            cad::ObjectPtr<cad::Entity> e(line, cad::OpenMode::ForRead);
            ASSERT_TRUE(ReadEntityBomXData(*e, record));
        }
        EXPECT_EQ(record.id, "P閥1");
        EXPECT_EQ(record.name, "閘閥");
        EXPECT_EQ(record.memo, "鋼管");

        ASSERT_EQ(SetBomXData(line, MakeBomTag("P閥2", QStringLiteral("閘閥"), "鋼管")), cad::RTNORM);
        cad::ObjectPtr<cad::Entity> e(line, cad::OpenMode::ForRead);
        EXPECT_EQ(*e->xDataBytes().at(1).string(), idBytes);
        ASSERT_TRUE(ReadEntityBomXData(*e, record));
        EXPECT_EQ(record.id, "P閥2");
        EXPECT_EQ(record.name, "閘閥");
    }
}
