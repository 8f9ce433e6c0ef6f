#include "bar/drawing/delayedpost.h"

#include "cad/editor.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>

#include <deque>

namespace {

struct DelayedPost {
    QString text;
    DelayedPostKind kind;
    QDeadlineTimer due;
};

class DelayedPostQueue {
public:
    ~DelayedPostQueue()
    {
        // At the end of the process Qt may be gone already; then the stopped timer is left alone.
        if (QCoreApplication::instance())
            delete m_timer;
    }

    void Add(const QString& text, DelayedPostKind kind)
    {
        m_posts.push_back({text, kind, QDeadlineTimer(kDelayedPostMs, Qt::PreciseTimer)});
        Schedule();
    }

    void Flush()
    {
        std::deque<DelayedPost> posts;
        posts.swap(m_posts);
        if (m_timer)
            m_timer->stop();
        for (const DelayedPost& post : posts)
            if (post.kind == DelayedPostKind::EndList)
                cad::postCommand(post.text);
        // The timer's slot is code of this module: it goes before the module does, unless this
        // runs inside that slot, which then finds nothing left to post.
        if (!m_dispatching && m_timer) {
            delete m_timer;
            m_timer = nullptr;
        }
    }

    int Pending() const { return int(m_posts.size()); }

private:
    void Schedule()
    {
        if (m_dispatching)
            return;  // the running dispatch schedules the next round when it is done
        if (m_posts.empty()) {
            if (m_timer)
                m_timer->stop();
            return;
        }
        if (!m_timer) {
            m_timer = new QTimer;
            m_timer->setSingleShot(true);
            m_timer->setTimerType(Qt::PreciseTimer);
            QObject::connect(m_timer, &QTimer::timeout, [this] { Dispatch(); });
        }
        m_timer->start(int(m_posts.front().due.remainingTime()));
    }

    void Dispatch()
    {
        m_dispatching = true;
        // A posted text may run a command at once that hands over new texts or unloads the
        // plug-in: each post is taken off the queue before it is posted.
        while (!m_posts.empty() && m_posts.front().due.hasExpired()) {
            const QString text = m_posts.front().text;
            m_posts.pop_front();
            try {
                cad::postCommand(text);
            } catch (...) {
                // a failing command must not end the posts after it
            }
        }
        m_dispatching = false;
        Schedule();
    }

    std::deque<DelayedPost> m_posts;
    QTimer* m_timer = nullptr;
    bool m_dispatching = false;
};

DelayedPostQueue& Queue()
{
    static DelayedPostQueue queue;
    return queue;
}

}  // namespace

void StartDelayedPost(const QString& text, DelayedPostKind kind)
{
    Queue().Add(text, kind);
}

void FlushDelayedPostsAtUnload()
{
    Queue().Flush();
}

int PendingDelayedPosts()
{
    return Queue().Pending();
}
