// The Command List folder: loading in the stored order, its menu, and New, Modify, Delete, Copy,
// Paste and the drag as they leave the registry and the item folders.
#include "commandtest.h"

#include "bar/nodes/cliprecord.h"
#include "commandfolders/itemdialogs/modifylistitemdlg.h"
#include "commandfolders/itemdialogs/newlistitemdlg.h"
#include "ui/commandmenu.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QSet>
#include <QTest>

using namespace commandtest;

namespace {

// Fixture for the Command List folder: it opens the folder's control and adds helpers that read
// the rows, aim at a row, run a menu command as a right click would, and list an item folder.
class CommandListTest : public CommandTest {
protected:
    // OpenFolder can hand back null, so each test asserts on the result before using it.
    CCommandListCtrl* Open() { return OpenFolder<CCommandListCtrl>(CFolderNode::kCommandList); }
    // Collects the row texts in display order, so comparing against a QStringList checks both the
    // names and their order.
    static QStringList Rows(const CCommandListCtrl* list)
    {
        QStringList rows;
        for (int i = 0; i < list->GetItemCount(); ++i)
            rows << list->GetItemText(i);
        return rows;
    }
    // The centre of the row's visual rectangle, used both as the right-click point and as the drag
    // point.
    static QPoint RowPoint(CCommandListCtrl* list, int row) { return list->visualItemRect(list->item(row)).center(); }
    // The menu command on the row, as a right click there and the menu's choice give it.
    static void Command(CCommandListCtrl* list, int row, int id)
    {
        // Row -1 picks a point 5 pixels in and 3 above the viewport's bottom, which the tests
        // treat as empty space below the rows. The point is recorded before OnCommand because the
        // command finds its row from the last right click.
        list->SetLastRightClick(row >= 0 ? RowPoint(list, row) : QPoint(5, list->viewport()->height() - 3));
        list->OnCommand(id);
    }
    static QStringList Files(const QString& folder)
    {
        // Lists files and folders by name, without . and ... A folder that does not exist gives an
        // empty list, so callers check existence separately.
        return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    }
};

}  // namespace

TEST_F(CommandListTest, ItemsLoadInTheStoredOrderWithTheirIcons)
{
    for (const char* name : {"A", "B", "C", "D"})
        StoreItem(ItemKey(name), {QStringLiteral("CMD_%1").arg(name), "L.bmp", "S.bmp", "", 0}, true);
    // A LOCK value of 2 leaves A unlocked; only C, with 1, is expected to show as locked.
    SetNumber(ItemKey("A"), "LOCK", 2);  // not 1: not locked
    SetNumber(ItemKey("C"), "LOCK", 1);
    // A key whose name ends in a dot gets no row, only the command-line line checked below.
    MakeKey(ItemKey("bad."));
    // Gone has no key, so it is skipped. The names left out of the order (B and D) follow the
    // ordered rows.
    SetOrder(OrderKey(), {"C", "A", "Gone"});
    // Only C gets bitmaps: a red 32 by 32 large icon and a 16 by 15 small one. Row 3 (B) has none
    // and must show a placeholder.
    WriteBitmap(FolderPath() + "C/L.bmp", QSize(32, 32), qRgb(255, 0, 0));
    WriteBitmap(FolderPath() + "C/S.bmp", QSize(16, 15), qRgb(255, 0, 0));
    CCommandListCtrl* list = Open();
    ASSERT_TRUE(list);

    // The ordered names, then the others in the reverse of the registry's order.
    EXPECT_EQ(Rows(list), QStringList({"C", "A", "D", "B"}));
    EXPECT_TRUE(cad::commandLineText().contains("bad.")) << "a line for the key passed over";
    EXPECT_TRUE(list->GetItem(0)->GetLock());
    EXPECT_FALSE(list->GetItem(1)->GetLock());
    EXPECT_EQ(list->GetItem(2)->GetCommand(), "CMD_D");
    EXPECT_EQ(list->GetItem(3)->GetFolder(), FolderPath() + "B/");
    // Loading starts in the small-icon view.
    EXPECT_TRUE(list->IsSmallView());

    // Every row has an image in both lists at one index: its icon, or a placeholder.
    ASSERT_EQ(list->SmallImages().GetImageCount(), 4);
    ASSERT_EQ(list->LargeImages().GetImageCount(), 4);
    EXPECT_EQ(list->SmallImages().Image(list->ImageIndex(0)).pixel(5, 5), qRgb(255, 0, 0));
    EXPECT_EQ(list->LargeImages().Image(list->ImageIndex(0)).pixel(5, 5), qRgb(255, 0, 0));
    EXPECT_NE(list->LargeImages().Image(list->ImageIndex(3)).pixel(16, 16), qRgb(0, 0, 0)) << "a placeholder";
    EXPECT_EQ(list->visualItemRect(list->item(0)).height(), 17);

    // The stored order is not rewritten by loading.
    EXPECT_EQ(StoredOrder(OrderKey()), QStringList({"C", "A", "Gone"}));
}

TEST_F(CommandListTest, TheMenuChecksTheViewAndGreysCopyAndPaste)
{
    StoreItem(ItemKey("Locked"), {"L", {}, {}, {}, 1}, true);
    StoreItem(ItemKey("Free"), {"F", {}, {}, {}, 0}, true);
    SetOrder(OrderKey(), {"Locked", "Free"});
    CCommandListCtrl* list = Open();
    // Encodes the menu as four letters: S for small checked, L for large checked, C for Copy
    // enabled, P for Paste enabled, each with - otherwise. For example S-C- is the small view with
    // Copy allowed and Paste grey. The unique_ptr deletes each menu after it is read.
    auto state = [&](const QPoint& point) {
        std::unique_ptr<QMenu> menu(list->CreateContextMenu(point));
        return QString("%1%2%3%4")
            .arg(ui::menuAction(*menu, CCommandListCtrl::ID_SMALL_ICON)->isChecked() ? "S" : "-")
            .arg(ui::menuAction(*menu, CCommandListCtrl::ID_LARGE_ICON)->isChecked() ? "L" : "-")
            .arg(ui::menuAction(*menu, CCommandListCtrl::ID_COPY)->isEnabled() ? "C" : "-")
            .arg(ui::menuAction(*menu, CCommandListCtrl::ID_PASTE)->isEnabled() ? "P" : "-");
    };
    // The same empty-space point that Command uses for row -1.
    const QPoint empty(5, list->viewport()->height() - 3);
    // Copy is greyed both on a locked row and in empty space.
    EXPECT_EQ(state(RowPoint(list, 0)), "S---") << "locked";
    EXPECT_EQ(state(empty), "S---") << "empty space";
    EXPECT_EQ(state(RowPoint(list, 1)), "S-C-");

    // A Copy of another kind leaves Paste grey; a Copy of an item offers it.
    ASSERT_TRUE(CopyNodeToClip(kClipCommandTreeItem, "Free", ItemKey("Free"), FolderPath() + "Free"));
    EXPECT_EQ(state(empty), "S---");
    Command(list, 1, CCommandListCtrl::ID_COPY);
    EXPECT_EQ(state(empty), "S--P");
    // Switching the view moves the check from S to L, and the Copy clip still enables Paste.
    list->OnCommand(CCommandListCtrl::ID_LARGE_ICON);
    EXPECT_EQ(state(empty), "-L-P");
    // Delete takes a locked item all the same.
    list->OnCommand(CCommandListCtrl::ID_SMALL_ICON);
    // Deleting the locked row removes both the row and its registry key.
    Command(list, 0, CCommandListCtrl::ID_DELETE_ITEM);
    EXPECT_EQ(Rows(list), QStringList{"Free"});
    EXPECT_FALSE(HasKey(ItemKey("Locked")));
}

TEST_F(CommandListTest, ItemCommandsLeaveTheirKeysOrderAndFiles)
{
    CCommandListCtrl* list = Open();
    ASSERT_TRUE(list);
    QTemporaryDir elsewhere;
    const QString dataFile = elsewhere.path() + "/spec sheet.pdf";
    WriteFile(dataFile, "pdf");

    // One step is an action followed by its expected rows, stored order, keys and folders. A key
    // with a default StoredItem (null command) must be absent, and a folder with an empty list
    // must not exist.
    struct Step {
        const char* what;
        std::function<void()> run;
        QStringList rows;
        QStringList order;
        std::vector<std::pair<QString, StoredItem>> keys;
        std::vector<std::pair<QString, QStringList>> folders;
    };
    const Step steps[] = {
        {"New Drill: the editor draws both icons",
         [&] {
             // The script is in scope for the Command call, so its handler drives the New dialog
             // that call opens.
             DialogScript script;
             script.Then<CNewListItemDlg>([](CNewListItemDlg& d) {
                 Type(d, "ctl227", "Drill");
                 // The command " LINE " is stored trimmed, with three \e before it and \n after
                 // it. The Bolt step below stores no \n.
                 Type(d, "ctl228", " LINE ");
                 Click(d, "okButton");
             });
             Command(list, -1, CCommandListCtrl::ID_NEW_ITEM);
             // The editor runs once per icon: large at 32 by 32, small at 16 by 15. The files are
             // named L and S plus the item name, inside the item's folder.
             EXPECT_EQ(EditorRuns(), QStringList({"32|32|" + FolderPath() + "Drill/LDrill.bmp|",
                                                  "16|15|" + FolderPath() + "Drill/SDrill.bmp|"}));
         },
         {"Drill"},
         {"Drill"},
         {{"Drill", {"\\e\\e\\eLINE\\n", "LDrill.bmp", "SDrill.bmp", "", 0}}},
         {{"Drill", {"LDrill.bmp", "SDrill.bmp"}}}},
        {"New Bolt with a data file, no Enter",
         [&] {
             DialogScript script;
             script.Then<CNewListItemDlg>([&](CNewListItemDlg& d) {
                 Type(d, "ctl227", "Bolt");
                 Type(d, "ctl228", "CIRCLE");
                 Click(d, "ctl286");
                 Click(d, "ctl242");
                 // The data file's path is queued before ctl400 is clicked. The file then appears,
                 // with its space kept, in Bolt's folder.
                 fileAnswers.push_back({dataFile});
                 Click(d, "ctl400");
                 Click(d, "okButton");
             });
             Command(list, -1, CCommandListCtrl::ID_NEW_ITEM);
         },
         {"Drill", "Bolt"},
         {"Drill", "Bolt"},
         {{"Bolt", {"\\e\\e\\eCIRCLE", "LBolt.bmp", "SBolt.bmp", "", 0}}},
         {{"Bolt", {"LBolt.bmp", "SBolt.bmp", "spec sheet.pdf"}}}},
        {"Modify Drill to Borer: key and folder move, the name goes last",
         [&] {
             DialogScript script;
             script.Then<CModifyListItemDlg>([](CModifyListItemDlg& d) {
                 Type(d, "ctl227", "Borer");
                 Click(d, "okButton");
             });
             // Renaming moves the key and the folder but keeps the bitmap names LDrill.bmp and
             // SDrill.bmp. Borer moves to the end of the stored order.
             Command(list, 0, CCommandListCtrl::ID_MODIFY_ITEM);
         },
         {"Borer", "Bolt"},
         {"Bolt", "Borer"},
         {{"Borer", {"\\e\\e\\eLINE\\n", "LDrill.bmp", "SDrill.bmp", "", 0}}, {"Drill", {}}},
         {{"Borer", {"LDrill.bmp", "SDrill.bmp"}}, {"Drill", {}}}},
        {"Copy Bolt, Paste twice: copies outside the order",
         [&] {
             // The two pastes number their copies 1 and 2 and add rows, but leave the stored order
             // untouched.
             Command(list, 1, CCommandListCtrl::ID_COPY);
             Command(list, -1, CCommandListCtrl::ID_PASTE);
             Command(list, -1, CCommandListCtrl::ID_PASTE);
         },
         {"Borer", "Bolt", "Copy Bolt1", "Copy Bolt2"},
         {"Bolt", "Borer"},
         {{"Copy Bolt2", {"\\e\\e\\eCIRCLE", "LBolt.bmp", "SBolt.bmp", "", 0}}},
         {{"Copy Bolt1", {"LBolt.bmp", "SBolt.bmp", "spec sheet.pdf"}}}},
        {"Delete Copy Bolt1: key and folder go, the order stays",
         [&] { Command(list, 2, CCommandListCtrl::ID_DELETE_ITEM); },
         {"Borer", "Bolt", "Copy Bolt2"},
         {"Bolt", "Borer"},
         {{"Copy Bolt1", {}}},
         {{"Copy Bolt1", {}}}},
        {"Drag the last row onto the first",
         [&] {
             // Dropping 10 pixels above row 0's centre puts the dragged row first. The order is
             // then rewritten with all three rows, including the copy that was outside it.
             list->OnBeginDrag(2, RowPoint(list, 2));
             list->OnDragMove(RowPoint(list, 0) - QPoint(0, 10));
             list->OnDragEnd(RowPoint(list, 0) - QPoint(0, 10));
         },
         {"Copy Bolt2", "Borer", "Bolt"},
         {"Copy Bolt2", "Borer", "Bolt"},
         {},
         {}},
        {"Drag the first row below the last, then a row onto itself",
         [&] {
             // A drop in the empty space puts the first row last. Dropping row 1 8 pixels above
             // its own centre leaves everything in place.
             list->OnBeginDrag(0, RowPoint(list, 0));
             list->OnDragEnd(QPoint(5, list->viewport()->height() - 3));
             list->OnBeginDrag(1, RowPoint(list, 1));
             list->OnDragEnd(RowPoint(list, 1) - QPoint(0, 8));
         },
         {"Borer", "Bolt", "Copy Bolt2"},
         {"Borer", "Bolt", "Copy Bolt2"},
         {},
         {}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.run();
        EXPECT_EQ(Rows(list), step.rows);
        EXPECT_EQ(StoredOrder(OrderKey()), step.order);
        for (const auto& [name, stored] : step.keys) {
            SCOPED_TRACE(name.toStdString());
            // A null command marks a key that the step expects to be gone.
            if (stored.command.isNull()) {
                EXPECT_FALSE(HasKey(ItemKey(name)));
                continue;
            }
            const StoredItem read = ReadItem(ItemKey(name), true);
            // The fields are compared as one list so a failure shows all four together.
            EXPECT_EQ(QStringList({read.command, read.icon, read.small, read.program}),
                      QStringList({stored.command, stored.icon, stored.small, stored.program}));
            EXPECT_EQ(read.lock, stored.lock);
        }
        for (const auto& [name, files] : step.folders) {
            SCOPED_TRACE(name.toStdString());
            EXPECT_EQ(Files(FolderPath() + name), files);
            // An empty listing also matches a missing folder, so removal is checked directly.
            if (files.isEmpty()) {
                EXPECT_FALSE(QFileInfo::exists(FolderPath() + name));
            }
        }
    }
    // No step may raise a message box.
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join('|').toStdString();

    // A drag in large-icon view only switches back and says why.
    list->OnLargeIcon();
    list->OnBeginDrag(0, RowPoint(list, 0));
    EXPECT_FALSE(list->IsDragging());
    EXPECT_TRUE(list->IsSmallView());
    EXPECT_EQ(boxes, QStringList{g_messageTable.Get(174)});

    // Everything stays as it was written when the bar is built again.
    ReopenBar();
    EXPECT_EQ(Rows(Content<CCommandListCtrl>()), QStringList({"Borer", "Bolt", "Copy Bolt2"}));
}

// Large icons in a pane 600 pixels wide: the icons flow into rows across the pane, and each label
// is drawn whole, a longer one breaking at its space, as the ink under each icon shows.
TEST_F(CommandListTest, LargeIconsFlowAcrossThePaneWithWholeLabels)
{
    const QStringList names = {"Diagonal", "Locate", "Title block", "Cut", "Trim", "Move", "Copy", "Scale"};
    for (const QString& name : names)
        StoreItem(ItemKey(name), {"C", {}, {}, {}, 0}, true);
    SetOrder(OrderKey(), names);
    CCommandListCtrl* list = Open();
    ASSERT_TRUE(list);
    auto* window = qobject_cast<QMainWindow*>(g_mainBar->window());
    ASSERT_TRUE(window);
    // The dock is set 620 wide, and the viewport must still be at least 560 pixels wide.
    window->resize(1000, 600);
    window->resizeDocks({g_mainBar}, {620}, Qt::Horizontal);
    list->OnCommand(CCommandListCtrl::ID_LARGE_ICON);
    QCoreApplication::processEvents();
    ASSERT_GE(list->viewport()->width(), 560);
    const QFontMetrics fm = list->fontMetrics();
    // Wider than a label's line in a cell of the icon spacing alone: the words that were cut.
    ASSERT_GT(fm.horizontalAdvance("Diagonal"), 32 + 10 - 6);

    // The first row holds several icons.
    QSet<int> lefts;
    // Counts the distinct left edges of the rows sharing row 0's top, which is the number of icons
    // on the first line.
    for (int row = 0; row < list->count(); ++row)
        if (list->visualItemRect(list->item(row)).top() == list->visualItemRect(list->item(0)).top())
            lefts << list->visualItemRect(list->item(row)).left();
    EXPECT_GE(lefts.size(), 4);

    // Converting to RGB32 makes pixel() return plain qRgb values for the gray test.
    const QImage shot = list->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (const QString name : {"Diagonal", "Locate", "Title block"}) {
        SCOPED_TRACE(name.toStdString());
        // The cell is clipped to the image so every pixel read stays inside it.
        const QRect cell = list->visualItemRect(list->item(int(names.indexOf(name)))).intersected(shot.rect());
        // The bands of dark ink below the icon and the widest band's ink.
        int bands = 0, widest = 0;
        bool inBand = false;
        // Scanning starts 2 pixels below the icon's height, so only label ink is seen.
        for (int y = cell.top() + list->iconSize().height() + 2; y <= cell.bottom(); ++y) {
            int left = -1, right = -1;
            for (int x = cell.left(); x <= cell.right(); ++x)
                if (qGray(shot.pixel(x, y)) < 160) {
                    left = left < 0 ? x : left;
                    right = x;
                }
            // A band starts where an inked scan line follows a blank one. Two label lines
            // therefore count as two bands only if a blank line separates them.
            bands += left >= 0 && !inBand;
            inBand = left >= 0;
            widest = std::max(widest, left < 0 ? 0 : right - left + 1);
        }
        // One line when the name fits the cell, else broken at its space; no word cut short.
        EXPECT_EQ(bands, fm.horizontalAdvance(name) <= cell.width() - 6 ? 1 : 2);
        int word = 0;
        for (const QString& w : name.split(u' '))
            word = std::max(word, fm.horizontalAdvance(w));
        // The widest band may fall at most 4 pixels short of the longest word, so a word that was
        // cut would fail here.
        EXPECT_GE(widest, word - 4);
    }
}
