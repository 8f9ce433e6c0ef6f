// The owner-drawn list: row height from the small icons, and when a row shows as selected.
#include "bar/controls/bkimglistctrl.h"
#include "ui/syscolors.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {

QIcon square(int w, int h, const QColor& c)
{
    QPixmap p(w, h);
    p.fill(c);
    return QIcon(p);
}

QRgb at(CBkImgListCtrl& list, QPoint p)
{
    return list.viewport()->grab().toImage().pixel(p);
}

}  // namespace

TEST(CBkImgListCtrl, RowsAreTheSmallIconHeightPlusTwo)
{
    CBkImgListCtrl list;
    list.resize(200, 120);
    list.SetSmallIconSize(16, 16);
    list.addItem(new QListWidgetItem(square(16, 16, Qt::blue), "LINE"));
    list.addItem(new QListWidgetItem(square(16, 16, Qt::red), "CIRCLE"));
    list.show();
    EXPECT_EQ(list.visualItemRect(list.item(0)).height(), 18);
    EXPECT_EQ(list.visualItemRect(list.item(1)).top(), list.visualItemRect(list.item(0)).bottom() + 1);
    list.SetSmallIconSize(16, 15);
    EXPECT_EQ(list.visualItemRect(list.item(0)).height(), 17);
}

TEST(CBkImgListCtrl, SelectionShowsOnlyWithFocusOrWhenAlwaysShown)
{
    QWidget window;
    auto* list = new CBkImgListCtrl(&window);
    auto* other = new QWidget(&window);
    other->setFocusPolicy(Qt::StrongFocus);
    list->resize(200, 100);
    list->SetSmallIconSize(16, 16);
    list->addItem(new QListWidgetItem(square(16, 16, Qt::blue), "LINE"));
    window.show();
    QApplication::setActiveWindow(&window);
    QListWidgetItem* row = list->item(0);
    const QRect highlight = list->HighlightRect(row);
    EXPECT_EQ(highlight.left(), 16);  // the label begins after the small icon
    const QPoint inside = highlight.topRight() + QPoint(-1, 1);  // clear of the text
    const QRgb pale = CBkImgListCtrl::kBackground;
    const QRgb selection = ui::GetSysColor(ui::COLOR_HIGHLIGHT).rgb();

    EXPECT_EQ(at(*list, inside), pale) << "unselected";
    row->setSelected(true);
    other->setFocus();
    EXPECT_FALSE(list->IsHighlighted(row));
    EXPECT_EQ(at(*list, inside), pale) << "selected, no focus";
    list->SetShowSelectionAlways(true);
    EXPECT_EQ(at(*list, inside), selection) << "selected, shown always";
    list->SetShowSelectionAlways(false);
    list->setFocus();
    ASSERT_TRUE(list->hasFocus());
    EXPECT_EQ(at(*list, inside), selection) << "selected, focused";
    const QRgb blended = at(*list, QPoint(8, 8));  // the blue icon, half in the selection colour
    EXPECT_NEAR(qRed(blended), qRed(selection) / 2, 1);
    EXPECT_NEAR(qGreen(blended), qGreen(selection) / 2, 1);
    EXPECT_NEAR(qBlue(blended), (255 + qBlue(selection)) / 2, 1);
    row->setSelected(false);
    row->setData(CBkImgListCtrl::DropHighlightRole, true);
    EXPECT_TRUE(list->IsHighlighted(row)) << "drop target";
    row->setData(CBkImgListCtrl::DropHighlightRole, false);
    EXPECT_EQ(at(*list, QPoint(8, 8)), qRgb(0, 0, 255)) << "the icon";
}
