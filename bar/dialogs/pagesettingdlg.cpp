/*
 * The page's setting dialog: the base dialog with page captions, empty-name message 90 and the
 * page flag set.
 */
#include "bar/dialogs/pagesettingdlg.h"

CPageSettingDlg::CPageSettingDlg(QWidget* parent)
    : CNodeSettingDlg(tr("Modify / Setting Page"), tr("Page Name:"), 90, true, parent)
{
}

CPageSettingDlg::~CPageSettingDlg() = default;
