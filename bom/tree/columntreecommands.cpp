// The commands of the BOM tree list's menu that change BOM data or export the counts.
#include "bar/drawing/bomxdata.h"
#include "bar/texts/messagetable.h"
#include "bom/bomexport.h"
#include "bom/bomrows.h"
#include "bom/tree/columntree.h"
#include "bom/modifybomdlg.h"
#include "bom/subitemdlg.h"
#include "ui/execdialog.h"
#include "ui/messagebox.h"

#include "cad/drawingtext.h"
#include "cad/editor.h"
#include "cad/result.h"

namespace {

// A write that did not go through leaves the rows; the user learns which entity kept its data.
bool Written(int result, const QString& key)
{
    if (result == cad::RTNORM)
        return true;
    cad::print(g_messageTable.Format(MSG_BOM_DATA_NOT_CHANGED, key));
    return false;
}

struct RowPlace {
    QString label;
    QString id;
    QString name;
};

}  // namespace

void CColumnTree::DropRowsLeftUnder(const QString& drawingLabel, const QString& id, const QString& name, const QString& key)
{
    ColumnTreeItem* group = FindGroupRow(FindDrawingRowByLabel(drawingLabel), id, name);
    if (EntityEntry* entity = FindEntity(group, key))
        bomrows::RemoveEntry(this, entity);
}

void CColumnTree::OnModifyBom()
{
    ColumnTreeItem* row = ContextRow();
    if (!row)
        return;
    setCurrentItem(row);
    const int level = GetRowLevel(row);
    if (level == 0)
        return;
    ColumnTreeItem* group = level == 2 ? Row(row->parent()) : row;
    const RowPlace place{DrawingOf(group)->GetColumnText(0), group->GetColumnText(0), group->GetColumnText(1)};
    const QString memo = group->GetColumnText(4);

    CModifyBomDlg dialog(this);
    // The texts are written into the drawing of the row's entities: its code page counts.
    const QStringList entities = EntityKeysOf(row);
    dialog.m_codePage =
        cad::textCodePage(entities.isEmpty() ? nullptr : ObjectIdOfHandleText(entities.front()).database());
    dialog.m_id = place.id;
    dialog.m_name = place.name;
    dialog.m_memo = memo;
    if (level == 2) {
        dialog.m_lock = true;
        dialog.m_previousId = place.id;
    }
    if (ui::execDialog(dialog) != QDialog::Accepted)
        return;
    const bool sameId = dialog.m_id.compare(place.id, Qt::CaseInsensitive) == 0;
    const bool sameName = dialog.m_name.compare(place.name, Qt::CaseInsensitive) == 0;
    if (level == 2 ? sameId : sameId && sameName && dialog.m_memo.compare(memo, Qt::CaseInsensitive) == 0)
        return;

    // No row is held across a write: the entity's change reaches the pages first, and may move
    // or delete rows. Rows are found again by their keys afterwards.
    const QStringList keys = EntityKeysOf(row);
    QStringList moved;
    for (const QString& key : keys)
        if (Written(SetBomXData(ObjectIdOfHandleText(key), dialog.m_id, dialog.m_name, dialog.m_memo), key))
            moved << key;
    if (level == 1 && sameId && sameName) {
        // The entities stay in their group, which shows the new memo.
        if (ColumnTreeItem* kept = FindGroupRow(FindDrawingRowByLabel(place.label), place.id, place.name))
            SetCellText(kept, 4, dialog.m_memo);
        return;
    }
    for (const QString& key : moved)
        DropRowsLeftUnder(place.label, place.id, place.name, key);
}

void CColumnTree::OnEraseBom()
{
    ColumnTreeItem* row = ContextRow();
    if (!row)
        return;
    setCurrentItem(row);
    const int level = GetRowLevel(row);
    if (level == 0)
        return;
    if (ui::MessageBox(this, g_messageTable.Get(194), {}, ui::MB_YESNO | ui::MB_ICONQUESTION) != ui::IDYES)
        return;
    ColumnTreeItem* group = level == 2 ? Row(row->parent()) : row;
    const RowPlace place{DrawingOf(group)->GetColumnText(0), group->GetColumnText(0), group->GetColumnText(1)};
    for (const QString& key : EntityKeysOf(row))
        if (Written(RemoveBomXData(ObjectIdOfHandleText(key)), key))
            DropRowsLeftUnder(place.label, place.id, place.name, key);
}

void CColumnTree::OnSubItem()
{
    ColumnTreeItem* row = ContextRow();
    if (!row)
        return;
    setCurrentItem(row);
    if (GetRowLevel(row) != 2)
        return;
    CSubItemDlg dialog(this);
    if (ui::execDialog(dialog) != QDialog::Accepted)
        return;
    // The sub-item texts are not stored anywhere yet; the entity is only looked up.
    cad::ObjectPtr<cad::Entity> entity(ObjectIdOfHandleText(row->GetColumnText(0)), cad::OpenMode::ForRead);
}

void CColumnTree::OnExportDataToTextFile()
{
    ExportBomToText(this, GetCounts());
}

void CColumnTree::OnExportDataToEstimate()
{
    ExportBomToEstimate(this, GetCounts());
}

void CColumnTree::OnExportDataToDwg()
{
    ExportBomToDwg(this, GetCounts());
}
