/*
 * Tests the start splash through its free functions: EnableSplash and SetSplashBitmap set what
 * ShowSplash will do, CurrentSplash reports the splash now shown, and CloseSplash removes it.
 * SetUp and TearDown reset that shared state around each test, so no splash or chosen bitmap
 * carries over from one test to the next. The tests check which bitmap and size appear, that the
 * splash is centred on the main window, that only one is shown at a time, and that it closes
 * itself within three seconds. They also check that an unreadable group bitmap or a disabled
 * splash shows nothing.
 */
#include "bar/app/startsplash.h"

#include "cad/application.h"

#include <QFile>
#include <QMainWindow>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class Splash : public testing::Test {
protected:
    // An empty bitmap path is the case that the first test expects to show the built-in bitmap.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        EnableSplash(true);
        SetSplashBitmap({});
    }
    void TearDown() override
    {
        // Closing first means a splash still waiting for its timer cannot outlive the test.
        CloseSplash();
        EnableSplash(false);
        SetSplashBitmap({});
    }
    QString SystemSplash() const
    {
        return qEnvironmentVariable("VANTREL_BIN") + QStringLiteral("/TVTLSYS/SplashScreen.bmp");
    }
    QString NotABitmap()
    {
        // The file gets a bitmap's name but text content, so only reading the file can reject it;
        // QFile closes and flushes it when it goes out of scope at return.
        const QString path = m_dir.path() + QStringLiteral("/splash.bmp");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("this group's SPLASH is no bitmap");
        return path;
    }

    QTemporaryDir m_dir;
};

}  // namespace

TEST_F(Splash, ShowsTheChosenBitmapOrTheBuiltInOneAndClosesItself)
{
    QMainWindow frame;
    frame.setGeometry(100, 100, 800, 600);
    cad::setMainWindow(&frame);
    const QSize systemSize(400, 250);
    const QSize builtInSize(360, 225);
    struct Case {
        const char* what;
        QString path;
        QSize size;
    };
    const Case cases[] = {
        {"no path: the built-in bitmap", {}, builtInSize},
        {"the system folder's bitmap", SystemSplash(), systemSize},
        {"a missing file: the built-in bitmap", m_dir.path() + QStringLiteral("/none.bmp"), builtInSize},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetSplashBitmap(c.path);
        ShowSplash(&frame);
        QPointer<CStartSplash> splash = CurrentSplash();
        ASSERT_NE(splash, nullptr);
        EXPECT_TRUE(splash->isVisible());
        EXPECT_EQ(splash->size(), c.size);
        // The expected centre is that of the frame's own rectangle in screen coordinates.
        EXPECT_EQ(splash->geometry().center(), QRect(frame.mapToGlobal(QPoint(0, 0)), frame.size()).center());

        ShowSplash(&frame);  // one at a time
        EXPECT_EQ(CurrentSplash(), splash.data());
        // qWaitFor keeps processing events, so the splash's timer can fire; the QPointer turns
        // null once the splash is deleted.
        EXPECT_TRUE(QTest::qWaitFor([&] { return splash.isNull(); }, 3000)) << "still shown after its time";
        EXPECT_EQ(CurrentSplash(), nullptr);
    }
    cad::setMainWindow(nullptr);
}

TEST_F(Splash, AGroupSplashThatIsNoBitmapLeavesNothingBehind)
{
    // Activating such a group twice: each activation closes a splash still shown, then shows its own.
    SetSplashBitmap(NotABitmap());
    // On the second pass nothing is shown, so the close branch is skipped.
    for (int activation = 0; activation < 2; ++activation) {
        if (CurrentSplash())
            CloseSplash();
        // Unlike a missing file, which falls back to the built-in bitmap, this file is expected to
        // show no splash at all.
        ShowSplash(nullptr);
        EXPECT_EQ(CurrentSplash(), nullptr);
    }
    CloseSplash();

    // The next good bitmap shows as usual.
    SetSplashBitmap(SystemSplash());
    ShowSplash(nullptr);
    ASSERT_NE(CurrentSplash(), nullptr);
    EXPECT_EQ(CurrentSplash()->size(), QSize(400, 250));
}

TEST_F(Splash, ClosedEarlyOrDisabled)
{
    ShowSplash(nullptr);
    QPointer<CStartSplash> splash = CurrentSplash();
    ASSERT_NE(splash, nullptr);
    CloseSplash();
    // The check runs without processing events, so the deletion must be immediate rather than
    // deferred.
    EXPECT_TRUE(splash.isNull()) << "closing deletes the splash at once";
    EXPECT_EQ(CurrentSplash(), nullptr);

    EnableSplash(false);
    ShowSplash(nullptr);
    EXPECT_EQ(CurrentSplash(), nullptr);
}
