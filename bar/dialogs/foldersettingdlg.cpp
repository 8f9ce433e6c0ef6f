/*
 * Only supplies CNodeSettingDlg with a folder caption, the folder name label, 110 and false; the
 * base dialog does the rest.
 */
#include "bar/dialogs/foldersettingdlg.h"

CFolderSettingDlg::CFolderSettingDlg(QWidget* parent)
    : CNodeSettingDlg(tr("Modify / Setting Function Folder"), tr("Folder Name:"), 110, false, parent)
{
}

CFolderSettingDlg::~CFolderSettingDlg() = default;
