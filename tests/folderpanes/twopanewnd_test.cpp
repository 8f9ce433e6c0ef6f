// The two-pane frame's layout: half and half at creation, 40 % and 60 % after a size change, the
// splitter between the panes.
#include "folderpanes/dirtree.h"
#include "folderpanes/twopanewnd.h"
#include "ui/sysmetrics.h"

#include <QListWidget>
#include <gtest/gtest.h>

namespace {

class Frame : public CTwoPaneWnd {
public:
    Frame() : CTwoPaneWnd(0, QString(), nullptr, new CDirTree) { CreatePanes(new QListWidget); }
    QString GetListFolder() const override { return {}; }
    void ShowListFolder(const QString&) override {}

protected:
    void OnCreateList() override {}
};

int Centre(const QRect& r)
{
    return r.top() + r.height() / 2;
}

}  // namespace

TEST(TwoPaneWnd, HalfAtCreationFortyPercentAfterEachSizeChange)
{
    Frame frame;
    frame.setGeometry(0, 0, 240, 400);
    frame.OnCreate();
    const QRect bar = frame.Splitter()->geometry();
    EXPECT_EQ(Centre(bar), 200);
    EXPECT_EQ(bar.height(), ui::GetSystemMetrics(ui::SM_CXFRAME) / 2 * 2);
    EXPECT_EQ(frame.DirTree()->geometry().top(), 0);
    EXPECT_EQ(frame.ListPane()->geometry().bottom(), 399);

    // A size change, to the same height too: the tree takes 40 %.
    frame.show();
    frame.resize(240, 400);
    frame.OnSize();
    const QRect moved = frame.Splitter()->geometry();
    EXPECT_EQ(Centre(moved), 160);
    const int border = ui::GetSystemMetrics(ui::SM_CXBORDER);
    EXPECT_EQ(frame.DirTree()->geometry().bottom() + 1, moved.top() + border);
    EXPECT_EQ(frame.ListPane()->geometry().top(), moved.bottom() + 1 - border);
    EXPECT_EQ(frame.ListPane()->geometry().bottom(), 399);
    EXPECT_EQ(frame.ListPane()->width(), 240);

    frame.resize(240, 600);
    EXPECT_EQ(Centre(frame.Splitter()->geometry()), 240);
}
