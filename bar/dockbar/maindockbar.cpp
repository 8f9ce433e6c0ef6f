/*
 * Hosts the plug-in's dock bar, which owns the node tree's root, opens the main menu and passes
 * drawing and entity events on to the application groups. onCreate builds the root once, and
 * ReloadTreeLater replaces it only after every modal run of the bar has ended. A right-button
 * press on the contents area opens the menu; each action carries its command id, and OnMenuCommand
 * dispatches on that id. The global g_mainBar decides which teardown path runs: through onDestroy,
 * the root purges its stale folders, while DeleteMainBar clears the global first so that nothing
 * is purged. m_windowDestroyed makes sure onDestroy does its work at most once.
 */
#include "bar/dockbar/maindockbar.h"

#include "bar/app/globals.h"
#include "bar/app/menufile.h"
#include "bar/dialogs/aboutboxdlg.h"
#include "bar/dialogs/dailytipdlg.h"
#include "bar/dialogs/systemsettingdlg.h"
#include "bar/drawing/bomscan.h"
#include "bar/drawing/launchers.h"
#include "bar/drawing/lisputils.h"
#include "bar/nodes/appgroupnode.h"
#include "bar/nodes/rootnode.h"
#include "bar/packing/packgroupsdlg.h"
#include "ui/execdialog.h"
#include "ui/modalrun.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QMouseEvent>

CMainDockBar* g_mainBar = nullptr;

const QString CMainDockBar::kCaption = QStringLiteral("Tavelin");
const QRect CMainDockBar::kRect(0, 100, 250, 300);
const QString CMainDockBar::kToolId = QStringLiteral("{6F1C3A52-8D47-4B9E-A2D5-7E30C4B18F96}");

void DeleteMainBar()
{
    // Clearing the global before the delete makes the destructor's g_mainBar == this test fail, so
    // unloading skips onDestroy and its purge.
    CMainDockBar* bar = g_mainBar;
    g_mainBar = nullptr;
    delete bar;
}

CMainDockBar::CMainDockBar(QWidget* parent) : CDockBarBase(parent)
{
    contents()->installEventFilter(this);
}

CMainDockBar::~CMainDockBar()
{
    // The purge only happens while the global still points here, so it runs before m_root is
    // deleted below, when the tree is still whole.
    if (g_mainBar == this) {
        if (!m_windowDestroyed)
            onDestroy();
        g_mainBar = nullptr;
    }
    delete m_root;
    m_root = nullptr;
}

void CMainDockBar::onDestroy()
{
    // This is set before the early return, so the destructor never calls onDestroy a second time,
    // whichever path ran first.
    m_windowDestroyed = true;
    if (g_mainBar != this || !m_root)
        return;
    // onDestroy can also run from the destructor, where an escaping exception would end the
    // program, because destructors are noexcept by default.
    try {
        m_root->PurgeFolders();
    } catch (...) {
        // A failed purge leaves stale folders, nothing worse.
    }
}

bool CMainDockBar::Create(const QString& title, const QRect& rect, QWidget* parent)
{
    return CDockBarBase::Create(title, rect, parent);
}

bool CMainDockBar::CreateBarWindow(QWidget* frame)
{
    return Create(kCaption, kRect, frame);
}

void CMainDockBar::SetUpDocking()
{
    setToolId(kToolId);
    enableDocking(Qt::AllDockWidgetAreas);
    restoreControlBar(Qt::LeftDockWidgetArea);
}

bool CMainDockBar::onCreate()
{
    // A second call keeps the existing tree and builds no new selector.
    if (m_root)
        return true;
    m_root = new CRootNode(this);
    m_root->BuildGroupSelector();
    return true;
}

void CMainDockBar::ReloadTreeLater(std::function<void()> done)
{
    // The old tree's windows go with it: never while a dialog or a menu of the bar runs, whose
    // code goes on with them once it ends.
    ui::afterModalRuns(this, [this, done = std::move(done)] {
        // When the root is gone by the time this runs, nothing is rebuilt, but done is still
        // called.
        if (m_root) {
            delete m_root;
            m_root = new CRootNode(this);
            m_root->BuildGroupSelector();
            // The new tree is laid out at once to the current client area and floating state,
            // instead of waiting for the next size change.
            m_root->Layout(Client()->rect(), isFloating());
        }
        done();
    });
}

bool CMainDockBar::onClosing()
{
    // The menu file's tool bar brings the bar back with one click.
    WriteMenuFile();
    return true;
}

void CMainDockBar::onSizeChanged(const QRect& rect, bool floating)
{
    if (m_root)
        m_root->Layout(rect, floating);
}

bool CMainDockBar::eventFilter(QObject* watched, QEvent* event)
{
    // Only right-button presses on the contents area are taken. The press is consumed even when
    // the menu throws, so the base class never sees it; every other event goes on to the base
    // filter.
    if (watched == contents() && event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            try {
                ShowMainMenu(mouse->globalPosition().toPoint());
            } catch (...) {
                // A failed command stays in the bar.
            }
            return true;
        }
    }
    return CDockBarBase::eventFilter(watched, event);
}

std::unique_ptr<QMenu> CMainDockBar::BuildMainMenu()
{
    auto menu = std::make_unique<QMenu>(this);
    // The command id is stored in the action's data, and ShowMainMenu reads it back with toInt.
    auto add = [&menu](int id, const QString& text) {
        QAction* action = menu->addAction(text);
        action->setData(id);
        return action;
    };
    add(ID_BACKUP_SHARE_PACK, tr("Backup:Share:Pack"));
    add(ID_SYSTEM_SETTING, tr("System Setting"));
    add(ID_SHOW_TIP, tr("Show Tip"));
    add(ID_ABOUT, tr("About Vantrel"));
    menu->addSeparator();
    // This is queried once, and both Ordavex entries are disabled when it returns false.
    const bool ordavex = IsOrdavexInstalled();
    add(ID_ORDAVEX_MAINTAIN, tr("Ordavex Maintain"))->setEnabled(ordavex);
    add(ID_ORDAVEX_PACK, tr("Backup:Share:Pack Ordavex"))->setEnabled(ordavex);
    menu->addSeparator();
    add(ID_CHINESE_CONVERT, tr("Traditional and Simple TC translate"));
    menu->addSeparator();
    // Cancel has an id of its own, but OnMenuCommand's default branch does nothing with it.
    add(ID_MENU_CANCEL, tr("Cancel"));
    return menu;
}

void CMainDockBar::ShowMainMenu(const QPoint& globalPos)
{
    std::unique_ptr<QMenu> menu = BuildMainMenu();
    // run lives until the function returns, so the chosen command still counts as a modal run of
    // the bar and a pending ReloadTreeLater waits for it too.
    const ui::ModalRun run;
    QAction* chosen = menu->exec(globalPos);
    // exec returns null when the menu is dismissed without a choice.
    if (chosen)
        OnMenuCommand(chosen->data().toInt());
}

void CMainDockBar::OnMenuCommand(int id)
{
    switch (id) {
    case ID_SHOW_TIP:
        ShowTipCommand();
        break;
    case ID_ORDAVEX_MAINTAIN:
        RunOrdavex();
        break;
    case ID_ORDAVEX_PACK:
        RunOrdavexPack();
        break;
    case ID_CHINESE_CONVERT:
        InvokeKodrinLsp();
        break;
    case ID_ABOUT:
        ShowAboutCommand();
        break;
    case ID_SYSTEM_SETTING:
        OnSystemSetting();
        break;
    case ID_BACKUP_SHARE_PACK:
        RunPackGroupsCommand(m_root, this);
        break;
    default:  // Cancel: the menu closes
        break;
    }
}

void CMainDockBar::OnSystemSetting()
{
    if (!m_root)
        return;
    CSystemSettingDlg dialog(this);
    // The dialog opens showing the root's current values.
    dialog.SetDynaLoad(m_root->GetDynaLoad());
    dialog.SetDynaGenBom(m_root->GetDynaGenBom());
    // The dialog sets the user mode itself on OK.
    if (ui::execDialog(dialog) != QDialog::Accepted)
        return;
    ApplySystemSetting(dialog.GetDynaLoad(), dialog.GetDynaGenBom());
}

void CMainDockBar::ApplySystemSetting(int32_t dynaLoad, int32_t dynaGenBom)
{
    if (!m_root)
        return;
    // This is read before the setters, so a switch from off to on can be told apart: off then on
    // means counting on plus a scan, on then on means counting only, and anything then off means
    // counting off.
    const bool wasOn = m_root->GetDynaGenBom();
    m_root->SetDynaLoad(dynaLoad);
    m_root->SetDynaGenBom(dynaGenBom);
    m_root->SetModified(true);
    m_root->SaveValues();
    // The value is read back from the root, so any non-zero value passed in counts as on.
    if (m_root->GetDynaGenBom()) {
        TurnGenBomCountingOn();
        // Turned on from off: the General BOM pages get every entity of the open drawings.
        if (!wasOn)
            ScanDrawingsForBom();
    } else {
        TurnGenBomCountingOff();
    }
}

template <class Fn> void CMainDockBar::ForEachGroup(Fn fn)
{
    if (!m_root)
        return;
    // By index, so that a group added meanwhile cannot invalidate the walk.
    for (qsizetype i = 0; i < m_root->Groups().size(); ++i)
        fn(m_root->Groups()[i]);
}

void CMainDockBar::RunEndLists()
{
    // Like the handlers below, this does nothing when there is no root.
    ForEachGroup([](CAppGroupNode* group) { group->RunEndLists(); });
}

void CMainDockBar::RunOpenDwgLists()
{
    ForEachGroup([](CAppGroupNode* group) { group->RunOpenDwgLists(); });
}

void CMainDockBar::RunCloseDwgLists()
{
    ForEachGroup([](CAppGroupNode* group) { group->RunCloseDwgLists(); });
}

void CMainDockBar::OnDrawingOpened(const QString& drawing)
{
    ForEachGroup([&](CAppGroupNode* group) { group->OnDrawingOpened(drawing); });
}

void CMainDockBar::OnDrawingClosed(const QString& drawing)
{
    ForEachGroup([&](CAppGroupNode* group) { group->OnDrawingClosed(drawing); });
}

void CMainDockBar::OnDrawingRenamed(const QString& from, const QString& to)
{
    ForEachGroup([&](CAppGroupNode* group) { group->OnDrawingRenamed(from, to); });
}

// Tagged entities carry their BOM data, which goes to each group unchanged; untagged ones take the
// OnEntity path.
void CMainDockBar::OnTaggedEntity(const QString& drawing, const cad::Entity* entity, const BomXData& data)
{
    ForEachGroup([&](CAppGroupNode* group) { group->OnTaggedEntity(drawing, entity, data); });
}

void CMainDockBar::OnEntity(const QString& drawing, const cad::Entity* entity)
{
    ForEachGroup([&](CAppGroupNode* group) { group->OnEntity(drawing, entity); });
}

void CMainDockBar::OnTaggedEntityErased(const QString& drawing, const cad::Entity* entity, const BomXData& data)
{
    ForEachGroup([&](CAppGroupNode* group) { group->OnTaggedEntityErased(drawing, entity, data); });
}

void CMainDockBar::OnEntityErased(const QString& drawing, const cad::Entity* entity)
{
    ForEachGroup([&](CAppGroupNode* group) { group->OnEntityErased(drawing, entity); });
}
