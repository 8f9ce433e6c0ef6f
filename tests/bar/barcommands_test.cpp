// The commands of the folder bar's menu and of the page tab strip's menu on a real node tree:
// what each offers, what it changes in the bar, in the registry and on disk, and which names it
// picks.
#include "nodetest.h"

#include "bar/dialogs/foldersettingdlg.h"
#include "bar/dialogs/newfolderdlg.h"
#include "bar/dialogs/newpagedlg.h"
#include "bar/dialogs/pagesettingdlg.h"
#include "bar/dockbar/gfxoutbarctrl.h"
#include "bar/dockbar/outbarpage.h"
#include "bar/dockbar/pagetabctrl.h"
#include "bar/nodes/appgroupnode.h"
#include "bar/nodes/cliprecord.h"
#include "bar/nodes/foldernode.h"
#include "bar/nodes/pagenode.h"
#include "bar/nodes/rootnode.h"
#include "bar/texts/messagetable.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>

#include <functional>

using namespace nodetest;

namespace {

const QString kGroupKey = GroupKey("G");
// The page and folder keys nest under the group key through "Container\\" segments, each ending in
// a backslash; for example, CommandFolderKey("Words") is kGroupKey +
// "Container\\P\\Container\\Words\\".
QString CommandPageKey(const QString& page) { return kGroupKey + "Container\\" + page + u'\\'; }
QString CommandFolderKey(const QString& name) { return CommandPageKey("P") + "Container\\" + name + u'\\'; }

class BarCommands : public NodeTest {
protected:
    // The clip record file is removed so that no page or folder copied in an earlier test can
    // enable a paste item here.
    void SetUp() override
    {
        NodeTest::SetUp();
        QFile::remove(ClipRecordPath());
        g_userMode = 0;
    }
    // g_userMode is reset again before the base teardown so that no later test inherits a value
    // set in this one.
    void TearDown() override
    {
        g_userMode = 0;
        NodeTest::TearDown();
    }
    // Group G: page P with the folders Blocks, Commands (the default) and Words, and page Q with
    // none; `more` adds to the registry before the bar reads it.
    void Build(const std::function<void()>& more = {})
    {
        // P comes first and is the group's default, so the strip starts on tab 0 with P's folders
        // shown.
        SetOrder(kGroupKey, {"P", "Q"});
        SetText(kGroupKey, "Default", "P");
        SetNumber(CommandPageKey("P"), "TYPE", 1);
        SetText(CommandPageKey("P"), "Default", "Commands");
        SetOrder(CommandPageKey("P"), {"Blocks", "Commands", "Words"});
        // TYPE gives each folder its kind; later tests expect Commands' type 4 to be what the new
        // folder dialog stores for a command list.
        SetNumber(CommandFolderKey("Blocks"), "TYPE", 3);
        SetNumber(CommandFolderKey("Commands"), "TYPE", 4);
        SetNumber(CommandFolderKey("Words"), "TYPE", 9);
        SetNumber(CommandPageKey("Q"), "TYPE", 1);
        // `more` runs after the defaults above, so it can override them: lock a page or folder,
        // hide a page, reorder, or add keys.
        if (more)
            more();
        MakeBar();
        // The fixture's pointers always refer to group G and to its first page node, P.
        group = g_mainBar->GetRoot()->Groups().at(0);
        strip = group->TabStrip();
        page = group->Pages().at(0)->OutBarPage();
        // None while page P is hidden.
        control = page->Control();
        // The animation is finished so that the later rectangle and visibility checks see the
        // settled layout.
        if (control)
            control->FinishAnimation();
    }
    // Only folders that have a kind get a caption, so a folder node with no TYPE is counted by
    // page->Folders() but not listed here.
    QStringList Captions() const
    {
        QStringList captions;
        for (int i = 0; i < control->FolderCount(); ++i)
            captions << control->FolderCaption(i);
        return captions;
    }
    // The menu's items as "id", "id grey" or "id inert".
    static QStringList State(QMenu& menu)
    {
        QStringList items;
        // Separators are skipped, so the expected lists hold only command items, in menu order.
        for (QAction* action : menu.actions())
            if (!action->isSeparator())
                items << QStringLiteral("%1%2%3")
                             .arg(action->data().toInt())
                             .arg(action->isEnabled() ? "" : " grey")
                             .arg(action->property("inert").toBool() ? " inert" : "");
        return items;
    }
    // A right click on caption i (or, with -1, on the open folder's window).
    std::unique_ptr<QMenu> FolderMenu(int caption)
    {
        QRect r;
        if (caption >= 0)
            control->CaptionRect(caption, r);
        else
            control->ContentRect(r);
        // The menu is built for the click point but never executed; the test then calls
        // OnMenuCommand, which acts on the folder that this click chose (see TargetFolder).
        return control->BuildFolderMenu(r.center());
    }
    // Builds the tab menu for a right click at the centre of the given tab, which also sets the
    // tab that later OnMenuCommand calls act on.
    std::unique_ptr<QMenu> TabMenu(int tab) { return strip->BuildTabMenu(strip->tabRect(tab).center()); }
    // Runs `command` while `fill` answers the modal dialog that it opens.
    template <class Dialog> static void Answer(const std::function<void(Dialog&)>& fill, const std::function<void()>& command)
    {
        bool answered = false;
        // A zero timer fires only once the command's modal dialog runs its own event loop, so
        // `fill` finds that dialog as the active modal widget.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
            // A failing ASSERT only leaves this lambda; `answered` stays false, and the check
            // after the command then fails too.
            ASSERT_TRUE(dialog);
            answered = true;
            fill(*dialog);
        });
        command();
        // This also fails if the command returns without ever opening a modal dialog.
        EXPECT_TRUE(answered);
    }
    // Stores a clip record as if a page or folder had been copied; tag is kClipPage or
    // kClipFolder, and a failing ASSERT stops only this helper.
    void WriteClip(const char* tag, const QString& name, const QString& key, const QString& folder)
    {
        ClipRecord record;
        ASSERT_TRUE(MakeClipRecord(tag, name, key, folder, record));
        ASSERT_TRUE(WriteClipRecord(record));
    }
    // The page's folder on disk, with forward slashes and a trailing slash, so a folder's path is
    // PageFolder(page) + name + "/".
    QString PageFolder(const QString& name) const { return Container() + "G/" + name + u'/'; }

    // Set by Build; control stays null while page P is hidden.
    CAppGroupNode* group = nullptr;
    CPageTabCtrl* strip = nullptr;
    COutBarPage* page = nullptr;
    CGfxOutBarCtrl* control = nullptr;
};

}  // namespace

// ---- Folder bar --------------------------------------------------------------------------------

TEST_F(BarCommands, CaptionsTakeTheColourOfTheirFolderKind)
{
    const struct {
        const char* name;
        uint32_t type;
        QRgb colour;
    } kinds[] = {
        {"K3", 3, 0xC0C0FF}, {"K4", 4, 0xFFE0C0}, {"K5", 5, 0xC0FFC0}, {"K6", 6, 0xFFC0FF},
        {"K7", 7, 0xC0D0FF}, {"K8", 8, 0xFFF0C0}, {"K9", 9, 0xFFE0FF},
    };
    // The seven kinds come after Blocks, Commands and Words, so caption i holds kinds[i - 3] for i
    // from 3 to 9.
    Build([&] {
        QStringList order;
        for (const auto& kind : kinds) {
            SetNumber(CommandFolderKey(kind.name), "TYPE", kind.type);
            order << kind.name;
        }
        SetOrder(CommandPageKey("P"), QStringList{"Blocks", "Commands", "Words"} + order);
    });
    ASSERT_EQ(control->FolderCount(), 10);
    // The widget is rendered once, and every caption is checked against that single image.
    const QImage shot = control->grab().toImage();
    for (int i = 3; i < 10; ++i) {
        const auto& kind = kinds[i - 3];
        EXPECT_EQ(control->FolderCaption(i), kind.name);
        // Alpha is masked off so only the RGB part is compared.
        EXPECT_EQ(control->CaptionFillColour(i).rgb() & 0xFFFFFF, kind.colour) << kind.name;
        // Drawn so: beside the caption's text, inside its frame.
        QRect r;
        control->CaptionRect(i, r);
        // The sampled pixel is 4 pixels in from the caption's left edge at its vertical centre,
        // shifted by contentsRect's top left because the test treats caption rectangles as
        // relative to the contents.
        EXPECT_EQ(shot.pixel(control->contentsRect().topLeft() + QPoint(r.left() + 4, r.center().y())) & 0xFFFFFF,
                  kind.colour)
            << kind.name;
    }
}

TEST_F(BarCommands, FolderMenuOffersCopyForUnlockedFoldersAndPasteForACopiedFolder)
{
    Build([] { SetNumber(CommandFolderKey("Words"), "LOCK", 1); });
    struct Case {
        const char* label;
        std::function<void()> clip;
        int caption;
        QStringList state;
    };
    // The expected items with no folder copied: the cases below show 32876 acting as the copy item
    // and 32877, greyed here, as the paste item.
    const QStringList open{"32780", "32788", "32779", "32781", "32876", "32877 grey", "32830"};
    // The cases run in this order and the clip file persists between them, so the last two still
    // see the folder record written by the third, which is why their 32877 is enabled.
    const Case cases[] = {
        {"no record", [] {}, 0, open},
        {"a page's record", [&] { WriteClip(kClipPage, "Q", CommandPageKey("Q"), PageFolder("Q")); }, 0, open},
        {"a folder's record",
         [&] { WriteClip(kClipFolder, "Blocks", CommandFolderKey("Blocks"), PageFolder("P") + "Blocks/"); }, 0,
         {"32780", "32788", "32779", "32781", "32876", "32877", "32830"}},
        {"a locked folder", [] {}, 2, {"32780", "32788", "32779", "32781", "32876 grey", "32877", "32830"}},
        {"beside the captions: the open folder, Commands", [] {}, -1,
         {"32780", "32788", "32779", "32781", "32876", "32877", "32830"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        c.clip();
        std::unique_ptr<QMenu> menu = FolderMenu(c.caption);
        EXPECT_EQ(State(*menu), c.state);
    }
    // The last menu came from a click beside the captions, so its target is the open folder,
    // Commands, at index 1.
    EXPECT_EQ(control->TargetFolder(), 1);
}

TEST_F(BarCommands, DeleteFolderRemovesItsNodeKeyAndFolderAfterAsking)
{
    Build();
    const QString folder = PageFolder("P") + "Blocks/";
    ASSERT_TRUE(QFileInfo(folder).isDir());

    // Cancelled: nothing goes.
    ui::setMessageBoxAnswerer([this](const ui::MessageBoxRequest& box) {
        boxes << box.text;
        return ui::IDCANCEL;
    });
    // The menu is built only to make Blocks, caption 0, the folder that the delete command acts
    // on.
    FolderMenu(0);
    control->OnMenuCommand(CGfxOutBarCtrl::ID_DELETE_FOLDER);
    EXPECT_EQ(boxes, QStringList{"Delete Blocks function folder"});
    EXPECT_EQ(Captions(), (QStringList{"Blocks", "Commands", "Words"}));

    ui::setMessageBoxAnswerer([](const ui::MessageBoxRequest&) { return ui::IDOK; });
    FolderMenu(0);
    control->OnMenuCommand(CGfxOutBarCtrl::ID_DELETE_FOLDER);
    // Removing a caption animates, so it is finished before the captions are read.
    control->FinishAnimation();
    EXPECT_EQ(Captions(), (QStringList{"Commands", "Words"}));
    EXPECT_EQ(page->FolderNames(), (QStringList{"Commands", "Words"}));
    EXPECT_FALSE(HasKey(CommandFolderKey("Blocks")));
    EXPECT_FALSE(QFileInfo::exists(folder));
    // Commands stays open; the stored order and the default keep their names.
    EXPECT_EQ(control->GetFolderNode(-1)->GetName(), "Commands");
    EXPECT_FALSE(control->FolderWindow(-1)->isHidden());
    EXPECT_EQ(page->OrderList(), (QStringList{"Blocks", "Commands", "Words"}));
    EXPECT_EQ(page->GetDefault(), "Commands");
}

TEST_F(BarCommands, PastedFolderTakesANameNoSiblingHasEvenOneWithoutACaption)
{
    // "Copy Commands1" is a folder without a kind: it has no caption, yet its name is taken.
    Build([] { MakeKey(CommandFolderKey("Copy Commands1")); });
    // Four folder nodes but three captions: "Copy Commands1" has no kind.
    ASSERT_EQ(page->Folders().size(), 4);
    ASSERT_EQ(control->FolderCount(), 3);

    // Caption 1 is Commands, so Commands is copied.
    FolderMenu(1);
    control->OnMenuCommand(CGfxOutBarCtrl::ID_COPY_FOLDER);
    FolderMenu(0);
    // Pasting with Blocks as the target still appends the copy at the end; "Copy Commands1" is
    // taken, so the number goes on to 2.
    control->OnMenuCommand(CGfxOutBarCtrl::ID_PASTE_FOLDER);
    control->FinishAnimation();
    EXPECT_EQ(Captions(), (QStringList{"Blocks", "Commands", "Words", "Copy Commands2"}));
    // The pasted folder is opened.
    EXPECT_EQ(control->GetOpenFolder(), 3);
    // The copy keeps the kind of Commands.
    EXPECT_EQ(Number(CommandFolderKey("Copy Commands2"), "TYPE"), 4u);
    EXPECT_EQ(page->OrderList().last(), "Copy Commands2");
}

TEST_F(BarCommands, NewFolderAddsTheDialogsFolderOpenAndStored)
{
    Build();
    Answer<CNewFolderDlg>(
        [](CNewFolderDlg& dialog) {
            dialog.TypeCombo()->setCurrentIndex(1);  // Command List
            dialog.NameEdit()->setText("Layers");
            // accept() closes the dialog, so the command can finish and the test can go on.
            dialog.accept();
        },
        [&] {
            FolderMenu(0);
            control->OnMenuCommand(CGfxOutBarCtrl::ID_NEW_FOLDER);
        });
    control->FinishAnimation();
    EXPECT_EQ(Captions(), (QStringList{"Blocks", "Commands", "Words", "Layers"}));
    // The new folder is opened, at the end after the three existing ones.
    EXPECT_EQ(control->GetOpenFolder(), 3);
    EXPECT_EQ(control->GetFolderNode(3)->GetType(), CFolderNode::kCommandList);
    EXPECT_EQ(Number(CommandFolderKey("Layers"), "TYPE"), 4u);
    EXPECT_TRUE(QFileInfo(PageFolder("P") + "Layers").isDir());
    // Default is ticked when the dialog opens.
    EXPECT_EQ(Text(CommandPageKey("P"), "Default"), "Layers");
    // The new name is appended to the stored order as its fourth entry, after ITEM0 to ITEM2.
    EXPECT_EQ(Text(CommandPageKey("P") + "TL_ITEM_SEQUENCE\\", "ITEM3"), "Layers");

    // A name that a folder without a caption has is refused by the dialog.
    Answer<CNewFolderDlg>(
        [&](CNewFolderDlg& dialog) {
            // "layers" differs from the existing Layers only in case, and accept() leaves the
            // dialog open, so the comparison ignores case; reject() then closes the dialog so the
            // command returns.
            dialog.NameEdit()->setText("layers");
            dialog.accept();
            EXPECT_TRUE(dialog.isVisible());
            dialog.reject();
        },
        [&] { control->OnMenuCommand(CGfxOutBarCtrl::ID_NEW_FOLDER); });
    EXPECT_EQ(control->FolderCount(), 4);
}

TEST_F(BarCommands, ModifyRenamesTheFolderInPlaceAndSetsItsFlags)
{
    Build();
    // Each call opens the settings of caption 0, so both runs start from the name Blocks.
    auto modify = [&](const QString& name, bool makeDefault) {
        Answer<CFolderSettingDlg>(
            [&](CFolderSettingDlg& dialog) {
                EXPECT_EQ(dialog.NameEdit()->text(), "Blocks");
                dialog.NameEdit()->setText(name);
                dialog.DefaultCheck()->setChecked(makeDefault);
                dialog.accept();
            },
            [&] {
                FolderMenu(0);
                control->OnMenuCommand(CGfxOutBarCtrl::ID_MODIFY_FOLDER);
            });
    };
    // Only the case differs: nothing is renamed.
    modify("BLOCKS", false);
    EXPECT_EQ(Captions(), (QStringList{"Blocks", "Commands", "Words"}));
    EXPECT_TRUE(HasKey(CommandFolderKey("Blocks")));

    // A real rename, which also makes Parts the page's default.
    modify("Parts", true);
    EXPECT_EQ(Captions(), (QStringList{"Parts", "Commands", "Words"}));
    EXPECT_EQ(control->GetFolderNode(0)->GetName(), "Parts");
    EXPECT_FALSE(HasKey(CommandFolderKey("Blocks")));
    // The renamed key keeps the folder's kind, 3.
    EXPECT_EQ(Number(CommandFolderKey("Parts"), "TYPE"), 3u);
    EXPECT_TRUE(QFileInfo(PageFolder("P") + "Parts").isDir());
    EXPECT_EQ(Text(CommandPageKey("P"), "Default"), "Parts");
    // The stored order keeps the old name: Parts comes last at the next start.
    EXPECT_EQ(Text(CommandPageKey("P") + "TL_ITEM_SEQUENCE\\", "ITEM0"), "Blocks");
}

// ---- Page tab strip ----------------------------------------------------------------------------

TEST_F(BarCommands, ChoosingATabHidesTheShownPageAndShowsTheChosenOne)
{
    Build();
    // Q's control exists but is hidden while P is shown.
    CGfxOutBarCtrl* second = group->Pages().at(1)->OutBarPage()->Control();
    ASSERT_EQ(strip->currentIndex(), 0);
    EXPECT_FALSE(control->isHidden());
    EXPECT_TRUE(second->isHidden());
    // Changing the current index hides and shows the pages at once, with no event loop turn in
    // between.
    strip->setCurrentIndex(1);
    EXPECT_TRUE(control->isHidden());
    EXPECT_FALSE(second->isHidden());
    EXPECT_EQ(strip->GetShownTab(), 1);
}

TEST_F(BarCommands, DeletingPagesMovesTheShownTabAndBringsBackThePlaceholder)
{
    Build([] {
        // Page R is added last and made the default, so the strip starts on tab 2.
        SetNumber(CommandPageKey("R"), "TYPE", 1);
        SetOrder(kGroupKey, {"P", "Q", "R"});
        SetText(kGroupKey, "Default", "R");
    });
    ASSERT_EQ(strip->currentIndex(), 2);
    CGfxOutBarCtrl* r = group->Pages().at(2)->OutBarPage()->Control();
    // The menu is built only to choose the tab; the delete command then asks through a message box
    // whose text lands in `boxes`.
    auto remove = [&](int tab) {
        strip->BuildTabMenu(strip->tabRect(tab).center());
        strip->OnMenuCommand(CPageTabCtrl::ID_DELETE_PAGE);
    };

    // A tab before the shown one: R stays shown, and the next change hides exactly R.
    remove(0);
    EXPECT_EQ(boxes.last(), "Delete P page");
    EXPECT_FALSE(HasKey(CommandPageKey("P")));
    EXPECT_FALSE(QFileInfo::exists(PageFolder("P")));
    ASSERT_EQ(strip->count(), 2);
    // Removing a tab before the shown one moves the shown index from 2 to 1, along with the
    // current index.
    EXPECT_EQ(strip->GetShownTab(), 1);
    EXPECT_EQ(strip->currentIndex(), 1);
    CGfxOutBarCtrl* q = group->Pages().at(0)->OutBarPage()->Control();
    // Switching to tab 0 must hide R, which shows that the shown-tab index followed the shift.
    strip->setCurrentIndex(0);
    EXPECT_TRUE(r->isHidden());
    EXPECT_FALSE(q->isHidden());

    // The shown tab: the first tab is selected and its page shown.
    remove(0);
    ASSERT_EQ(strip->count(), 1);
    EXPECT_EQ(strip->currentIndex(), 0);
    EXPECT_EQ(strip->PageAt(0)->GetName(), "R");
    EXPECT_FALSE(r->isHidden());

    // The last one: the placeholder comes back, selected; the group's default keeps its name.
    remove(0);
    EXPECT_TRUE(strip->HoldsPlaceholder());
    // The placeholder's caption comes from message table entry 89.
    EXPECT_EQ(strip->tabText(0), g_messageTable.Get(89));
    EXPECT_EQ(strip->currentIndex(), 0);
    EXPECT_TRUE(group->Pages().isEmpty());
    EXPECT_EQ(group->GetDefaultPage(), "R");
}

TEST_F(BarCommands, TabMenuOffersCopyForUnlockedPagesAndPasteForACopiedPage)
{
    Build([] { SetNumber(CommandPageKey("Q"), "LOCK", 1); });
    // P is unlocked: copy (32873) is enabled, and paste (32874) is grey because nothing is copied
    // yet.
    EXPECT_EQ(State(*TabMenu(0)), (QStringList{"32777", "32787", "32776", "32778", "32873", "32874 grey", "32829"}));
    // Copies P, the tab that the previous menu targeted.
    strip->OnMenuCommand(CPageTabCtrl::ID_COPY_PAGE);
    // Q is locked, so copy is grey, while the page copied from P now enables paste.
    EXPECT_EQ(State(*TabMenu(1)), (QStringList{"32777", "32787", "32776", "32778", "32873 grey", "32874", "32829"}));
}

TEST_F(BarCommands, PastedPageTakesANameNoPageHasEvenAHiddenOneAndIsShown)
{
    Build([] {
        SetNumber(CommandPageKey("Copy P1"), "TYPE", 1);
        SetNumber(CommandPageKey("Copy P1"), "HIDE", 1);
    });
    ASSERT_EQ(strip->count(), 2);  // the hidden page has no tab
    TabMenu(0);
    strip->OnMenuCommand(CPageTabCtrl::ID_COPY_PAGE);
    // The hidden page already holds "Copy P1", so the pasted page becomes "Copy P2".
    strip->OnMenuCommand(CPageTabCtrl::ID_PASTE_PAGE);
    ASSERT_EQ(strip->count(), 3);
    EXPECT_EQ(strip->tabText(2), "Copy P2");
    EXPECT_EQ(strip->currentIndex(), 2);
    EXPECT_EQ(strip->GetShownTab(), 2);
    // The pasted page is shown, and P's folders are hidden.
    EXPECT_TRUE(control->isHidden());
    CGfxOutBarCtrl* pasted = strip->PageAt(2)->OutBarPage()->Control();
    ASSERT_TRUE(pasted);
    EXPECT_FALSE(pasted->isHidden());
    // The copy brings along P's three folders and, as the registry shows, their kinds.
    EXPECT_EQ(pasted->FolderCount(), 3);
    EXPECT_EQ(Number(CommandPageKey("Copy P2") + "Container\\Words\\", "TYPE"), 9u);
}

TEST_F(BarCommands, NewPageReplacesThePlaceholderAndIsShown)
{
    Build([] {
        SetNumber(CommandPageKey("P"), "HIDE", 1);
        SetNumber(CommandPageKey("Q"), "HIDE", 1);
    });
    // With both pages hidden, the strip holds only the placeholder tab.
    ASSERT_TRUE(strip->HoldsPlaceholder());
    Answer<CNewPageDlg>(
        [](CNewPageDlg& dialog) {
            // A hidden page's name is taken.
            dialog.NameEdit()->setText("q");
            dialog.accept();
            ASSERT_TRUE(dialog.isVisible());
            dialog.NameEdit()->setText("Sheets");
            dialog.accept();
        },
        [&] {
            // The menu is built on the placeholder tab, which still offers a new page.
            TabMenu(0);
            strip->OnMenuCommand(CPageTabCtrl::ID_NEW_PAGE);
        });
    ASSERT_EQ(strip->count(), 1);
    EXPECT_EQ(strip->tabText(0), "Sheets");
    CPageNode* sheets = strip->PageAt(0);
    ASSERT_TRUE(sheets);
    // The new page is appended to the group's pages, after the hidden P and Q.
    EXPECT_EQ(group->Pages().last(), sheets);
    EXPECT_FALSE(sheets->OutBarPage()->Control()->isHidden());
    EXPECT_EQ(Number(CommandPageKey("Sheets"), "TYPE"), 1u);
    EXPECT_TRUE(QFileInfo(PageFolder("Sheets")).isDir());
    EXPECT_EQ(Text(kGroupKey, "Default"), "Sheets");
    // It is stored third in the group's order, after P and Q.
    EXPECT_EQ(Text(kGroupKey + "TL_ITEM_SEQUENCE\\", "ITEM2"), "Sheets");
}

TEST_F(BarCommands, SettingRenamesThePageInItsPlace)
{
    Build();
    Answer<CPageSettingDlg>(
        [](CPageSettingDlg& dialog) {
            EXPECT_EQ(dialog.NameEdit()->text(), "Q");
            // Q is not the group's default, so the box starts unticked.
            EXPECT_FALSE(dialog.DefaultCheck()->isChecked());
            dialog.NameEdit()->setText("Sheets");
            dialog.accept();
        },
        [&] {
            TabMenu(1);
            strip->OnMenuCommand(CPageTabCtrl::ID_PAGE_SETTING);
        });
    EXPECT_EQ(strip->tabText(1), "Sheets");
    EXPECT_EQ(strip->PageAt(1)->GetName(), "Sheets");
    EXPECT_FALSE(HasKey(CommandPageKey("Q")));
    EXPECT_EQ(Number(CommandPageKey("Sheets"), "TYPE"), 1u);
    EXPECT_EQ(Text(kGroupKey, "Default"), "P");
    // The stored order keeps the old name Q, while the default, P, is left alone.
    EXPECT_EQ(Text(kGroupKey + "TL_ITEM_SEQUENCE\\", "ITEM1"), "Q");
}
