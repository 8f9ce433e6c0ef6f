// The two owner-drawn tab strips: how the page tab strip draws its tabs and what its menu offers
// beside the tabs, and how the dialog's strip shows the window of the chosen tab only.
#include "bar/controls/disabledtabctrl.h"
#include "bar/dockbar/pagetabctrl.h"
#include "bar/texts/messagetable.h"
#include "../support/handinput.h"
#include "ui/syscolors.h"

#include <QAction>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QImage>
#include <QMenu>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>
#include <memory>

namespace {

const QColor kCream(253, 249, 198);

// Kinds of pixel: a face colour exactly, or the ink of anti-aliased text in blue or dark grey.
using Kind = std::function<bool(QRgb)>;
Kind Exactly(const QColor& colour)
{
    return [rgb = colour.rgb() & 0xFFFFFF](QRgb p) { return (p & 0xFFFFFF) == rgb; };
}
const Kind kBlueInk = [](QRgb p) { return qBlue(p) > qRed(p) + 80 && qBlue(p) > qGreen(p) + 80; };
const Kind kGreyInk = [](QRgb p) {
    return qRed(p) < 150 && std::abs(qRed(p) - qBlue(p)) < 16 && std::abs(qRed(p) - qGreen(p)) < 16;
};

// How many pixels of a rectangle are of the kind.
int Count(const QImage& image, const QRect& rect, const Kind& kind)
{
    int n = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            n += kind(image.pixel(x, y));
    return n;
}

// The rows of a rectangle that hold a pixel of the kind: first and last, -1 when none.
std::pair<int, int> Rows(const QImage& image, const QRect& rect, const Kind& kind)
{
    int first = -1, last = -1;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (kind(image.pixel(x, y))) {
                if (first < 0)
                    first = y;
                last = y;
            }
    return {first, last};
}

}  // namespace

TEST(PageTabStrip, SelectedTabIsCreamWithBlueTextOthersGreyWithTextAtTheBottom)
{
    QWidget host;
    auto* strip = new CPageTabCtrl(&host);
    strip->SetMinTabWidth(20);
    strip->AddPageTab("Blocks", nullptr);
    strip->AddPageTab("Commands", nullptr);
    strip->setGeometry(0, 0, 300, 22);
    host.show();
    strip->setCurrentIndex(0);
    EXPECT_EQ(strip->font().family(), g_messageTable.Get(2));
    // The table's height is the character cell's, as the platform's font description takes it:
    // the face's ascent and descent before they are rounded to pixels.
    QFont measured = strip->font();
    measured.setPixelSize(1000);
    const QFontMetricsF design(measured);
    EXPECT_LE(strip->font().pixelSize() * (design.ascent() + design.descent()) / 1000, g_messageTable.FontHeight());
    EXPECT_GT(QFontMetrics(strip->font()).height(), g_messageTable.FontHeight() - 3);

    const QImage picture = strip->grab().toImage();
    ASSERT_EQ(picture.height(), 22);
    const QRect selected = strip->ItemRect(0).adjusted(0, 2, 0, 0);
    const QRect other = strip->ItemRect(1).adjusted(0, 2, 0, 0);
    ASSERT_LE(other.bottom(), 21) << "the tabs fit the strip";
    const int area = selected.width() * selected.height();
    EXPECT_GT(Count(picture, selected, Exactly(kCream)), area / 3);
    EXPECT_GT(Count(picture, selected, kBlueInk), 3);
    EXPECT_EQ(Count(picture, selected, kGreyInk), 0);
    EXPECT_EQ(Count(picture, other, Exactly(kCream)), 0);
    EXPECT_GT(Count(picture, other, Exactly(ui::GetSysColor(ui::COLOR_BTNFACE))), other.width() * other.height() / 3);
    EXPECT_GT(Count(picture, other, kGreyInk), 3);
    EXPECT_EQ(Count(picture, other, kBlueInk), 0);
    // The other tab's text stands on its bottom line (the text's descent below the letters),
    // the selected tab's higher, in the middle.
    const int bottom = Rows(picture, other, kGreyInk).second;
    EXPECT_GE(bottom, other.bottom() - QFontMetrics(strip->font()).descent() - 1);
    EXPECT_LT(Rows(picture, selected, kBlueInk).second, bottom);
}

// A tab is as wide as its text in the strip font with the tab control's padding on each side:
// the demo's four pages fit the bar's strip, and the last shows its whole name.
TEST(PageTabStrip, TabsTakeTheirTextsWidthSoTheDemosPagesFitTheBar)
{
    QWidget host;
    auto* strip = new CPageTabCtrl(&host);
    strip->SetMinTabWidth(20);
    const QStringList names{"Blocks", "Commands", "BOM", "General BOM"};
    for (const QString& name : names)
        strip->AddPageTab(name, nullptr);
    strip->setGeometry(0, 0, 246, 22);
    host.show();
    const QFontMetrics metrics(strip->font());
    for (int i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i].toStdString());
        EXPECT_GE(strip->ItemRect(i).width(), metrics.horizontalAdvance(names[i]));
        EXPECT_LE(strip->tabRect(i).width(), metrics.horizontalAdvance(names[i]) + 2 * CPageTabCtrl::kTabPadding + 4);
        EXPECT_LE(strip->tabRect(i).right(), strip->width() - 1);
    }
    const QImage picture = strip->grab().toImage();
    EXPECT_GT(Count(picture, strip->ItemRect(3).adjusted(0, 2, 0, 0), kGreyInk), 20) << "the last tab's name is drawn";
}

TEST(PageTabStrip, BesideTheTabsTheMenuOffersNoCopyOrPasteAndItsCommandsDoNothing)
{
    QWidget host;
    auto* strip = new CPageTabCtrl(&host);
    strip->AddPageTab(g_messageTable.Get(89), nullptr);
    strip->setGeometry(0, 0, 400, 22);
    host.show();
    for (const QPoint point : {QPoint(390, 10), strip->tabRect(0).center()}) {
        std::unique_ptr<QMenu> menu = strip->BuildTabMenu(point);
        QStringList items;
        for (QAction* action : menu->actions())
            if (!action->isSeparator())
                items << QStringLiteral("%1%2").arg(action->data().toInt()).arg(action->isEnabled() ? "" : " grey");
        EXPECT_EQ(items, (QStringList{"32777", "32787", "32776", "32778", "32873 grey", "32874 grey", "32829"}));
        // Nothing to delete or to set beside the tabs or on the placeholder.
        strip->OnMenuCommand(CPageTabCtrl::ID_DELETE_PAGE);
        strip->OnMenuCommand(CPageTabCtrl::ID_PAGE_SETTING);
        EXPECT_TRUE(strip->HoldsPlaceholder());
    }
}

TEST(PageTabStrip, AHandsDoubleClickAndDragChooseTheTabThatWasPressed)
{
    const struct {
        const char* gesture;
        int from, to;  // tabs
        int chosen;
    } cases[] = {
        {"double click", 1, 1, 1},
        {"drag onto another tab", 2, 0, 2},  // the tabs stay where they are
        {"drag off the tabs", 1, -1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gesture);
        QWidget host;
        auto* strip = new CPageTabCtrl(&host);
        strip->SetMinTabWidth(20);
        for (const char* name : {"Blocks", "Commands", "Words"})
            strip->AddPageTab(name, nullptr);
        strip->setGeometry(0, 0, 300, 22);
        host.resize(300, 80);
        host.show();
        strip->setCurrentIndex(0);
        const QPoint from = strip->tabRect(c.from).center();
        if (c.from == c.to)
            handinput::DoubleClick(strip, from);
        else
            handinput::Drag(strip, from, c.to >= 0 ? strip->tabRect(c.to).center() : QPoint(from.x(), 60));
        EXPECT_EQ(strip->currentIndex(), c.chosen);
        EXPECT_EQ(QStringList({strip->tabText(0), strip->tabText(1), strip->tabText(2)}),
                  QStringList({"Blocks", "Commands", "Words"}));
    }
}

TEST(DialogTabStrip, EachTabShowsItsOwnWindowAtTheOrigin)
{
    QWidget dialog;
    dialog.resize(400, 300);
    auto* strip = new CDisabledTabCtrl(&dialog);
    strip->setGeometry(10, 20, 380, 260);
    QList<QWidget*> pages;
    for (int i = 0; i < 3; ++i) {
        pages << new QWidget(&dialog);
        pages.last()->resize(300, 150 + i);
        EXPECT_EQ(strip->AddTab(pages.last(), QStringLiteral("Page %1").arg(i), 0), i);
    }
    dialog.show();
    auto visible = [&] {
        QList<int> shown;
        for (int i = 0; i < pages.size(); ++i)
            if (!pages[i]->isHidden())
                shown << i;
        return shown;
    };
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(pages[i]->geometry(), QRect(14, 48, 300, 150 + i)) << i;
    EXPECT_EQ(visible(), QList<int>{0});

    QTest::mouseClick(strip, Qt::LeftButton, {}, strip->tabRect(2).center());
    EXPECT_EQ(visible(), QList<int>{2});
    QTest::mouseClick(strip, Qt::LeftButton, {}, strip->tabRect(1).center());
    EXPECT_EQ(visible(), QList<int>{1});
    EXPECT_EQ(strip->GetPreviousTab(), 1);
}
