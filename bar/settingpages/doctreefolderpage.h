#pragma once
// The settings page of a new Document Tree folder: a shared folder that the tree may show
// instead of its own.
#include "bar/settingpages/folderkindpage.h"

class CDocTreeFolderPage : public CFolderKindPage {
    Q_OBJECT
public:
    explicit CDocTreeFolderPage(QWidget* parent = nullptr);
    ~CDocTreeFolderPage() override;
};
