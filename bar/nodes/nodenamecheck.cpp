/*
 * Checks a typed node name in three steps and shows a box at the first failure, then returns
 * false. First it checks for a taken sibling or reserved page name, then for an empty name, then
 * for an invalid name through InvalidItemNameMessage. A taken name is cleared, while an invalid
 * one is selected for editing.
 */
#include "bar/nodes/nodenamecheck.h"

#include "bar/app/globals.h"
#include "bar/base/pathutils.h"
#include "bar/texts/messagetable.h"
#include "ui/messagebox.h"

#include <QLineEdit>

bool CheckNodeName(QWidget* dialog, QLineEdit* nameEdit, const QStringList& siblingNames, int emptyNameMessage,
                   bool isPageName)
{
    const QString name = nameEdit->text();
    // The taken check runs first, so a taken name is emptied rather than selected.
    if (StringArrayContains(name, siblingNames) || (isPageName && IsReservedPageName(name))) {
        ui::MessageBox(dialog, g_messageTable.Get(28));
        nameEdit->clear();
        nameEdit->setFocus();
        return false;
    }
    if (name.isEmpty()) {
        ui::MessageBox(dialog, g_messageTable.Get(emptyNameMessage));
        nameEdit->setFocus();
        return false;
    }
    if (const int message = InvalidItemNameMessage(name)) {
        ui::MessageBox(dialog, g_messageTable.Get(message));
        nameEdit->setFocus();
        nameEdit->selectAll();
        return false;
    }
    return true;
}
