// The manage dialogs' controls: the list reordered by dragging with at most one row ticked, and
// the title strip's gradient.
#include "bar/controls/colortextbutton.h"
#include "bar/controls/dragorderlistctrl.h"
#include "ui/syscolors.h"

#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A shown list of rows A to D, each carrying its own number as item data.
struct RowList {
    CDragOrderListCtrl list;
    int data[4] = {0, 1, 2, 3};

    RowList()
    {
        list.InsertColumn(0, "Default", 40);
        list.InsertColumn(1, "Name", 70);
        list.InsertColumn(2, "Note", 70);
        for (int i = 0; i < 4; ++i)
            list.AddRow({QString(QChar(u'A' + i)), QStringLiteral("note %1").arg(i)}, &data[i]);
        list.resize(300, 260);
        list.show();
    }
    QString Order() const
    {
        QString order;
        for (int row = 0; row < list.RowCount(); ++row) {
            order += list.RowText(row, 1);
            // Texts and item data travel with the row.
            EXPECT_EQ(list.RowText(row, 2), QStringLiteral("note %1").arg(list.RowText(row, 1).at(0).unicode() - u'A'));
            EXPECT_EQ(*static_cast<int*>(list.RowData(row)), list.RowText(row, 1).at(0).unicode() - u'A');
        }
        return order;
    }
    QRect RowRect(int row) const { return list.visualItemRect(list.topLevelItem(row)); }
    void Drag(int row, const QPoint& release)
    {
        QWidget* viewport = list.viewport();
        const QPoint press = RowRect(row).center();
        QTest::mousePress(viewport, Qt::LeftButton, {}, press);
        QTest::mouseMove(viewport, press + QPoint(0, 20));
        EXPECT_TRUE(list.IsDragging());
        QTest::mouseMove(viewport, release);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, release);
        EXPECT_FALSE(list.IsDragging());
    }
};

}  // namespace

TEST(CDragOrderListCtrl, DraggedRowGoesBeforeTheRowBelowThePointer)
{
    const struct {
        const char* label;
        int row;
        std::function<QPoint(const RowList&)> release;
        QString order;
    } cases[] = {
        {"last row above the first", 3, [](const RowList& l) { return QPoint(20, l.RowRect(0).top()); }, "DABC"},
        {"first row below the last", 0, [](const RowList& l) { return QPoint(20, l.RowRect(3).bottom() + 30); }, "BCDA"},
        // 10 pixels below the pointer lies the fourth row.
        {"second row near the bottom of the third", 1, [](const RowList& l) { return QPoint(20, l.RowRect(2).bottom() - 3); }, "ACBD"},
        {"onto itself", 2, [](const RowList& l) { return QPoint(20, l.RowRect(2).top()); }, "ABCD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        RowList l;
        l.list.SetChecked(c.row, true);
        const QString moved = l.list.RowText(c.row, 1);
        l.Drag(c.row, c.release(l));
        EXPECT_EQ(l.Order(), c.order);
        // The tick went with the row, and it is the only one.
        ASSERT_GE(l.list.CheckedRow(), 0);
        EXPECT_EQ(l.list.RowText(l.list.CheckedRow(), 1), moved);
        for (int row = 0; row < l.list.RowCount(); ++row)
            EXPECT_EQ(l.list.IsChecked(row), row == l.list.CheckedRow());
    }
}

TEST(CDragOrderListCtrl, AClickIsNoDrag)
{
    RowList l;
    QTest::mouseClick(l.list.viewport(), Qt::LeftButton, {}, l.RowRect(2).center());
    EXPECT_FALSE(l.list.IsDragging());
    EXPECT_EQ(l.Order(), "ABCD");
}

TEST(CDragOrderListCtrl, AtMostOneRowIsTicked)
{
    RowList l;
    EXPECT_EQ(l.list.CheckedRow(), -1);
    l.list.SetChecked(1, true);
    l.list.SetChecked(3, true);  // ticking a second row unticks the first
    EXPECT_FALSE(l.list.IsChecked(1));
    EXPECT_EQ(l.list.CheckedRow(), 3);
    l.list.SetChecked(3, false);  // unticking the only one leaves none
    EXPECT_EQ(l.list.CheckedRow(), -1);
}

TEST(CColorTextButton, GradientFromLeftTowardsRightColourUnderTheText)
{
    CColorTextButton strip;
    strip.resize(200, 20);
    strip.setText("x");
    const QImage picture = strip.grab().toImage();
    // Each column adds (right - left) / width to the running values and takes their integer parts.
    const struct { int x; QRgb colour; } columns[] = {
        {0, qRgb(128, 0, 255)},
        {100, qRgb(63, 64, 159)},   // the running red sum is a hair below 64
        {199, qRgb(0, 127, 64)},    // short of the right colour (0, 128, 64)
    };
    for (const auto& c : columns)
        EXPECT_EQ(picture.pixel(c.x, 19), c.colour) << "column " << c.x;

    strip.setText("");
    const QImage empty = strip.grab().toImage();
    EXPECT_EQ(empty.pixel(0, 0), ui::GetSysColor(ui::COLOR_BTNFACE).rgb());
    EXPECT_EQ(empty.pixel(199, 19), ui::GetSysColor(ui::COLOR_BTNFACE).rgb());
}

TEST(CColorTextButton, TextAfterATabStandsAtTheRightInTheNormalFont)
{
    CColorTextButton strip;
    strip.resize(300, 20);
    const QImage gradient = [&] {
        strip.setText(" ");
        return strip.grab().toImage();
    }();
    auto whiteColumns = [&](const QString& text) {
        strip.setText(text);
        const QImage picture = strip.grab().toImage();
        int left = -1, right = -1;
        for (int x = 0; x < picture.width(); ++x)
            for (int y = 0; y < picture.height(); ++y)
                if (picture.pixel(x, y) != gradient.pixel(x, y)) {
                    if (left < 0)
                        left = x;
                    right = x;
                }
        return std::pair(left, right);
    };
    const auto [titleLeft, titleRight] = whiteColumns("Title");
    EXPECT_GE(titleLeft, 2);
    EXPECT_LT(titleRight, 150);
    const auto [bothLeft, bothRight] = whiteColumns("Title\tnote");
    EXPECT_EQ(bothLeft, titleLeft);
    EXPECT_GT(bothRight, 250);
    EXPECT_LE(bothRight, 297);
    // A tab in first place is no separator: the whole text stays at the left.
    EXPECT_LT(whiteColumns("\tnote").second, 150);
}
