// The packing's tests: the registry text, the package, the dialog, and the installer on what
// they write. The host the installer looks for among running processes gets a name of this
// program's own, since other tests run real hosts at the same time.
#include "setupstub/hostcheck.h"
#include "tvtavelin/contentkinds.h"

#include <QApplication>
#include <gtest/gtest.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    RegisterContentKinds();
    setup::setHostProcessName(QStringLiteral("packhost%1").arg(::getpid()));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
