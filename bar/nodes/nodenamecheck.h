#pragma once
// The check of a name typed into a dialog for a new or renamed group, page or function folder,
// before it becomes a registry key and a folder: a name that a sibling has (case ignored; the
// caller passes every sibling, shown or hidden) or, for a page, that one of the group's
// event-list folders has, is refused with "Name exist, Please input another name" and emptied;
// an empty name is refused with the dialog's own message; a name that cannot be a key and a
// folder is refused with the message that says why. The edit gets the focus.
#include <QStringList>

class QLineEdit;
class QWidget;

bool CheckNodeName(QWidget* dialog, QLineEdit* nameEdit, const QStringList& siblingNames, int emptyNameMessage,
                   bool isPageName = false);
