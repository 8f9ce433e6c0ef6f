#pragma once
// The page of the programs and commands run when a drawing is about to close.
#include "bar/groupdialog/eventlistpage.h"

class CSaveDwgLoadPage : public CEventListPage {
    Q_OBJECT
public:
    explicit CSaveDwgLoadPage(QWidget* parent = nullptr)
        : CEventListPage(tr("Load Program When DWG Save"), tr("Execute Command When DWG Save"), parent)
    {
    }
};
