#include "bar/app/startsplash.h"

#include "bar/app/globals.h"
#include "bar/base/bitmapresource.h"
#include "bar/base/loadbmpfile.h"

#include "cad/application.h"

#include <QMainWindow>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTimerEvent>

QString g_splashBitmapPath;

namespace {

CStartSplash* g_currentSplash = nullptr;
bool g_splashEnabled = false;
// A splash that closed itself on its timer and waits for the event loop to delete it.
QPointer<CStartSplash> g_closingSplash;

void RepaintMainWindow()
{
    if (QMainWindow* frame = cad::mainWindow())
        frame->repaint();
}

}  // namespace

CStartSplash::CStartSplash()
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    setCursor(Qt::ArrowCursor);
}

CStartSplash::~CStartSplash()
{
    if (g_currentSplash == this)
        g_currentSplash = nullptr;
}

bool CStartSplash::Create(QWidget* parentFrame)
{
    bool loaded = false;
    if (!g_splashBitmapPath.isEmpty() && FileExists(g_splashBitmapPath)) {
        loaded = LoadBmpFile(g_splashBitmapPath, m_bitmap);
    } else {
        const QImage builtIn = LoadBitmapResource(kSplashBitmapResource);
        m_bitmap = QPixmap::fromImage(builtIn);
        loaded = !builtIn.isNull() && !m_bitmap.isNull();
    }
    if (!loaded)
        return false;

    // A window of its own without a caption, owned by the frame.
    setParent(parentFrame, Qt::SplashScreen | Qt::FramelessWindowHint);
    setFixedSize(m_bitmap.size());
    QRect over;
    if (parentFrame)
        over = QRect(parentFrame->mapToGlobal(QPoint(0, 0)), parentFrame->size());
    else if (QScreen* screen = this->screen())
        over = screen->availableGeometry();
    move(over.isValid() ? over.center() - rect().center() : QPoint(0, 0));
    m_timer.start(kSplashMs, this);
    show();
    repaint();
    return true;
}

void CStartSplash::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_bitmap);
}

void CStartSplash::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_timer.timerId()) {
        QWidget::timerEvent(event);
        return;
    }
    // Deleting itself here would pull the object from under its own event: it goes when the
    // event loop comes back, or earlier through CloseSplash.
    m_timer.stop();
    if (g_currentSplash == this)
        g_currentSplash = nullptr;
    hide();
    g_closingSplash = this;
    deleteLater();
    RepaintMainWindow();
}

void EnableSplash(bool enable)
{
    g_splashEnabled = enable;
}

bool IsSplashEnabled()
{
    return g_splashEnabled;
}

void SetSplashBitmap(const QString& path)
{
    g_splashBitmapPath = path;
}

void ShowSplash(QWidget* parentFrame)
{
    if (!g_splashEnabled || g_currentSplash)
        return;
    auto* splash = new CStartSplash;
    if (!splash->Create(parentFrame)) {
        delete splash;  // never becomes the current splash, so nothing is left pointing at it
        return;
    }
    g_currentSplash = splash;
}

void CloseSplash()
{
    delete g_closingSplash.data();
    delete g_currentSplash;  // its destructor clears the pointer
    g_currentSplash = nullptr;
    RepaintMainWindow();
}

CStartSplash* CurrentSplash()
{
    return g_currentSplash;
}
