/*
 * Lets the user enter one command and its kind, and previews the text it becomes. A Command stays
 * as typed; a Function is wrapped in parentheses with optional path tokens. Each edit or click
 * calls UpdateFullCommand, which reads the controls into the members and rebuilds the preview.
 * accept reads them once more, so the members hold the final choice.
 */
#include "bar/groupdialog/newcommanddlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

CNewCommandDlg::CNewCommandDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("New Command"));
    m_commandEdit = new QLineEdit(this);
    m_commandEdit->setObjectName(QStringLiteral("command"));
    m_commandEdit->setMinimumWidth(260);

    m_commandKind = new QRadioButton(tr("Command"), this);
    m_commandKind->setObjectName(QStringLiteral("kindCommand"));
    m_functionKind = new QRadioButton(tr("Function"), this);
    m_functionKind->setObjectName(QStringLiteral("kindFunction"));
    auto* kinds = new QButtonGroup(this);
    // The ids kCommand and kFunction tie each radio button to its kind; the exclusive group keeps
    // exactly one checked, Command at first.
    kinds->addButton(m_commandKind, kCommand);
    kinds->addButton(m_functionKind, kFunction);
    m_commandKind->setChecked(true);
    // The group box of the kinds is part of the layout, without a frame of its own.
    auto* kindBox = new QGroupBox(this);
    kindBox->setFlat(true);
    kindBox->setAccessibleName(tr("Command Type"));
    auto* kindLayout = new QHBoxLayout(kindBox);
    kindLayout->setContentsMargins(0, 0, 0, 0);
    kindLayout->addWidget(m_commandKind);
    kindLayout->addWidget(m_functionKind);
    kindLayout->addStretch();

    m_appPath = new QCheckBox(tr("Pass Application Path"), this);
    m_appPath->setObjectName(QStringLiteral("passAppPath"));
    // The check boxes start from the members' current values, so their defaults live with the
    // members.
    m_appPath->setChecked(m_passAppPath);
    m_currentPath = new QCheckBox(tr("Pass Current Path"), this);
    m_currentPath->setObjectName(QStringLiteral("passCurrentPath"));
    m_currentPath->setChecked(m_passCurrentPath);

    m_fullCommandText = new QLabel(this);
    m_fullCommandText->setObjectName(QStringLiteral("fullCommand"));
    // Plain text, so a typed command containing markup characters shows exactly as typed.
    m_fullCommandText->setTextFormat(Qt::PlainText);
    m_fullCommandText->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* form = new QFormLayout;
    form->addRow(tr("Command:"), m_commandEdit);
    form->addRow(QString(), kindBox);
    form->addRow(QString(), m_appPath);
    form->addRow(QString(), m_currentPath);
    form->addRow(tr("Full Command:"), m_fullCommandText);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(tr("OK"), QDialogButtonBox::AcceptRole)->setObjectName(QStringLiteral("ok"));
    buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &CNewCommandDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CNewCommandDlg::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);

    connect(m_commandEdit, &QLineEdit::textChanged, this, &CNewCommandDlg::UpdateFullCommand);
    // The radio buttons and check boxes feed the same update as the text field, so any change of
    // kind or flags rebuilds the preview at once.
    for (QAbstractButton* button : {static_cast<QAbstractButton*>(m_commandKind),
                                    static_cast<QAbstractButton*>(m_functionKind),
                                    static_cast<QAbstractButton*>(m_appPath),
                                    static_cast<QAbstractButton*>(m_currentPath)})
        connect(button, &QAbstractButton::clicked, this, &CNewCommandDlg::UpdateFullCommand);
}

void CNewCommandDlg::ReadControls()
{
    m_command = m_commandEdit->text();
    m_kind = m_functionKind->isChecked() ? kFunction : kCommand;
    m_passAppPath = m_appPath->isChecked();
    m_passCurrentPath = m_currentPath->isChecked();
}

void CNewCommandDlg::UpdateFullCommand()
{
    ReadControls();
    if (m_kind == kCommand) {
        m_fullCommand = m_command;
    } else {
        // The application folder comes before the current folder.
        m_fullCommand = u'(' + m_command + (m_passAppPath ? QStringLiteral(" %APPPATH%") : QString())
                        + (m_passCurrentPath ? QStringLiteral(" %NOWPATH%") : QString()) + u')';
    }
    m_fullCommandText->setText(m_fullCommand);
}

void CNewCommandDlg::accept()
{
    // Reads the controls once more before closing, so the members hold the final state whatever
    // the preview last saw.
    ReadControls();
    QDialog::accept();
}
