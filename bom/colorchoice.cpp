/*
 * Runs the Select Color dialog and, on OK with a colour chosen, writes that colour number as
 * decimal text into the caller's string.
 */
#include "bom/colorchoice.h"

#include "bar/controls/selectcolordlg.h"

#include "ui/execdialog.h"

bool ChooseColorNumber(QWidget* parent, QString& colour)
{
    CSelectColorDlg dialog(parent);
    if (ui::execDialog(dialog) != QDialog::Accepted || dialog.m_color < 0)
        return false;
    colour = QString::number(dialog.m_color);
    return true;
}
