/*
 * Reuses the Add Item dialog, changing only its caption and label.
 */
#include "bar/dialogs/modifyitemdlg.h"

CModifyItemDlg::CModifyItemDlg(QWidget* parent) : CAddItemDlg(tr("Modify Item"), tr("Modify Item:"), parent) {}
