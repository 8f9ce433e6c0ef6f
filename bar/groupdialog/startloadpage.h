#pragma once
// The page of the programs and commands run when the group is activated.
#include "bar/groupdialog/eventlistpage.h"

class CStartLoadPage : public CEventListPage {
    Q_OBJECT
public:
    explicit CStartLoadPage(QWidget* parent = nullptr)
        : CEventListPage(tr("Load Program When System Start"), tr("Execute Command When System Start"), parent)
    {
    }
};
