#include "testutil.h"

#include "../support/handinput.h"
#include "cad/controlbar.h"
#include "os/registry.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QStyle>
#include <QTest>
#include <memory>

namespace {

const QString kToolId = QStringLiteral("{0F6B1E2A-9C3D-4E5F-8A7B-112233445566}");

class TestBar : public cad::ControlBar {
public:
    bool allowClose = true;
    int closings = 0;
    int destroys = 0;
    QRect lastRect;
    bool lastFloating = false;

protected:
    bool onClosing() override
    {
        ++closings;
        return allowClose;
    }
    void onSizeChanged(const QRect& rect, bool floating) override
    {
        lastRect = rect;
        lastFloating = floating;
    }
    void onDestroy() override { ++destroys; }
};

class ControlBars : public HostTest {
protected:
    void SetUp() override
    {
        HostTest::SetUp();
        os::RegDeleteTree(os::HKEY_LOCAL_MACHINE, cad::ControlBar::stateKey(kToolId));
        window = std::make_unique<QMainWindow>();
        window->setCentralWidget(new QWidget);
        window->resize(800, 600);
        cad::setMainWindow(window.get());
        window->show();
    }
    void TearDown() override
    {
        cad::setMainWindow(nullptr);
        window.reset();
        HostTest::TearDown();
    }
    // A bar made as a plug-in makes it: create, tool id, every side, restore.
    TestBar* makeBar(Qt::DockWidgetAreas areas = Qt::AllDockWidgetAreas)
    {
        auto* bar = new TestBar;
        EXPECT_TRUE(bar->create(QStringLiteral("Tavelin"), QRect(0, 100, 250, 400)));
        EXPECT_TRUE(bar->setToolId(kToolId));
        bar->enableDocking(areas);
        bar->restoreControlBar(Qt::LeftDockWidgetArea);
        QCoreApplication::processEvents();
        return bar;
    }
    std::unique_ptr<QMainWindow> window;
};

}  // namespace

TEST_F(ControlBars, DocksWhereItWasLeft)
{
    TestBar* bar = makeBar();
    EXPECT_EQ(bar->parentWidget(), window.get());
    EXPECT_EQ(bar->windowTitle(), QStringLiteral("Tavelin"));
    EXPECT_EQ(window->dockWidgetArea(bar), Qt::LeftDockWidgetArea);  // nothing remembered yet
    EXPECT_TRUE(bar->isVisible());

    window->addDockWidget(Qt::RightDockWidgetArea, bar);  // the user moves it
    delete bar;
    bar = makeBar();
    EXPECT_EQ(window->dockWidgetArea(bar), Qt::RightDockWidgetArea);

    bar->setFloating(true);
    bar->setGeometry(120, 130, 260, 310);
    cad::ControlBar::saveAllDockingStates();  // the host quitting
    delete bar;
    bar = makeBar();
    EXPECT_TRUE(bar->isFloating());
    EXPECT_EQ(bar->geometry(), QRect(120, 130, 260, 310));
    delete bar;

    // A remembered side the bar may no longer dock on: the default side.
    os::HKEY key = 0;
    ASSERT_EQ(os::RegCreateKeyEx(os::HKEY_LOCAL_MACHINE, cad::ControlBar::stateKey(kToolId), &key), os::ERROR_SUCCESS);
    os::RegSetDword(key, QStringLiteral("Area"), 2);
    os::RegCloseKey(key);
    bar = makeBar(Qt::LeftDockWidgetArea | Qt::TopDockWidgetArea);
    EXPECT_EQ(window->dockWidgetArea(bar), Qt::LeftDockWidgetArea);
    delete bar;
}

// The size a person drags a docked bar to (on its side: the width on the left or right, the height
// at the top or bottom) is the size it comes back with at the next start.
TEST_F(ControlBars, KeepsTheSizeItWasDraggedToOnItsSide)
{
    const struct {
        Qt::DockWidgetArea side;
        QPoint drag;  // from the edge between the bar and the drawing area
    } cases[] = {{Qt::LeftDockWidgetArea, {70, 0}}, {Qt::RightDockWidgetArea, {-60, 0}}, {Qt::BottomDockWidgetArea, {0, -50}}};
    for (const auto& c : cases) {
        os::RegDeleteTree(os::HKEY_LOCAL_MACHINE, cad::ControlBar::stateKey(kToolId));
        TestBar* bar = makeBar();
        window->addDockWidget(c.side, bar);  // the user moves it there
        QCoreApplication::processEvents();
        const QRect docked = bar->geometry();
        const bool across = c.side == Qt::BottomDockWidgetArea;
        const int gap = window->style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, window.get());
        const QPoint edge = across ? QPoint(docked.center().x(), docked.top() - gap / 2 - 1)
                                   : c.side == Qt::LeftDockWidgetArea ? QPoint(docked.right() + gap / 2 + 1, docked.center().y())
                                                                      : QPoint(docked.left() - gap / 2 - 1, docked.center().y());
        handinput::Drag(window.get(), edge, edge + c.drag);
        QCoreApplication::processEvents();
        const int dragged = across ? bar->height() : bar->width();
        EXPECT_EQ(dragged, across ? docked.height() - c.drag.y() : docked.width() + std::abs(c.drag.x()));
        cad::ControlBar::saveAllDockingStates();  // the host quitting
        delete bar;
        bar = makeBar();
        EXPECT_EQ(window->dockWidgetArea(bar), c.side);
        EXPECT_EQ(across ? bar->height() : bar->width(), dragged);
        delete bar;
    }
}

// A floating place remembered off every screen (a screen that is gone, or values from elsewhere)
// would leave the bar where nobody can reach it: the bar floats where it is made instead.
TEST_F(ControlBars, AFloatingPlaceOutOfReachIsNotTaken)
{
    struct Case {
        const char* what;
        uint32_t x, y, width, height;
    };
    const Case cases[] = {
        {"at the largest X", 0x7FFFFFFF, 130, 260, 310},
        {"far to the right, the rectangle in range", 0x7FFFFF00, 130, 200, 310},
        {"at the smallest X and Y", 0x80000000, 0x80000000, 260, 310},
        {"on a screen to the right that is gone", 5000, 130, 260, 310},
        {"below the largest Y", 10, 0x7FFFFFF0, 260, 310},
        {"wider than the screen, beginning far to its left", uint32_t(-2304), 0, 99999, 99999},
        {"taller than the screen, beginning far above it", 10, uint32_t(-5000), 260, 99999},
    };
    const QRect made(window->geometry().topLeft() + QPoint(0, 100), QSize(250, 400));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        os::HKEY key = 0;
        ASSERT_EQ(os::RegCreateKeyEx(os::HKEY_LOCAL_MACHINE, cad::ControlBar::stateKey(kToolId), &key), os::ERROR_SUCCESS);
        os::RegSetDword(key, QStringLiteral("Area"), 0);
        os::RegSetDword(key, QStringLiteral("X"), c.x);
        os::RegSetDword(key, QStringLiteral("Y"), c.y);
        os::RegSetDword(key, QStringLiteral("Width"), c.width);
        os::RegSetDword(key, QStringLiteral("Height"), c.height);
        os::RegCloseKey(key);
        TestBar* bar = makeBar();
        EXPECT_TRUE(bar->isFloating());
        EXPECT_EQ(bar->geometry(), made);
        delete bar;
    }
}

// A bar remembered larger than the screen floats at its place with the screen's size.
TEST_F(ControlBars, AFloatingBarIsNoLargerThanItsScreen)
{
    os::HKEY key = 0;
    ASSERT_EQ(os::RegCreateKeyEx(os::HKEY_LOCAL_MACHINE, cad::ControlBar::stateKey(kToolId), &key), os::ERROR_SUCCESS);
    const std::pair<const char*, uint32_t> values[] = {{"Area", 0}, {"X", 10}, {"Y", 20}, {"Width", 99999}, {"Height", 300}};
    for (const auto& [name, value] : values)
        os::RegSetDword(key, QString::fromLatin1(name), value);
    os::RegCloseKey(key);
    TestBar* bar = makeBar();
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    EXPECT_TRUE(bar->isFloating());
    EXPECT_EQ(bar->geometry(), QRect(10, 20, screen.width(), 300));
    delete bar;
}

TEST_F(ControlBars, ClosingMayBeRefusedAndTheBarShowsAgain)
{
    TestBar* bar = makeBar();
    bar->allowClose = false;
    bar->close();
    EXPECT_EQ(bar->closings, 1);
    EXPECT_TRUE(bar->isVisible());

    bar->allowClose = true;
    bar->close();
    EXPECT_EQ(bar->closings, 2);
    EXPECT_FALSE(bar->isVisible());
    bar->showControlBar();
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(window->dockWidgetArea(bar), Qt::LeftDockWidgetArea);
    delete bar;
}

TEST_F(ControlBars, SizeChangesReachTheBarWithItsContentsArea)
{
    TestBar* bar = makeBar();
    window->resizeDocks({bar}, {300}, Qt::Horizontal);
    QCoreApplication::processEvents();
    EXPECT_EQ(bar->lastRect, bar->contents()->rect());
    EXPECT_GT(bar->lastRect.width(), 250);
    EXPECT_FALSE(bar->lastFloating);

    bar->setFloating(true);
    bar->resize(200, 333);
    QCoreApplication::processEvents();
    EXPECT_TRUE(bar->lastFloating);
    EXPECT_EQ(bar->lastRect, bar->contents()->rect());
    delete bar;
}

TEST_F(ControlBars, ToolIdsNameARegistryKey)
{
    cad::ControlBar bar;
    EXPECT_FALSE(bar.setToolId(QString()));
    EXPECT_FALSE(bar.setToolId(QStringLiteral("a\\b")));
    EXPECT_TRUE(bar.toolId().isEmpty());
    cad::setMainWindow(nullptr);
    EXPECT_FALSE(bar.create(QStringLiteral("No host"), QRect(0, 0, 10, 10)));  // nothing to belong to
}

// The host quitting destroys the bars' windows before its main window goes: each bar hears it
// once and lives on, outside the window, for the plug-in that holds it to delete.
TEST_F(ControlBars, WindowsAreDestroyedBeforeTheMainWindowAndTheBarsLiveOn)
{
    std::unique_ptr<TestBar> bar(makeBar());
    cad::ControlBar::destroyAllWindows();
    EXPECT_EQ(bar->destroys, 1);
    EXPECT_EQ(bar->parentWidget(), nullptr);
    EXPECT_FALSE(bar->isVisible());
    cad::setMainWindow(nullptr);
    window.reset();
    EXPECT_EQ(bar->destroys, 1);
    EXPECT_TRUE(bar->contents());  // the object is whole
}
