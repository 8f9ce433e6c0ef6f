// A block with settings dropped into the drawing view and placed with the mouse: the reference
// lands where it was clicked, turned as the mouse showed it (snapped by ORTHOMODE), with its
// attribute, the pipe it stands on opened, its mark text and its BOM data.
#include "insertionfixture.h"

#include "bar/base/recordfields.h"
#include "bar/drawing/bomtag.h"
#include "bar/drawing/bomxdata.h"
#include "blockfolders/blockinsertion.h"
#include "blockfolders/insertsetting.h"
#include "drawingview.h"

#include <QTest>
#include <QTimer>

namespace {

class Drop : public InsertionTest {
protected:
    void SetUp() override
    {
        InsertionTest::SetUp();
        view = std::make_unique<DrawingView>();
        view->resize(400, 300);
        view->show();
        // One unit a pixel: pixel (x, y) is the point (x, 300 - y).
        cad::curDoc()->database()->setViewWindow(cad::Extents3d({0, 0, 0}, {400, 300, 0}));
    }
    void TearDown() override
    {
        view.reset();
        InsertionTest::TearDown();
    }
    std::unique_ptr<DrawingView> view;
};

}  // namespace

TEST_F(Drop, BlockWithSettingsPlacedWithTheMouse)
{
    WriteValve();
    InsertSetting s = DefaultInsertSetting();
    s.trim = 1;
    s.showText = 1;
    SetTextField(s.text, QStringLiteral("GV"));
    s.textAngle = 90;
    s.textDistance = 12;
    s.textHeight = 2.5;
    s.textAlign = 1;
    ASSERT_TRUE(WriteInsertSettingFile(folder + QStringLiteral("valve.bid"), s));
    ASSERT_TRUE(WriteBomRecordFile(folder + QStringLiteral("valve.bom"), MakeBomTag("GV-50", "Gate valve", "DN50")));
    const cad::ObjectId pipe = AddEntity(new cad::Line({0, 150, 0}, {400, 150, 0}));
    cad::setVar(QStringLiteral("ORTHOMODE"), 1);

    cad::setInteractive(true);
    cad::queueInput({"V-7"});  // the attribute
    QTimer::singleShot(20, [&] {
        QTest::mouseMove(view.get(), QPoint(150, 150));
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, QPoint(200, 150));  // the point (200,150)
        cad::queueInput({"2"});                                              // the scale
        QTimer::singleShot(20, [&] {
            QTest::mouseMove(view.get(), QPoint(230, 120));
            QTest::mouseClick(view.get(), Qt::LeftButton, {}, QPoint(203, 110));  // about 86 degrees
            cad::queueInput({"N"});
        });
    });
    InsertDroppedBlock(100, 150, folder + QStringLiteral("valve.bid"), folder, QStringLiteral("valve"));
    cad::setInteractive(false);

    const std::vector<cad::ObjectId> refs = ModelSpace("INSERT");
    ASSERT_EQ(refs.size(), 1u) << Printed().toStdString();
    cad::ObjectPtr<cad::BlockReference> ref(refs[0], cad::OpenMode::ForRead);
    ExpectNear(ref->position(), cad::Point3d(200, 150, 0));
    EXPECT_EQ(ref->scaleFactors(), (cad::Scale3d{2, 2, 2}));
    EXPECT_NEAR(ref->rotation(), 1.570796327, 1e-12);
    ASSERT_EQ(ref->attributeIds().size(), 1u);
    {
        cad::ObjectPtr<cad::Attribute> att(ref->attributeIds()[0], cad::OpenMode::ForRead);
        EXPECT_EQ(att->textString(), "V-7");
        ExpectNear(att->position(), cad::Point3d(194, 152, 0), 1e-6);  // (1,3) doubled and turned
    }
    BomXData bom;
    ASSERT_TRUE(ParseBomXData(ref->xData(kBomApplication), bom));
    EXPECT_EQ(bom.id, "GV-50");
    EXPECT_EQ(bom.name, "Gate valve");
    EXPECT_EQ(bom.memo, "DN50");

    // The box, 8 wide once turned, opened the pipe.
    EXPECT_TRUE(ModelSpace("LINE").size() == 2u);
    QStringList pieces;
    for (cad::ObjectId id : ModelSpace("LINE")) {
        cad::ObjectPtr<cad::Line> l(id, cad::OpenMode::ForRead);
        pieces << QStringLiteral("%1-%2").arg(l->startPoint().x).arg(l->endPoint().x);
    }
    EXPECT_EQ(pieces, (QStringList{"0-196", "204-400"}));
    EXPECT_TRUE(pipe.isErased());

    const std::vector<cad::ObjectId> texts = ModelSpace("TEXT");
    ASSERT_EQ(texts.size(), 1u);
    cad::ObjectPtr<cad::Text> mark(texts[0], cad::OpenMode::ForRead);
    EXPECT_EQ(mark->textString(), "GV");
    ExpectNear(mark->alignmentPoint(), cad::Point3d(200, 162, 0));
    EXPECT_EQ(mark->horizontalMode(), cad::TextHorzMode::Left);
    EXPECT_DOUBLE_EQ(mark->height(), 2.5);
    EXPECT_TRUE(cad::temporaryVectors().empty());
}

TEST_F(Drop, BlockWithoutSettingsRunsTheHostsInsert)
{
    WriteValve(QStringLiteral("plain"));
    cad::queueInput({"7,8", "1", "1", "0", "V-2"});
    InsertDroppedBlock(100, 150, folder + QStringLiteral("plain.bid"), folder, QStringLiteral("plain"));
    for (int i = 0; i < 200 && ModelSpace("INSERT").empty(); ++i)
        QTest::qWait(10);  // the posted text runs once the host is idle
    ASSERT_EQ(ModelSpace("INSERT").size(), 1u) << Printed().toStdString();
    cad::ObjectPtr<cad::BlockReference> ref(ModelSpace("INSERT")[0], cad::OpenMode::ForRead);
    ExpectNear(ref->position(), cad::Point3d(7, 8, 0));
    ref.close();
    EXPECT_FALSE(Printed().contains(QStringLiteral("\nnil"))) << Printed().toStdString();

    // A name that would end the Lisp string early is not posted.
    cad::clearCommandLineText();
    InsertDroppedBlock(100, 150, folder + QStringLiteral("a\"b.bid"), folder, QStringLiteral("a\"b"));
    QTest::qWait(20);
    EXPECT_EQ(ModelSpace("INSERT").size(), 1u);
    EXPECT_TRUE(Printed().contains(QStringLiteral("a\"b.dwg"))) << Printed().toStdString();
    EXPECT_FALSE(Printed().contains(QStringLiteral("(command")));
}
