/*
 * Sets up the block filter dialog with the Document Tree's title, label and example, and "*.*".
 */
#include "blockfolders/docfilterdlg.h"

CDocFilterDlg::CDocFilterDlg(QWidget* parent)
    : CBlockFilterDlg(tr("Setting Document Tree Filter"), tr("Filter By:"),
                      tr("Example: ( *.txt,*.doc, A*.doc , A??.doc ...?)"), QStringLiteral("*.*"), parent)
{
}
