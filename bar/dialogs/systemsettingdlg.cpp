/*
 * Builds the System Setting dialog: a read-only line with the name of the highest mode, a combo of
 * the modes 0 to kHighestMode, and two check boxes for the root switches. The combo opens on the
 * current user mode, clamped into that range. The setters update both the member and its box.
 * accept reads the boxes into the members and applies the chosen mode at once through SetUserMode,
 * so Cancel leaves both the mode and the members as they were.
 */
#include "bar/dialogs/systemsettingdlg.h"

#include "bar/app/globals.h"
#include "bar/base/pathutils.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CSystemSettingDlg::CSystemSettingDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("System Setting"));

    m_systemEdit = new QLineEdit(this);
    m_systemEdit->setObjectName(QStringLiteral("systemEdit"));
    m_systemEdit->setReadOnly(true);
    m_systemEdit->setText(GetUserModeName(kHighestMode));
    m_modeCombo = new QComboBox(this);
    m_modeCombo->setObjectName(QStringLiteral("modeCombo"));
    // Rows are added in mode order, so the row index equals the mode number: with kHighestMode 1
    // there are two rows, 0 and 1.
    for (int mode = 0; mode <= kHighestMode; ++mode)
        m_modeCombo->addItem(GetUserModeName(mode));
    // qBound keeps an out-of-range current mode on a real row; for example, mode 5 selects row 1
    // and a negative mode selects row 0.
    m_modeCombo->setCurrentIndex(qBound(0, GetUserMode(), kHighestMode));

    auto* security = new QGroupBox(tr("Security Level"), this);
    auto* form = new QFormLayout(security);
    form->addRow(tr("System:"), m_systemEdit);
    form->addRow(tr("Current User:"), m_modeCombo);

    m_dynaLoadCheck = new QCheckBox(tr("Dynamic Loading Application Group"), this);
    m_dynaLoadCheck->setObjectName(QStringLiteral("dynaLoadCheck"));
    m_dynaGenBomCheck = new QCheckBox(tr("Using Dynamic General BOM"), this);
    m_dynaGenBomCheck->setObjectName(QStringLiteral("dynaGenBomCheck"));
    // Until the caller sets them, the boxes show the member defaults: dynamic loading checked,
    // dynamic General BOM clear.
    m_dynaLoadCheck->setChecked(m_dynaLoad != 0);
    m_dynaGenBomCheck->setChecked(m_dynaGenBom != 0);

    m_okButton = new QPushButton(tr("OK"), this);
    m_okButton->setObjectName(QStringLiteral("okButton"));
    m_okButton->setDefault(true);
    auto* cancel = new QPushButton(tr("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_okButton);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(security);
    layout->addWidget(m_dynaLoadCheck);
    layout->addWidget(m_dynaGenBomCheck);
    layout->addStretch(1);
    layout->addLayout(buttons);
}

CSystemSettingDlg::~CSystemSettingDlg() = default;

void CSystemSettingDlg::SetDynaLoad(int32_t on)
{
    m_dynaLoad = on ? 1 : 0;
    m_dynaLoadCheck->setChecked(m_dynaLoad != 0);
}

void CSystemSettingDlg::SetDynaGenBom(int32_t on)
{
    m_dynaGenBom = on ? 1 : 0;
    m_dynaGenBomCheck->setChecked(m_dynaGenBom != 0);
}

void CSystemSettingDlg::accept()
{
    m_dynaLoad = m_dynaLoadCheck->isChecked() ? 1 : 0;
    m_dynaGenBom = m_dynaGenBomCheck->isChecked() ? 1 : 0;
    // currentIndex is -1 only when the combo has no rows; in that case the user mode is left
    // unchanged.
    if (m_modeCombo->currentIndex() >= 0)
        SetUserMode(m_modeCombo->currentIndex());
    QDialog::accept();
}
