// A person's first hour with the demo, in one run of the bar and with the hand's event order:
// dialogs opened and cancelled, a new folder and a new page, BOM rows changed, the bar and its
// columns widened, an export, items clicked and changed, and at the end the bar floated. Each
// step alone is harmless; together they once left the heap broken, which the build of
// -DVANTREL_SANITIZE shows at the step that breaks it.
#include "groupstest.h"

#include "../bar/drawingfixture.h"
#include "../support/handinput.h"
#include "bar/dialogs/aboutboxdlg.h"
#include "bar/dialogs/newfolderdlg.h"
#include "bar/dialogs/newpagedlg.h"
#include "bar/dialogs/systemsettingdlg.h"
#include "bar/dockbar/gfxoutbarctrl.h"
#include "bar/dockbar/outbarpage.h"
#include "bar/dockbar/pagetabctrl.h"
#include "bar/drawing/bomscan.h"
#include "bar/nodes/appgroupnode.h"
#include "bar/nodes/foldernode.h"
#include "bar/nodes/pagenode.h"
#include "bar/nodes/rootnode.h"
#include "bom/bompage.h"
#include "bom/exportbomtextdlg.h"
#include "bom/modifybomdlg.h"
#include "bom/tree/columntree.h"
#include "bom/tree/sortheaderctrl.h"
#include "commandfolders/commandlist/commandlistctrl.h"
#include "commandfolders/commandtree/commandtreectrl.h"
#include "commandfolders/itemdialogs/modifytabletitemdlg.h"
#include "commandfolders/softtablet/softtabletwnd.h"
#include "commandfolders/softtablet/tabletbutton.h"
#include "commandfolders/softtablet/tabletpane.h"
#include "folderpanes/dirtree.h"

#include "cad/documents.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDockWidget>
#include <QMenu>
#include <QProcess>
#include <QTimer>

using namespace groupstest;

namespace {

class FirstHour : public GroupsTest {
protected:
    void SetUp() override
    {
        GroupsTest::SetUp();
        cad::setHeadless(true);
        cad::documentManager().closeAllDocuments();
        InstallEditor("Pixmerl.exe");
        // The demo as scripts/run writes it: its groups, blocks, command items and plant drawing.
        QProcess setup;
        setup.start("bash", {QStringLiteral(VANTREL_SOURCE_DIR "/scripts/demo/setup-demo"), qEnvironmentVariable("VANTREL_BIN"),
                             GetModuleFolder(), Drawings()});
        ASSERT_TRUE(setup.waitForFinished(120000));
        ASSERT_EQ(setup.exitCode(), 0) << setup.readAll().toStdString();
        ASSERT_TRUE(cad::documentManager().openDocument(Drawings() + "Plant.dwg"));
    }
    void TearDown() override
    {
        GroupsTest::TearDown();
        cad::documentManager().closeAllDocuments();
    }

    QString Drawings() const { return GetModuleFolder() + "drawings/"; }
    CAppGroupNode* Group() const { return g_mainBar->GetRoot()->Groups().value(0); }
    CPageNode* Page(const QString& name) const
    {
        for (CPageNode* page : Group()->Pages())
            if (page->GetName() == name)
                return page;
        ADD_FAILURE() << "no page " << name.toStdString();
        return nullptr;
    }
    // A click on the page's tab.
    void ShowPage(const QString& name)
    {
        CPageTabCtrl* strip = Group()->TabStrip();
        for (int i = 0; i < strip->count(); ++i)
            if (strip->tabText(i) == name) {
                handinput::Click(strip, strip->tabRect(i).center());
                return;
            }
        ADD_FAILURE() << "no tab " << name.toStdString();
    }
    // A click on the folder's caption of the out-bar page, and the folder's content.
    template <class T> T* OpenFolder(CPageNode* page, const QString& caption)
    {
        CGfxOutBarCtrl* control = page->OutBarPage()->Control();
        for (int i = 0; i < control->FolderCount(); ++i) {
            if (control->FolderCaption(i) != caption)
                continue;
            QRect r;
            control->CaptionRect(i, r);
            handinput::Click(control, r.center());
            control->FinishAnimation();
            QCoreApplication::processEvents();
            return control->GetFolderNode(i)->ContentAs<T>();
        }
        ADD_FAILURE() << "no folder " << caption.toStdString();
        return nullptr;
    }
    // The popup menu that the next gesture opens: the command chosen with a click, or the menu
    // closed with Escape. Asked for before the gesture, since some menus run until they close.
    static void WhenMenuOpens(std::function<void(QMenu&)> answer)
    {
        QTimer::singleShot(0, [answer] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu) {
                ADD_FAILURE() << "no menu open";
                return;
            }
            answer(*menu);
        });
    }
    static void Choose(int id)
    {
        WhenMenuOpens([id](QMenu& menu) {
            for (QAction* action : menu.actions())
                if (action->data().toInt() == id && !action->isSeparator()) {
                    EXPECT_TRUE(action->isEnabled()) << id;
                    handinput::Click(&menu, menu.actionGeometry(action).center());
                    return;
                }
            QStringList texts;
            for (QAction* action : menu.actions())
                texts << action->text();
            ADD_FAILURE() << "no command " << id << " in " << texts.join(u'|').toStdString();
            menu.close();
        });
    }
    static void Escape()
    {
        WhenMenuOpens([](QMenu& menu) { QTest::keyClick(&menu, Qt::Key_Escape); });
    }
    // A right click (press and release) on the widget, answered by `answer`.
    static void RightClick(QWidget* widget, QPoint at, const std::function<void()>& answer)
    {
        answer();
        handinput::Press(widget, at, Qt::RightButton);
        handinput::Release(widget, at, Qt::RightButton);
        QCoreApplication::processEvents();
    }
};

TEST_F(FirstHour, TheWholeSequenceThenTheBarFloats)
{
    CMainDockBar* bar = MakeBar();
    ScanDrawingsForBom();
    // The main job done: a valve with its BOM record in the plant.
    drawingtest::Append(drawingtest::NewLine(40), drawingtest::Bom("GV-101", "Gate valve", "DN50"));

    // About and System Setting, opened from the main menu and cancelled.
    {
        DialogScript script;
        script.Then<CAboutBoxDlg>([](CAboutBoxDlg& d) { Click(d, "ok"); })
            .Then<CSystemSettingDlg>([](CSystemSettingDlg& d) { Click(d, "cancelButton"); });
        for (int id : {CMainDockBar::ID_ABOUT, CMainDockBar::ID_SYSTEM_SETTING}) {
            Choose(id);
            QWidget* menuButton = bar->GetRoot()->MenuButton();
            handinput::Click(menuButton, menuButton->rect().center());
            QCoreApplication::processEvents();
        }
    }

    // A new Word Bank folder on the Commands page; its tree's menu dismissed with Escape.
    ShowPage("Commands");
    CPageNode* commands = Page("Commands");
    ASSERT_NE(commands, nullptr);
    {
        DialogScript script;
        script.Then<CNewFolderDlg>([](CNewFolderDlg& d) {
            d.TypeCombo()->setCurrentIndex(6);
            Type(d, "nameEdit", "Words");
            Click(d, "okButton");
        });
        CGfxOutBarCtrl* control = commands->OutBarPage()->Control();
        control->FinishAnimation();
        QRect caption;
        control->CaptionRect(0, caption);
        RightClick(control, caption.center(), [] { Choose(CGfxOutBarCtrl::ID_NEW_FOLDER); });
    }
    ASSERT_EQ(commands->OutBarPage()->Control()->FolderCaption(3), "Words");
    QWidget* words = OpenFolder<IFolderContent>(commands, "Words")->Window();
    CDirTree* categories = words->findChild<CDirTree*>();
    ASSERT_NE(categories, nullptr);
    RightClick(categories->viewport(), QPoint(20, 8), [] { Escape(); });

    // A new BOM page.
    {
        DialogScript script;
        script.Then<CNewPageDlg>([](CNewPageDlg& d) {
            d.findChild<QComboBox*>("typeCombo")->setCurrentIndex(2);
            Type(d, "nameEdit", "Parts list");
            Click(d, "okButton");
        });
        CPageTabCtrl* strip = Group()->TabStrip();
        RightClick(strip, strip->tabRect(0).center(), [] { Choose(CPageTabCtrl::ID_NEW_PAGE); });
    }
    ASSERT_NE(Page("Parts list"), nullptr);

    // Modify BOM on the drawing's row (which has nothing to change), then on the valve's group,
    // cancelled.
    ShowPage("BOM");
    CColumnTree* tree = Page("BOM")->ContentAs<CBomPage>()->Tree();
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    tree->expandAll();
    QCoreApplication::processEvents();
    {
        DialogScript script;
        script.Then<CModifyBomDlg>([](CModifyBomDlg& d) { d.reject(); });
        for (QTreeWidgetItem* row : {tree->topLevelItem(0), tree->topLevelItem(0)->child(0)}) {
            RightClick(tree->viewport(), QPoint(60, tree->visualItemRect(row).center().y()),
                       [] { Choose(CColumnTree::ID_MODIFY_BOM); });
        }
    }

    // The bar dragged wider by its splitter, two of the BOM columns widened by their edges.
    const QPoint edge = m_window->mapFromGlobal(bar->mapToGlobal(QPoint(bar->width() + 2, bar->height() / 2)));
    handinput::Drag(m_window.get(), edge, edge + QPoint(120, 0));
    QCoreApplication::processEvents();
    CSortHeaderCtrl* header = tree->Header();
    for (int column : {1, 0}) {
        const int right = header->sectionViewportPosition(column) + header->sectionSize(column) - 1;
        handinput::Drag(header->viewport(), QPoint(right, header->height() / 2),
                        QPoint(right + 40, header->height() / 2));
    }

    // Export to text, into a file beside the drawing.
    {
        DialogScript script;
        script.Then<CExportBomTextDlg>([this](CExportBomTextDlg& d) {
            d.FileEdit()->setText(Drawings() + "bom.txt");
            d.accept();
        });
        RightClick(tree->viewport(), QPoint(60, tree->visualItemRect(tree->topLevelItem(0)).center().y()),
                   [] { Choose(CColumnTree::ID_EXPORT_TEXT); });
    }
    EXPECT_TRUE(QFileInfo::exists(Drawings() + "bom.txt"));

    // Clicks on an item of the command list, the command tree and the tablet.
    ShowPage("Commands");
    auto* list = OpenFolder<CCommandListCtrl>(commands, "Drafting");
    ASSERT_NE(list, nullptr);
    handinput::Click(list->viewport(), list->visualItemRect(list->item(0)).center());
    auto* commandTree = OpenFolder<CCommandTreeCtrl>(commands, "Details");
    ASSERT_NE(commandTree, nullptr);
    handinput::Click(commandTree->viewport(), commandTree->visualItemRect(commandTree->topLevelItem(0)).center());
    auto* tablet = OpenFolder<CSoftTabletWnd>(commands, "Tablet");
    ASSERT_NE(tablet, nullptr);
    CTabletButton* button = tablet->Pane()->Button(0);
    handinput::Click(button, button->rect().center());

    // Modify Item on the tablet's first button: the icon's Mod. button, then Cancel.
    {
        DialogScript script;
        script.Then<CModifyTabletItemDlg>([](CModifyTabletItemDlg& d) {
            auto* edit = qobject_cast<QAbstractButton*>(d.Control(CCommandItemDlg::IDC_ICON_EDIT));
            ASSERT_NE(edit, nullptr);
            edit->click();
            d.reject();
        });
        RightClick(button, button->rect().center(), [] { Choose(CSoftTabletWnd::ID_MODIFY_ITEM); });
    }
    EXPECT_EQ(EditorRuns("Pixmerl.exe").size(), 1);

    // The bar's float button.
    auto* floatButton = bar->findChild<QAbstractButton*>("qt_dockwidget_floatbutton");
    ASSERT_NE(floatButton, nullptr);
    handinput::Click(floatButton, floatButton->rect().center());
    QCoreApplication::processEvents();
    EXPECT_TRUE(bar->isFloating());
    // The floated bar lays out and paints its pages.
    bar->grab();
}

}  // namespace
