#pragma once
// The page of the group's reference files: files that travel with the group, run by nothing.
#include "bar/groupdialog/eventlistpage.h"

class CDepFilesPage : public CEventListPage {
    Q_OBJECT
public:
    explicit CDepFilesPage(QWidget* parent = nullptr)
        : CEventListPage(tr("Releation File:"), QString(), parent)
    {
    }
};
