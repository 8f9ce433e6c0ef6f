// The command folders' tests make widgets and bitmaps: they need an application object.
#include "tvtavelin/contentkinds.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The folders and pages get their contents as in the module.
    RegisterContentKinds();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
