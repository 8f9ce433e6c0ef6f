/*
 * Re-sends right-button presses to the parent widget, with the position mapped into the parent's
 * coordinates. Other presses, and presses on a button with no parent, keep the image button's
 * handling.
 */
#include "bar/controls/forwardbutton.h"

#include <QCoreApplication>
#include <QMouseEvent>

void CForwardButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::RightButton || !parentWidget()) {
        CImageButton::mousePressEvent(event);
        return;
    }
    const QPointF inParent = mapToParent(event->position());
    QMouseEvent forwarded(QEvent::MouseButtonPress, inParent, event->globalPosition(), Qt::RightButton,
                          event->buttons(), event->modifiers());
    QCoreApplication::sendEvent(parentWidget(), &forwarded);
    // The original press is accepted so that it is not also propagated to the parent a second
    // time.
    event->accept();
}
