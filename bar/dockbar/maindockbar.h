#pragma once
// The dock bar of the plug-in: the window the host docks at a side of its main window (or
// floats) that holds the menu button, the group selector, the current group's tab strip and the
// current page. It owns the root of the node tree, offers the main menu, and is the one entry
// through which drawing and entity events reach the application groups.
#include "bar/dockbar/dockbarbase.h"

#include <QPoint>
#include <functional>
#include <memory>

class CRootNode;
class QMenu;
struct BomXData;
namespace cad {
class Entity;
}

class CMainDockBar : public CDockBarBase {
    Q_OBJECT
public:
    // Control ids of the header row.
    static constexpr int kMenuButtonId = 3501;
    static constexpr int kGroupSelectorId = 3502;

    // Commands of the main menu.
    static constexpr int ID_BACKUP_SHARE_PACK = 32791;
    static constexpr int ID_SYSTEM_SETTING = 32807;
    static constexpr int ID_SHOW_TIP = 32826;
    static constexpr int ID_ABOUT = 32827;
    static constexpr int ID_ORDAVEX_MAINTAIN = 32846;
    static constexpr int ID_ORDAVEX_PACK = 32845;
    static constexpr int ID_CHINESE_CONVERT = 32908;
    static constexpr int ID_MENU_CANCEL = 32834;

    // The bar window the plug-in makes at start-up: caption, rectangle (left 0, top 100, right
    // 250, bottom 400) and the fixed tool id under which the host keeps its docking state.
    static const QString kCaption;
    static const QRect kRect;
    static const QString kToolId;

    explicit CMainDockBar(QWidget* parent = nullptr);
    // Deletes the root (and with it the node tree). Should the host delete the bar itself while
    // the plug-in still holds it in g_mainBar, its window's destruction is done first and
    // g_mainBar cleared.
    ~CMainDockBar() override;

    bool Create(const QString& title, const QRect& rect, QWidget* parent = nullptr) override;
    // Create with the caption and rectangle above, below the host's main window (or `frame`).
    bool CreateBarWindow(QWidget* frame = nullptr);
    // Tool id, docking on every side, and the saved docking place (the left side when none).
    void SetUpDocking();

    CRootNode* GetRoot() const { return m_root; }
    // Reads the node tree anew from the store once the command at hand has ended and no dialog or
    // menu runs (another host changed what this one shows), then calls `done`.
    void ReloadTreeLater(std::function<void()> done);
    // The area of the bar that holds the node windows.
    QWidget* Client() const { return contents(); }

    // The main menu with its commands' states; the caller owns it.
    std::unique_ptr<QMenu> BuildMainMenu();
    // Shows the main menu at a screen position and carries out the chosen command.
    void ShowMainMenu(const QPoint& globalPos);
    void OnMenuCommand(int id);

    // System Setting of the main menu: the dialog with the root's two switches, then ApplySystemSetting.
    void OnSystemSetting();
    // The confirmed System Setting: stores both switches, writes the root values and moves the
    // General BOM counter in or out of reach.
    void ApplySystemSetting(int32_t dynaLoad, int32_t dynaGenBom);

    // ---- Fan-out to the application groups, in the root's order ------------------------------
    // Virtual so that a test can stand in a bar that records what reaches it.
    virtual void RunEndLists();
    virtual void RunOpenDwgLists();
    virtual void RunCloseDwgLists();
    virtual void OnDrawingOpened(const QString& drawing);
    virtual void OnDrawingClosed(const QString& drawing);
    virtual void OnDrawingRenamed(const QString& from, const QString& to);
    virtual void OnTaggedEntity(const QString& drawing, const cad::Entity* entity, const BomXData& data);
    virtual void OnEntity(const QString& drawing, const cad::Entity* entity);
    virtual void OnTaggedEntityErased(const QString& drawing, const cad::Entity* entity, const BomXData& data);
    virtual void OnEntityErased(const QString& drawing, const cad::Entity* entity);

protected:
    bool onCreate() override;
    bool onClosing() override;
    void onSizeChanged(const QRect& rect, bool floating) override;
    // The host destroys the window while the plug-in holds the bar: the tree is still whole, so
    // the folders that belong to nothing go. Nothing is saved.
    void onDestroy() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    template <class Fn> void ForEachGroup(Fn fn);

    CRootNode* m_root = nullptr;
    bool m_windowDestroyed = false;
};

// The one bar of the plug-in; null while there is none.
extern CMainDockBar* g_mainBar;

// Unload: clears g_mainBar, then deletes the bar (no purge on this path).
void DeleteMainBar();
