/*
 * Counts entities of drawings into a BOM page's column tree: each call classifies one entity and
 * passes its facts and groups to bomrows, or forgets it when it is in no group. The arc, circle
 * and accuracy switches are read from the page's settings key at construction and written back
 * only through a NodeKeyChange. The row reference of the last drawing counted is cached, so
 * entities of one drawing reuse one label.
 */
#include "bom/bomcountpage.h"

#include "bar/drawing/bomxdata.h"
#include "bar/nodes/nodestorage.h"
#include "bar/nodes/pagenode.h"
#include "bom/bomsettings.h"
#include "bom/tree/columntree.h"
#include "bom/tree/columntreeframe.h"

#include "cad/entities.h"

CBomCountPage::CBomCountPage(CPageNode* page, int32_t index) : m_page(page), m_index(index)
{
    m_bar = page->GetBar();
    m_contentTop = page->GetContentTop();
    m_regKey = page->GetRegKey();
    m_folder = page->GetFolder();
    BomSettings settings;
    m_settingsRead = ReadBomSettings(m_regKey, settings);
    m_arcLen = settings.arcLen;
    m_circleLen = settings.circleLen;
    m_numAcc = settings.numAcc;
}

CBomCountPage::~CBomCountPage() = default;

bool CBomCountPage::SaveSettings()
{
    // Through the page's door: a page another host renamed or deleted gets no key back.
    NodeKeyChange change(*m_page);
    // The write runs only when the change holds the page's key, and Commit gets its result.
    return change.Held() && change.Commit(WriteBomSettings(change.Key(), BomSettings{m_arcLen, m_circleLen, m_numAcc}));
}

void CBomCountPage::Save()
{
    if (SaveSettings())
        m_modified = 0;
}

void CBomCountPage::UpdatePaths()
{
    m_regKey = m_page->GetRegKey();
    m_folder = m_page->GetFolder();
}

void CBomCountPage::AddDrawing(const QString& drawing)
{
    if (CColumnTree* tree = Tree())
        bomrows::AddDrawing(tree, bomrows::DrawingLabel(drawing));
}

void CBomCountPage::RemoveDrawing(const QString& drawing)
{
    if (CColumnTree* tree = Tree())
        bomrows::RemoveDrawing(tree, bomrows::DrawingLabel(drawing));
}

void CBomCountPage::RenameDrawing(const QString& from, const QString& to)
{
    if (CColumnTree* tree = Tree())
        bomrows::RenameDrawing(tree, bomrows::DrawingLabel(from), bomrows::DrawingLabel(to));
}

QRect CBomCountPage::PlaceInBar(const QRect& rect) const
{
    // Width is the rect's x plus width and height its y plus height less 75, never below 0: (10,
    // 20, 300, 400) gives left 10, top m_contentTop, width 310, height 345.
    return QRect(rect.left(), m_contentTop, rect.x() + rect.width(), qMax(0, rect.y() + rect.height() - 75));
}

QString CBomCountPage::KeyOf(const cad::Entity& entity)
{
    QString key;
    FormatHandleText(key, entity.objectId().entityName());
    return key;
}

const BomDrawingRef& CBomCountPage::DrawingRefOf(const QString& drawing)
{
    // Rebuilt when empty or for another path; the returned reference is m_drawingRef itself,
    // replaced by the next call for another drawing.
    if (m_drawingRef.label.isEmpty() || drawing != m_drawingPath) {
        m_drawingRef = BomDrawingRef(bomrows::DrawingLabel(drawing));
        m_drawingPath = drawing;
    }
    return m_drawingRef;
}

void CBomCountPage::Count(const QString& drawing, const cad::Entity& entity, const std::vector<BomGroupRef>& groups,
                          bool general)
{
    CColumnTree* tree = Tree();
    if (!tree)
        return;
    const BomDrawingRef& drawingRef = DrawingRefOf(drawing);
    if (groups.empty()) {
        // An entity in no group is forgotten instead of added, so one that has left every group
        // drops out of the count.
        bomrows::ForgetEntity(tree, drawingRef, KeyOf(entity));
        return;
    }
    BomEntityFacts facts;
    facts.rowKey = RowKey::OfEntityName(entity.objectId().entityName());
    ClassifyEntity(entity, BomClassifySettings{m_arcLen != 0, m_circleLen != 0, general}, facts.kind, facts.length);
    // An array of copies of a block is as many parts.
    if (entity.entityType() == cad::EntityType::BlockReference)
        facts.count = static_cast<const cad::BlockReference&>(entity).copies();
    bomrows::AddEntity(tree, drawingRef, facts, groups, m_numAcc);
}

void CBomCountPage::Uncount(const QString& drawing, const cad::Entity& entity, const std::vector<BomGroupRef>& groups)
{
    CColumnTree* tree = Tree();
    if (!tree)
        return;
    // An erased entity never stays counted, whatever group it belongs to now. The drawing's row
    // is copied: a message shown on the way may let another drawing's count take the cached one.
    const BomDrawingRef drawingRef = DrawingRefOf(drawing);
    if (groups.empty())
        bomrows::ForgetEntity(tree, drawingRef, KeyOf(entity));
    else
        bomrows::RemoveEntity(tree, drawingRef, KeyOf(entity), groups);
}
