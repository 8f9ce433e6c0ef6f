/*
 * Two check boxes start from the members' defaults, both true, and accept() copies their states
 * back. The getters therefore report the user's choice only after OK; after Cancel they keep the
 * defaults.
 */
#include "bar/dialogs/devwizarddlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

CDevWizardDlg::CDevWizardDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("RD Lisp Wizard"));
    m_commandPath = new QCheckBox(tr("Pass \"Current Command Path\" as a Parameter To Lisp"), this);
    m_commandPath->setObjectName(QStringLiteral("passCommandPath"));
    // The boxes take their first state from the fields, so a field's default sets both the initial
    // tick and the value reported after Cancel.
    m_commandPath->setChecked(m_passCommandPath);
    m_groupPath = new QCheckBox(tr("Pass \"Application Group Path\" as a Parameter To Lisp"), this);
    m_groupPath->setObjectName(QStringLiteral("passGroupPath"));
    m_groupPath->setChecked(m_passGroupPath);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(tr("OK"), QDialogButtonBox::AcceptRole)->setObjectName(QStringLiteral("ok"));
    buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &CDevWizardDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CDevWizardDlg::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_commandPath);
    layout->addWidget(m_groupPath);
    layout->addWidget(buttons);
}

void CDevWizardDlg::accept()
{
    // The states are copied only here; closing any other way leaves the fields as they were.
    m_passCommandPath = m_commandPath->isChecked();
    m_passGroupPath = m_groupPath->isChecked();
    QDialog::accept();
}
