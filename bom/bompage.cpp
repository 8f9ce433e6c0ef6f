#include "bom/bompage.h"

#include "bar/app/globals.h"
#include "bar/controls/listbackground.h"
#include "bar/dockbar/maindockbar.h"
#include "bar/nodes/pagenode.h"
#include "bar/texts/messagetable.h"

#include <QTreeWidget>

CBomPage::CBomPage(CPageNode* page, int32_t index) : m_page(page), m_index(index)
{
    m_bar = page->GetBar();
    m_contentTop = page->GetContentTop();
    m_regKey = page->GetRegKey();
    m_folder = page->GetFolder();
    IncBomPageCount();
    BomSettings settings;
    ReadBomSettings(m_regKey, settings);
    m_arcLen = settings.arcLen;
    m_circleLen = settings.circleLen;
    m_numAcc = settings.numAcc;
}

CBomPage::~CBomPage()
{
    DecBomPageCount();
    delete m_tree.data();
}

int CBomPage::CreateWindows()
{
    if (!m_bar || m_tree)
        return 0;
    QWidget* client = m_bar->Client();
    QRect work = client->rect();
    CalcWorkRect(work);
    auto* tree = new QTreeWidget(client);
    SetListBackground(tree);
    // "M. No", "M. Content", "Qty", "Len", "Memo", "Sub-Item 1" to "Sub-Item 3".
    static constexpr int kWidths[] = {60, 60, 50, 50, 50, 50, 50, 50};
    QStringList titles;
    for (int i = 0; i < 8; ++i)
        titles << g_messageTable.Get(175 + i);
    tree->setHeaderLabels(titles);
    for (int i = 0; i < 8; ++i)
        tree->setColumnWidth(i, kWidths[i]);
    tree->setGeometry(work.left(), m_contentTop, work.width(), qMax(0, work.bottom() - m_contentTop));
    tree->show();
    m_tree = tree;
    return 0;
}

bool CBomPage::Show(int showCommand)
{
    if (m_tree)
        m_tree->setVisible(showCommand != 0);
    return true;
}

void CBomPage::Layout(const QRect& rect, bool floating)
{
    if (m_tree)
        m_tree->setGeometry(rect.left(), m_contentTop, rect.x() + rect.width(), qMax(0, rect.y() + rect.height() - 75));
}

void CBomPage::Save()
{
    WriteBomSettings(m_regKey, BomSettings{m_arcLen, m_circleLen, m_numAcc});
    m_modified = 0;
}

void CBomPage::UpdatePaths()
{
    m_regKey = m_page->GetRegKey();
    m_folder = m_page->GetFolder();
}

void CBomPage::AddDrawing(const QString& drawing) {}
void CBomPage::RemoveDrawing(const QString& drawing) {}
void CBomPage::AddTaggedEntity(const QString& drawing, const cad::Entity* entity, const BomXData& data) {}
void CBomPage::RemoveTaggedEntity(const QString& drawing, const cad::Entity* entity, const BomXData& data) {}
