/*
 * Builds the PLine page: 2D and 3D radio buttons with group ids 0 and 1 in the first column, the
 * start and end widths beside them, and the snap row across the four columns below. SetMode runs
 * once here and then on every click, and keeps m_mode, the width inputs' enabled state and the
 * ticked button in step. Widths are read and set as spin positions.
 */
#include "plineoptionspage.h"

#include "bomwizard/controls/numedit.h"
#include "bomwizard/controls/numspinctrl.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>

CPLineOptionsPage::CPLineOptionsPage(QWidget* parent) : COptionsPage(parent), m_modes(new QButtonGroup(this))
{
    auto* poly2d = new QRadioButton(tr("2D Poly"), this);
    poly2d->setObjectName(ControlName(269));
    auto* poly3d = new QRadioButton(tr("3D Poly"), this);
    poly3d->setObjectName(ControlName(270));
    m_modes->addButton(poly2d, 0);
    m_modes->addButton(poly3d, 1);
    m_start = MakeNumberInput(265, 266, -0.00001f, 10000000.0f, 0.0f, 0.025f);
    m_end = MakeNumberInput(250, 249, -0.00001f, 10000000.0f, 0.0f, 0.025f);
    m_grid->addWidget(poly2d, 0, 0);
    m_grid->addWidget(poly3d, 1, 0);
    AddNumberRow(new QLabel(tr("Start Width:"), this), m_start, 0, 1);
    AddNumberRow(new QLabel(tr("End Width:"), this), m_end, 1, 1);
    m_grid->addWidget(MakeSnapRow(267), 2, 0, 1, 4);
    m_grid->setColumnStretch(4, 1);
    m_grid->setRowStretch(3, 1);
    SetMode(0);
    connect(m_modes, &QButtonGroup::idClicked, this, [this](int mode) { SetMode(mode); });
}

void CPLineOptionsPage::SetMode(int mode)
{
    m_mode = mode;
    m_start.SetEnabled(mode == 0);
    m_end.SetEnabled(mode == 0);
    // Any mode but 0 ticks the 3D button: SetMode(2) stores 2, shows 3D and disables both widths.
    CheckButton(m_modes, mode == 0 ? 0 : 1);
}

void CPLineOptionsPage::ClearStartButton() { ClearButton(m_modes, 0); }

float CPLineOptionsPage::StartWidth() const { return m_start.spin->GetPos(); }
float CPLineOptionsPage::EndWidth() const { return m_end.spin->GetPos(); }
void CPLineOptionsPage::SetStartWidth(float width) { m_start.spin->SetPos(width); }
void CPLineOptionsPage::SetEndWidth(float width) { m_end.spin->SetPos(width); }
