// Inserting a dropped block: the steps with typed answers, the plain INSERT for a block without
// settings, and the faults that left references and geometry behind.
#include "insertionfixture.h"

#include "bar/drawing/bomtag.h"
#include "bar/drawing/bomxdata.h"
#include "bar/texts/messagetable.h"
#include "folderpanes/blockdrag.h"
#include "blockfolders/blockinsertion.h"
#include "blockfolders/insertsetting.h"

#include <cmath>
#include <cstring>
#include <optional>

namespace {

// Cases whose angle comes from a settings file are checked against this factor, while cases whose
// angle is typed are checked against kDegreeToRadian; both are compared within 1e-12.
constexpr double kStoredDegree = 0.005555555555555556 * 3.141592654;

// What Read takes from one placed reference, so that a case can compare it field by field.
struct Placed {
    cad::Point3d position;
    cad::Scale3d scale;
    double rotation = 0;
    std::vector<std::string> attributes;
    std::vector<cad::Point3d> attributePoints;
    std::string bomId;  // of the "VANTREL" data
};

// On an id that does not open, the failed EXPECT is recorded and an empty Placed comes back, so
// the caller's size checks fail instead of crashing.
Placed Read(cad::ObjectId id)
{
    Placed p;
    cad::ObjectPtr<cad::BlockReference> ref(id, cad::OpenMode::ForRead);
    EXPECT_TRUE(ref);
    if (!ref)
        return p;
    p.position = ref->position();
    p.scale = ref->scaleFactors();
    p.rotation = ref->rotation();
    // Attribute texts and positions are kept in attributeIds order, so index 0 in the tests is the
    // reference's first attribute.
    for (cad::ObjectId a : ref->attributeIds()) {
        cad::ObjectPtr<cad::Attribute> att(a, cad::OpenMode::ForRead);
        p.attributes.push_back(att->textString());
        p.attributePoints.push_back(att->position());
    }
    // bomId stays empty unless the reference carries BOM xdata that parses; a cancelled or
    // exploded insert shows up here as "".
    BomXData bom;
    if (ParseBomXData(ref->xData(kBomApplication), bom))
        p.bomId = bom.id;
    return p;
}

// Starts from the defaults with both questions off and unit scales, then applies the case's
// change, so a case states only what differs; a case that wants the scale asked must set askScale
// back to 1.
InsertSetting ChangedSetting(const std::function<void(InsertSetting&)>& change)
{
    InsertSetting s = DefaultInsertSetting();
    s.askAngle = 0;
    s.askScale = 0;
    s.scaleX = s.scaleY = s.scaleZ = 1;
    change(s);
    return s;
}

// Fixture for one dropped block named valve in the test folder.
class Insert : public InsertionTest {
protected:
    // The loop at 125 calls this per case, so each case starts with no valve.bid, valve.bom or
    // folder settings file left over from the previous one, and with valve rewritten.
    void SetUp() override
    {
        InsertionTest::SetUp();
        for (const char* file : {"valve.bid", "valve.bom", "TVTL_BLKFLDSET.bid"})
            QFile::remove(folder + QLatin1String(file));
        WriteValve();
    }
    // Answers must be queued before the drop, because each prompt takes the next queued line in
    // order.
    void Drop(const QStringList& answers)
    {
        cad::queueInput(answers);
        InsertDroppedBlock(0, 0, folder + QStringLiteral("valve.bid"), folder, QStringLiteral("valve"));
    }
    void WriteBid(const InsertSetting& s, const QString& file = QStringLiteral("valve.bid"))
    {
        ASSERT_TRUE(WriteInsertSettingFile(folder + file, s));
    }
    void WriteBom(const char* id)
    {
        ASSERT_TRUE(WriteBomRecordFile(folder + QStringLiteral("valve.bom"), MakeBomTag(QString::fromUtf8(id), "Gate valve", "DN50")));
    }
};

}  // namespace

TEST_F(Insert, EachPassFollowsTheSettingsAndTheAnswers)
{
    struct Case {
        const char* name;
        std::optional<InsertSetting> bid;  // none: no settings file
        const char* bomId;                 // null: no BOM record
        QStringList answers;
        int references;
        cad::Point3d position;
        cad::Scale3d scale;
        double rotation;
        std::string attribute;
        std::string bomData;
    };
    // Each answer list runs tag, point, then scale and angle only when asked, then the continue
    // answer; the expected values describe the last reference placed.
    const Case cases[] = {
        {"BOM record only: scale and rotation asked", std::nullopt, "GV-50", {"V-7", "30,40", "2", "90", "N"}, 1,
         {30, 40, 0}, {2, 2, 2}, 90 * kDegreeToRadian, "V-7", "GV-50"},
        {"stored scales and angle, default attribute", ChangedSetting([](InsertSetting& s) {
             // With uniformScale off the three stored scales stay apart, giving (2,3,4), and the
             // stored angle 90 is used without a question.
             s.uniformScale = 0; s.scaleX = 2; s.scaleY = 3; s.scaleZ = 4; s.angle = 90; }),
         nullptr, {"", "10,0", "n"}, 1, {10, 0, 0}, {2, 3, 4}, 90 * kStoredDegree, "V-1", ""},
        {"uniform stored scale takes X", ChangedSetting([](InsertSetting& s) { s.scaleX = 5; s.scaleY = 7; }),
         nullptr, {"", "1,1", "N"}, 1, {1, 1, 0}, {5, 5, 5}, 0, "V-1", ""},
        {"scale 1e-12 stays", ChangedSetting([](InsertSetting& s) { s.askScale = 1; }), nullptr,
         {"", "0,0", "1e-12", "N"}, 1, {0, 0, 0}, {1e-12, 1e-12, 1e-12}, 0, "V-1", ""},
        {"scale 1e-14 becomes 1", ChangedSetting([](InsertSetting& s) { s.askScale = 1; }), nullptr,
         {"", "0,0", "1e-14", "N"}, 1, {0, 0, 0}, {1, 1, 1}, 0, "V-1", ""},
        {"negative scale becomes 1", ChangedSetting([](InsertSetting& s) { s.askScale = 1; }), nullptr,
         {"", "0,0", "-2", "N"}, 1, {0, 0, 0}, {1, 1, 1}, 0, "V-1", ""},
        {"Enter at the scale gives 1", ChangedSetting([](InsertSetting& s) { s.askScale = 1; }), nullptr,
         {"", "0,0", "", "N"}, 1, {0, 0, 0}, {1, 1, 1}, 0, "V-1", ""},
        {"No, Y and Enter go on; only N ends", ChangedSetting([](InsertSetting&) {}), nullptr,
         {"a", "0,0", "No", "b", "5,0", "Y", "c", "9,0", "", "d", "20,0", "N"}, 4, {20, 0, 0}, {1, 1, 1}, 0, "d", ""},
        {"cancelled rotation: no BOM data, rotation 0", std::nullopt, "GV-50", {"V-9", "3,3", "2", "^C"}, 1,
         {3, 3, 0}, {2, 2, 2}, 0, "V-9", ""},
        {"cancelled point: nothing stays", std::nullopt, "GV-50", {"V-9", "^C"}, 0, {}, {}, 0, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // A case with no bid and a bomId takes the path where scale and rotation are both asked,
        // as the first case shows: "2" gives (2,2,2) and "90" gives 90 degrees.
        if (c.bid)
            WriteBid(*c.bid);
        if (c.bomId)
            WriteBom(c.bomId);
        Drop(c.answers);
        const std::vector<cad::ObjectId> refs = ModelSpace("INSERT");
        // Prints the command line on a count mismatch; "cancelled point" expects 0 references, and
        // the N-only case expects 4, one per pass.
        ASSERT_EQ(int(refs.size()), c.references) << Printed().toStdString();
        // Also fails when a case queued more answers than the passes asked for.
        EXPECT_FALSE(cad::inputStream().hasLines());  // every answer was asked for
        if (refs.empty())
            continue;
        // back() is the last pass: in the "No, Y and Enter" case that is the fourth reference,
        // with tag "d" at (20,0).
        const Placed p = Read(refs.back());
        ExpectNear(p.position, c.position);
        EXPECT_EQ(p.scale, c.scale);
        EXPECT_NEAR(p.rotation, c.rotation, 1e-12);
        ASSERT_EQ(p.attributes.size(), 1u);
        EXPECT_EQ(p.attributes[0], c.attribute);
        EXPECT_EQ(p.bomId, c.bomData);
    }
}

TEST_F(Insert, PromptsAndMessagesOfAPassInTheirOrder)
{
    WriteBom("GV-50");
    Drop({"", "4,4", "", "^C"});
    const QString out = Printed();
    const QStringList expected = {QStringLiteral("\nTag number <V-1>= "), g_messageTable.Get(157), g_messageTable.Get(161),
                                  g_messageTable.Get(158), g_messageTable.Get(163)};
    // Each text must be found after the previous match; after a miss, at stays put, so the later
    // texts are still checked in order.
    qsizetype at = 0;
    for (const QString& text : expected) {
        const qsizetype found = out.indexOf(text, at);
        EXPECT_GE(found, at) << text.toStdString() << " in " << out.toStdString();
        at = found < 0 ? at : found + 1;
    }
    // A cancel at the rotation prompt in this pass must not print the command prompt.
    EXPECT_FALSE(out.contains(QStringLiteral("\ncommand:")));

    // Cleared so the second drop's output is checked on its own: a cancel at the point prints
    // message 162 and ends with the command prompt.
    cad::clearCommandLineText();
    Drop({"", "^C"});
    EXPECT_TRUE(Printed().contains(g_messageTable.Get(162)));
    EXPECT_TRUE(Printed().endsWith(QStringLiteral("\ncommand:")));
}

TEST_F(Insert, OwnSettingsWinOverTheFoldersEvenWhenShort)
{
    // Only the folder-wide file exists, so its X scale 3 is applied uniformly.
    WriteBid(ChangedSetting([](InsertSetting& s) { s.scaleX = 3; }), QString::fromLatin1(kFolderInsertSettingFile));
    Drop({"", "0,0", "N"});
    EXPECT_EQ(Read(ModelSpace("INSERT").back()).scale, (cad::Scale3d{3, 3, 3}));

    // 300 bytes: the scales are there, the flags from uniformScale on read as zero.
    const InsertSetting own = ChangedSetting([](InsertSetting& s) { s.scaleX = s.scaleY = s.scaleZ = 2; });
    // Only the first 300 bytes of the struct are written.
    WriteFile(QStringLiteral("valve.bid"), QByteArray(reinterpret_cast<const char*>(&own), 300));
    Drop({"", "0,0", "N"});
    EXPECT_EQ(Read(ModelSpace("INSERT").back()).scale, (cad::Scale3d{2, 2, 2}));
    // A short file still answers every question it would ask, so no queued line is left over.
    EXPECT_FALSE(cad::inputStream().hasLines());
}

TEST_F(Insert, AttributesAskedOnlyWhenAttreqIsOneAndTheDefinitionIsNotPreset)
{
    WriteBlock(QStringLiteral("tags"), [](cad::BlockTableRecord& ms) {
        Append(ms, new cad::Line({0, 0, 0}, {1, 1, 0}));
        // A prompt longer than any fixed buffer would hold.
        Append(ms, new cad::AttributeDefinition({0, 1, 0}, "A0", "A", std::string(300, 'p') + "First", 1));
        auto* preset = new cad::AttributeDefinition({0, 2, 0}, "B0", "B", "Second", 1);
        preset->setPreset(true);
        Append(ms, preset);
        auto* constant = new cad::AttributeDefinition({0, 3, 0}, "C0", "C", "Third", 1);
        constant->setConstant(true);
        Append(ms, constant);
    });
    // A settings file for "tags" is written so the insert takes the path with settings rather than
    // the host's INSERT.
    WriteBid(ChangedSetting([](InsertSetting&) {}), QStringLiteral("tags.bid"));
    for (int attreq : {1, 0}) {
        SCOPED_TRACE(attreq);
        cad::setVar(QStringLiteral("ATTREQ"), attreq);
        // With ATTREQ 0 no tag answer is queued, so the point must be the first question.
        cad::queueInput(attreq ? QStringList{"typed", "0,0", "N"} : QStringList{"0,0", "N"});
        InsertDroppedBlock(0, 0, folder + QStringLiteral("tags.bid"), folder, QStringLiteral("tags"));
        const Placed p = Read(ModelSpace("INSERT").back());
        // The preset definition keeps its default B0 without a question, and the constant one is
        // not among the reference's attributes.
        const std::vector<std::string> expected = {attreq ? "typed" : "A0", "B0"};
        EXPECT_EQ(p.attributes, expected);
        EXPECT_FALSE(cad::inputStream().hasLines());
        EXPECT_EQ(Printed().contains(QString(300, u'p') + QStringLiteral("First <A0>= ")), attreq == 1);
        cad::clearCommandLineText();
    }
}

TEST_F(Insert, AttributesFollowTheBlockTransform)
{
    // Base point (5,5), scale 2, rotation 90: each attribute where the reference puts its
    // definition point, also after the scale and the rotation changed it.
    WriteValve(QStringLiteral("based"), {5, 5, 0});
    WriteBid(ChangedSetting([](InsertSetting& s) { s.askScale = 1; s.askAngle = 1; }), QStringLiteral("based.bid"));
    cad::queueInput({"", "100,50", "2", "90", "N"});
    InsertDroppedBlock(0, 0, folder + QStringLiteral("based.bid"), folder, QStringLiteral("based"));
    const std::vector<cad::ObjectId> refs = ModelSpace("INSERT");
    ASSERT_EQ(refs.size(), 1u);
    cad::ObjectPtr<cad::BlockReference> ref(refs[0], cad::OpenMode::ForRead);
    const cad::Matrix3d xform = ref->blockTransform();
    ASSERT_EQ(ref->attributeIds().size(), 1u);
    cad::ObjectPtr<cad::Attribute> att(ref->attributeIds()[0], cad::OpenMode::ForRead);
    // Definition point (1,3): 2 * (1-5, 3-5) = (-8,-4), turned a quarter: (4,-8), at (100,50).
    ExpectNear(att->position(), cad::Point3d(104, 42, 0), 1e-6);
    ExpectNear(att->position(), cad::Point3d(1, 3, 0).transformBy(xform), 1e-9);
    EXPECT_NEAR(att->height(), 2.0, 1e-12);
    EXPECT_NEAR(att->rotation(), ref->rotation(), 1e-12);
}

TEST_F(Insert, FailuresLeaveModelSpaceAsItWas)
{
    // This line makes model space hold one entity, so a size of 1 after each case means the failed
    // insert left nothing behind.
    AddEntity(new cad::Line({0, 0, 0}, {1, 0, 0}));
    struct Case {
        const char* name;
        std::function<void()> prepare;
        QString block;
        int message;
    };
    const Case cases[] = {
        {"damaged drawing", [&] { WriteFile(QStringLiteral("broken.dwg"), "AC1018 this is no drawing");
                                  // The copied BOM record makes the broken drawing fail on the
                                  // path that also writes BOM data.
                                  WriteBom("GV-50"); QFile::copy(folder + "valve.bom", folder + "broken.bom"); },
         QStringLiteral("broken"), 156},
        {"missing drawing", [&] { WriteBid(ChangedSetting([](InsertSetting&) {}), QStringLiteral("ghost.bid")); },
         QStringLiteral("ghost"), 156},
        {"stored scale refused", [&] { WriteBid(ChangedSetting([](InsertSetting& s) { s.scaleX = 0; }), QStringLiteral("valve.bid")); },
         QStringLiteral("valve"), 167},
        {"stored uneven scale refused", [&] {
             WriteBid(ChangedSetting([](InsertSetting& s) { s.uniformScale = 0; s.scaleY = 0; }), QStringLiteral("valve.bid")); },
         QStringLiteral("valve"), 167},
    };
    // SetUp is not rerun here, so the last two cases overwrite the same valve.bid.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cad::clearCommandLineText();
        c.prepare();
        cad::queueInput({"", "5,5", "N"});
        InsertDroppedBlock(0, 0, folder + c.block + QStringLiteral(".bid"), folder, c.block);
        EXPECT_EQ(ModelSpace().size(), 1u);
        EXPECT_TRUE(Printed().contains(g_messageTable.Get(c.message))) << Printed().toStdString();
        // Answers left unread after a failure would otherwise feed the next case's prompts.
        cad::inputStream().clear();
    }
}

TEST_F(Insert, ExplodedBlockLeavesItsPiecesWithoutBomData)
{
    WriteBom("GV-50");
    WriteBid(ChangedSetting([](InsertSetting& s) { s.explode = 1; }));
    Drop({"", "10,10", "N"});
    // No reference stays, and the four lines come out of the valve block, each without the BOM
    // xdata the reference would have carried.
    EXPECT_TRUE(ModelSpace("INSERT").empty());
    const std::vector<cad::ObjectId> lines = ModelSpace("LINE");
    ASSERT_EQ(lines.size(), 4u);
    for (cad::ObjectId id : lines) {
        cad::ObjectPtr<cad::Line> l(id, cad::OpenMode::ForRead);
        EXPECT_TRUE(l->xData(kBomApplication).empty());
    }
    cad::ObjectPtr<cad::Line> first(lines[0], cad::OpenMode::ForRead);
    ExpectNear(first->startPoint(), cad::Point3d(5, 8, 0));
}

// A reference inside the exploded block comes out with its attributes.
TEST_F(Insert, ExplodedBlockKeepsTheAttributesOfTheReferencesInIt)
{
    // Builds nested.dwg with an empty MARK block and one reference to it at (1,2) carrying
    // attribute NO = "7".
    WriteBlock(QStringLiteral("nested"), [](cad::BlockTableRecord& ms) {
        cad::ObjectId mark;
        {
            cad::ObjectPtr<cad::BlockTable> table(ms.database()->blockTableId(), cad::OpenMode::ForWrite);
            auto* record = new cad::BlockTableRecord;
            record->setName("MARK");
            ASSERT_EQ(table->add(mark, record), cad::Es::eOk);
            // Closed at once, so only the id is used below.
            record->close();
        }
        auto* ref = new cad::BlockReference({1, 2, 0}, mark);
        cad::ObjectId id;
        ASSERT_EQ(ms.appendAcDbEntity(id, ref), cad::Es::eOk);
        auto* att = new cad::Attribute({1, 2, 0}, "7", "NO", 1);
        ASSERT_EQ(ref->appendAttribute(att), cad::Es::eOk);
        // The attribute is closed before its owning reference.
        att->close();
        ref->close();
    });
    cad::Database source(false);
    ASSERT_EQ(source.readDwgFile((folder + QStringLiteral("nested.dwg")).toStdString()), cad::Es::eOk);
    cad::ObjectId block;
    {
        // The current database is written only while its document is locked.
        const cad::DocumentLock lock(cad::curDoc());
        ASSERT_EQ(cad::curDoc()->database()->insert(block, "nested", &source), cad::Es::eOk);
    }
    const cad::ObjectId ref = AddEntity(new cad::BlockReference({10, 10, 0}, block));
    EXPECT_EQ(ExplodeBlockReference(ref), cad::RTNORM);
    const std::vector<cad::ObjectId> refs = ModelSpace("INSERT");
    ASSERT_EQ(refs.size(), 1u);
    cad::ObjectPtr<cad::BlockReference> piece(refs[0], cad::OpenMode::ForRead);
    // The inner (1,2) moved by the outer reference at (10,10); its attribute moves with it to the
    // same point.
    ExpectNear(piece->position(), cad::Point3d(11, 12, 0));
    ASSERT_EQ(piece->attributeIds().size(), 1u);
    cad::ObjectPtr<cad::Attribute> att(piece->attributeIds()[0], cad::OpenMode::ForRead);
    EXPECT_EQ(att->textString(), "7");
    ExpectNear(att->position(), cad::Point3d(11, 12, 0));
}

TEST_F(Insert, PiecesAreAppendedAllOrNone)
{
    // The existing line doubles as the piece that cannot be appended.
    const cad::ObjectId existing = AddEntity(new cad::Line({0, 0, 0}, {1, 0, 0}));
    std::vector<std::unique_ptr<cad::Entity>> pieces;
    pieces.push_back(std::make_unique<cad::Line>(cad::Point3d(0, 1, 0), cad::Point3d(1, 1, 0)));
    {
        // An entity of the drawing already cannot be appended a second time.
        cad::ObjectPtr<cad::Line> l(existing, cad::OpenMode::ForRead);
        pieces.emplace_back(l.get());
    }
    pieces.push_back(std::make_unique<cad::Line>(cad::Point3d(0, 2, 0), cad::Point3d(1, 2, 0)));
    // The failure at the middle piece must roll back the first piece too, leaving only the
    // existing line.
    EXPECT_EQ(AppendEntitiesToModelSpace(pieces), cad::RTFAIL);
    (void)pieces[1].release();  // the drawing's own
    EXPECT_EQ(ModelSpace(), std::vector<cad::ObjectId>{existing});
    EXPECT_TRUE(Printed().contains(QStringLiteral("\nFailed to append entity")));
}

TEST_F(Insert, BlockWithoutSettingsOrBomGoesToTheHostsInsert)
{
    struct Case {
        QString path;
        QString text;
    };
    // Backslashes become forward slashes; a path with a quote, a newline or another control
    // character gives an empty text, so no command is built from it.
    const Case cases[] = {
        {QStringLiteral("/blocks/door.dwg"),
         QStringLiteral("\x1c\x1c\x1c(progn (command \"insert\" \"/blocks/door.dwg\" PAUSE PAUSE PAUSE) (princ))\n")},
        {QStringLiteral("C:\\blocks\\door.dwg"),
         QStringLiteral("\x1c\x1c\x1c(progn (command \"insert\" \"C:/blocks/door.dwg\" PAUSE PAUSE PAUSE) (princ))\n")},
        {QStringLiteral("/blocks/a\"b.dwg"), {}},
        {QStringLiteral("/blocks/a\nb.dwg"), {}},
        {QStringLiteral("/blocks/a\x01"
                        "b.dwg"),
         {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InsertCommandText(c.path), c.text) << c.path.toStdString();
}
