/*
 * Builds the Line page from an "Assign Length:" check box beside a numeric input with its spin
 * control, and a snap row beneath them. The check box enables the length input only while it is
 * ticked.
 */
#include "lineoptionspage.h"

#include "bomwizard/controls/numedit.h"
#include "bomwizard/controls/numspinctrl.h"

#include <QCheckBox>
#include <QGridLayout>

CLineOptionsPage::CLineOptionsPage(QWidget* parent) : COptionsPage(parent)
{
    m_fixed = new QCheckBox(tr("Assign Length:"), this);
    m_fixed->setObjectName(ControlName(244));
    m_length = MakeNumberInput(242, 243, -0.00001f, 10000000.0f, 1.0f, 0.025f);
    AddNumberRow(m_fixed, m_length, 0, 0);
    m_grid->addWidget(MakeSnapRow(235), 1, 0, 1, 3);
    m_grid->setColumnStretch(3, 1);
    m_grid->setRowStretch(2, 1);
    // The page starts with the box cleared and the input disabled, so the two agree from the
    // start.
    SetLengthFixed(false);
    connect(m_fixed, &QCheckBox::clicked, this, [this](bool checked) { SetLengthFixed(checked); });
}

bool CLineOptionsPage::LengthFixed() const { return m_fixed->isChecked(); }

void CLineOptionsPage::SetLengthFixed(bool fixed)
{
    m_fixed->setChecked(fixed);
    m_length.SetEnabled(fixed);
}

// The length is read from the spin control's buddy edit; text that does not read as a valid number
// yields the edit's minimum.
float CLineOptionsPage::Length() const { return m_length.spin->GetPos(); }

void CLineOptionsPage::SetLength(float length) { m_length.spin->SetPos(length); }
