// The splitter bar between two panes: placement on the first pane's edge, fitting the panes,
// and a drag limited to the panes' outer edges.
#include "bar/controls/splitterbar.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct TwoPanes {
    QWidget parent;
    QWidget* first = new QWidget(&parent);
    QWidget* second = new QWidget(&parent);
    CSplitterBar bar;
    explicit TwoPanes(bool horizontal)
    {
        parent.resize(200, 200);
        if (horizontal) {
            first->setGeometry(0, 10, 200, 70);    // rows 10..79
            second->setGeometry(0, 84, 200, 106);  // rows 84..189
        } else {
            first->setGeometry(10, 0, 70, 200);
            second->setGeometry(84, 0, 106, 200);
        }
        bar.Create(0x50C00000, parent.rect(), &parent, 999, horizontal);
        bar.SetPanes(first, second);
        parent.show();
    }
};

}  // namespace

TEST(CSplitterBar, SitsOnTheFirstPanesEdgeAndFitsThePanes)
{
    TwoPanes h(true);
    EXPECT_TRUE(h.bar.isVisible());
    EXPECT_EQ(h.bar.geometry(), QRect(0, 78, 200, 4));  // edge 80, frame width 4
    EXPECT_EQ(h.first->geometry(), QRect(0, 10, 200, 69));  // down to the bar's top + 1
    EXPECT_EQ(h.second->geometry(), QRect(0, 81, 200, 109));  // from the bar's bottom - 1
    EXPECT_EQ(h.bar.LowerLimit(), 10);
    EXPECT_EQ(h.bar.UpperLimit(), 190);
    EXPECT_EQ(h.bar.cursor().shape(), Qt::SplitVCursor);

    TwoPanes v(false);
    EXPECT_EQ(v.bar.geometry(), QRect(78, 0, 4, 200));
    EXPECT_EQ(v.first->geometry(), QRect(10, 0, 69, 200));
    EXPECT_EQ(v.second->geometry(), QRect(81, 0, 109, 200));
    EXPECT_EQ(v.bar.cursor().shape(), Qt::SplitHCursor);
}

TEST(CSplitterBar, DragMovesTheBoundaryWithinTheLimits)
{
    const struct { int releaseY; int barTop; } cases[] = {
        {120, 120},   // inside: the bar's top goes where the mouse is
        {-50, 10},    // above the first pane: stops at its top
        {400, 190},   // below the second pane: stops at its bottom
    };
    for (const auto& c : cases) {
        TwoPanes h(true);
        QSignalSpy moved(&h.bar, &CSplitterBar::SplitterMoved);
        QTest::mousePress(&h.bar, Qt::LeftButton, {}, QPoint(50, 2));
        EXPECT_TRUE(h.bar.IsDragging());
        QTest::mouseMove(&h.bar, QPoint(50, c.releaseY - 78));
        QTest::mouseRelease(&h.bar, Qt::LeftButton, {}, QPoint(50, c.releaseY - 78));
        EXPECT_FALSE(h.bar.IsDragging());
        EXPECT_EQ(h.bar.geometry(), QRect(0, c.barTop, 200, 4)) << c.releaseY;
        EXPECT_EQ(h.first->geometry().bottom(), c.barTop) << c.releaseY;  // bar top + border - 1
        EXPECT_EQ(h.second->geometry().top(), c.barTop + 3) << c.releaseY;
        EXPECT_EQ(h.second->geometry().bottom(), 189) << c.releaseY;
        EXPECT_EQ(moved.count(), 1);
    }
}
