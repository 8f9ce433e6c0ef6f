// The dock bar: its main menu, the System Setting switches, closing, the events with no group,
// and how the bar looks after start-up.
#include "nodetest.h"

#include "drawingfixture.h"

#include "bar/app/tvtavelinapp.h"
#include "bar/dockbar/groupselector.h"
#include "bar/nodes/appgroupnode.h"
#include "bar/nodes/rootnode.h"
#include "bar/texts/messagetable.h"
#include "cad/editor.h"
#include "cad/linker.h"
#include "ui/translations.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QToolBar>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <functional>

using namespace nodetest;

namespace {

// NodeTest supplies the registry helpers and MakeBar; this fixture adds nothing.
class MainDockBar : public NodeTest {};

// MenuEntry is one command of a menu: its id taken from the action's data, its text and whether it
// is enabled. The defaulted == lets whole lists be compared with EXPECT_EQ.
struct MenuEntry {
    int id;
    QString text;
    bool enabled;
    bool operator==(const MenuEntry&) const = default;
};

// Separators are skipped, so indexes and expected lists count commands only, in menu order.
std::vector<MenuEntry> EntriesOf(const QMenu& menu)
{
    std::vector<MenuEntry> entries;
    for (QAction* action : menu.actions())
        if (!action->isSeparator())
            entries.push_back({action->data().toInt(), action->text(), action->isEnabled()});
    return entries;
}

// Google Test uses PrintTo to show a MenuEntry in a failure message; a disabled entry is marked
// "(grey)".
void PrintTo(const MenuEntry& e, std::ostream* os) { *os << e.id << ' ' << e.text.toStdString() << (e.enabled ? "" : " (grey)"); }

}  // namespace

TEST_F(MainDockBar, MainMenuGreysTheBomProgramsCommandsWithoutIt)
{
    CMainDockBar* bar = MakeBar();
    // The flag is set before the menu is built in each round, since BuildMainMenu reads it then.
    // Only the two Ordavex entries follow it.
    for (int installed : {0, 1}) {
        SCOPED_TRACE(installed ? "installed" : "not installed");
        g_bomProgramInstalled = installed;
        const std::unique_ptr<QMenu> menu = bar->BuildMainMenu();
        const std::vector<MenuEntry> expected{
            {32791, "Backup:Share:Pack", true},
            {32807, "System Setting", true},
            {32826, "Show Tip", true},
            {32827, "About Vantrel", true},
            {32846, "Ordavex Maintain", installed == 1},
            {32845, "Backup:Share:Pack Ordavex", installed == 1},
            {32908, "Traditional and Simple TC translate", true},
            {32834, "Cancel", true},
        };
        EXPECT_EQ(EntriesOf(*menu), expected);
        // The eight commands plus three separators make 11 actions.
        EXPECT_EQ(menu->actions().size(), 11);  // three separators
    }
}

TEST_F(MainDockBar, MainMenuSpeaksTheSystemLanguage)
{
    CMainDockBar* bar = MakeBar();
    const struct {
        uint16_t language;
        const char *first, *convert;
    } cases[] = {
        {0x0404, "備份:分享:打包", "繁簡中文轉換"},
        {0x0804, "备份:共享:打包", "繁简中文转换"},
        {0x0409, "Backup:Share:Pack", "Traditional and Simple TC translate"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        // Each language changes the text of the first command and of the conversion command, which
        // is at index 6 because separators are not counted.
        ui::installTranslations("TvTavelin", c.language);
        const std::unique_ptr<QMenu> menu = bar->BuildMainMenu();
        const std::vector<MenuEntry> entries = EntriesOf(*menu);
        EXPECT_EQ(entries.front().text, QString::fromUtf8(c.first));
        EXPECT_EQ(entries.at(6).text, QString::fromUtf8(c.convert));
    }
}

TEST_F(MainDockBar, StartUpWithoutAWindowForTheBarLeavesNoBarAndSaysSo)
{
    // No host window: the bar cannot be made, and no later step may use it.
    cad::setMainWindow(nullptr);
    // Without a main window, the load message leaves g_mainBar null and puts message 237 on the
    // command line.
    TvTavelinEntryPoint(cad::kInitAppMsg, nullptr);
    EXPECT_EQ(g_mainBar, nullptr);
    EXPECT_TRUE(cad::commandLineText().contains(g_messageTable.Get(237))) << cad::commandLineText().toStdString();
    ShowBarCommand();  // nothing to show, nothing to crash
    // The unload with no bar also leaves g_mainBar null.
    TvTavelinEntryPoint(cad::kUnloadAppMsg, nullptr);
    EXPECT_EQ(g_mainBar, nullptr);
}

TEST_F(MainDockBar, RightClickAndMenuButtonOpenTheMainMenu)
{
    CMainDockBar* bar = MakeBar();
    CRootNode* root = bar->GetRoot();
    const struct {
        const char* label;
        std::function<void()> click;
    } triggers[] = {
        {"right click on the bar", [bar] { QTest::mouseClick(bar->Client(), Qt::RightButton, {}, QPoint(100, 200)); }},
        {"menu button", [root] { QTest::mouseClick(root->MenuButton(), Qt::LeftButton); }},
        {"right click on the menu button", [root] { QTest::mouseClick(root->MenuButton(), Qt::RightButton); }},
    };
    for (const auto& trigger : triggers) {
        SCOPED_TRACE(trigger.label);
        int shownEntries = -1;
        // The timer fires on the event loop's next pass, after the click has opened the menu. It
        // counts the popup's actions and closes the popup so the click can return. Because
        // shownEntries starts at -1, a menu that never appears fails the check.
        QTimer::singleShot(0, [&shownEntries] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                shownEntries = int(menu->actions().size());
                menu->close();
            }
        });
        trigger.click();
        QCoreApplication::processEvents();
        // Each trigger opens the same main menu, with the same 11 actions as BuildMainMenu gives.
        EXPECT_EQ(shownEntries, 11);
    }
}

TEST_F(MainDockBar, SystemSettingStoresTheSwitchesAndMovesTheGeneralBomCounter)
{
    // With DYNAGENBOM stored as off, MakeBar changes the counter of 3 General BOM pages to -997.
    // Turning the switch on gives 3 again.
    SetNumber(kBase, "DYNAGENBOM", 0);
    g_genBomPageCount = 3;  // three General BOM pages
    CMainDockBar* bar = MakeBar();
    EXPECT_EQ(g_genBomPageCount, -997);

    // Turned on, the open drawing is scanned again (one progress line for its one entity);
    // confirmed again with the switch on, it is not.
    cad::documentManager().closeAllDocuments();
    cad::documentManager().createNewDocument();
    drawingtest::Append(drawingtest::NewLine());
    // The command line is cleared so the counts below see only this scan.
    cad::clearCommandLineText();
    bar->ApplySystemSetting(1, 1);
    EXPECT_EQ(g_genBomPageCount, 3);
    EXPECT_EQ(Number(kBase, "DYNAGENBOM"), 1u);
    EXPECT_EQ(cad::commandLineText().count("Process"), 1);
    bar->ApplySystemSetting(1, 1);  // confirmed again: stays
    EXPECT_EQ(g_genBomPageCount, 3);
    EXPECT_EQ(cad::commandLineText().count("Process"), 1);
    cad::documentManager().closeAllDocuments();

    // With both switches off, the registry and the root's dyna-load value both read 0.
    bar->ApplySystemSetting(0, 0);
    EXPECT_EQ(g_genBomPageCount, -997);
    EXPECT_EQ(Number(kBase, "DYNAGENBOM"), 0u);
    EXPECT_EQ(Number(kBase, "DYNALOAD"), 0u);
    EXPECT_EQ(bar->GetRoot()->GetDynaLoad(), 0);
}

TEST_F(MainDockBar, ClosingWritesTheMenuFileAndHidesTheBar)
{
    CMainDockBar* bar = MakeBar();
    ASSERT_TRUE(bar->GetRoot()->Groups().isEmpty());
    bar->RunEndLists();  // no group: nothing happens
    // Opening a drawing with no group must not fail either.
    bar->OnDrawingOpened("Drawing1.dwg");

    // close() hides the bar but does not destroy it: g_mainBar still points to it, and the menu
    // file is written to the module folder.
    EXPECT_TRUE(bar->close());
    EXPECT_TRUE(bar->isHidden());
    EXPECT_EQ(g_mainBar, bar);
    EXPECT_TRUE(ReadFile(GetModuleFolder() + "Vantl.MNU").startsWith("***MENUGROUP=Vantrel"));
    // showControlBar(true) shows the same bar again.
    bar->showControlBar(true);
    EXPECT_FALSE(bar->isHidden());
}

// Closing the bar loads the menu file, whose tool bar brings the bar back with one click.
TEST_F(MainDockBar, AClosedBarComesBackFromItsToolbarButton)
{
    // The two toolbar bitmaps are copied from VANTREL_BIN into the module's TVTLSYS folder so that
    // the menu's button has a picture to load.
    for (const char* bitmap : {"VANTL16.bmp", "VANTL24.bmp"}) {
        QDir().mkpath(GetModuleFolder() + "TVTLSYS");
        QFile::copy(qEnvironmentVariable("VANTREL_BIN") + "/TVTLSYS/" + bitmap, GetModuleFolder() + "TVTLSYS/" + bitmap);
    }
    // All menu groups are unloaded first so that only the one "Vantrel" toolbar is found. The bar
    // command is registered so the button has a command to run; both are undone at the end.
    cad::unloadAllMenuGroups();
    RegisterBarCommand();
    CMainDockBar* bar = MakeBar();
    EXPECT_TRUE(bar->close());
    ASSERT_TRUE(bar->isHidden());

    const QList<QToolBar*> toolbars = cad::menuToolbars("Vantrel");
    ASSERT_EQ(toolbars.size(), 1);
    QToolBar* toolbar = toolbars[0];
    EXPECT_EQ(toolbar->windowTitle(), QString("Vantrel"));
    EXPECT_TRUE(toolbar->isVisible());
    ASSERT_EQ(toolbar->actions().size(), 1);
    QAction* show = toolbar->actions()[0];
    EXPECT_EQ(show->toolTip(), QString("Show or Hide Vantrel"));
    const QImage shot = toolbar->grab().toImage();
    // The screenshot is saved only when VANTREL_TEST_WORK is set; the check does not depend on it.
    if (const QString where = qEnvironmentVariable("VANTREL_TEST_WORK"); !where.isEmpty())
        shot.save(where + "/vantrel-toolbar.png");
    // The button shows its picture: more than one colour.
    const QRect button = toolbar->actionGeometry(show);
    QSet<QRgb> colours;
    for (int y = button.top(); y <= button.bottom(); ++y)
        for (int x = button.left(); x <= button.right(); ++x)
            colours.insert(shot.pixel(x, y));
    // Only pixels inside the button's rectangle are counted, so the toolbar's own background
    // cannot pass the check.
    EXPECT_GT(colours.size(), 2);

    // One click on the toolbar's only button shows the closed bar again.
    QTest::mouseClick(toolbar->widgetForAction(show), Qt::LeftButton);
    EXPECT_FALSE(bar->isHidden());
    RemoveBarCommand();
    cad::unloadAllMenuGroups();
}

TEST_F(MainDockBar, BarShowsTheMenuButtonAndTheVisibleGroupWithItsIcon)
{
    SetText(kBase, "Default", "Drafting");
    // The group marked HIDE gets no selector row, which leaves Drafting as the only row. Its icon
    // is a bitmap in its container folder, written in one known green.
    SetNumber(GroupKey("Hidden"), "HIDE", 1);
    SetText(GroupKey("Drafting"), "Image", "icon.bmp");
    WriteIcon(Container() + "Drafting/icon.bmp", qRgb(0, 160, 0));

    CMainDockBar* bar = MakeBar();
    CRootNode* root = bar->GetRoot();
    ASSERT_TRUE(root->MenuButton()->HasImage());
    CGroupSelector* selector = root->Selector();
    ASSERT_EQ(selector->count(), 1);
    EXPECT_EQ(selector->currentText(), QString("Drafting"));

    const QImage shot = bar->grab().toImage();
    const QString where = qEnvironmentVariable("VANTREL_TEST_WORK");
    if (!where.isEmpty())
        shot.save(where + "/dockbar.png");
    // The icon's green shows inside the selector, its black column does not.
    const QRect box = selector->geometry().translated(bar->Client()->mapTo(bar, QPoint(0, 0)));
    int green = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            if (shot.pixel(x, y) == qRgb(0, 160, 0))
                ++green;
    // Exactly 15 by 15 pixels, 225 in all, of that green must show; a cut or missing icon gives
    // fewer.
    EXPECT_EQ(green, 15 * 15);
}
