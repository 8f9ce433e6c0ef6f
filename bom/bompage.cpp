/*
 * Counts BOM-tagged entities for a BOM page: each add or remove event turns the entity's tag
 * record into its list of groups and hands it to the base page's counting. Group lists are cached
 * by record serial and by the length-prefixed bytes of their texts, so a scan meeting the same
 * tags again builds no new list.
 */
#include "bom/bompage.h"

#include "bar/app/globals.h"
#include "bar/drawing/bomxdata.h"
#include "bar/dockbar/maindockbar.h"
#include "bom/tree/columntree.h"
#include "bom/tree/columntreeframe.h"

namespace {

// Sets of groups kept at most: drawings name a few hundred groups, a scan meets each set again
// and again.
constexpr size_t kMaxGroupSets = 4096;

// Each text goes in after its size's raw bytes, so different splits of the same characters give
// different keys: "ab","c" and "a","bc" differ.
void AppendBytes(std::string& key, const std::string& text)
{
    const size_t size = text.size();
    key.append(reinterpret_cast<const char*>(&size), sizeof size);
    key.append(text);
}

// An empty ID leaves the list empty, so the entity counts in no group; otherwise the record's own
// group comes first, then one per child.
void Make(const BomXData& data, std::vector<BomGroupRef>& groups)
{
    groups.clear();
    if (data.id.empty())
        return;
    auto ref = [](const BomXData& r) {
        const QString id = QString::fromStdString(r.id), name = QString::fromStdString(r.name);
        return BomGroupRef{id, name, QString::fromStdString(r.memo), RowKey(id, name)};
    };
    groups.push_back(ref(data));
    for (const auto& child : data.children)
        groups.push_back(ref(*child));
}

}  // namespace

const std::vector<BomGroupRef>& CBomPage::GroupsOf(const BomXData& data, std::vector<BomGroupRef>& uncached)
{
    // A serial of zero means none; a hit returns the remembered list without gathering any text.
    if (data.serial)
        if (const auto found = m_groupsOfSerial.find(data.serial); found != m_groupsOfSerial.end())
            return *found->second;
    // Only lists stored in m_groups are remembered by serial: those entries are never erased and
    // unordered_map nodes do not move, so the pointers stay valid.
    const auto remember = [&](const std::vector<BomGroupRef>& groups) -> const std::vector<BomGroupRef>& {
        if (data.serial && m_groupsOfSerial.size() < kMaxGroupSets)
            m_groupsOfSerial.emplace(data.serial, &groups);
        return groups;
    };
    const auto append = [this](const BomXData& r) {
        AppendBytes(m_groupBytes, r.id);
        AppendBytes(m_groupBytes, r.name);
        AppendBytes(m_groupBytes, r.memo);
    };
    m_groupBytes.clear();
    append(data);
    for (const auto& child : data.children)
        append(*child);
    if (auto found = m_groups.find(m_groupBytes); found != m_groups.end())
        return remember(found->second);
    // When m_groups is full, the list is built in the caller's vector and returned from there, so
    // it lives only as long as that vector.
    Make(data, uncached);
    if (m_groups.size() < kMaxGroupSets)
        return remember(m_groups.emplace(m_groupBytes, uncached).first->second);
    return uncached;
}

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
    // Nothing is made without a bar, and a second call keeps the existing frame.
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
    // uncached must outlive Count, because GroupsOf may return a reference into it.
    std::vector<BomGroupRef> uncached;
    if (entity)
        Count(drawing, *entity, GroupsOf(data, uncached), false);
}

void CBomPage::RemoveTaggedEntity(const QString& drawing, const cad::Entity* entity, const BomXData& data)
{
    std::vector<BomGroupRef> uncached;
    if (entity)
        Uncount(drawing, *entity, GroupsOf(data, uncached));
}
