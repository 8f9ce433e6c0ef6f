/*
 * New BOM page settings: a precision combo and two checks, copied to and from the stored values by
 * TakeValues and PutValues.
 */
#include "bar/settingpages/bompagesetup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QVBoxLayout>

CBomPageSetup::CBomPageSetup(QWidget* parent) : QWidget(parent)
{
    m_precisionCombo = new QComboBox(this);
    m_precisionCombo->setObjectName(QStringLiteral("precisionCombo"));
    QString decimals = QStringLiteral("0");
    // Row n shows n decimals: row 0 is "0", row 1 is "0.0", row 2 is "0.00", and row 8 has eight
    // zeros after the point, so the row index is the precision.
    for (int row = 0; row <= 8; ++row) {
        m_precisionCombo->addItem(decimals);
        decimals += row == 0 ? QStringLiteral(".0") : QStringLiteral("0");
    }
    m_arcCheck = new QCheckBox(tr("BOM Calculate ARC Length"), this);
    m_arcCheck->setObjectName(QStringLiteral("arcCheck"));
    m_circleCheck = new QCheckBox(tr("BOM Calculate Circle Length"), this);
    m_circleCheck->setObjectName(QStringLiteral("circleCheck"));

    auto* form = new QFormLayout;
    form->addRow(tr("Precision:"), m_precisionCombo);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(form);
    layout->addWidget(m_arcCheck);
    layout->addWidget(m_circleCheck);
    layout->addStretch();

    m_precisionCombo->setCurrentIndex(6);
    // PutValues sets the combo again from m_precision, which is 6 here, and turns both checks on.
    PutValues();
}

CBomPageSetup::~CBomPageSetup() = default;

void CBomPageSetup::TakeValues()
{
    // The row index is stored as the precision, and each check as 1 or 0.
    m_precision = m_precisionCombo->currentIndex();
    m_arcLength = m_arcCheck->isChecked() ? 1 : 0;
    m_circleLength = m_circleCheck->isChecked() ? 1 : 0;
}

void CBomPageSetup::PutValues()
{
    m_precisionCombo->setCurrentIndex(m_precision);
    m_arcCheck->setChecked(m_arcLength != 0);
    m_circleCheck->setChecked(m_circleLength != 0);
}
