// Where the BOM pages' windows sit in the bar: a page made while the bar is up is placed as one
// made at start-up, as wide as the bar, inside its bottom edge, its tree list's scroll bar in
// sight; and the column widths hold the texts they were sized for in the fonts in use.
#include "../support/dialogscript.h"
#include "bomtest.h"
#include "bar/dialogs/newpagedlg.h"
#include "bar/dockbar/pagetabctrl.h"
#include "bar/texts/messagetable.h"
#include "bom/genbomrulewnd.h"
#include "bom/tree/columntreeframe.h"
#include "bom/tree/sortheaderctrl.h"

#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>

using namespace bomtest;

namespace {

class BomPageGeometry : public BomPageTest {
protected:
    CPageNode* Page(const QString& name) const
    {
        for (CPageNode* page : g_mainBar->GetRoot()->Groups().at(0)->Pages())
            if (page->GetName() == name)
                return page;
        return nullptr;
    }
    // The window a page puts into the bar, and its tree list.
    static QWidget* Window(CPageNode* page)
    {
        if (auto* bom = page->ContentAs<CBomPage>())
            return bom->Frame();
        if (auto* general = page->ContentAs<CGenBomPage>())
            return general->RuleWnd();
        return nullptr;
    }
    static CColumnTree* Tree(CPageNode* page)
    {
        auto* counter = page->ContentAs<CBomCountPage>();
        return counter ? counter->Tree() : nullptr;
    }
    // The New Page command of the tab strip, for a page of the type.
    static void NewPage(const QString& name, int type)
    {
        dialogtest::DialogScript script;
        script.Then<CNewPageDlg>([&](CNewPageDlg& dialog) {
            dialog.TypeCombo()->setCurrentIndex(type - 1);
            dialog.NameEdit()->setText(name);
            dialog.accept();
        });
        g_mainBar->GetRoot()->Groups().at(0)->TabStrip()->OnMenuCommand(CPageTabCtrl::ID_NEW_PAGE);
        QCoreApplication::processEvents();
    }
};

TEST_F(BomPageGeometry, APageMadeWhileTheBarIsUpIsPlacedAsOneMadeAtStartUp)
{
    SetNumber(kBase, "DYNAGENBOM", 1);
    SetNumber(PageKey("B"), "TYPE", 3);
    SetNumber(PageKey("N"), "TYPE", 4);
    MakeBar();
    g_mainBar->resize(300, 500);
    QCoreApplication::processEvents();
    QWidget* client = g_mainBar->Client();
    struct Case {
        const char* startUp;
        const char* madeLater;
        int type;
    };
    for (const Case& c : {Case{"B", "B2", 3}, Case{"N", "N2", 4}}) {
        SCOPED_TRACE(c.madeLater);
        NewPage(c.madeLater, c.type);
        CPageNode* first = Page(c.startUp);
        CPageNode* later = Page(c.madeLater);
        ASSERT_TRUE(first && later && Window(first) && Window(later));
        EXPECT_EQ(Window(later)->geometry(), Window(first)->geometry());
        const QRect placed = Window(later)->geometry();
        EXPECT_EQ(placed.left(), 0);
        EXPECT_EQ(placed.width(), client->width());
        EXPECT_LE(placed.bottom(), client->height() - 1);
        // Eight columns are wider than the bar: the tree list's scroll bar shows, inside the bar.
        QScrollBar* scroll = Tree(later)->horizontalScrollBar();
        EXPECT_TRUE(scroll->isVisible());
        const QRect shown(scroll->mapTo(client, QPoint(0, 0)), scroll->size());
        EXPECT_TRUE(client->rect().contains(shown)) << shown.y() << "+" << shown.height() << " in " << client->height();
    }
}

// The titles of the columns the rows fill were sized for the platform's font: at the default
// widths, in the fonts in use, each shows whole in all three languages, the sort mark of the
// sorted column beside it. (The sub-item columns' 50 pixels cut their titles on the platform too.)
TEST_F(BomPageGeometry, TheColumnTitlesShowWholeAtTheirDefaultWidths)
{
    const CMessageTable saved = g_messageTable;
    for (const uint16_t language : {0x0409, 0x0404, 0x0804}) {
        g_messageTable = CMessageTable(language);
        std::unique_ptr<CColumnTreeFrame> frame(CColumnTreeFrame::MakeBomFrame(nullptr, 0, 0));
        frame->resize(800, 200);
        frame->show();
        QCoreApplication::processEvents();
        CSortHeaderCtrl* header = frame->Tree()->Header();
        const QFontMetrics metrics(header->font());
        const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        const int mark = 16 + 2 * metrics.horizontalAdvance(u' ');
        for (int c = 0; c < 5; ++c) {
            const QString title = header->model()->headerData(c, Qt::Horizontal).toString();
            const int needed = metrics.horizontalAdvance(title) + 2 * margin + (header->GetSortState(c) == 0 ? mark : 0);
            EXPECT_LE(needed, frame->Tree()->GetColumnWidth(c)) << language << " " << title.toStdString();
        }
    }
    g_messageTable = saved;
}

}  // namespace
