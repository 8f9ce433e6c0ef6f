#pragma once
// The settings page of a new Block Tree folder: the Block List's page, for the tree's list pane.
#include "bar/settingpages/blocklistfolderpage.h"

class CBlockTreeFolderPage : public CBlockListFolderPage {
    Q_OBJECT
public:
    explicit CBlockTreeFolderPage(QWidget* parent = nullptr);
    ~CBlockTreeFolderPage() override;
};
