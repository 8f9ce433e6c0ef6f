#pragma once
// The window of a General BOM page: its category rules in a list above the tree list of counts,
// with a splitter bar between them. The rules live here, in file order; the list shows them
// sorted by entity kind, and its menu (menu 549) adds, deletes and modifies them, saving the page
// after every change.
#include "bar/controls/splitterbar.h"
#include "bom/tree/columntreeframe.h"
#include "bom/genbomrule.h"

#include <QList>
#include <QPointer>
#include <QTreeWidget>
#include <QWidget>

class CGenBomPage;
class CGenBomRuleWnd;
class QMenu;

class CGenBomRuleList : public QTreeWidget {
    Q_OBJECT
public:
    enum Command : int { ID_ADD = 32868, ID_DEL = 32869, ID_MODIFY = 32870 };
    static constexpr int kControlId = 4102;

    explicit CGenBomRuleList(CGenBomRuleWnd* owner);

    // Shows the rule in a row (new when `row` is null).
    QTreeWidgetItem* ShowRule(const GenBomRule& rule, QTreeWidgetItem* row = nullptr);
    // The row under the last right click; -1 when it hit none.
    int m_contextRow = -1;

    QMenu* BuildContextMenu();
    void OnAdd();
    void OnDel();
    void OnModify();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // The conditions a row shows.
    GenBomRule RowConditions(const QTreeWidgetItem* row) const;
    CGenBomRuleWnd* m_owner;
};

class CGenBomRuleWnd : public QWidget {
    Q_OBJECT
public:
    CGenBomRuleWnd(int32_t index, QWidget* parent);

    // Builds the list (with a row per rule), the tree-list frame and the splitter.
    void CreateChildren();
    void ShowChildren(bool show);

    QList<GenBomRule> m_rules;
    CGenBomPage* m_owner = nullptr;

    CGenBomRuleList* List() const { return m_list; }
    CColumnTreeFrame* Frame() const { return m_frame; }
    CSplitterBar* Splitter() const { return m_splitter; }

    // Writes the page (its settings and GENBOM.dat).
    void SavePage();
    // Takes `rules` as the page's rules and shows them in the list anew.
    void SetRules(const QList<GenBomRule>& rules);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int32_t m_index = 0;
    QPointer<CGenBomRuleList> m_list;
    QPointer<CColumnTreeFrame> m_frame;
    QPointer<CSplitterBar> m_splitter;
};
