// The Command Tree folder: nodes by level, their menu commands as they leave keys and folders,
// and the clip record they travel in.
#include "commandtest.h"

#include "bar/nodes/cliprecord.h"
#include "commandfolders/itemdialogs/modifytreeitemdlg.h"
#include "commandfolders/itemdialogs/newtreeitemdlg.h"
#include "ui/commandmenu.h"

#include <QAction>
#include <QMenu>

using namespace commandtest;

namespace {

class CommandTreeTest : public CommandTest {
protected:
    CCommandTreeCtrl* Open() { return OpenFolder<CCommandTreeCtrl>(CFolderNode::kCommandTree); }
    // The tree as "name(children)" texts, level by level.
    static QString Shape(const QTreeWidgetItem* level)
    {
        QStringList parts;
        for (int i = 0; i < level->childCount(); ++i) {
            const QTreeWidgetItem* node = level->child(i);
            parts << node->text(0) + (node->childCount() ? "(" + Shape(node) + ")" : QString());
        }
        return parts.join(',');
    }
    static QString Shape(CCommandTreeCtrl* tree) { return Shape(tree->invisibleRootItem()); }
    static QTreeWidgetItem* Find(CCommandTreeCtrl* tree, const QString& name)
    {
        const QList<QTreeWidgetItem*> found = tree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }
    // A right click at the right end of the node's row (not on its label), then the command.
    static void Command(CCommandTreeCtrl* tree, const QString& node, int id)
    {
        QTreeWidgetItem* item = node.isEmpty() ? nullptr : Find(tree, node);
        tree->expandAll();
        const QPoint point = item ? QPoint(tree->viewport()->width() - 4, tree->visualItemRect(item).center().y())
                                  : QPoint(4, tree->viewport()->height() - 3);
        tree->SetLastRightClick(point);
        tree->OnCommand(id);
    }
    void NewNode(CCommandTreeCtrl* tree, const QString& parent, const QString& name, const QString& command = "LINE")
    {
        DialogScript script;
        script.Then<CNewTreeItemDlg>([&](CNewTreeItemDlg& d) {
            Type(d, "ctl227", name);
            Type(d, "ctl228", command);
            Click(d, "okButton");
        });
        Command(tree, parent, CCommandTreeCtrl::ID_NEW_ITEM);
    }
    static QString NodeKey(const QString& path)
    {
        QString key = OrderKey();
        for (const QString& name : path.split('/'))
            key += name + "\\Container\\";
        return key.chopped(QString("Container\\").size());
    }
};

}  // namespace

TEST_F(CommandTreeTest, NodesShowInTheOrderMadeUntilLoadedAgain)
{
    CCommandTreeCtrl* tree = Open();
    ASSERT_TRUE(tree);
    NewNode(tree, "", "Zeta");
    NewNode(tree, "", "Alpha", "");
    NewNode(tree, "Zeta", "Pipes");
    // The list's order-key name is a node's name like any other here.
    NewNode(tree, "Zeta", "TL_ITEM_SEQUENCE");
    EXPECT_EQ(Shape(tree), "Zeta(Pipes,TL_ITEM_SEQUENCE),Alpha");
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join('|').toStdString();
    // A new node with an empty command keeps it empty, both options on or not.
    EXPECT_EQ(Text(NodeKey("Alpha"), "COMMAND"), "");
    EXPECT_EQ(Text(NodeKey("Zeta/Pipes"), "COMMAND"), "\\e\\e\\eLINE\\n");
    EXPECT_EQ(Text(NodeKey("Zeta/Pipes"), "IMG"), "Pipes.bmp");
    EXPECT_TRUE(QFileInfo::exists(FolderPath() + "Zeta/Pipes/Pipes.bmp"));
    ReopenBar();
    EXPECT_EQ(Shape(Content<CCommandTreeCtrl>()), "Alpha,Zeta(Pipes,TL_ITEM_SEQUENCE)");
}

TEST_F(CommandTreeTest, NodeCommandsLeaveTheirKeysAndFolders)
{
    StoreItem(NodeKey("Valves"), {"V", "", "", "", 0}, false);
    StoreItem(NodeKey("Valves/Gate"), {"G", "gate.bmp", "", "", 0}, false);
    StoreItem(NodeKey("Valves/Gate/Small"), {"S", "", "", "", 0}, false);
    WriteBitmap(FolderPath() + "Valves/Gate/gate.bmp", QSize(32, 32), qRgb(0, 255, 0));
    WriteFile(FolderPath() + "Valves/Gate/Small/data.txt", "small");
    CCommandTreeCtrl* tree = Open();
    ASSERT_TRUE(tree);
    EXPECT_EQ(Shape(tree), "Valves(Gate(Small))");
    // A node without an icon shows the first icon of the list.
    EXPECT_EQ(tree->ImageIndex(Find(tree, "Valves")), 0);
    EXPECT_EQ(tree->Images().Image(0).pixel(5, 5), qRgb(0, 255, 0));

    // New takes the node under the point anywhere in its row as the parent.
    NewNode(tree, "Gate", "Large");
    EXPECT_EQ(Shape(tree), "Valves(Gate(Small,Large))");
    EXPECT_TRUE(HasKey(NodeKey("Valves/Gate/Large")));

    // A rename moves the node's key tree and its folder with its children's folders.
    {
        DialogScript script;
        script.Then<CModifyTreeItemDlg>([](CModifyTreeItemDlg& d) {
            Type(d, "ctl227", "Sluice");
            Click(d, "okButton");
        });
        Command(tree, "Gate", CCommandTreeCtrl::ID_MODIFY);
    }
    EXPECT_EQ(Shape(tree), "Valves(Sluice(Small,Large))");
    EXPECT_FALSE(HasKey(NodeKey("Valves/Gate")));
    EXPECT_EQ(Text(NodeKey("Valves/Sluice/Small"), "COMMAND"), "S");
    EXPECT_EQ(ReadFile(FolderPath() + "Valves/Sluice/Small/data.txt"), "small");
    EXPECT_FALSE(QFileInfo::exists(FolderPath() + "Valves/Gate"));
    EXPECT_EQ(tree->Record(Find(tree, "Small"))->GetFolder(), FolderPath() + "Valves/Sluice/Small/");

    // Copy and Paste onto its own parent: "Copy Sluice1" with the whole subtree; Paste into the
    // copied node or below it is grey and does nothing.
    Command(tree, "Sluice", CCommandTreeCtrl::ID_COPY);
    auto pasteOffered = [&](const QString& node) {
        QTreeWidgetItem* item = Find(tree, node);
        std::unique_ptr<QMenu> menu(
            tree->CreateContextMenu(QPoint(tree->viewport()->width() - 4, tree->visualItemRect(item).center().y())));
        return ui::menuAction(*menu, CCommandTreeCtrl::ID_PASTE)->isEnabled();
    };
    EXPECT_FALSE(pasteOffered("Sluice"));
    EXPECT_FALSE(pasteOffered("Small"));
    EXPECT_TRUE(pasteOffered("Valves"));
    Command(tree, "Small", CCommandTreeCtrl::ID_PASTE);
    EXPECT_EQ(Shape(tree), "Valves(Sluice(Small,Large))");
    Command(tree, "Valves", CCommandTreeCtrl::ID_PASTE);
    // The pasted children load in the registry's order.
    EXPECT_EQ(Shape(tree), "Valves(Sluice(Small,Large),Copy Sluice1(Large,Small))");
    EXPECT_EQ(Text(NodeKey("Valves/Copy Sluice1/Small"), "COMMAND"), "S");
    EXPECT_EQ(ReadFile(FolderPath() + "Valves/Copy Sluice1/Small/data.txt"), "small");
    EXPECT_EQ(tree->Record(Find(tree, "Copy Sluice1"))->GetRegKey(), NodeKey("Valves/Copy Sluice1"));

    // Remove takes the whole subtree: keys, folders and nodes.
    Command(tree, "Sluice", CCommandTreeCtrl::ID_REMOVE_ITEM);
    EXPECT_EQ(Shape(tree), "Valves(Copy Sluice1(Large,Small))");
    EXPECT_FALSE(HasKey(NodeKey("Valves/Sluice")));
    EXPECT_FALSE(QFileInfo::exists(FolderPath() + "Valves/Sluice"));
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join('|').toStdString();

    ReopenBar();
    EXPECT_EQ(Shape(Content<CCommandTreeCtrl>()), "Valves(Copy Sluice1(Large,Small))");
}

TEST_F(CommandTreeTest, AnIconGivenThroughModifyReplacesImageZero)
{
    StoreItem(NodeKey("First"), {"F", "first.bmp", "", "", 0}, false);
    StoreItem(NodeKey("Plain"), {"P", "", "", "", 0}, false);
    WriteBitmap(FolderPath() + "First/first.bmp", QSize(32, 32), qRgb(0, 255, 0));
    CCommandTreeCtrl* tree = Open();
    ASSERT_EQ(tree->ImageIndex(Find(tree, "Plain")), 0);
    const QString chosen = FolderPath() + "blue.bmp";
    WriteBitmap(chosen, QSize(32, 32), qRgb(0, 0, 255));
    {
        DialogScript script;
        script.Then<CModifyTreeItemDlg>([&](CModifyTreeItemDlg& d) {
            fileAnswers.push_back({chosen});
            Click(d, "ctl225");
            Click(d, "okButton");
        });
        Command(tree, "Plain", CCommandTreeCtrl::ID_MODIFY);
    }
    // Image 0 is the first node's too, until the folder is loaded again.
    EXPECT_EQ(tree->Images().Image(0).pixel(5, 5), qRgb(0, 0, 255));
    EXPECT_EQ(tree->ImageIndex(Find(tree, "First")), 0);
    EXPECT_EQ(Text(NodeKey("Plain"), "IMG"), "blue.bmp");
    EXPECT_TRUE(EditorRuns().isEmpty()) << "an icon-less node starts no editor";
    ReopenBar();
    tree = Content<CCommandTreeCtrl>();
    EXPECT_EQ(tree->Images().Image(tree->ImageIndex(Find(tree, "First"))).pixel(5, 5), qRgb(0, 255, 0));
    EXPECT_EQ(tree->Images().Image(tree->ImageIndex(Find(tree, "Plain"))).pixel(5, 5), qRgb(0, 0, 255));
}

TEST_F(CommandTreeTest, CopyAndPasteUseOnlyAWholeCheckedClipRecord)
{
    // A node so deep that its key does not fit the record: Copy is refused, nothing is written.
    QString deep;
    for (int i = 0; i < 8; ++i)
        deep += (deep.isEmpty() ? "" : "/") + QString("Level%1").arg(i);
    StoreItem(NodeKey(deep), {"D", "", "", "", 0}, false);
    CCommandTreeCtrl* tree = Open();
    ASSERT_TRUE(CopyNodeToClip(kClipCommandTreeItem, "Level0", NodeKey("Level0"), FolderPath() + "Level0/"));
    const QByteArray before = ReadFile(ClipRecordPath());
    Command(tree, "Level7", CCommandTreeCtrl::ID_COPY);
    EXPECT_EQ(ReadFile(ClipRecordPath()), before);
    EXPECT_EQ(boxes.size(), 1);

    // Records whose key leaves the plug-in's key, or whose folder leaves Container/: nothing.
    for (const auto& [key, folder] : {std::pair<QString, QString>{"Software\\Other\\", FolderPath() + "Level0/"},
                                      std::pair<QString, QString>{NodeKey("Level0"), "/"}}) {
        ClipRecord record;
        ASSERT_TRUE(MakeClipRecord(kClipCommandTreeItem, "Evil", key, folder, record));
        ASSERT_TRUE(WriteClipRecord(record));
        Command(tree, "", CCommandTreeCtrl::ID_PASTE);
        EXPECT_FALSE(HasKey(OrderKey() + "Evil\\"));
        EXPECT_FALSE(QFileInfo::exists(FolderPath() + "Evil"));
    }
    EXPECT_EQ(Shape(tree).count(','), 0);
}
