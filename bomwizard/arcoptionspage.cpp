/*
 * Builds the Arc options page: ten radio buttons in one button group, the snap row beside them,
 * and a stretching column at the right. Each button's group id is its index in kModes. Clicking a
 * button passes that index to SetMode, which stores it and checks the button.
 */
#include "arcoptionspage.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

namespace {
struct ModeButton {
    int id;
    const char* text;
};
// The order here is the mode number: a button's index is its group id and the value Mode returns.
// The id field only names the control through ControlName.
const ModeButton kModes[] = {
    {257, QT_TRANSLATE_NOOP("CArcOptionsPage", "3Point")},
    {253, QT_TRANSLATE_NOOP("CArcOptionsPage", "Start, Center, End")},
    {254, QT_TRANSLATE_NOOP("CArcOptionsPage", "Start, Center, Angle")},
    {255, QT_TRANSLATE_NOOP("CArcOptionsPage", "Start, Center, Length")},
    {256, QT_TRANSLATE_NOOP("CArcOptionsPage", "Start, End, Angle")},
    {258, QT_TRANSLATE_NOOP("CArcOptionsPage", "Start, End, Direction")},
    {259, QT_TRANSLATE_NOOP("CArcOptionsPage", "Start, End, Radius")},
    {260, QT_TRANSLATE_NOOP("CArcOptionsPage", "Center, Start, End")},
    {261, QT_TRANSLATE_NOOP("CArcOptionsPage", "Center, Start, Angle")},
    {262, QT_TRANSLATE_NOOP("CArcOptionsPage", "Center, Start, Length")},
};
}  // namespace

CArcOptionsPage::CArcOptionsPage(QWidget* parent) : COptionsPage(parent), m_modes(new QButtonGroup(this))
{
    // Two columns of five, as the template has them.
    for (int mode = 0; mode < int(std::size(kModes)); ++mode) {
        auto* b = new QRadioButton(tr(kModes[mode].text), this);
        b->setObjectName(ControlName(kModes[mode].id));
        m_modes->addButton(b, mode);
        // Indexes 0 to 4 go in column 0 and 5 to 9 in column 1; the snap row takes column 2, and
        // column 3 takes the spare width.
        m_grid->addWidget(b, mode % 5, mode / 5);
    }
    m_grid->addWidget(MakeSnapRow(263), 0, 2, 1, 1);
    m_grid->setColumnStretch(3, 1);
    SetMode(0);
    connect(m_modes, &QButtonGroup::idClicked, this, [this](int mode) { SetMode(mode); });
}

void CArcOptionsPage::SetMode(int mode)
{
    m_mode = mode;
    CheckButton(m_modes, mode);
}

void CArcOptionsPage::ClearStartButton() { ClearButton(m_modes, 0); }
