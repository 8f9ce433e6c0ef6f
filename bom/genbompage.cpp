#include "bom/genbompage.h"

#include "bar/app/globals.h"
#include "bar/dockbar/maindockbar.h"
#include "bar/nodes/nodestorage.h"
#include "bar/nodes/pagenode.h"
#include "bar/texts/messagetable.h"
#include "bom/tree/columntreeframe.h"
#include "bom/genbomrulewnd.h"
#include "bom/bomsettings.h"
#include "os/files.h"
#include "os/profile.h"
#include "ui/messagebox.h"

#include <QFile>

namespace {

// The group of the first rule the entity meets, or none.
std::vector<BomGroupRef> GroupsOf(const QList<GenBomRule>& rules, const cad::Entity& entity)
{
    std::vector<BomGroupRef> groups(1);
    if (!MatchRule(rules, entity, groups.front()))
        groups.clear();
    return groups;
}

}  // namespace

CGenBomPage::CGenBomPage(CPageNode* page, int32_t index) : CBomCountPage(page, index)
{
    m_ruleWnd = new CGenBomRuleWnd(index, nullptr);
    m_ruleWnd->m_owner = this;
    IncGenBomPageCount();
    if (m_settingsRead)
        m_ruleWnd->m_rules = ReadGenBomRules(RuleFile());
}

CGenBomPage::~CGenBomPage()
{
    DecGenBomPageCount();
    delete m_ruleWnd.data();
}

QString CGenBomPage::RuleFile() const
{
    return m_folder + QLatin1String(kGenBomFile);
}

const QList<GenBomRule>& CGenBomPage::Rules() const
{
    return m_ruleWnd->m_rules;
}

CColumnTree* CGenBomPage::Tree() const
{
    CColumnTreeFrame* frame = Frame();
    return frame ? frame->Tree() : nullptr;
}

CColumnTreeFrame* CGenBomPage::Frame() const
{
    return m_ruleWnd ? m_ruleWnd->Frame() : nullptr;
}

int CGenBomPage::CreateWindows()
{
    if (!m_bar || !m_ruleWnd || m_ruleWnd->List())
        return 0;
    m_ruleWnd->setParent(m_bar->Client());
    m_ruleWnd->setGeometry(0, 0, 50, 50);
    m_ruleWnd->CreateChildren();
    m_ruleWnd->setGeometry(5, m_contentTop, 200, 350);
    m_ruleWnd->show();
    return 0;
}

bool CGenBomPage::Show(int showCommand)
{
    if (!m_ruleWnd)
        return true;
    m_ruleWnd->ShowChildren(showCommand != 0);
    m_ruleWnd->setVisible(showCommand != 0);
    return true;
}

void CGenBomPage::Layout(const QRect& rect, bool floating)
{
    // Placed as a BOM page: 50 pixels below the rectangle's bottom would put the tree list's lower
    // part and its scroll bar out of the bar.
    if (m_ruleWnd)
        m_ruleWnd->setGeometry(PlaceInBar(rect));
}

void CGenBomPage::Save()
{
    // Through the page's door: a page another host renamed or deleted is said so, and nothing is
    // written. The rules go into the page's folder while the store's write lock keeps the page
    // where it was read; a commit of the settings that fails takes them back.
    NodeKeyChange change(*m_page);
    if (!change.Held())
        return;
    const bool settings = WriteBomSettings(change.Key(), BomSettings{m_arcLen, m_circleLen, m_numAcc});
    QFile before(RuleFile());
    const bool existed = before.open(QIODevice::ReadOnly);
    const QByteArray old = existed ? before.readAll() : QByteArray();
    before.close();
    const bool rules = settings && WriteGenBomRules(RuleFile(), Rules());
    if (!change.Commit(settings)) {
        if (rules) {
            if (existed)
                os::replaceFile(RuleFile(), old);
            else
                QFile::remove(RuleFile());
            os::DiscardPrivateProfile(RuleFile());
        }
        if (m_ruleWnd)
            m_ruleWnd->SetRules(ReadGenBomRules(RuleFile()));
        return;
    }
    m_modified = 0;
    if (rules || !m_ruleWnd)
        return;
    // The changes did not reach the file, and the profile service dropped them: say so, and let
    // the list show what the file holds, which is what the next start will read.
    ui::MessageBox(m_ruleWnd, g_messageTable.Format(MSG_RULE_FILE_NOT_WRITTEN, RuleFile()));
    m_ruleWnd->SetRules(ReadGenBomRules(RuleFile()));
}

void CGenBomPage::AddEntity(const QString& drawing, const cad::Entity* entity)
{
    if (entity)
        Count(drawing, *entity, GroupsOf(Rules(), *entity), true);
}

void CGenBomPage::RemoveEntity(const QString& drawing, const cad::Entity* entity)
{
    if (entity)
        Uncount(drawing, *entity, GroupsOf(Rules(), *entity));
}
