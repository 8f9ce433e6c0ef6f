#pragma once
// The page of the programs and commands run when the group is chosen in the group selector.
#include "bar/groupdialog/eventlistpage.h"

class CSwitchAppLoadPage : public CEventListPage {
    Q_OBJECT
public:
    explicit CSwitchAppLoadPage(QWidget* parent = nullptr)
        : CEventListPage(tr("Load Program When System Switch"), tr("Execute Command When System Switch"), parent)
    {
    }
};
