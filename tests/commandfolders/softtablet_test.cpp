// The Software Tablet folder: the grid, the scroller, clicks and drags of its buttons, and its
// menu commands.
#include "commandtest.h"

#include "bar/dialogs/buttoncolumnsdlg.h"
#include "commandfolders/itemdialogs/modifytabletitemdlg.h"
#include "commandfolders/itemdialogs/newtabletitemdlg.h"
#include "ui/commandmenu.h"
#include "commandfolders/softtablet/tabletbutton.h"

#include <QAction>
#include <QMenu>
#include <QScrollBar>
#include <QTest>

using namespace commandtest;

namespace {

class SoftTabletTest : public CommandTest {
protected:
    // A tablet of `n` items B0, B1, ... in that order: 3 columns, buttons 32 x 32 with gaps 2.
    CSoftTabletWnd* Open(int n)
    {
        QStringList order;
        for (int i = 0; i < n; ++i) {
            const QString name = QString("B%1").arg(i);
            StoreItem(ItemKey(name), {QString("(princ \"%1\")\\n").arg(name), "", "", "", 0}, false);
            order << name;
        }
        SetOrder(OrderKey(), order);
        for (const char* size : {"LIMGX", "LIMGY"})
            SetNumber(FolderKey("F"), size, 32);
        SetNumber(FolderKey("F"), "GAPX", 2);
        SetNumber(FolderKey("F"), "GAPY", 2);
        SetNumber(FolderKey("F"), "MAXCOL", 3);
        return OpenFolder<CSoftTabletWnd>(CFolderNode::kSoftTablet);
    }
    static QStringList Captions(const CSoftTabletWnd* tablet)
    {
        QStringList captions;
        for (const CTabletButton* button : tablet->Pane()->Buttons())
            captions << button->text();
        return captions;
    }
    // Presses the button, moves the mouse `moves` times towards the pane point and lets go there.
    static void Drag(CSoftTabletWnd* tablet, int index, int moves, const QPoint& to)
    {
        CTabletButton* button = tablet->Pane()->Button(index);
        QTest::mousePress(button, Qt::LeftButton);
        const QPoint target = button->mapFrom(tablet->Pane(), to);
        for (int i = 1; i <= moves; ++i) {
            QMouseEvent move(QEvent::MouseMove, button->rect().center() + (target - button->rect().center()) * i / moves,
                             button->mapToGlobal(target), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(button, &move);
        }
        QTest::mouseRelease(button, Qt::LeftButton, {}, target);
    }
};

}  // namespace

TEST_F(SoftTabletTest, TheGridPlacesButtonsAndFindsThemAgain)
{
    CSoftTabletWnd* tablet = Open(5);
    ASSERT_TRUE(tablet);
    CTabletPane* pane = tablet->Pane();
    EXPECT_EQ(pane->CellSize(), QSize(34, 34));
    EXPECT_EQ(pane->Button(4)->geometry(), QRect(35, 34, 32, 32));
    EXPECT_EQ(pane->Button(4)->Index(), 4);
    EXPECT_EQ(tablet->RowCount(), 2);

    struct Hit {
        QPoint point;
        int index;
    };
    const Hit hits[] = {
        {{1, 1}, 0},   {{35, 34}, 4},   {{101, 1}, 2},  {{-40, -40}, -1}, {{-1, 5}, -1},
        {{102, 5}, -1},  // right of the grid, where the next row's first button would be counted
        {{69, 40}, -1},  // beyond the last button
        {{5, 200}, -1},
    };
    for (const Hit& hit : hits) {
        SCOPED_TRACE(QString("%1,%2").arg(hit.point.x()).arg(hit.point.y()).toStdString());
        EXPECT_EQ(pane->HitTest(hit.point), hit.index);
    }
    // The columns dialog: stored as MAXCOL, laid out at once.
    DialogScript script;
    script.Then<CButtonColumnsDlg>([](CButtonColumnsDlg& d) {
        Type(d, "columnsEdit", "2");
        Click(d, "okButton");
    });
    tablet->OnCommand(CSoftTabletWnd::ID_BUTTON_COLS);
    EXPECT_EQ(Number(FolderKey("F"), "MAXCOL"), 2u);
    EXPECT_EQ(pane->Button(4)->geometry().topLeft(), QPoint(1, 68));
    // Sizes below 1 count as 1.
    pane->SetGrid(0, QSize(0, 0), QSize(32, 32), QSize(16, 15));
    EXPECT_EQ(pane->HitTest(QPoint(0, 3)), 3);
}

TEST_F(SoftTabletTest, AClickRunsTheItemADragFromTheFifthMoveMovesIt)
{
    CSoftTabletWnd* tablet = Open(5);
    CTabletPane* pane = tablet->Pane();
    PostRecorder recorder;

    // Four moves: still a click.
    Drag(tablet, 0, 4, pane->Button(3)->geometry().center());
    EXPECT_EQ(recorder.posts, QStringList{"(princ \"B0\")\n"});
    EXPECT_EQ(Captions(tablet), QStringList({"B0", "B1", "B2", "B3", "B4"}));

    // Releases outside the grid or beyond the last button keep the order.
    for (const QPoint& outside : {QPoint(-40, -40), QPoint(110, 10), QPoint(80, 45), QPoint(10, 120)}) {
        Drag(tablet, 0, 5, outside);
        EXPECT_EQ(Captions(tablet), QStringList({"B0", "B1", "B2", "B3", "B4"}));
    }
    // Five moves: dragged from 0 onto 3, the selection goes with it and the order is stored.
    Drag(tablet, 0, 6, pane->Button(3)->geometry().center());
    EXPECT_EQ(recorder.posts.size(), 1) << "a drag runs nothing";
    EXPECT_EQ(Captions(tablet), QStringList({"B1", "B2", "B3", "B0", "B4"}));
    EXPECT_EQ(StoredOrder(OrderKey()), Captions(tablet));
    EXPECT_EQ(pane->Selected(), 3);
    EXPECT_EQ(pane->Button(3)->geometry(), QRect(1, 34, 32, 32));

    // The menu on empty space keeps the selection: Delete removes the moved item.
    tablet->OnRButtonDown(QPoint(tablet->width() - 5, tablet->height() - 5));
    tablet->OnCommand(CSoftTabletWnd::ID_DELETE_ITEM);
    EXPECT_EQ(Captions(tablet), QStringList({"B1", "B2", "B3", "B4"}));
    EXPECT_FALSE(HasKey(ItemKey("B0")));
    EXPECT_EQ(StoredOrder(OrderKey()), Captions(tablet));
    EXPECT_EQ(pane->Selected(), -1);
    // With nothing selected Delete, Modify and Copy do nothing.
    tablet->OnCommand(CSoftTabletWnd::ID_DELETE_ITEM);
    EXPECT_EQ(Captions(tablet).size(), 4);
}

TEST_F(SoftTabletTest, ButtonsAddedWhileShownStayReachable)
{
    CSoftTabletWnd* tablet = Open(1);
    tablet->resize(110, 100);
    QCoreApplication::processEvents();
    EXPECT_FALSE(tablet->IsVerticalShown());
    tablet->Pane()->SelectButton(0);
    tablet->OnCommand(CSoftTabletWnd::ID_COPY);
    for (int i = 0; i < 20; ++i)
        tablet->OnCommand(CSoftTabletWnd::ID_PASTE);
    ASSERT_EQ(tablet->Pane()->ButtonCount(), 21);
    EXPECT_EQ(Captions(tablet).mid(1, 3), QStringList({"Copy B01", "Copy B02", "Copy B03"}));
    ASSERT_TRUE(tablet->IsVerticalShown());
    QScrollBar* bar = tablet->VerticalBar();
    EXPECT_EQ(bar->maximum(), tablet->RowCount() - 1);
    for (int i = 0; i < 20; ++i)
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // The vertical bar narrows the pane: the last column is reached sideways.
    ASSERT_TRUE(tablet->IsHorizontalShown());
    tablet->HorizontalBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    const QRect last = tablet->Pane()->Button(20)->geometry();
    EXPECT_TRUE(tablet->Pane()->rect().contains(last)) << last.x() << "," << last.y();
    // The button under a point is found where it is shown.
    EXPECT_EQ(tablet->Pane()->HitTest(last.center()), 20);
    // A page step does nothing.
    const int position = bar->value();
    bar->triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(bar->value(), position);
}

TEST_F(SoftTabletTest, NewAndPasteNameAndStoreTheirItems)
{
    CSoftTabletWnd* tablet = Open(0);
    DialogScript script;
    script.Then<CNewTabletItemDlg>([](CNewTabletItemDlg& d) {
        Type(d, "ctl227", "Drill");
        Click(d, "okButton");
    });
    tablet->OnCommand(CSoftTabletWnd::ID_NEW_ITEM);
    // An empty command stays empty with both options on; the editor drew the icon at the item size.
    const StoredItem drill = ReadItem(ItemKey("Drill"), false);
    EXPECT_EQ(QStringList({drill.command, drill.icon, drill.program}), QStringList({"", "Drill.bmp", ""}));
    EXPECT_EQ(EditorRuns(), QStringList{"16|15|" + FolderPath() + "Drill/Drill.bmp|"});
    EXPECT_EQ(StoredOrder(OrderKey()), QStringList{"Drill"});
    EXPECT_TRUE(tablet->ButtonOf("Drill")->HasImage());

    tablet->Pane()->SelectButton(0);
    tablet->OnCommand(CSoftTabletWnd::ID_COPY);
    tablet->OnCommand(CSoftTabletWnd::ID_PASTE);
    tablet->OnCommand(CSoftTabletWnd::ID_PASTE);
    EXPECT_EQ(Captions(tablet), QStringList({"Drill", "Copy Drill1", "Copy Drill2"}));
    EXPECT_TRUE(QFileInfo::exists(FolderPath() + "Copy Drill2/Drill.bmp"));
    EXPECT_EQ(StoredOrder(OrderKey()), QStringList{"Drill"}) << "pasted items stand last, outside the order";

    // A rename moves the key and the folder; the button takes the name and the order is stored.
    {
        DialogScript rename;
        rename.Then<CModifyTabletItemDlg>([](CModifyTabletItemDlg& d) {
            Type(d, "ctl227", "Bit");
            Type(d, "ctl228", "CIRCLE");
            Click(d, "okButton");
        });
        tablet->Pane()->SelectButton(1);
        tablet->OnCommand(CSoftTabletWnd::ID_MODIFY_ITEM);
    }
    EXPECT_EQ(Captions(tablet), QStringList({"Drill", "Bit", "Copy Drill2"}));
    EXPECT_FALSE(HasKey(ItemKey("Copy Drill1")));
    // The stored command was empty: read back, both options are off.
    EXPECT_EQ(Text(ItemKey("Bit"), "COMMAND"), "CIRCLE");
    EXPECT_TRUE(QFileInfo::exists(FolderPath() + "Bit/Drill.bmp"));
    EXPECT_FALSE(QFileInfo::exists(FolderPath() + "Copy Drill1"));
    EXPECT_EQ(StoredOrder(OrderKey()), QStringList({"Drill", "Bit", "Copy Drill2"}));
    ReopenBar();
    EXPECT_EQ(Captions(Content<CSoftTabletWnd>()), QStringList({"Drill", "Bit", "Copy Drill2"}));
}
