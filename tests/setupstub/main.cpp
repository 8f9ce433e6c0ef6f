// The installer's tests. The host the installer looks for among running processes gets a name of
// this program's own, since other tests run real hosts at the same time. Started with
// "--helper install PACKAGE FOLDER STORE" it is instead an install that a test kills part-way.
#include "setupstub/hostcheck.h"
#include "setupstub/installer.h"

#include "os/registry.h"
#include "ui/messagebox.h"

#include <QApplication>
#include <cstring>
#include <gtest/gtest.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    setup::setHostProcessName(QStringLiteral("stubhost%1").arg(::getpid()));
    if (argc == 6 && std::strcmp(argv[1], "--helper") == 0 && std::strcmp(argv[2], "install") == 0) {
        ui::setMessageBoxAnswerer([](const ui::MessageBoxRequest& box) { return ui::defaultAnswer(box.type); });
        os::setRegistryPath(QString::fromUtf8(argv[5]));
        setup::InstallerState state;
        state.packagePath = QString::fromUtf8(argv[3]);
        state.targetFolder = QString::fromUtf8(argv[4]);
        return setup::InstallPackage(state, nullptr) ? 0 : 1;
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
