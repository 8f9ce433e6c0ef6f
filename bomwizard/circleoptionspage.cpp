/*
 * Builds the Circle options page: five mode buttons in a group keyed by index, an "Assign Radius:"
 * check box with a number input, and the snap row. SetMode and SetRadiusFixed both end in
 * UpdateValueInput, which enables the box and the input from the mode and the box's state. SetMode
 * also relabels the box and converts the value when the mode switches between radius and diameter.
 */
#include "circleoptionspage.h"

#include "bomwizard/controls/numedit.h"
#include "bomwizard/controls/numspinctrl.h"
#include "wizardmessagetable.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
struct CircleModeButton {
    int id;
    const char* text;
};
// The index is the mode: 0 and 4 take a radius, 1 a diameter, 2 and 3 no value.
const CircleModeButton kCircleModes[] = {
    {251, QT_TRANSLATE_NOOP("CCircleOptionsPage", "Center, Radius")},
    {255, QT_TRANSLATE_NOOP("CCircleOptionsPage", "Center, Diameter")},
    {256, QT_TRANSLATE_NOOP("CCircleOptionsPage", "2 Points")},
    {257, QT_TRANSLATE_NOOP("CCircleOptionsPage", "3 Points")},
    {258, QT_TRANSLATE_NOOP("CCircleOptionsPage", "Tan, Tan, Radius")},
};
}  // namespace

CCircleOptionsPage::CCircleOptionsPage(QWidget* parent) : COptionsPage(parent), m_modes(new QButtonGroup(this))
{
    auto* column = new QVBoxLayout;
    for (int mode = 0; mode < int(std::size(kCircleModes)); ++mode) {
        auto* b = new QRadioButton(tr(kCircleModes[mode].text), this);
        b->setObjectName(ControlName(kCircleModes[mode].id));
        m_modes->addButton(b, mode);
        column->addWidget(b);
    }
    m_fixed = new QCheckBox(tr("Assign Radius:"), this);
    m_fixed->setObjectName(ControlName(249));
    m_value = MakeNumberInput(248, 247, -0.00001f, 10000000.0f, 1.0f, 0.025f);
    m_grid->addLayout(column, 0, 0, 3, 1);
    AddNumberRow(m_fixed, m_value, 0, 1);
    m_grid->addWidget(MakeSnapRow(252), 1, 1, 1, 3);
    m_grid->setColumnStretch(4, 1);
    m_grid->setRowStretch(2, 1);

    // With m_mode still -1, the first UpdateValueInput turns both box and input off. SetMode(0)
    // then turns the box on; since m_isRadius starts true, it neither relabels nor converts.
    SetRadiusFixed(false);
    SetMode(0);
    connect(m_modes, &QButtonGroup::idClicked, this, [this](int mode) { SetMode(mode); });
    connect(m_fixed, &QCheckBox::clicked, this, [this](bool checked) { SetRadiusFixed(checked); });
}

bool CCircleOptionsPage::RadiusFixed() const { return m_fixed->isChecked(); }

void CCircleOptionsPage::SetRadiusFixed(bool fixed)
{
    m_fixed->setChecked(fixed);
    UpdateValueInput();
}

float CCircleOptionsPage::Radius() const { return m_value.spin->GetPos(); }

void CCircleOptionsPage::SetRadius(float value) { m_value.spin->SetPos(value); }

void CCircleOptionsPage::ClearStartButton() { ClearButton(m_modes, 0); }

void CCircleOptionsPage::SetMode(int mode)
{
    m_mode = mode;
    CheckButton(m_modes, mode);
    const bool radius = mode == 0 || mode == 4;
    const bool diameter = mode == 1;
    // Only a change of meaning converts, and modes 2 and 3 keep the last meaning. Example:
    // diameter 10 in mode 1, then mode 0: the value 10 is read while still a diameter, the radius
    // label is set, and 5 is written.
    if ((radius && !m_isRadius) || (diameter && m_isRadius)) {
        const float value = Radius();
        m_isRadius = radius;
        m_fixed->setText(g_wizardMessageTable.Get(radius ? CWizardMessageTable::RadiusLabel
                                                         : CWizardMessageTable::DiameterLabel));
        SetRadius(radius ? value / 2 : value * 2);
    }
    UpdateValueInput();
}

void CCircleOptionsPage::UpdateValueInput()
{
    // 2 Points and 3 Points take no radius: the box and the value are off whatever their state.
    const bool takesValue = m_mode == 0 || m_mode == 1 || m_mode == 4;
    m_fixed->setEnabled(takesValue);
    // The value is editable only when the mode takes one and the box is ticked.
    m_value.SetEnabled(takesValue && m_fixed->isChecked());
}
