// The check tree box: its rows and sizes, clicks that toggle an item with its descendants and
// ancestors, scrolling, and the items the owner reads.
#include "bar/controls/checktreebox.h"
#include "bar/controls/checktreepane.h"

#include "ui/messagebox.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A box of 200 x `height` in a dialog-like parent, with the plug-in's state bitmaps.
struct Box {
    QWidget parent;
    CCheckTreeBox* box = new CCheckTreeBox;
    explicit Box(int height = 200)
    {
        parent.resize(260, height + 20);
        EXPECT_TRUE(box->Create(QRect(10, 10, 200, height), &parent, 10001, 202, 204, 203, Qt::white));
        parent.show();
    }
    CheckTreeItem* Add(const QString& text, CheckTreeItem* under, int state = CheckTreeItem::Checked)
    {
        return box->AddItem(text, under, state, 0, Qt::black, QColor(0, 0, 255), Qt::gray);
    }
    // Clicks the pane at a y (pane coordinates).
    void ClickAt(int y)
    {
        QTest::mouseClick(box->Pane()->viewport(), Qt::LeftButton, {}, QPoint(40, y));
    }
    // The y of the bottom of a row counted from the first shown one, less `above` pixels.
    int RowBottom(int row, int above = 2) const { return 5 + (row + 1) * box->RowHeight() - 1 - above; }
    std::vector<int> States() const
    {
        std::vector<int> s;
        for (int i = 0; i < box->GetCount(nullptr); ++i)
            s.push_back(box->GetItem(i)->state);
        return s;
    }
};

TEST(CCheckTreeBox, ItemsPositionsAndSizes)
{
    Box b;
    EXPECT_EQ(b.box->Indent(), 19);  // 13-pixel bitmaps
    EXPECT_GE(b.box->RowHeight(), 18);
    EXPECT_EQ(b.box->property("controlId").toInt(), 10001);
    CheckTreeItem* root = b.Add("Select all application group", nullptr);
    CheckTreeItem* g1 = b.Add("G1", root);
    b.Add("G2", root, CheckTreeItem::Unchecked);
    EXPECT_EQ(b.box->AddItem("bad", root, 3, 0, Qt::black, Qt::blue, Qt::gray), nullptr);
    EXPECT_EQ(b.box->GetItem(0), root);
    EXPECT_EQ(b.box->GetItem(1), g1);
    EXPECT_EQ(b.box->GetItem(3), nullptr);
    EXPECT_EQ(b.box->GetCount(nullptr), 3);
    EXPECT_EQ(b.box->GetCount(root), 2);
    EXPECT_EQ(g1->level, 2);
    EXPECT_EQ(g1->rowWidth, 19 * 2 + g1->textWidth + 5);
    EXPECT_EQ(b.box->SetItemData(2, 7), 0);
    EXPECT_EQ(b.box->GetItem(2)->data, 7);
    EXPECT_EQ(b.box->SetItemData(9, 7), -1);
}

TEST(CCheckTreeBox, AClickTogglesTheRowDrawnUnderIt)
{
    Box b;
    CheckTreeItem* root = b.Add("all", nullptr);
    for (int i = 0; i < 3; ++i)
        b.Add(QStringLiteral("child %1").arg(i), root);
    // 2 pixels above the bottom of the second row: the second row (the first child).
    b.ClickAt(b.RowBottom(1));
    EXPECT_EQ(b.States(), (std::vector<int>{2, 0, 1, 1}));
    EXPECT_TRUE(b.box->GetItem(1)->selected);
    b.ClickAt(b.RowBottom(2));
    b.ClickAt(b.RowBottom(3));
    EXPECT_EQ(b.States(), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_FALSE(b.box->GetItem(1)->selected);  // one item selected at a time
    b.ClickAt(b.RowBottom(3));
    EXPECT_EQ(b.States(), (std::vector<int>{2, 0, 0, 1}));
    b.ClickAt(b.RowBottom(0));  // a partly checked item becomes unchecked, with all below it
    EXPECT_EQ(b.States(), (std::vector<int>{0, 0, 0, 0}));
    b.ClickAt(2);  // above the first row: nothing
    EXPECT_EQ(b.States(), (std::vector<int>{0, 0, 0, 0}));
}

TEST(CCheckTreeBox, AncestorsAreCheckedOnlyWhenAllTheirChildrenAre)
{
    // Three levels: a middle item whose children are partly checked is partly checked itself.
    Box b;
    CheckTreeItem* top = b.Add("top", nullptr);
    CheckTreeItem* mid = b.Add("mid", top);
    CheckTreeItem* a = b.Add("a", mid);
    b.Add("a1", a);
    b.Add("a2", a);
    CheckTreeItem* c = b.Add("c", mid);
    b.Add("c1", c);
    b.Add("c2", c);
    b.box->ToggleItem(b.box->GetItem(3));  // a1 off
    b.box->ToggleItem(b.box->GetItem(6));  // c1 off
    EXPECT_EQ(a->state, 2);
    EXPECT_EQ(c->state, 2);
    EXPECT_EQ(mid->state, 2);
    EXPECT_EQ(top->state, 2);
    b.box->ToggleItem(b.box->GetItem(3));
    b.box->ToggleItem(b.box->GetItem(6));
    EXPECT_EQ(top->state, 1);
}

TEST(CCheckTreeBox, ScrollsAndTheRootTurnsEveryChoiceOff)
{
    Box b(10 * 20);
    CheckTreeItem* root = b.Add("all", nullptr);
    for (int i = 0; i < 40; ++i)
        b.Add(QStringLiteral("choice %1 with a text wider than the pane can show at all").arg(i), root);
    QScrollBar* v = b.box->Pane()->verticalScrollBar();
    QScrollBar* h = b.box->Pane()->horizontalScrollBar();
    EXPECT_EQ(v->maximum(), 41 - b.box->Pane()->VisibleRows());
    EXPECT_GT(h->maximum(), 0);
    h->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(h->value(), 10);
    b.ClickAt(b.RowBottom(0));
    for (int i = 0; i <= 40; ++i)
        EXPECT_EQ(b.box->GetItem(i)->state, 0) << i;

    // A click in the strip below the last whole row shows one more row first. The box is made
    // tall enough for a strip of a few pixels there.
    CCheckTreePane* pane = b.box->Pane();
    for (int extra = 0; extra < 2 * b.box->RowHeight(); ++extra) {
        b.box->resize(200, 10 * 20 + extra);
        if (5 + pane->VisibleRows() * b.box->RowHeight() + 1 < pane->viewport()->height())
            break;
    }
    const int rows = pane->VisibleRows();
    ASSERT_LT(5 + rows * b.box->RowHeight() + 1, pane->viewport()->height());
    b.ClickAt(5 + rows * b.box->RowHeight() + 1);
    EXPECT_EQ(v->value(), 1);
    EXPECT_EQ(b.box->GetItem(rows)->state, 1);

    const QImage shot = b.parent.grab().toImage();
    shot.save(qEnvironmentVariable("VANTREL_TEST_WORK") + QStringLiteral("/checktreebox.png"));
}

TEST(CCheckTreeBox, MissingBitmapsEndTheCreation)
{
    QStringList shown;
    const auto old = ui::setMessageBoxAnswerer([&](const ui::MessageBoxRequest& r) {
        shown << r.text;
        return ui::IDOK;
    });
    QWidget parent;
    CCheckTreeBox box;
    EXPECT_FALSE(box.Create(QRect(0, 0, 100, 100), &parent, 1, 202, 99999, 203, Qt::white));
    EXPECT_FALSE(box.Create(QRect(0, 0, 100, 100), &parent, 1, 202, 204, 311, Qt::white));
    ui::setMessageBoxAnswerer(old);
    EXPECT_EQ(shown, QStringList({"Unable to load UNCHECK bitmap.", "Images must be the same size!"}));
}

}  // namespace
