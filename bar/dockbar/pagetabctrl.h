#pragma once
// The page tab strip of an activated application group: one tab per visible page, in the
// group's display order, each tab holding its page; or the one placeholder tab that holds none.
// Choosing a tab hides the shown page and shows the chosen one; the right button offers the page
// commands. The tabs are drawn by the strip itself.
#include <QColor>
#include <QPoint>
#include <QTabBar>
#include <memory>

class CAppGroupNode;
class CPageNode;
class QMenu;

class CPageTabCtrl : public QTabBar {
    Q_OBJECT
public:
    // Commands of the tab menu.
    static constexpr int ID_NEW_PAGE = 32777;
    static constexpr int ID_DELETE_PAGE = 32787;
    static constexpr int ID_PAGE_SETTING = 32776;
    static constexpr int ID_MANAGE_PAGES = 32778;
    static constexpr int ID_COPY_PAGE = 32873;
    static constexpr int ID_PASTE_PAGE = 32874;
    static constexpr int ID_TAB_CANCEL = 32829;
    // A tab's width beside its text in the strip font: the tab control's padding on each side.
    static constexpr int kTabPadding = 6;

    explicit CPageTabCtrl(QWidget* parent = nullptr);
    ~CPageTabCtrl() override;

    void SetGroup(CAppGroupNode* group) { m_group = group; }
    CAppGroupNode* GetGroup() const { return m_group; }
    // The position of the tab whose page is shown.
    int GetShownTab() const { return m_shownTab; }
    void SetShownTab(int tab) { m_shownTab = tab; }

    // Appends a tab; `page` is its item data (null for the placeholder).
    int AddPageTab(const QString& text, CPageNode* page);
    // The page of a tab; null for the placeholder or a position without a tab.
    CPageNode* PageAt(int tab) const;
    // True while the strip holds only the placeholder tab.
    bool HoldsPlaceholder() const;

    void SetMinTabWidth(int width) { m_minTabWidth = width; }

    // Draws one tab's face inside its frame.
    void DrawItem(QPainter& painter, int tab, const QRect& itemRect) const;
    // The tab's face: its rectangle inside the frame that the style draws.
    QRect ItemRect(int tab) const;

    // ---- Tab menu ------------------------------------------------------------------------------
    // Keeps the click point and builds the menu with its items' states.
    std::unique_ptr<QMenu> BuildTabMenu(const QPoint& point);
    void OnMenuCommand(int id);
    // The tab at the last right click; -1 when it lay on no tab.
    int TargetTab() const;

    void OnNewPage();
    void OnDeletePage();
    void OnPageSetting();
    void OnManagePages();
    void OnCopyPage();
    void OnPastePage();

protected:
    QSize tabSizeHint(int index) const override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    // The shown page makes way for the selected one.
    void OnSelChange();
    // Selects a tab without the page change that a choice by the user makes.
    void SelectQuietly(int tab);
    // A new or pasted page's tab goes last and its page takes the place of the shown one.
    void ShowNewTab(CPageNode* page);

    CAppGroupNode* m_group = nullptr;
    int m_shownTab = 0;
    QPoint m_clickPoint{-1, -1};
    QColor m_selectedTextColour{0, 0, 255};
    QColor m_otherTextColour{50, 50, 50};
    int m_minTabWidth = 0;
    bool m_quiet = false;
};
