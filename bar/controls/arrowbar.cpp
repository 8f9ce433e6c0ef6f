/*
 * Two stacked, auto-repeating arrow buttons report each click through a signal. The bar also keeps
 * a position clamped to its range, which the owner moves through Scroll or SetPos.
 */
#include "bar/controls/arrowbar.h"

#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

CArrowBar::CArrowBar(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_up = new QToolButton(this);
    m_up->setArrowType(Qt::UpArrow);
    m_down = new QToolButton(this);
    m_down->setArrowType(Qt::DownArrow);
    // Each button is 16 x 11, so the fixed-size bar is 16 x 22; holding a button down repeats its
    // click.
    for (QToolButton* button : {m_up, m_down}) {
        button->setFixedSize(16, 11);
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoRepeat(true);
        layout->addWidget(button);
    }
    connect(m_up, &QToolButton::clicked, this, [this] { emit arrowClicked(SB_LINEUP); });
    connect(m_down, &QToolButton::clicked, this, [this] { emit arrowClicked(SB_LINEDOWN); });
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

CArrowBar::~CArrowBar() = default;

void CArrowBar::SetRange(int32_t minimum, int32_t maximum)
{
    m_min = minimum;
    // A maximum below the minimum collapses the range: SetRange(10, 5) gives the range 10 to 10
    // and moves the position to 10.
    m_max = std::max(minimum, maximum);
    m_pos = std::clamp(m_pos, m_min, m_max);
}

void CArrowBar::SetPos(int32_t position)
{
    m_pos = std::clamp(position, m_min, m_max);
}

void CArrowBar::Scroll(int code)
{
    if (code == SB_LINEUP)
        SetPos(m_pos + 1);
    else if (code == SB_LINEDOWN)
        SetPos(m_pos - 1);
}
