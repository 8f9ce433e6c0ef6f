#pragma once
// The content of a page of TYPE 4: the entities of every open drawing counted by the page's
// category rules (kept in "GENBOM.dat" in the page's folder) in a tree list below the rules.
#include "bom/bomcountpage.h"
#include "bom/genbomrule.h"
#include "bom/genbomrulewnd.h"

#include <QPointer>

class CGenBomPage : public CBomCountPage {
    Q_OBJECT
public:
    // Raises g_genBomPageCount by one (it stays 1000 lower while dynamic General BOM counting is
    // off) and reads the settings and the rules.
    CGenBomPage(CPageNode* page, int32_t index);
    // Lowers the count again and deletes the window.
    ~CGenBomPage() override;

    // Creates the rule window (rules, splitter, tree list) inside the bar. Returns 0.
    int CreateWindows() override;
    bool Show(int showCommand) override;
    // The rule window at the rectangle's left and the content top, as wide as the rectangle's
    // right coordinate, its bottom coordinate plus 50 high.
    void Layout(const QRect& rect, bool floating) override;
    // Writes the three settings and the rule file.
    void Save() override;

    // Any entity came, changed or came back; or was erased. An entity that meets no rule (any
    // more) has no rows.
    void AddEntity(const QString& drawing, const cad::Entity* entity) override;
    void RemoveEntity(const QString& drawing, const cad::Entity* entity) override;

    CColumnTree* Tree() const override;
    CColumnTreeFrame* Frame() const override;
    CGenBomRuleWnd* RuleWnd() const { return m_ruleWnd; }
    const QList<GenBomRule>& Rules() const;
    QString RuleFile() const;

private:
    QPointer<CGenBomRuleWnd> m_ruleWnd;
};
