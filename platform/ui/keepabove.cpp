/*
 * Watches the top-level window of the dialog's parent, and each time that window gets a new native
 * window or is shown, queues a pass that makes the dialog its transient child and raises and
 * activates it.
 */
#include "keepabove.h"

#include <QEvent>
#include <QTimer>
#include <QWindow>

namespace ui {

KeepAbove::KeepAbove(QWidget& dialog) : m_dialog(&dialog)
{
    // A dialog without a parent leaves m_owner null, so nothing is watched.
    if (QWidget* parent = dialog.parentWidget())
        m_owner = parent->window();
    if (m_owner)
        m_owner->installEventFilter(this);
}

KeepAbove::~KeepAbove()
{
    if (m_owner)
        m_owner->removeEventFilter(this);
}

bool KeepAbove::eventFilter(QObject* watched, QEvent* event)
{
    // The new native window is shown after it was made: the dialog goes over it after that.
    if (watched == m_owner && (event->type() == QEvent::WinIdChange || event->type() == QEvent::Show))
        QTimer::singleShot(0, this, &KeepAbove::Restack);
    // False lets the owner still handle every event.
    return false;
}

void KeepAbove::Restack()
{
    // Either widget may be deleted (QPointers go null) or have no native window yet; then nothing
    // is restacked.
    if (!m_dialog || !m_owner || !m_dialog->isVisible() || !m_owner->windowHandle() || !m_dialog->windowHandle())
        return;
    QWindow* window = m_dialog->windowHandle();
    if (window->transientParent() != m_owner->windowHandle())
        window->setTransientParent(m_owner->windowHandle());
    m_dialog->raise();
    m_dialog->activateWindow();
}

}  // namespace ui
