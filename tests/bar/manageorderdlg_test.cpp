// The manage dialogs: the rows they show (each keeping its node), the default they tick, and what
// OK and Cancel leave in the registry and at the next start of the bar.
#include "nodetest.h"

#include "bar/controls/colortextbutton.h"
#include "bar/controls/dragorderlistctrl.h"
#include "bar/dialogs/managefoldersdlg.h"
#include "bar/dialogs/managegroupsdlg.h"
#include "bar/dialogs/managepagesdlg.h"
#include "bar/dockbar/gfxoutbarctrl.h"
#include "bar/dockbar/groupselector.h"
#include "bar/dockbar/outbarpage.h"
#include "bar/dockbar/pagetabctrl.h"
#include "bar/nodes/appgroupnode.h"
#include "bar/nodes/pagenode.h"
#include "bar/nodes/rootnode.h"
#include "bar/texts/messagetable.h"
#include "ui/dialogunits.h"

#include <QHeaderView>

using namespace nodetest;

namespace {

class ManageDialogs : public NodeTest {
protected:
    // Longer than the 62 characters an old list buffer held.
    const QString kLong = QStringLiteral("Long") + QString(70, u'n');
    const QString kOrderKey = kBase + QStringLiteral("TL_ITEM_SEQUENCE\\");

    // Groups A, B (hidden), C and the long one, in that order; Default names C in lower case.
    void StoreGroups()
    {
        SetText(GroupKey("A"), "Company", "Acme");
        SetText(GroupKey("A"), "TEL", "555");
        SetText(GroupKey("A"), "EMAIL", "a@acme");
        SetText(GroupKey("A"), "URL", "acme.example");
        SetNumber(GroupKey("B"), "HIDE", 1);
        MakeKey(GroupKey("C"));
        MakeKey(GroupKey(kLong));
        SetOrder(kBase, {"A", "B", "C", kLong});
        SetText(kBase, "Default", "c");
    }
    static QStringList RowNames(const CDragOrderListCtrl& list)
    {
        QStringList names;
        for (int row = 0; row < list.RowCount(); ++row)
            names << list.RowText(row, 1);
        return names;
    }
    QStringList StoredOrder() const
    {
        QStringList order;
        const uint32_t n = Number(kOrderKey, "ITEMNUM").value_or(0);
        for (uint32_t i = 0; i < n; ++i)
            order << Text(kOrderKey, QStringLiteral("ITEM%1").arg(i)).value_or("?");
        return order;
    }
};

}  // namespace

TEST_F(ManageDialogs, GroupsRowsAreTheSelectorsGroupsWithTheDefaultTicked)
{
    StoreGroups();
    CMainDockBar* bar = MakeBar();
    CManageGroupsDlg dlg(bar->GetRoot(), bar);

    EXPECT_EQ(dlg.windowTitle(), "Manage Application Group");
    EXPECT_EQ(dlg.TitleStrip()->text(), g_messageTable.Get(41));
    const CDragOrderListCtrl& list = *dlg.List();
    QStringList captions;
    QList<int> widths;
    for (int column = 0; column < list.columnCount(); ++column) {
        captions << list.headerItem()->text(column);
        widths << list.columnWidth(column);
    }
    EXPECT_EQ(captions, QStringList({"Default", "Program Name", "Developer", "Tel", "E-MAIL", "Web"}));
    // The widths given for the platform's font, in the list's; wider where the caption needs more
    // ("Default" and "Program Name" in this font), so that no caption is cut.
    QList<int> given;
    for (int width : {40, 70, 80, 70, 100, 120})
        given << ui::DialogUnits(list.font()).ScaledX(width);
    for (int column = 0; column < widths.size(); ++column) {
        EXPECT_GE(widths[column], given[column]) << column;
        EXPECT_GE(widths[column], list.fontMetrics().horizontalAdvance(captions[column])) << column;
    }
    EXPECT_EQ(widths.mid(2), given.mid(2));

    // The hidden group has no selector row, so no row here.
    ASSERT_EQ(RowNames(list), QStringList({"A", "C", kLong}));
    EXPECT_EQ(list.RowText(0, 0), "");
    EXPECT_EQ(QStringList({list.RowText(0, 2), list.RowText(0, 3), list.RowText(0, 4), list.RowText(0, 5)}),
              QStringList({"Acme", "555", "a@acme", "acme.example"}));
    EXPECT_EQ(list.CheckedRow(), 1);  // C, named "c" by Default
    for (int row = 0; row < list.RowCount(); ++row)
        EXPECT_EQ(dlg.GroupAt(row), bar->GetRoot()->Selector()->GroupAt(row));
}

TEST_F(ManageDialogs, GroupsOkStoresNodeNamesInTheNewOrderAndTheNextStartFollows)
{
    StoreGroups();
    CMainDockBar* bar = MakeBar();
    {
        CManageGroupsDlg dlg(bar->GetRoot(), bar);
        dlg.List()->MoveRow(2, 0);    // the long name first
        dlg.List()->SetChecked(1, true);  // A starts
        dlg.accept();
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
    }
    // Whole names, never a list text cut short; the hidden group is no longer listed.
    EXPECT_EQ(StoredOrder(), QStringList({kLong, "A", "C"}));
    EXPECT_EQ(Text(kBase, "Default"), "A");
    EXPECT_EQ(bar->GetRoot()->OrderList(), StoredOrder());
    EXPECT_TRUE(boxes.isEmpty());

    // The next start shows the new order and starts A.
    DeleteMainBar();
    bar = MakeBar();
    CGroupSelector* selector = bar->GetRoot()->Selector();
    QStringList rows;
    for (int row = 0; row < selector->count(); ++row)
        rows << selector->itemText(row);
    EXPECT_EQ(rows, QStringList({kLong, "A", "C"}));
    EXPECT_EQ(selector->currentIndex(), 1);
    EXPECT_EQ(bar->GetRoot()->Groups().size(), 4);  // the hidden group is still there
}

TEST_F(ManageDialogs, GroupsCancelWritesNothingAndOkWithoutTickKeepsTheDefault)
{
    for (bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK without a tick" : "Cancel");
        DeleteConfiguration();
        StoreGroups();
        CMainDockBar* bar = MakeBar();
        {
            CManageGroupsDlg dlg(bar->GetRoot(), bar);
            dlg.List()->MoveRow(0, -1);        // A to the end: C, long, A
            dlg.List()->SetChecked(0, false);  // C no longer ticked
            if (ok)
                dlg.accept();
            else
                dlg.reject();
        }
        EXPECT_EQ(StoredOrder(), ok ? QStringList({"C", kLong, "A"}) : QStringList({"A", "B", "C", kLong}));
        EXPECT_EQ(Text(kBase, "Default"), "c");
        DeleteMainBar();
    }
}

TEST_F(ManageDialogs, GroupsPlaceholderRowIsNoRow)
{
    CMainDockBar* bar = MakeBar();
    ASSERT_EQ(bar->GetRoot()->Selector()->count(), 1);  // "Right click here to new application"
    CManageGroupsDlg dlg(bar->GetRoot(), bar);
    EXPECT_EQ(dlg.List()->RowCount(), 0);
}

TEST_F(ManageDialogs, PagesOkStoresTheTabStripsPagesByNodeNameAndTheNextStartFollows)
{
    // Group G with pages P1, P2 (hidden), P3 and the long one; Default names P3 in lower case.
    const QString group = GroupKey("G");
    auto pageKey = [&](const QString& page) { return group + QStringLiteral("Container\\") + page + u'\\'; };
    for (const QString& page : {QStringLiteral("P1"), QStringLiteral("P3"), kLong})
        SetNumber(pageKey(page), "LOCK", 0);
    SetNumber(pageKey("P2"), "HIDE", 1);
    SetOrder(group, {"P1", "P2", "P3", kLong});
    SetText(group, "Default", "p3");
    const QString orderKey = group + QStringLiteral("TL_ITEM_SEQUENCE\\");

    CMainDockBar* bar = MakeBar();
    CAppGroupNode* g = bar->GetRoot()->Groups().value(0);
    ASSERT_TRUE(g && g->TabStrip());
    {
        CManagePagesDlg dlg(g->TabStrip(), g, bar);
        EXPECT_EQ(dlg.windowTitle(), "Manage Page");
        EXPECT_EQ(dlg.List()->headerItem()->text(0), g_messageTable.Get(92));
        EXPECT_EQ(dlg.List()->headerItem()->text(1), g_messageTable.Get(93));
        ASSERT_EQ(RowNames(*dlg.List()), QStringList({"P1", "P3", kLong}));
        EXPECT_EQ(dlg.List()->CheckedRow(), 1);
        EXPECT_EQ(dlg.PageAt(2), g->TabStrip()->PageAt(2));

        dlg.List()->MoveRow(2, 0);
        dlg.List()->SetChecked(0, true);  // the long one is shown first
        dlg.accept();
    }
    QStringList stored;
    for (uint32_t i = 0; i < Number(orderKey, "ITEMNUM").value_or(0); ++i)
        stored << Text(orderKey, QStringLiteral("ITEM%1").arg(i)).value_or("?");
    EXPECT_EQ(stored, QStringList({kLong, "P1", "P3"}));
    EXPECT_EQ(Text(group, "Default"), kLong);
    EXPECT_EQ(g->PageOrder(), stored);

    DeleteMainBar();
    bar = MakeBar();
    CPageTabCtrl* strip = bar->GetRoot()->Groups().value(0)->TabStrip();
    ASSERT_TRUE(strip);
    QStringList tabs;
    for (int tab = 0; tab < strip->count(); ++tab)
        tabs << strip->tabText(tab);
    EXPECT_EQ(tabs, QStringList({kLong, "P1", "P3"}));
    EXPECT_EQ(strip->currentIndex(), 0);
}

TEST_F(ManageDialogs, PagesPlaceholderTabIsNoRowAndCancelWritesNothing)
{
    MakeKey(GroupKey("G"));
    CMainDockBar* bar = MakeBar();
    CAppGroupNode* g = bar->GetRoot()->Groups().value(0);
    ASSERT_TRUE(g && g->TabStrip());
    ASSERT_EQ(g->TabStrip()->count(), 1);  // "Right click here to add page"
    CManagePagesDlg dlg(g->TabStrip(), g, bar);
    EXPECT_EQ(dlg.List()->RowCount(), 0);
    dlg.reject();
    EXPECT_FALSE(HasKey(GroupKey("G") + QStringLiteral("TL_ITEM_SEQUENCE\\")));
}

TEST_F(ManageDialogs, FoldersOkStoresTheFolderBarsFoldersByNodeNameAndTheNextStartFollows)
{
    // An out-bar page P of group G with Command List folders F1, F2 and the long one, and a
    // folder of no kind the bar shows (so no row); Default names F2 in lower case.
    const QString page = GroupKey("G") + QStringLiteral("Container\\P\\");
    auto folderKey = [&](const QString& folder) { return page + QStringLiteral("Container\\") + folder + u'\\'; };
    SetNumber(page, "TYPE", 1);
    for (const QString& folder : {QStringLiteral("F1"), QStringLiteral("F2"), kLong})
        SetNumber(folderKey(folder), "TYPE", 4);
    SetNumber(folderKey("Odd"), "TYPE", 12);
    SetOrder(page, {"F1", "Odd", "F2", kLong});
    SetText(page, "Default", "f2");
    const QString orderKey = page + QStringLiteral("TL_ITEM_SEQUENCE\\");

    CMainDockBar* bar = MakeBar();
    auto outBar = [&bar] { return bar->GetRoot()->Groups().value(0)->Pages().value(0)->OutBarPage(); };
    ASSERT_TRUE(outBar() && outBar()->Control());
    {
        CManageFoldersDlg dlg(outBar(), bar);
        EXPECT_EQ(dlg.windowTitle(), "Manage Function Folder");
        EXPECT_EQ(dlg.List()->headerItem()->text(0), g_messageTable.Get(121));
        EXPECT_EQ(dlg.List()->headerItem()->text(1), g_messageTable.Get(122));
        ASSERT_EQ(RowNames(*dlg.List()), QStringList({"F1", "F2", kLong}));
        EXPECT_EQ(dlg.List()->CheckedRow(), 1);
        EXPECT_EQ(dlg.FolderAt(2), outBar()->Control()->GetFolderNode(2));

        dlg.List()->MoveRow(0, -1);       // F2, long, F1
        dlg.List()->SetChecked(1, true);  // the long one opens first
        dlg.accept();
    }
    QStringList stored;
    for (uint32_t i = 0; i < Number(orderKey, "ITEMNUM").value_or(0); ++i)
        stored << Text(orderKey, QStringLiteral("ITEM%1").arg(i)).value_or("?");
    EXPECT_EQ(stored, QStringList({"F2", kLong, "F1"}));
    EXPECT_EQ(Text(page, "Default"), kLong);
    EXPECT_EQ(outBar()->OrderList(), stored);

    DeleteMainBar();
    bar = MakeBar();
    CGfxOutBarCtrl* control = outBar()->Control();
    ASSERT_TRUE(control);
    QStringList captions;
    for (int i = 0; i < control->FolderCount(); ++i)
        captions << control->FolderCaption(i);
    EXPECT_EQ(captions, QStringList({"F2", kLong, "F1"}));
    EXPECT_EQ(control->GetOpenFolder(), 1);
}
