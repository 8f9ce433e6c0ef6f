#include "cad/controlbar.h"

#include "cad/application.h"
#include "os/registry.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMainWindow>
#include <QResizeEvent>
#include <QScreen>
#include <algorithm>
#include <vector>

namespace cad {

// The contents area tells its bar when its size changes, once the dock's layout placed it.
class ControlBarContents : public QWidget {
public:
    explicit ControlBarContents(ControlBar* bar) : QWidget(bar), m_bar(bar) {}

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        try {
            m_bar->onSizeChanged(rect(), m_bar->isFloating());
        } catch (...) {
            // A bar's failure stays in the bar.
        }
    }

private:
    ControlBar* m_bar;
};

namespace {
std::vector<ControlBar*>& liveBars()
{
    static std::vector<ControlBar*> bars;
    return bars;
}

// Docking sides as the registry keeps them.
enum SavedArea : uint32_t { kFloating = 0, kLeft = 1, kRight = 2, kTop = 4, kBottom = 8 };

uint32_t savedArea(Qt::DockWidgetArea area)
{
    switch (area) {
    case Qt::LeftDockWidgetArea: return kLeft;
    case Qt::RightDockWidgetArea: return kRight;
    case Qt::TopDockWidgetArea: return kTop;
    case Qt::BottomDockWidgetArea: return kBottom;
    default: return kFloating;
    }
}

Qt::DockWidgetArea dockArea(uint32_t saved)
{
    switch (saved) {
    case kLeft: return Qt::LeftDockWidgetArea;
    case kRight: return Qt::RightDockWidgetArea;
    case kTop: return Qt::TopDockWidgetArea;
    case kBottom: return Qt::BottomDockWidgetArea;
    default: return Qt::NoDockWidgetArea;
    }
}

bool readNumber(os::HKEY key, const QString& name, uint32_t* value)
{
    uint32_t type = 0;
    uint32_t size = sizeof(*value);
    return os::RegQueryValueEx(key, name, &type, value, &size) == os::ERROR_SUCCESS && type == os::REG_DWORD;
}

// The remembered floating rectangle (a signed left and top, the size), null when a person could
// not reach the bar there: a rectangle beyond the coordinates' range, or one on no screen of this
// session (a screen since gone, or values from elsewhere). A bar larger than the screen it is on
// takes the screen's size: no window system shows more, and its picture would take gigabytes.
QRect reachableRect(uint32_t x, uint32_t y, uint32_t width, uint32_t height)
{
    const int64_t left = int32_t(x), top = int32_t(y);
    if (width == 0 || height == 0 || width >= 100000 || height >= 100000 || left + width > INT32_MAX
        || top + height > INT32_MAX)
        return {};
    // Compared in 64 bits: QRect's own tests overflow at the ends of the range.
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect area = screen->availableGeometry();
        // Reached at the size it will have: cut to the screen's, a wide bar far to the left no
        // longer reaches it.
        const int64_t w = std::min<int64_t>(width, area.width()), h = std::min<int64_t>(height, area.height());
        if (left < area.x() + int64_t(area.width()) && area.x() < left + w && top < area.y() + int64_t(area.height())
            && area.y() < top + h)
            return QRect(int(left), int(top), int(w), int(h));
    }
    return {};
}
}  // namespace

ControlBar::ControlBar(QWidget* parent) : QDockWidget(parent), m_contents(new ControlBarContents(this))
{
    setWidget(m_contents);
    liveBars().push_back(this);
    connect(this, &QDockWidget::dockLocationChanged, this, [this] { saveDockingState(); });
    connect(this, &QDockWidget::topLevelChanged, this, [this] { saveDockingState(); });
}

ControlBar::~ControlBar()
{
    auto& bars = liveBars();
    bars.erase(std::remove(bars.begin(), bars.end(), this), bars.end());
}

bool ControlBar::create(const QString& title, const QRect& rect, QWidget* parent)
{
    QWidget* owner = parent ? parent : mainWindow();
    if (!owner)
        return false;
    if (parentWidget() != owner)
        setParent(owner);
    setWindowTitle(title);
    m_createRect = rect;
    resize(rect.size());
    return onCreate();
}

bool ControlBar::setToolId(const QString& toolId)
{
    if (toolId.isEmpty() || toolId.contains(u'\\'))
        return false;
    m_toolId = toolId;
    setObjectName(toolId);
    return true;
}

void ControlBar::enableDocking(Qt::DockWidgetAreas areas)
{
    setAllowedAreas(areas);
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
}

QString ControlBar::stateKey(const QString& toolId)
{
    return hostRegistryKey() + QStringLiteral("\\ControlBars\\") + toolId;
}

void ControlBar::restoreControlBar(Qt::DockWidgetArea defaultArea)
{
    auto* window = qobject_cast<QMainWindow*>(parentWidget());
    if (!window)
        return;
    m_restoring = true;  // moving it into place is no move of the user's to remember
    uint32_t area = savedArea(defaultArea);
    QRect floatRect;
    QSize docked = m_createRect.size();
    os::HKEY key = 0;
    if (!m_toolId.isEmpty() && os::RegOpenKeyEx(os::HKEY_LOCAL_MACHINE, stateKey(m_toolId), &key) == os::ERROR_SUCCESS) {
        uint32_t value = 0, x = 0, y = 0, w = 0, h = 0;
        if (readNumber(key, QStringLiteral("Area"), &value))
            area = value;
        if (readNumber(key, QStringLiteral("X"), &x) && readNumber(key, QStringLiteral("Y"), &y)
            && readNumber(key, QStringLiteral("Width"), &w) && readNumber(key, QStringLiteral("Height"), &h))
            floatRect = reachableRect(x, y, w, h);
        if (readNumber(key, QStringLiteral("DockedWidth"), &w) && readNumber(key, QStringLiteral("DockedHeight"), &h)
            && w > 0 && h > 0 && w < 100000 && h < 100000)
            docked = QSize(int(w), int(h));
        os::RegCloseKey(key);
    }
    Qt::DockWidgetArea side = dockArea(area);
    if (area != kFloating && (side == Qt::NoDockWidgetArea || !isAreaAllowed(side)))
        side = isAreaAllowed(defaultArea) ? defaultArea : Qt::LeftDockWidgetArea;
    window->addDockWidget(side == Qt::NoDockWidgetArea ? defaultArea : side, this);
    if (area == kFloating) {
        setFloating(true);
        setGeometry(floatRect.isValid() ? floatRect : QRect(window->geometry().topLeft() + m_createRect.topLeft(),
                                                            m_createRect.size()));
    } else if (docked.isValid()) {
        const Qt::Orientation along = side == Qt::LeftDockWidgetArea || side == Qt::RightDockWidgetArea
                                          ? Qt::Horizontal : Qt::Vertical;
        window->resizeDocks({this}, {along == Qt::Horizontal ? docked.width() : docked.height()}, along);
    }
    show();
    m_restoring = false;
}

void ControlBar::showControlBar(bool show)
{
    setVisible(show);
    if (show)
        raise();
}

void ControlBar::saveDockingState() const
{
    if (m_restoring || m_toolId.isEmpty())
        return;
    auto* window = qobject_cast<QMainWindow*>(parentWidget());
    if (!window)
        return;
    const uint32_t area = isFloating() ? uint32_t(kFloating) : savedArea(window->dockWidgetArea(const_cast<ControlBar*>(this)));
    const QRect r = geometry();
    os::HKEY key = 0;
    if (os::RegCreateKeyEx(os::HKEY_LOCAL_MACHINE, stateKey(m_toolId), &key) != os::ERROR_SUCCESS)
        return;
    os::RegTransaction transaction;
    os::RegSetDword(key, QStringLiteral("Area"), area);
    if (isFloating()) {
        os::RegSetDword(key, QStringLiteral("X"), uint32_t(r.x()));
        os::RegSetDword(key, QStringLiteral("Y"), uint32_t(r.y()));
        os::RegSetDword(key, QStringLiteral("Width"), uint32_t(r.width()));
        os::RegSetDword(key, QStringLiteral("Height"), uint32_t(r.height()));
    } else if (r.width() > 0 && r.height() > 0) {
        // The size the user gave it on its side; the floating rectangle stays as it was.
        os::RegSetDword(key, QStringLiteral("DockedWidth"), uint32_t(r.width()));
        os::RegSetDword(key, QStringLiteral("DockedHeight"), uint32_t(r.height()));
    }
    transaction.commit();
    os::RegCloseKey(key);
}

void ControlBar::saveAllDockingStates()
{
    for (ControlBar* bar : liveBars())
        bar->saveDockingState();
}

void ControlBar::destroyAllWindows()
{
    const std::vector<ControlBar*> bars = liveBars();  // a handler may delete bars
    auto alive = [](ControlBar* bar) {
        return std::find(liveBars().begin(), liveBars().end(), bar) != liveBars().end();
    };
    for (ControlBar* bar : bars) {
        if (!alive(bar))
            continue;
        try {
            bar->onDestroy();
        } catch (...) {
            // A bar's failure stays in the bar.
        }
        if (!alive(bar))
            continue;
        if (auto* window = qobject_cast<QMainWindow*>(bar->parentWidget()))
            window->removeDockWidget(bar);
        bar->hide();
        bar->setParent(nullptr);
    }
}

void ControlBar::closeEvent(QCloseEvent* event)
{
    bool close = true;
    try {
        close = onClosing();
    } catch (...) {
        close = true;
    }
    if (!close) {
        event->ignore();
        return;
    }
    saveDockingState();
    QDockWidget::closeEvent(event);
}

}  // namespace cad
