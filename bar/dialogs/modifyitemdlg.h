#pragma once
// Asks for a new name of an entry: the Add Item dialog with its own caption and label.
#include "bar/dialogs/additemdlg.h"

class CModifyItemDlg : public CAddItemDlg {
    Q_OBJECT
public:
    explicit CModifyItemDlg(QWidget* parent = nullptr);
};
