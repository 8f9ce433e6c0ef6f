// The packing's tests: the registry text, the package, the dialog, and the installer on what
// they write. The host the installer looks for among running processes gets a name of this
// program's own, since other tests run real hosts at the same time. Started with "--helper ..."
// it is instead a writer of the packing that a test kills part-way.
#include "bar/packing/packagewriter.h"
#include "bar/packing/regfileexport.h"
#include "setupstub/hostcheck.h"
#include "tvtavelin/contentkinds.h"
#include "ui/messagebox.h"

#include <QApplication>
#include <cstring>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// --helper package OUTPUT ZIP: writes the package.
// --helper regtext FILE KEY: appends the key's registry text.
int runHelper(int argc, char** argv)
{
    ui::setMessageBoxAnswerer([](const ui::MessageBoxRequest& box) { return ui::defaultAnswer(box.type); });
    if (argc == 3 && std::strcmp(argv[0], "package") == 0)
        return WritePackage(QString::fromUtf8(argv[1]), InstallerStub(), QString::fromUtf8(argv[2])).ok ? 0 : 1;
    if (argc == 3 && std::strcmp(argv[0], "regtext") == 0)
        return AppendRegFile(QString::fromUtf8(argv[1]), QString::fromUtf8(argv[2])) ? 0 : 1;
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "--helper") == 0)
        return runHelper(argc - 2, argv + 2);
    RegisterContentKinds();
    setup::setHostProcessName(QStringLiteral("packhost%1").arg(::getpid()));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
