#pragma once
// What the benchmarks that run the bar in their own process share.
#include <QCoreApplication>
#include <QEvent>

// Lets the bar finish what its start-up, switch or unload left in the event queue (layouts,
// paints, deferred deletes). Timers, such as the splash's, are not waited for.
inline void Settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}
