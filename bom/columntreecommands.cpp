// The commands of the BOM tree list's menu that change BOM data or export the counts; they
// take the BOM dialogs, which come next.
#include "bom/columntree.h"

void CColumnTree::DropRowsLeftUnder(const QString&, const QString&, const QString&, const QString&) {}
void CColumnTree::OnModifyBom() {}
void CColumnTree::OnEraseBom() {}
void CColumnTree::OnSubItem() {}
void CColumnTree::OnExportDataToTextFile() {}
void CColumnTree::OnExportDataToEstimate() {}
void CColumnTree::OnExportDataToDwg() {}
