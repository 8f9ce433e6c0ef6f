/*
 * Builds the shared name, Default and Lock dialog and keeps the values in members, so they can
 * still be read after the dialog closes. Each setter writes both the member and its control.
 * accept copies the controls back, checks the name against the sibling names and closes only when
 * the check passes. showEvent and OnLockClicked keep the name edit enabled only while Lock is
 * clear, and showEvent leaves Lock itself enabled only in a nonzero user mode.
 */
#include "bar/dialogs/nodesettingdlg.h"

#include "bar/app/globals.h"
#include "bar/nodes/nodenamecheck.h"
#include "ui/dialogbuttons.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CNodeSettingDlg::CNodeSettingDlg(const QString& caption, const QString& nameLabel, int emptyNameMessage, bool isPage,
                                 QWidget* parent)
    : QDialog(parent), m_emptyNameMessage(emptyNameMessage), m_isPage(isPage)
{
    setWindowTitle(caption);
    m_nameEdit = new QLineEdit(this);
    m_nameEdit->setObjectName(QStringLiteral("nameEdit"));
    m_defaultCheck = new QCheckBox(tr("Default"), this);
    m_defaultCheck->setObjectName(QStringLiteral("defaultCheck"));
    m_hideCheck = new QCheckBox(tr("Hide"), this);
    m_hideCheck->setObjectName(QStringLiteral("hideCheck"));
    // The Hide box is built but stays hidden and disabled; the hide value travels only through
    // SetHide and GetHide.
    m_hideCheck->setVisible(false);
    m_hideCheck->setEnabled(false);
    m_lockCheck = new QCheckBox(tr("Lock"), this);
    m_lockCheck->setObjectName(QStringLiteral("lockCheck"));
    // Any exception from the handler is swallowed here, so none leaves the Qt signal call.
    connect(m_lockCheck, &QCheckBox::clicked, this, [this] {
        try {
            OnLockClicked();
        } catch (...) {
        }
    });

    auto* form = new QFormLayout;
    form->addRow(nameLabel, m_nameEdit);
    auto* flags = new QHBoxLayout;
    flags->addWidget(m_defaultCheck);
    flags->addWidget(m_hideCheck);
    flags->addWidget(m_lockCheck);
    flags->addStretch();
    form->addRow(flags);

    QDialogButtonBox* buttons = ui::okCancelButtons(*this, tr("OK"), tr("Cancel"));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

CNodeSettingDlg::~CNodeSettingDlg() = default;

void CNodeSettingDlg::SetName(const QString& name)
{
    m_name = name;
    m_nameEdit->setText(name);
}

void CNodeSettingDlg::SetDefault(int32_t on)
{
    m_default = on ? 1 : 0;
    m_defaultCheck->setChecked(m_default != 0);
}

void CNodeSettingDlg::SetLock(int32_t on)
{
    m_lock = on ? 1 : 0;
    m_lockCheck->setChecked(m_lock != 0);
}

void CNodeSettingDlg::showEvent(QShowEvent* event)
{
    // This is checked on each show, so a user mode changed between two openings takes effect the
    // next time the dialog opens.
    m_lockCheck->setEnabled(GetUserMode() != 0);
    // Uses m_lock as given by SetLock, so a node passed in locked opens with its name read-only.
    m_nameEdit->setEnabled(m_lock == 0);
    QDialog::showEvent(event);
}

void CNodeSettingDlg::OnLockClicked()
{
    m_lock = m_lockCheck->isChecked() ? 1 : 0;
    m_nameEdit->setEnabled(m_lock == 0);
}

void CNodeSettingDlg::accept()
{
    try {
        // The members take the edited values before the check, so they already hold them even when
        // the check fails and the dialog stays open.
        m_name = m_nameEdit->text();
        m_default = m_defaultCheck->isChecked() ? 1 : 0;
        m_lock = m_lockCheck->isChecked() ? 1 : 0;
        if (!CheckNodeName(this, m_nameEdit, m_otherNames, m_emptyNameMessage, m_isPage))
            return;
        // CheckNodeName is given the edit itself, so the text is read again after the check
        // instead of keeping the value from before it.
        m_name = m_nameEdit->text();
        QDialog::accept();
    } catch (...) {
    }
}
