#pragma once
// The page of the programs and commands run when the plug-in is unloaded.
#include "bar/groupdialog/eventlistpage.h"

class CEndLoadPage : public CEventListPage {
    Q_OBJECT
public:
    explicit CEndLoadPage(QWidget* parent = nullptr)
        : CEventListPage(tr("Load Program When Exit"), tr("Execute Command When Exit"), parent)
    {
    }
};
