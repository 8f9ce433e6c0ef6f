/*
 * Backs the button-columns prompt: the field starts at "0", SetColumns shows the current value,
 * and accept() closes only once TakeIntField has taken a number from 1 to 20 into m_columns.
 */
#include "bar/dialogs/buttoncolumnsdlg.h"

#include "bar/controls/intfield.h"
#include "ui/dialogbuttons.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CButtonColumnsDlg::CButtonColumnsDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("Setting Button Columns"));
    m_edit = new QLineEdit(QStringLiteral("0"), this);
    m_edit->setObjectName(QStringLiteral("columnsEdit"));
    auto* form = new QFormLayout;
    form->addRow(tr("Button Cols:"), m_edit);
    QDialogButtonBox* buttons = ui::okCancelButtons(*this, tr("OK"), tr("Cancel"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

CButtonColumnsDlg::~CButtonColumnsDlg() = default;

void CButtonColumnsDlg::SetColumns(int32_t columns)
{
    m_columns = columns;
    m_edit->setText(QString::number(columns));
}

void CButtonColumnsDlg::accept()
{
    // Any exception thrown while reading the field is swallowed, leaving the dialog open just as
    // for a refused value.
    try {
        if (TakeIntField(m_edit, 1, 20, m_columns))
            QDialog::accept();
    } catch (...) {
    }
}
