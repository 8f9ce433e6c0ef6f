/*
 * Steps a numeric edit from two auto-repeating arrow buttons and from the Up and Down keys typed
 * into that edit. The control holds only a pointer to its buddy. Every value, range and step call
 * goes to the buddy when it is a CNumEdit; otherwise the setters and Step do nothing and the
 * getters answer 0. SetBuddy moves the event filter from the old buddy to the new one, so the
 * arrow keys reach Step only while a buddy is set.
 */
#include "bomwizard/controls/numspinctrl.h"

#include "bomwizard/controls/numedit.h"

#include <QEvent>
#include <QKeyEvent>
#include <QToolButton>
#include <QVBoxLayout>

CNumSpinCtrl::CNumSpinCtrl(QWidget* parent) : QWidget(parent), m_up(new QToolButton(this)), m_down(new QToolButton(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The buttons take no focus, so a click leaves the caret in the edit. Auto-repeat makes a held
    // button fire clicked again and again, one step each time.
    for (QToolButton* b : {m_up, m_down}) {
        b->setArrowType(b == m_up ? Qt::UpArrow : Qt::DownArrow);
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedSize(16, 11);
        layout->addWidget(b);
    }
    m_up->setObjectName(QStringLiteral("up"));
    m_down->setObjectName(QStringLiteral("down"));
    connect(m_up, &QToolButton::clicked, this, [this] { Step(1); });
    connect(m_down, &QToolButton::clicked, this, [this] { Step(-1); });
}

CNumEdit* CNumSpinCtrl::NumBuddy() const { return qobject_cast<CNumEdit*>(m_buddy); }

void CNumSpinCtrl::SetDelta(float delta)
{
    if (CNumEdit* e = NumBuddy())
        e->SetDelta(delta);
}

float CNumSpinCtrl::GetDelta() const
{
    const CNumEdit* e = NumBuddy();
    return e ? e->GetDelta() : 0;
}

void CNumSpinCtrl::SetBuddy(QWidget* edit)
{
    // The filter comes off the previous buddy first, so that edit no longer routes its keys
    // through this control.
    if (m_buddy)
        m_buddy->removeEventFilter(this);
    m_buddy = edit;
    if (!m_buddy)
        return;
    m_buddy->installEventFilter(this);
    if (CNumEdit* e = NumBuddy())
        e->SetValue(0);
}

void CNumSpinCtrl::GetRange(float& minimum, float& maximum) const
{
    minimum = maximum = 0;
    if (const CNumEdit* e = NumBuddy())
        e->GetRange(minimum, maximum);
}

void CNumSpinCtrl::SetRange(float minimum, float maximum)
{
    if (CNumEdit* e = NumBuddy())
        e->SetRange(minimum, maximum);
}

float CNumSpinCtrl::GetPos() const
{
    const CNumEdit* e = NumBuddy();
    return e ? e->GetValue() : 0;
}

void CNumSpinCtrl::SetPos(float value)
{
    if (CNumEdit* e = NumBuddy())
        e->SetValue(value);
}

void CNumSpinCtrl::Step(int delta)
{
    // A disabled control steps nothing, from its buttons or from the keys. ChangeAmount clamps the
    // stepped value to the edit's range.
    if (CNumEdit* e = NumBuddy(); e && isEnabled())
        e->ChangeAmount(delta);
}

bool CNumSpinCtrl::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_buddy && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Up and Down are consumed here, so the edit never sees them; other keys pass on.
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            Step(key == Qt::Key_Up ? 1 : -1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
