// The list's side of a drop: a drag started on an item, released over the drawing, the list or
// elsewhere, the escape sent to the command line at the start, and no new drag while a dropped
// block is still being inserted.
#include "insertionfixture.h"

#include "blockfolders/blockinsertion.h"
#include "blockfolders/blocklistctrl.h"
#include "blockfolders/insertsetting.h"
#include "cad/commands.h"
#include "ui/messagebox.h"

#include <QAbstractItemView>
#include <QTest>
#include <QTimer>

namespace {

class ListDrop : public InsertionTest {
protected:
    void SetUp() override
    {
        InsertionTest::SetUp();
        m_oldAnswerer = ui::setMessageBoxAnswerer([](const ui::MessageBoxRequest& r) { return ui::defaultAnswer(r.type); });
        WriteBlock(QStringLiteral("box"), [](cad::BlockTableRecord& ms) {
            Append(ms, new cad::Line({-5, -2, 0}, {5, -2, 0}));
            Append(ms, new cad::Line({5, 2, 0}, {-5, 2, 0}));
        });
        InsertSetting s = DefaultInsertSetting();
        s.askAngle = s.askScale = 0;
        s.scaleX = s.scaleY = s.scaleZ = 1;
        ASSERT_TRUE(WriteInsertSettingFile(folder + QStringLiteral("box.bid"), s));

        view = std::make_unique<QWidget>();
        view->setGeometry(500, 0, 400, 300);
        view->show();
        cad::registerDrawingView(view.get());
        cad::curDoc()->database()->setViewWindow(cad::Extents3d({0, 0, 0}, {400, 300, 0}));

        list = std::make_unique<CBlockListCtrl>(0, QString(), nullptr);
        list->SetFolderPath(folder);
        list->SetImageSizes(32, 32, 16, 15);
        list->OnCreate();
        list->setGeometry(0, 0, 300, 300);
        list->show();
    }
    void TearDown() override
    {
        list.reset();
        cad::unregisterDrawingView(view.get());
        view.reset();
        ui::setMessageBoxAnswerer(m_oldAnswerer);
        InsertionTest::TearDown();
    }

    // Presses on the item and moves far enough for a drag to begin.
    void StartDrag(const QString& name)
    {
        int item = -1;
        for (int i = 0; i < list->GetItemCount(); ++i)
            if (list->GetItemText(i) == name)
                item = i;
        ASSERT_GE(item, 0);
        QWidget* viewport = static_cast<QAbstractItemView*>(list->CurrentView())->viewport();
        const QPoint at = viewport->mapFrom(list.get(), list->GetItemRect(item).center());
        QTest::mousePress(viewport, Qt::LeftButton, {}, at);
        QTest::mouseMove(viewport, at + QPoint(30, 0));
    }
    // The mouse is the list's while the drag runs: the release comes to it, wherever it is.
    void Release(const QPoint& global)
    {
        QTest::mouseMove(list.get(), list->mapFromGlobal(global));
        QTest::mouseRelease(list.get(), Qt::LeftButton, {}, list->mapFromGlobal(global));
    }

    std::unique_ptr<QWidget> view;
    std::unique_ptr<CBlockListCtrl> list;

private:
    ui::MessageBoxAnswerer m_oldAnswerer;
};

}  // namespace

// Keys a person types while a drop runs answer its prompts; a command typed after them runs as
// soon as the drop ends, with no further key to wake it.
TEST_F(ListDrop, ACommandTypedWhileADropRunsRunsAfterIt)
{
    cad::setInteractive(true);
    StartDrag(QStringLiteral("box"));
    ASSERT_TRUE(list->IsDragging());
    QTimer::singleShot(20, [] { cad::inputStream().typeByPerson(QStringLiteral("@\nN\nCIRCLE\n5,5\n2\n")); });
    Release(QPoint(600, 50));
    ASSERT_EQ(ModelSpace("INSERT").size(), 1u);
    QTest::qWait(50);
    cad::setInteractive(false);
    const std::vector<cad::ObjectId> circles = ModelSpace("CIRCLE");
    ASSERT_EQ(circles.size(), 1u) << cad::commandLineText().toStdString();
    cad::ObjectPtr<cad::Circle> circle(circles[0], cad::OpenMode::ForRead);
    ExpectNear(circle->center(), {5, 5, 0});
    EXPECT_EQ(circle->radius(), 2);
}

TEST_F(ListDrop, ReleaseOutsideTheListInsertsAtThatPoint)
{
    const struct {
        const char* label;
        QPoint global;
        bool inserted;
    } cases[] = {
        {"over the drawing", QPoint(600, 50), true},
        {"over the list itself", QPoint(100, 100), false},
        {"anywhere else", QPoint(1000, 400), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        for (cad::ObjectId id : ModelSpace("INSERT")) {
            const cad::DocumentLock lock(cad::curDoc());
            cad::ObjectPtr<cad::Entity>(id, cad::OpenMode::ForWrite)->erase();
        }
        StartDrag(QStringLiteral("box"));
        ASSERT_TRUE(list->IsDragging());
        EXPECT_EQ(QWidget::mouseGrabber(), list.get());
        // "@": the insertion point is where the drag started, the drop point.
        cad::queueInput({QStringLiteral("@"), QStringLiteral("N")});
        Release(c.global);
        EXPECT_FALSE(list->IsDragging());
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
        const std::vector<cad::ObjectId> refs = ModelSpace("INSERT");
        ASSERT_EQ(refs.size(), c.inserted ? 1u : 0u);
        if (c.inserted) {
            cad::Point3d expected;
            ASSERT_TRUE(cad::coordFromPixelToWorld(view.get(), view->mapFromGlobal(c.global), &expected));
            cad::ObjectPtr<cad::BlockReference> ref(refs[0], cad::OpenMode::ForRead);
            ExpectNear(ref->position(), expected);
        }
        cad::inputStream().clear();
    }
}

TEST_F(ListDrop, DragStartCancelsThePromptAndNoDragStartsWhileInserting)
{
    cad::setInteractive(true);
    // A prompt waits for a person; starting a drag ends it.
    QTimer::singleShot(0, [this] { StartDrag(QStringLiteral("box")); });
    // Without the escape the prompt would wait on: an answer later makes that a failure, not a hang.
    QTimer fallback;
    fallback.setSingleShot(true);
    QObject::connect(&fallback, &QTimer::timeout, [] { cad::queueInput({QStringLiteral("late")}); });
    fallback.start(3000);
    QString answer;
    EXPECT_EQ(cad::getString(false, QStringLiteral("\nName: "), &answer), cad::RTCAN);
    fallback.stop();
    ASSERT_TRUE(list->IsDragging());

    // The insertion waits for the insertion point; a new drag meanwhile is refused.
    bool checked = false;
    QTimer::singleShot(0, [this, &checked] {
        EXPECT_TRUE(list->IsInserting());
        StartDrag(QStringLiteral("box"));
        EXPECT_FALSE(list->IsDragging());
        checked = true;
        cad::queueInput({QStringLiteral("@"), QStringLiteral("N")});
    });
    Release(QPoint(600, 50));
    EXPECT_TRUE(checked);
    EXPECT_FALSE(list->IsInserting());
    EXPECT_EQ(ModelSpace("INSERT").size(), 1u);
}

// A drop with the mouse is one undo step of its own: after a LINE and a dropped block, U takes
// the block back and leaves the line, and the next U takes the line.
TEST_F(ListDrop, UTakesBackTheDropAloneAsOneStep)
{
    cad::queueInput({QStringLiteral("0,0"), QStringLiteral("50,50"), QString()});
    ASSERT_TRUE(cad::commandProcessor().runCommand(QStringLiteral("LINE")));
    ASSERT_EQ(ModelSpace("LINE").size(), 1u);
    StartDrag(QStringLiteral("box"));
    cad::queueInput({QStringLiteral("@"), QStringLiteral("N")});
    Release(QPoint(600, 50));
    ASSERT_EQ(ModelSpace("INSERT").size(), 1u) << Printed().toStdString();

    cad::commandProcessor().runCommand(QStringLiteral("U"));
    EXPECT_EQ(ModelSpace("INSERT").size(), 0u);
    EXPECT_EQ(ModelSpace("LINE").size(), 1u);
    cad::commandProcessor().runCommand(QStringLiteral("U"));
    EXPECT_EQ(ModelSpace("LINE").size(), 0u);
    EXPECT_FALSE(Printed().contains(QStringLiteral("Everything has been undone"))) << Printed().toStdString();
}
