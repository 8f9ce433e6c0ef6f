#pragma once
// The settings page of a new Word Bank folder: it has nothing to set.
#include "bar/settingpages/folderkindpage.h"

class CWordBankFolderPage : public CFolderKindPage {
    Q_OBJECT
public:
    explicit CWordBankFolderPage(QWidget* parent = nullptr);
    ~CWordBankFolderPage() override;
};
