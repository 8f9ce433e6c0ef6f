// The Word Bank's tests make widgets and drawings: they need an application object.
#include "tvtavelin/contentkinds.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    RegisterContentKinds();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
