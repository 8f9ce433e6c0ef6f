#include "modalrun.h"

#include <QPointer>

#include <utility>
#include <vector>

namespace ui {
namespace {

struct Waiting {
    QPointer<QObject> context;
    std::function<void()> work;
};

int g_open = 0;
std::vector<Waiting> g_waiting;

void post(Waiting waiting)
{
    QObject* context = waiting.context.data();
    if (!context)
        return;
    QMetaObject::invokeMethod(
        context,
        [waiting = std::move(waiting)]() mutable {
            // A run opened since the post (in the same turn) holds it back again.
            if (g_open > 0)
                g_waiting.push_back(std::move(waiting));
            else
                waiting.work();
        },
        Qt::QueuedConnection);
}

}  // namespace

ModalRun::ModalRun()
{
    ++g_open;
}

ModalRun::~ModalRun()
{
    if (--g_open > 0)
        return;
    // Posted, not run here: the code that opened the run still uses its objects until it returns
    // to the loop.
    for (Waiting& waiting : std::exchange(g_waiting, {}))
        post(std::move(waiting));
}

int openModalRuns()
{
    return g_open;
}

void afterModalRuns(QObject* context, std::function<void()> work)
{
    post({context, std::move(work)});
}

}  // namespace ui
