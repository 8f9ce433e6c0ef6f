#pragma once
// OK and Cancel at the foot of a dialog.
#include <QString>

class QDialog;
class QDialogButtonBox;

namespace ui {

// The two buttons, named "okButton" and "cancelButton", with the dialog's own (translated)
// texts, ending the dialog through its accept() and reject(). The dialog owns the box.
QDialogButtonBox* okCancelButtons(QDialog& dialog, const QString& okText, const QString& cancelText);

}  // namespace ui
