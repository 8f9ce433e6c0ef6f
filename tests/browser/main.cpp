// The browser page's tests run a real web view offscreen: the application shares its OpenGL
// contexts as Qt WebEngine asks, and Chromium runs without its sandbox and GPU
// (QTWEBENGINE_CHROMIUM_FLAGS, set by the test run).
#include "tvtavelin/contentkinds.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    RegisterContentKinds();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
