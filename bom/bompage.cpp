#include "bom/bompage.h"

#include "bar/app/globals.h"
#include "bar/drawing/bomxdata.h"
#include "bar/dockbar/maindockbar.h"
#include "bom/tree/columntree.h"
#include "bom/tree/columntreeframe.h"

namespace {

// The entity's own group, then one per sub-item.
std::vector<BomGroupRef> GroupsOf(const BomXData& data)
{
    std::vector<BomGroupRef> groups;
    if (data.id.empty())
        return groups;
    auto ref = [](const BomXData& r) {
        return BomGroupRef{QString::fromStdString(r.id), QString::fromStdString(r.name), QString::fromStdString(r.memo)};
    };
    groups.push_back(ref(data));
    for (const auto& child : data.children)
        groups.push_back(ref(*child));
    return groups;
}

}  // namespace

CBomPage::CBomPage(CPageNode* page, int32_t index) : CBomCountPage(page, index)
{
    IncBomPageCount();
}

CBomPage::~CBomPage()
{
    DecBomPageCount();
    delete m_frame.data();
}

CColumnTree* CBomPage::Tree() const
{
    return m_frame ? m_frame->Tree() : nullptr;
}

int CBomPage::CreateWindows()
{
    if (!m_bar || m_frame)
        return 0;
    QWidget* client = m_bar->Client();
    m_frame = CColumnTreeFrame::MakeBomFrame(client, m_index, 0);
    QRect work = client->rect();
    CalcWorkRect(work);
    m_frame->setGeometry(0, m_contentTop, work.width(), work.height());
    m_frame->show();
    return 0;
}

bool CBomPage::Show(int showCommand)
{
    if (m_frame)
        m_frame->setVisible(showCommand != 0);
    return true;
}

void CBomPage::Layout(const QRect& rect, bool floating)
{
    if (m_frame)
        m_frame->setGeometry(PlaceInBar(rect));
}

void CBomPage::AddTaggedEntity(const QString& drawing, const cad::Entity* entity, const BomXData& data)
{
    if (entity)
        Count(drawing, *entity, GroupsOf(data), false);
}

void CBomPage::RemoveTaggedEntity(const QString& drawing, const cad::Entity* entity, const BomXData& data)
{
    if (entity)
        Uncount(drawing, *entity, GroupsOf(data));
}
