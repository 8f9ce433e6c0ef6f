#pragma once
// The page of the programs and commands run when a drawing is created or opened.
#include "bar/groupdialog/eventlistpage.h"

class COpenDwgLoadPage : public CEventListPage {
    Q_OBJECT
public:
    explicit COpenDwgLoadPage(QWidget* parent = nullptr)
        : CEventListPage(tr("Load Program When DWG Load"), tr("Execute Command When DWG Load"), parent)
    {
    }
};
