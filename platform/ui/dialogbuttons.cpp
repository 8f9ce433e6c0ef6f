/*
 * Builds a dialog's OK and Cancel box, parented to the dialog, with the given texts and fixed
 * object names, and ends the dialog through its accept() and reject().
 */
#include "dialogbuttons.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

namespace ui {

QDialogButtonBox* okCancelButtons(QDialog& dialog, const QString& okText, const QString& cancelText)
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    ok->setText(okText);
    // Fixed names, unlike the translated texts, stay the same in every language.
    ok->setObjectName(QStringLiteral("okButton"));
    QPushButton* cancel = buttons->button(QDialogButtonBox::Cancel);
    cancel->setText(cancelText);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    // Through the virtual slots, so a dialog's own checks on OK still run.
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return buttons;
}

}  // namespace ui
