/*
 * Builds what every command page is made of: a grid with 6-pixel margins, edit-and-spin pairs
 * named after their control ids, rows that put a label, edit and spin in three adjacent columns,
 * and the snap row. AddNumberRow also records each field, so NumberFields lists them in the order
 * the page added its rows. The snap list exists only after MakeSnapRow has run; until then Snap
 * answers 0 and SetSnap does nothing.
 */
#include "optionspage.h"

#include "bomwizard/controls/numedit.h"
#include "bomwizard/controls/numspinctrl.h"
#include "bomwizard/controls/osnapcombobox.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

QString ControlName(int id) { return QStringLiteral("id%1").arg(id); }

COptionsPage::COptionsPage(QWidget* parent) : QWidget(parent), m_grid(new QGridLayout(this))
{
    m_grid->setContentsMargins(6, 6, 6, 6);
}

int COptionsPage::Snap() const { return m_snap ? m_snap->Get() : 0; }

void COptionsPage::SetSnap(int osmode)
{
    if (m_snap)
        m_snap->Select(osmode);
}

void COptionsPage::NumberInput::SetEnabled(bool enabled) const
{
    edit->setEnabled(enabled);
    spin->setEnabled(enabled);
}

// The spin holds the value the pages read back (GetPos), so the range, starting position and step
// all go to the spin, with the edit as its buddy.
COptionsPage::NumberInput COptionsPage::MakeNumberInput(int editId, int spinId, float minimum, float maximum,
                                                        float position, float step)
{
    NumberInput in;
    in.edit = new CNumEdit(this);
    in.edit->setObjectName(ControlName(editId));
    in.spin = new CNumSpinCtrl(this);
    in.spin->setObjectName(ControlName(spinId));
    in.spin->SetBuddy(in.edit);
    in.spin->SetRange(minimum, maximum);
    in.spin->SetPos(position);
    in.spin->SetDelta(step);
    return in;
}

void COptionsPage::AddNumberRow(QWidget* label, const NumberInput& input, int row, int column)
{
    m_grid->addWidget(label, row, column);
    m_grid->addWidget(input.edit, row, column + 1);
    m_grid->addWidget(input.spin, row, column + 2);
    m_numberFields.append({label, input.edit});
}

QWidget* COptionsPage::MakeSnapRow(int id)
{
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(tr("Snap Setting:"), row));
    m_snap = new COsnapComboBox(row);
    m_snap->setObjectName(ControlName(id));
    m_snap->Fill();
    m_snap->Select(0);
    layout->addWidget(m_snap, 1);
    return row;
}

void COptionsPage::CheckButton(QButtonGroup* group, int id)
{
    if (QAbstractButton* b = group->button(id))
        b->setChecked(true);
}

void COptionsPage::ClearButton(QButtonGroup* group, int id)
{
    QAbstractButton* b = group->button(id);
    if (!b)
        return;
    // An exclusive group keeps one button checked, so exclusivity is turned off for this single
    // uncheck and back on after, which leaves the group with no button checked.
    group->setExclusive(false);
    b->setChecked(false);
    group->setExclusive(true);
}
