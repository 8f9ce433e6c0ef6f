/*
 * No numbers and no shared folder, so TakeValues always answers true.
 */
#include "bar/settingpages/wordbankfolderpage.h"

CWordBankFolderPage::CWordBankFolderPage(QWidget* parent) : CFolderKindPage(parent) {}

CWordBankFolderPage::~CWordBankFolderPage() = default;
