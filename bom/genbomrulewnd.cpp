/*
 * Holds a page's rules and the widgets that show and edit them. CGenBomRuleWnd owns m_rules in
 * file order and lays out the rule list above the tree-list frame. CGenBomRuleList shows one row
 * per rule. Its Add, Del and Modify actions change m_rules, mirror the change in the rows and then
 * call SavePage, which can replace both through SetRules when the page's save is taken back.
 */
#include "bom/genbomrulewnd.h"

#include "bar/controls/listbackground.h"
#include "bar/controls/splitterbar.h"
#include "bar/texts/messagetable.h"
#include "bom/tree/columntreeframe.h"
#include "bom/genbompage.h"
#include "bom/genbomruledlg.h"
#include "os/profile.h"
#include "ui/execdialog.h"
#include "ui/messagebox.h"
#include "ui/dialogunits.h"

#include <QContextMenuEvent>
#include <algorithm>
#include <QMenu>
#include <QMouseEvent>

namespace {

// Conditions and group texts all equal, case ignored; OnModify uses it to leave the rules and the
// file alone when the dialog changed nothing but case.
bool AllSame(const GenBomRule& a, const GenBomRule& b)
{
    auto same = [](const QString& x, const QString& y) { return x.compare(y, Qt::CaseInsensitive) == 0; };
    return a.SameConditions(b) && same(a.bomId, b.bomId) && same(a.bomName, b.bomName) && same(a.bomMemo, b.bomMemo);
}

}  // namespace

CGenBomRuleList::CGenBomRuleList(CGenBomRuleWnd* owner) : QTreeWidget(owner), m_owner(owner)
{
    setObjectName(QStringLiteral("GenBomRuleList"));
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setColumnCount(8);
    // "Name", "BlkName", "Layer", "Color", "LineType", "M. No", "M. Content", "Memo".
    static constexpr int kWidths[] = {50, 50, 50, 20, 40, 40, 40, 40};
    QStringList titles;
    for (int i = 0; i < 8; ++i)
        titles << g_messageTable.Get(222 + i);
    setHeaderLabels(titles);
    // The widths were given for the platform's font; no caption is cut.
    const ui::DialogUnits units(font());
    for (int i = 0; i < 8; ++i)
        setColumnWidth(i, units.ColumnWidth(*header(), i, kWidths[i]));
    SetListBackground(this);
    // Sorted by the kind column, so row order is not rule order: Del and Modify tie a row to its
    // rule through RowConditions and SameConditions, not by position.
    setSortingEnabled(true);
    sortByColumn(0, Qt::AscendingOrder);
}

QTreeWidgetItem* CGenBomRuleList::ShowRule(const GenBomRule& rule, QTreeWidgetItem* row)
{
    if (!row)
        row = new QTreeWidgetItem(this);
    // A by-block row shows only the kind text and "V" in the second column, which RowConditions
    // reads back as the flag.
    const QStringList texts = rule.byBlock
        ? QStringList{rule.entName, QStringLiteral("V"), {}, {}, {}, {}, {}, {}}
        : QStringList{rule.entName, {}, rule.layer, rule.color, rule.linetype, rule.bomId, rule.bomName, rule.bomMemo};
    for (int c = 0; c < texts.size(); ++c)
        row->setText(c, texts[c]);
    return row;
}

// The group texts are read as well, but callers match rules through SameConditions, which ignores
// them.
GenBomRule CGenBomRuleList::RowConditions(const QTreeWidgetItem* row) const
{
    GenBomRule rule;
    rule.entName = row->text(0);
    rule.byBlock = row->text(1).compare(QLatin1String("V"), Qt::CaseInsensitive) == 0;
    rule.layer = row->text(2);
    rule.color = row->text(3);
    rule.linetype = row->text(4);
    rule.bomId = row->text(5);
    rule.bomName = row->text(6);
    rule.bomMemo = row->text(7);
    return rule;
}

void CGenBomRuleList::mousePressEvent(QMouseEvent* event)
{
    // A right press records the row under the pointer before the default handling; on empty space
    // it stores -1, and Del and Modify then do nothing.
    if (event->button() == Qt::RightButton) {
        QTreeWidgetItem* row = itemAt(event->position().toPoint());
        m_contextRow = row ? indexOfTopLevelItem(row) : -1;
    }
    QTreeWidget::mousePressEvent(event);
}

QMenu* CGenBomRuleList::BuildContextMenu()
{
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(tr("Add"), this, &CGenBomRuleList::OnAdd);
    menu->addAction(tr("Del"), this, &CGenBomRuleList::OnDel);
    menu->addAction(tr("Modify"), this, &CGenBomRuleList::OnModify);
    return menu;
}

void CGenBomRuleList::contextMenuEvent(QContextMenuEvent* event)
{
    QTreeWidgetItem* row = itemAt(event->pos());
    m_contextRow = row ? indexOfTopLevelItem(row) : -1;
    BuildContextMenu()->popup(event->globalPos());
}

void CGenBomRuleList::OnAdd()
{
    CGenBomRuleDlg dialog(this);
    if (ui::execDialog(dialog) != QDialog::Accepted)
        return;
    GenBomRule rule = dialog.m_rule;
    // Blanks at the start of every text are trimmed here.
    for (QString* t : {&rule.entName, &rule.layer, &rule.color, &rule.linetype, &rule.bomId, &rule.bomName, &rule.bomMemo})
        *t = os::TrimBlanks(*t, os::BlankEnds::Start);
    // A second rule with the same conditions could never be reached, since the older one comes
    // first, so it is refused with a message.
    for (const GenBomRule& other : m_owner->m_rules)
        if (other.SameConditions(rule)) {
            ui::MessageBox(this, g_messageTable.Get(231));
            return;
        }
    // Appended last, so the new rule has the lowest priority. The row and rule are in place before
    // SavePage, which may replace them with what the file holds.
    ShowRule(rule);
    m_owner->m_rules << rule;
    m_owner->SavePage();
}

void CGenBomRuleList::OnDel()
{
    QTreeWidgetItem* row = topLevelItem(m_contextRow);
    if (!row)
        return;
    const GenBomRule conditions = RowConditions(row);
    QList<GenBomRule>& rules = m_owner->m_rules;
    // Every rule with the row's conditions is removed, walking backwards so that removeAt does not
    // shift indices still to be visited.
    for (qsizetype i = rules.size() - 1; i >= 0; --i)
        if (rules[i].SameConditions(conditions))
            rules.removeAt(i);
    delete row;
    m_contextRow = -1;
    m_owner->SavePage();
}

void CGenBomRuleList::OnModify()
{
    QTreeWidgetItem* row = topLevelItem(m_contextRow);
    if (!row)
        return;
    const GenBomRule old = RowConditions(row);
    QList<GenBomRule>& rules = m_owner->m_rules;
    qsizetype found = -1;
    // Only the first rule with the old conditions is taken, and only it is replaced.
    for (qsizetype i = 0; i < rules.size() && found < 0; ++i)
        if (rules[i].SameConditions(old))
            found = i;
    CGenBomRuleDlg dialog(this);
    dialog.m_rule = old;
    if (ui::execDialog(dialog) != QDialog::Accepted)
        return;
    GenBomRule rule = dialog.m_rule;
    for (QString* t : {&rule.entName, &rule.layer, &rule.color, &rule.linetype})
        *t = os::TrimBlanks(*t, os::BlankEnds::Start);
    if (AllSame(rule, old) || found < 0)
        return;
    // Another rule of the same conditions would make this one unreachable.
    for (qsizetype i = 0; i < rules.size(); ++i)
        if (i != found && rules[i].SameConditions(rule)) {
            ui::MessageBox(this, g_messageTable.Get(231));
            return;
        }
    // Replaced in place, so the rule keeps its position and priority; the same row is rewritten.
    rules[found] = rule;
    ShowRule(rule, row);
    m_owner->SavePage();
}

CGenBomRuleWnd::CGenBomRuleWnd(int32_t index, QWidget* parent) : QWidget(parent), m_index(index)
{
    setObjectName(QStringLiteral("GenBomRuleWnd%1").arg(6500 + index));
}

void CGenBomRuleWnd::CreateChildren()
{
    // Built once; the page's CreateWindows also checks List() before calling this.
    if (m_list)
        return;
    const QRect client = rect();
    m_list = new CGenBomRuleList(this);
    // Example: the page sizes this window 50 by 50 before calling, so the list gets 50 by 10 and
    // the frame starts at y 40, 10 high; the splitter and later resizes set these anew.
    m_list->setGeometry(client.left(), client.top(), client.width(), int(0.2 * client.height()));
    for (const GenBomRule& rule : m_rules)
        m_list->ShowRule(rule);
    m_frame = CColumnTreeFrame::MakeBomFrame(this, m_index, 1);
    m_frame->setGeometry(client.left(), client.top() + int(0.8 * client.height()), client.width(), int(0.2 * client.height()));
    m_splitter = new CSplitterBar;
    m_splitter->Create(CSplitterBar::WS_VISIBLE, client, this, 999, true);
    m_splitter->SetPanes(m_list, m_frame);
}

void CGenBomRuleWnd::ShowChildren(bool show)
{
    for (QWidget* w : {static_cast<QWidget*>(m_list.data()), static_cast<QWidget*>(m_frame.data()),
                       static_cast<QWidget*>(m_splitter.data())})
        if (w)
            w->setVisible(show);
}

void CGenBomRuleWnd::SavePage()
{
    if (m_owner)
        m_owner->Save();
}

void CGenBomRuleWnd::SetRules(const QList<GenBomRule>& rules)
{
    m_rules = rules;
    if (!m_list)
        return;
    m_list->clear();
    // The old rows are gone, so no right-click index may point into the new ones.
    m_list->m_contextRow = -1;
    for (const GenBomRule& rule : m_rules)
        m_list->ShowRule(rule);
}

void CGenBomRuleWnd::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (!m_list || !m_frame)
        return;
    const int cy = height();
    // Example: a height of 350 gives the list 70 pixels and the frame 250 from y 70 (280 less 30);
    // a height that would leave the frame negative gives it 0.
    const int top = int(0.2 * cy);
    m_list->setGeometry(0, 0, width(), top);
    m_frame->setGeometry(0, top, width(), std::max(0, int(0.8 * cy) - 30));
    if (m_splitter)
        m_splitter->SetPanes(m_list, m_frame);
}
