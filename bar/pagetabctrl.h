#pragma once
// The page tab strip of an activated application group: one tab per visible page, in the
// group's display order, each tab holding its page; or the one placeholder tab that holds none.
#include <QTabBar>

class CAppGroupNode;
class CPageNode;

class CPageTabCtrl : public QTabBar {
    Q_OBJECT
public:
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

    void SetMinTabWidth(int width) { m_minTabWidth = width; }

protected:
    QSize tabSizeHint(int index) const override;

private:
    CAppGroupNode* m_group = nullptr;
    int m_shownTab = 0;
    int m_minTabWidth = 0;
};
