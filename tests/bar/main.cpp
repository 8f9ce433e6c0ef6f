// The bar's tests share one program with a QApplication, since widget tests need one. Started with
// "--helper ..." it is instead a second host on the same registry store (see runHelper).
#include "../support/faultshim.h"
#include "bar/app/globals.h"
#include "bar/base/pathutils.h"
#include "bar/base/registrykey.h"
#include "bar/nodes/appgroupnode.h"
#include "bar/nodes/cliprecord.h"
#include "bar/nodes/nodestorage.h"
#include "bar/nodes/pagenode.h"
#include "bar/nodes/rootnode.h"
#include "tvtavelin/contentkinds.h"
#include "ui/messagebox.h"

#include <QApplication>

#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// --helper paste MODULE TAG KEY FOLDER: the Paste of the clip record below the container KEY and
// FOLDER; prints the name pasted (empty when nothing was) and the bytes the fault shim saw written.
// --helper newdefault MODULE NAME: what a New of the default group NAME writes.
// --helper purge MODULE: a host's quit: reads the tree, prints "ready" and purges the folders.
// --helper rename MODULE GROUP NAME: a rename of the group GROUP (or the page GROUP/PAGE) to
// NAME; prints the bytes the fault shim saw written.
// --helper hold MODULE: takes the store's write lock, prints "held" and keeps it until its
// standard input ends.
// --helper delete MODULE GROUP: a delete of the group GROUP (or the page GROUP/PAGE).
// --helper newpage MODULE GROUP PAGE: what a New Page PAGE of the group GROUP writes.
int runHelper(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    SetModuleFolder(QString::fromUtf8(argv[1]));
    ui::setMessageBoxAnswerer([](const ui::MessageBoxRequest& box) {
        std::fprintf(stderr, "%s\n", box.text.toUtf8().constData());
        return ui::defaultAnswer(box.type);
    });
    const QString mode = QString::fromUtf8(argv[0]);
    if (mode == u"paste" && argc == 5) {
        CBarNode root;
        root.SetRegKey(QLatin1String(kRootRegistryKey));
        const QString name = PasteNodeStorage(argv[2], {}, root, QString::fromUtf8(argv[3]), QString::fromUtf8(argv[4]));
        std::printf("%s\n%lld\n", name.toUtf8().constData(), faultshim_written());
        return name.isEmpty() ? 1 : 0;
    }
    if (mode == u"purge") {
        CRootNode root(nullptr);
        std::printf("ready\n");
        std::fflush(stdout);
        root.PurgeFolders();
        return 0;
    }
    if (mode == u"rename" && argc == 4) {
        // GROUP, or GROUP/PAGE for a page.
        const QStringList path = QString::fromUtf8(argv[2]).split(u'/');
        CRootNode root(nullptr);
        for (CAppGroupNode* group : root.Groups()) {
            if (group->GetName() != path[0])
                continue;
            bool renamed = false;
            if (path.size() == 1)
                renamed = group->Rename(QString::fromUtf8(argv[3]));
            for (CPageNode* page : group->Pages())
                if (path.size() == 2 && page->GetName() == path[1])
                    renamed = page->Rename(QString::fromUtf8(argv[3]));
            std::printf("%lld\n", faultshim_written());
            return renamed ? 0 : 1;
        }
        return 1;
    }
    if ((mode == u"delete" && argc == 3) || (mode == u"newpage" && argc == 4)) {
        const QStringList path = QString::fromUtf8(argv[2]).split(u'/');
        CRootNode root(nullptr);
        for (CAppGroupNode* group : root.Groups()) {
            if (group->GetName() != path[0])
                continue;
            if (mode == u"newpage") {
                if (!CreateNewNodeKeyOrSay(*group, QString::fromUtf8(argv[3])))
                    return 1;
                CPageNode page(group, QString::fromUtf8(argv[3]), int32_t(group->Pages().size()));
                page.Save();
                return 0;
            }
            if (path.size() == 1) {
                group->DeleteStorage();
                return 0;
            }
            for (CPageNode* page : group->Pages())
                if (page->GetName() == path[1]) {
                    group->DeletePage(page);
                    return 0;
                }
        }
        return 1;
    }
    if (mode == u"hold") {
        os::RegTransaction held;
        std::printf(held.active() ? "held\n" : "not held\n");
        std::fflush(stdout);
        while (std::getchar() != EOF) {
        }
        return 0;
    }
    if (mode == u"newdefault") {
        const QString name = QString::fromUtf8(argv[2]);
        CRootNode root(nullptr);
        CRegistryKey key;
        if (!key.Create(os::HKEY_LOCAL_MACHINE, root.GetChildKey() + name + u'\\'))
            return 1;
        root.SetDefault(name);
        root.SaveValues();
        root.AppendToOrder(name);
        return 0;
    }
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The folders and pages get their contents as in the module.
    RegisterContentKinds();
    if (argc > 1 && std::strcmp(argv[1], "--helper") == 0)
        return runHelper(argc - 2, argv + 2);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
