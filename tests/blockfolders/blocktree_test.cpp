// The Block Tree folder: its tree points the block list at a folder, and the list works as the
// Block List does but where its frame takes over.
#include "blocklisttest.h"

#include "../support/dialogscript.h"
#include "bar/texts/messagetable.h"
#include "blockfolders/blockfilterdlg.h"
#include "blockfolders/blocktreelistctrl.h"
#include "blockfolders/blocktreewnd.h"
#include "folderpanes/dirtree.h"

#include <QTest>

using namespace blocklisttest;
using dialogtest::DialogScript;

namespace {

// The frame as the folder node makes it, without a folder node.
class TreeFrame : public CBlockTreeWnd {
public:
    explicit TreeFrame(const QString& root) : CBlockTreeWnd(0, QString(), nullptr)
    {
        SetImageSizes(32, 32, 16, 15);
        SetRootPath(root);
        // Runs after SetRootPath, and the list is already filled once it returns: the first test
        // finds Top listed before any click.
        FillPanes();
        resize(300, 500);
        show();
    }
};

QStringList ItemNames(const CIconListCtrl& list)
{
    QStringList names;
    for (int i = 0; i < list.GetItemCount(); ++i)
        names << list.GetItemText(i);
    return names;
}

// The point on an item's label, expanding the branches above it.
QPoint LabelOf(CDirTree& tree, QTreeWidgetItem* item)
{
    // Collapsed ancestors would leave the item without a visible row to click.
    for (QTreeWidgetItem* p = item->parent(); p; p = p->parent())
        p->setExpanded(true);
    const QRect row = tree.visualItemRect(item);
    // 12 pixels in from the row's left edge, at the row's middle height.
    return QPoint(row.left() + 12, row.center().y());
}

}  // namespace

TEST_F(BlockListTest, ABlockTreeShowsTheDrawingsOfTheFolderClicked)
{
    WriteDrawing(File("Top.dwg"), 2, 0);
    QDir().mkpath(File("Valves/Gate/Large"));
    WriteDrawing(File("Valves/Check.dwg"), 3, 5);
    WriteDrawing(File("Valves/Gate/Wedge.dwg"), 4, 0);
    WriteDrawing(File("Valves/Gate/Large/Big.dwg"), 1, 10);
    TreeFrame frame(Folder());
    CBlockTreeListCtrl* list = frame.List();
    EXPECT_EQ(ItemNames(*list), QStringList{"Top"});
    // Every load reads the folder, then writes the cache for the Block Lists.
    EXPECT_FALSE(list->LoadedFromQuickView());
    EXPECT_TRUE(QFileInfo::exists(File("ListInfo.Flt")));

    CDirTree* tree = frame.DirTree();
    // Top.dwg is a file, not a node, so the root's first child is Valves, then Gate, then Large;
    // the ASSERT checks the path before the click relies on it.
    QTreeWidgetItem* large = tree->RootItem()->child(0)->child(0)->child(0);
    ASSERT_EQ(tree->GetItemPath(large), Folder() + "Valves/Gate/Large/");
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, LabelOf(*tree, large));
    EXPECT_EQ(list->GetFolderPath(), Folder() + "Valves/Gate/Large/");
    EXPECT_EQ(ItemNames(*list), QStringList{"Big"});
    EXPECT_EQ(list->GetItemText(0, CBlockListCtrl::kColDef), QString());
    EXPECT_TRUE(QFileInfo::exists(File("Valves/Gate/Large/SImgList.imf")));
    // The same folder again: no reload (the cache stays away).
    QFile::remove(File("Valves/Gate/Large/ListInfo.Flt"));
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, LabelOf(*tree, large));
    EXPECT_FALSE(QFileInfo::exists(File("Valves/Gate/Large/ListInfo.Flt")));
    // Valves lists Check only; Wedge and Big, in its subfolders, are not listed.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, LabelOf(*tree, tree->RootItem()->child(0)));
    EXPECT_EQ(ItemNames(*list), QStringList{"Check"});
}

TEST_F(BlockListTest, TheBlockTreesListLeavesTheIconViewToItsFrameAndReportsLess)
{
    for (const char* name : {"Anchor", "arm", "bolt"})
        WriteDrawing(File(QString(name) + ".dwg"), 1, 0);
    WriteBytes(File("notes.txt"), "x");
    TreeFrame frame(Folder());
    CBlockTreeListCtrl* list = frame.List();
    // The frame holds the view style and icon size; the list's commands below set them and read
    // them back through the frame.
    frame.SetListViewStyle(true);
    frame.SetSmallIconFlag(true);

    list->OnCommand(CBlockListCtrl::ID_LARGE_ICON);
    EXPECT_FALSE(frame.IsSmallIcon());
    EXPECT_FALSE(list->IsSmallIcons());
    EXPECT_FALSE(list->IsReportView());
    // With the list view style set on the frame, small icons show as the report view, while large
    // icons leave it.
    list->OnCommand(CBlockListCtrl::ID_SMALL_ICON);
    EXPECT_TRUE(frame.IsSmallIcon());
    EXPECT_TRUE(list->IsReportView());

    list->OnCommand(CBlockListCtrl::ID_REFRESH);
    list->SetItemSelected(0, true);
    // Deletes the file of row 0, Anchor, with no confirmation box.
    list->OnCommand(CBlockListCtrl::ID_DELETE_BLOCK);
    EXPECT_FALSE(QFileInfo::exists(File("Anchor.dwg")));
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'|').toStdString();

    // Filter Block: the tree's rule, and no message.
    const struct {
        // What is typed in the dialog's condition field, the filter the list then holds, and the
        // names listed: a bare word gets *.* appended, empty input becomes *.*, and a full name is
        // kept; under *.* notes.txt is listed too, as notes.
        const char* typed;
        const char* filter;
        QStringList names;
    } steps[] = {
        {"a", "a*.*", {"arm"}},
        {"", "*.*", {"arm", "bolt", "notes"}},
        {"abc.dwg", "abc.dwg", {}},
        {"not", "not*.*", {"notes"}},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.typed);
        // Answers the next CBlockFilterDlg that opens.
        DialogScript script;
        script.Then<CBlockFilterDlg>([&](CBlockFilterDlg& d) {
            dialogtest::Type(d, "condition", s.typed);
            d.accept();
        });
        list->OnCommand(CBlockListCtrl::ID_FILTER_BLOCK);
        EXPECT_EQ(list->GetFilter(), s.filter);
        QStringList names = ItemNames(*list);
        // Sorted, since the list's own order is not what is checked.
        names.sort(Qt::CaseInsensitive);
        EXPECT_EQ(names, s.names);
    }
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'|').toStdString();
    // The root's cache file, which the first test shows a load writing, is absent after these
    // commands.
    EXPECT_FALSE(QFileInfo::exists(File("ListInfo.Flt")));
}
