// The application group node: its values and command lists as stored and written back, the
// places of its lists, its tab strip, and moving or deleting its storage.
#include "nodetest.h"
#include "../support/faultshim.h"

#include "bar/nodes/appgroupnode.h"
#include "bar/nodes/rootnode.h"
#include "bar/texts/messagetable.h"

#include <filesystem>
#include <functional>

#include <sys/stat.h>

using namespace nodetest;

namespace {

class AppGroupNode : public NodeTest {
protected:
    // The root with its groups, without a bar.
    std::unique_ptr<CRootNode> LoadRoot() { return std::make_unique<CRootNode>(nullptr); }
    // Returns nullptr when no group of the root has that name.
    CAppGroupNode* Group(CRootNode& root, const QString& name)
    {
        for (CAppGroupNode* group : root.Groups())
            if (group->GetName() == name)
                return group;
        return nullptr;
    }
};

}  // namespace

TEST_F(AppGroupNode, ValuesAsStoredAndWrittenBack)
{
    struct Case {
        const char* label;
        std::function<void(const QString& key, const QString& folder)> store;
        QStringList texts;  // company, tel, url, address, email, packing path, default page, image, splash
        // Lock and hide are the values as read: a stored 9 and 2 both come back as 1. Packing, tab
        // height and image size come back as stored, or as their defaults.
        int lock, hide, packing, tab, imgx, imgy;
        bool icon;
    };
    const Case cases[] = {
        {"key only", [](const QString& key, const QString&) { MakeKey(key); },
         {"", "", "", "", "", "", "", "", ""}, 0, 0, 1, 22, 16, 15, false},
        {"everything",
         [](const QString& key, const QString& folder) {
             SetText(key, "Company", "Tolven");
             SetText(key, "TEL", "02-1234");
             SetText(key, "URL", "www.example.com");
             // A non-Latin address checks that texts keep their characters through load and save.
             SetText(key, "ADDR", "台北市");
             SetText(key, "EMAIL", "a@example.com");
             SetText(key, "ExtPackingPath", "/pack/");
             SetText(key, "Default", "P2");
             SetText(key, "Image", "icon.bmp");
             SetText(key, "SPLASH", "splash.bmp");
             SetNumber(key, "LOCK", 9);
             SetNumber(key, "HIDE", 2);
             SetNumber(key, "PACKING", 0);
             SetNumber(key, "TABDY", 30);
             // A stored image size of 0 is read, and then saved, as 16 by 15.
             SetNumber(key, "IMGX", 0);
             SetNumber(key, "IMGY", 0);
             WriteIcon(folder + "icon.bmp");
         },
         {"Tolven", "02-1234", "www.example.com", "台北市", "a@example.com", "/pack/", "P2", "icon.bmp", "splash.bmp"},
         1, 1, 0, 30, 16, 15, true},
        {"numbers as held",
         [](const QString& key, const QString&) {
             // PACKING 7 and a nonzero image size are kept. Image keeps its name although the file
             // is missing, and the icon stays null.
             SetNumber(key, "PACKING", 7);
             SetNumber(key, "IMGX", 24);
             SetNumber(key, "IMGY", 20);
             SetText(key, "Image", "missing.bmp");
         },
         {"", "", "", "", "", "", "", "missing.bmp", ""}, 0, 0, 7, 22, 24, 20, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case starts with no configuration, so the previous case's values are not read back.
        DeleteConfiguration();
        c.store(GroupKey("G1"), Container() + "G1/");
        auto root = LoadRoot();
        CAppGroupNode* group = Group(*root, "G1");
        ASSERT_TRUE(group);
        const QStringList texts{group->GetCompany(),        group->GetTel(),   group->GetUrl(),
                                group->GetAddress(),        group->GetEmail(), group->GetExtPackingPath(),
                                group->GetDefaultPage(),    group->GetImage(), group->GetSplash()};
        EXPECT_EQ(texts, c.texts);
        EXPECT_EQ(group->GetLock(), c.lock);
        EXPECT_EQ(group->GetHide(), c.hide);
        EXPECT_EQ(group->GetPacking(), c.packing);
        EXPECT_EQ(group->GetTabHeight(), c.tab);
        // Content top is 25 + tab height + 12: 59 with the default 22, and 67 with 30.
        EXPECT_EQ(group->GetContentTop(), 25 + c.tab + 12);
        EXPECT_EQ(group->GetImageWidth(), c.imgx);
        EXPECT_EQ(group->GetImageHeight(), c.imgy);
        EXPECT_EQ(!group->GetIcon().isNull(), c.icon);
        EXPECT_FALSE(group->IsModified());

        group->SetModified(true);
        group->Save();
        const QString key = GroupKey("G1");
        EXPECT_EQ(Text(key, "Company"), c.texts[0]);
        EXPECT_EQ(Text(key, "ADDR"), c.texts[3]);
        EXPECT_EQ(Text(key, "Image"), c.texts[7]);
        // The numbers as read are what is written back, so a stored LOCK 9 becomes 1 and an IMGX 0
        // becomes 16.
        EXPECT_EQ(Number(key, "LOCK"), uint32_t(c.lock));
        EXPECT_EQ(Number(key, "HIDE"), uint32_t(c.hide));
        EXPECT_EQ(Number(key, "PACKING"), uint32_t(c.packing));
        EXPECT_EQ(Number(key, "TABDY"), uint32_t(c.tab));
        EXPECT_EQ(Number(key, "IMGX"), uint32_t(c.imgx));
        EXPECT_EQ(Number(key, "IMGY"), uint32_t(c.imgy));
        // Save makes the Container and TL_ITEM_SEQUENCE keys even for a group that had only its
        // key.
        EXPECT_TRUE(HasKey(key + "Container\\"));
        EXPECT_TRUE(HasKey(key + "TL_ITEM_SEQUENCE\\"));
    }
}

TEST_F(AppGroupNode, CommandListsLoadOnceAndSaveOnlyWhereNoKeyIsYet)
{
    const QString key = GroupKey("G1");
    SetNumber(key + "START_CMD\\", "LINE", 1);
    SetNumber(key + "START_CMD\\", "(load \"a.lsp\")", 1);
    // Commands are the names of number values, so the text value TEXT is not one, and
    // StartCommands holds two entries in stored order.
    SetText(key + "START_CMD\\", "TEXT", "not a command");
    SetNumber(key + "SWITCHAPP_CMD\\", "ZOOM E", 1);
    // Page order follows the stored order, P2 before P1, not the names.
    SetOrder(key, {"P2", "P1"});

    auto root = LoadRoot();
    CAppGroupNode* group = Group(*root, "G1");
    EXPECT_EQ(group->StartCommands(), (QStringList{"LINE", "(load \"a.lsp\")"}));
    EXPECT_EQ(group->SwitchCommands(), QStringList{"ZOOM E"});
    EXPECT_TRUE(group->EndCommands().isEmpty());
    group->LoadCommandLists();
    group->LoadPageOrder();
    // Loading the lists and the page order a second time does not add to them.
    EXPECT_EQ(group->StartCommands().size(), 2);
    EXPECT_EQ(group->PageOrder(), (QStringList{"P2", "P1"}));

    // The start list's key exists: what the group holds is not written there. The end list has
    // no key yet: it is made with the group's commands.
    group->StartCommands() = QStringList{"CIRCLE"};
    group->EndCommands() = QStringList{"QSAVE", "CLOSE"};
    group->Save();
    // START_CMD keeps its three stored values, TEXT included, and CIRCLE is not added.
    EXPECT_EQ(ValueNames(key + "START_CMD\\"), (QStringList{"LINE", "(load \"a.lsp\")", "TEXT"}));
    EXPECT_EQ(ValueNames(key + "END_CMD\\"), (QStringList{"QSAVE", "CLOSE"}));
    // Each saved command is a number value 1, as the fixture's AddCommand stores them.
    EXPECT_EQ(Number(key + "END_CMD\\", "CLOSE"), 1u);
    // The group held no open-drawing commands, yet Save still makes that list's key.
    EXPECT_TRUE(HasKey(key + "DWGLOAD_CMD\\"));
}

TEST_F(AppGroupNode, PlacesOfTheLists)
{
    MakeKey(GroupKey("G1"));
    auto root = LoadRoot();
    CAppGroupNode* group = Group(*root, "G1");
    const QString folder = Container() + "G1/";
    const QString key = GroupKey("G1");
    EXPECT_EQ(group->GetFolder(), folder);
    EXPECT_EQ(group->GetRegKey(), key);
    EXPECT_EQ(group->GetChildKey(), key + "Container\\");
    EXPECT_EQ((QStringList{group->GetStartLoadFolder(), group->GetEndLoadFolder(), group->GetOpenDwgLoadFolder(),
                           group->GetSaveDwgLoadFolder(), group->GetDepFilesFolder(), group->GetSwitchAppLoadFolder()}),
              (QStringList{folder + "StartLoad/", folder + "EndLoad/", folder + "OpenDwgLoad/", folder + "SaveDwgLoad/",
                           folder + "DepFiles/", folder + "SwitchAppLoad/"}));
    EXPECT_EQ((QStringList{group->GetStartCmdKey(), group->GetEndCmdKey(), group->GetDwgLoadCmdKey(),
                           group->GetDwgSaveCmdKey(), group->GetSwitchAppCmdKey()}),
              (QStringList{key + "START_CMD\\", key + "END_CMD\\", key + "DWGLOAD_CMD\\", key + "DWGSAVE_CMD\\",
                           key + "SWITCHAPP_CMD\\"}));

    // CreateListFolders makes each folder that ListFolderNames names, below the group folder.
    group->CreateListFolders();
    for (const QString& name : CAppGroupNode::ListFolderNames())
        EXPECT_TRUE(QFileInfo(folder + name).isDir()) << name.toStdString();

    // The splash: the group's own bitmap when there is one, else the system folder's.
    EXPECT_EQ(group->GetSplashBitmapPath(), GetModuleFolder() + "TVTLSYS/SplashScreen.bmp");
    group->SetSplash("s.bmp");
    // Naming a splash is not enough: the group's own path is used only once that file exists in
    // the group folder.
    EXPECT_EQ(group->GetSplashBitmapPath(), GetModuleFolder() + "TVTLSYS/SplashScreen.bmp");
    WriteIcon(folder + "s.bmp");
    EXPECT_EQ(group->GetSplashBitmapPath(), folder + "s.bmp");
}

TEST_F(AppGroupNode, ActivationShowsTheSplashAndMakesAStripWithThePlaceholderTab)
{
    MakeKey(GroupKey("G1"));
    CMainDockBar* bar = MakeBar();
    CAppGroupNode* group = bar->GetRoot()->Groups()[0];
    ASSERT_TRUE(group->IsActivated());
    // The splash of a group without a bitmap of its own: the system folder's, here missing, so
    // the built-in picture shows.
    EXPECT_EQ(g_splashBitmapPath, GetModuleFolder() + "TVTLSYS/SplashScreen.bmp");
    EXPECT_TRUE(CurrentSplash());
    CPageTabCtrl* strip = group->TabStrip();
    ASSERT_TRUE(strip);
    ASSERT_EQ(strip->count(), 1);
    // The one tab is a placeholder, with the message table's text at that index and no page behind
    // it.
    EXPECT_EQ(strip->tabText(0), g_messageTable.Get(89));
    EXPECT_EQ(strip->PageAt(0), nullptr);
    EXPECT_EQ(group->GetSelectedTab(), 0);

    // As wide as the rectangle's right coordinate: 3 pixels past its right edge here.
    group->Layout(QRect(3, 0, 200, 300), false);
    // QRect(3, 0, 200, 300): x 3 plus width 200 gives the strip's width 203. Its top is content
    // top minus 22, the default tab height.
    EXPECT_EQ(strip->geometry(), QRect(3, group->GetContentTop() - 22, 203, 22));

    group->Show(0);
    EXPECT_TRUE(strip->isHidden());
    group->Show(5);
    EXPECT_FALSE(strip->isHidden());
}

TEST_F(AppGroupNode, RenameMovesKeyAndFolderWhole)
{
    const QString key = GroupKey("G1");
    SetText(key, "Company", "Tolven");
    SetNumber(key + "START_CMD\\", "LINE", 1);
    // A page below Container checks that subkeys move with the group.
    SetNumber(key + "Container\\P1\\", "TYPE", 1);
    {
        CRegistryKey k;
        ASSERT_TRUE(k.Open(os::HKEY_LOCAL_MACHINE, key));
        // A binary value, written straight through os::RegSetValueEx, checks that values of types
        // other than text and number move too.
        const char raw[] = {1, 0, 2};
        ASSERT_EQ(os::RegSetValueEx(k.Handle(), "RAW", os::REG_BINARY, raw, 3), os::ERROR_SUCCESS);
    }
    WriteFile(Container() + "G1/icon.bmp", "bmp");
    WriteFile(Container() + "G1/StartLoad/a.lsp", "(princ)");
    // A relative symlink must still be a link to icon.bmp after the move, not a copy of the file.
    ASSERT_EQ(::symlink("icon.bmp", QFile::encodeName(Container() + "G1/link.bmp").constData()), 0);

    auto root = LoadRoot();
    CAppGroupNode* group = Group(*root, "G1");
    const QString id = group->NodeId();
    // The test stores no NODEID, yet the group has one. The moved key must hold that same
    // identity.
    ASSERT_FALSE(id.isEmpty());
    ASSERT_TRUE(group->Rename("Tools"));
    // A rename that succeeds shows no box.
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_EQ(group->GetName(), QString("Tools"));
    EXPECT_EQ(group->GetRegKey(), GroupKey("Tools"));
    EXPECT_EQ(group->GetFolder(), Container() + "Tools/");

    EXPECT_FALSE(HasKey(key));
    const QString moved = GroupKey("Tools");
    EXPECT_EQ(Text(moved, "Company"), QString("Tolven"));
    EXPECT_EQ(Number(moved + "START_CMD\\", "LINE"), 1u);
    EXPECT_EQ(Number(moved + "Container\\P1\\", "TYPE"), 1u);
    // The group's identity goes with it.
    EXPECT_EQ(ValueNames(moved), (QStringList{"Company", "RAW", "NODEID"}));
    EXPECT_EQ(Text(moved, "NODEID"), id);

    EXPECT_FALSE(QFileInfo::exists(Container() + "G1"));
    EXPECT_EQ(ReadFile(Container() + "Tools/icon.bmp"), QByteArray("bmp"));
    EXPECT_EQ(ReadFile(Container() + "Tools/StartLoad/a.lsp"), QByteArray("(princ)"));
    // The link's target is still the relative name, so it resolves inside the renamed folder.
    EXPECT_EQ(std::filesystem::read_symlink((Container() + "Tools/link.bmp").toStdString()), "icon.bmp");
}

TEST_F(AppGroupNode, RenameOntoAnExistingKeyOrFolderIsRefusedAndTouchesNothing)
{
    for (bool folderExists : {true, false}) {
        SCOPED_TRACE(folderExists ? "folder exists" : "key exists");
        StartAfresh();
        boxes.clear();
        SetText(GroupKey("G1"), "Company", "Tolven");
        WriteFile(Container() + "G1/icon.bmp", "bmp");
        // Either the target folder exists with a file in it, or the target key exists with its own
        // Company; each case holds only one of the two, and either one refuses the rename.
        if (folderExists)
            WriteFile(Container() + "Tools/keep.txt", "keep");
        else
            SetText(GroupKey("Tools"), "Company", "Other");

        auto root = LoadRoot();
        CAppGroupNode* group = Group(*root, "G1");
        EXPECT_FALSE(group->Rename("Tools"));
        // Exactly one box, with the message table's text at that index.
        EXPECT_EQ(boxes, QStringList{g_messageTable.Get(28)});
        EXPECT_EQ(group->GetName(), QString("G1"));
        EXPECT_EQ(Text(GroupKey("G1"), "Company"), QString("Tolven"));
        EXPECT_EQ(ReadFile(Container() + "G1/icon.bmp"), QByteArray("bmp"));
        // Neither side is half-made: when the folder is in the way no Tools key appears, and when
        // the key is in the way no Tools folder appears.
        if (folderExists) {
            EXPECT_EQ(ReadFile(Container() + "Tools/keep.txt"), QByteArray("keep"));
            EXPECT_FALSE(HasKey(GroupKey("Tools")));
        } else {
            EXPECT_EQ(Text(GroupKey("Tools"), "Company"), QString("Other"));
            EXPECT_FALSE(QFileInfo::exists(Container() + "Tools"));
        }
    }
}

TEST_F(AppGroupNode, RenameThatFailsHalfWayKeepsTheOldKeyAndFolder)
{
    // CADHOST_REGISTRY names the store's file, which the second fault is aimed at.
    const QString store = QFile::decodeName(qgetenv("CADHOST_REGISTRY"));
    struct Case {
        const char* what;
        QString fault;
        QString cause;  // said below
    };
    // The first fault makes renaming onto Container/Tools fail with EIO. The second lets the
    // folder move, then makes writing or syncing the store file fail with ENOSPC; the checks below
    // then need the folder back under G1.
    const Case cases[] = {
        {"the folder cannot be renamed", "path=" + Container() + "Tools;ops=rename;errno=EIO", qt_error_string(EIO)},
        {"the key's move cannot be written, after the folder's", "path=" + store + ";ops=write,fsync;errno=ENOSPC",
         qt_error_string(ENOSPC)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.clear();
        const QString key = GroupKey("G1");
        SetText(key, "Company", "Tolven");
        SetNumber(key + "START_CMD\\", "LINE", 1);
        WriteFile(Container() + "G1/a.txt", "a");
        WriteFile(Container() + "G1/StartLoad/s.lsp", "s");

        auto root = LoadRoot();
        CAppGroupNode* group = Group(*root, "G1");
        {
            // The fault is armed only inside this block, so the checks after it read the store and
            // files without faults.
            faultshim::Armed armed(c.fault);
            EXPECT_FALSE(group->Rename("Tools"));
        }
        ASSERT_EQ(boxes.size(), 1);
        // The one box starts with the fixed line that names both names, and it holds
        // qt_error_string's text for the errno.
        EXPECT_TRUE(boxes[0].startsWith("Can't rename G1 to Tools, nothing was changed\n")) << boxes[0].toStdString();
        EXPECT_TRUE(boxes[0].contains(c.cause)) << boxes[0].toStdString();

        EXPECT_EQ(group->GetName(), QString("G1"));
        EXPECT_EQ(group->GetFolder(), Container() + "G1/");
        EXPECT_EQ(Text(key, "Company"), QString("Tolven"));
        EXPECT_EQ(Number(key + "START_CMD\\", "LINE"), 1u);
        EXPECT_EQ(ReadFile(Container() + "G1/a.txt"), QByteArray("a"));
        EXPECT_EQ(ReadFile(Container() + "G1/StartLoad/s.lsp"), QByteArray("s"));
        EXPECT_FALSE(QFileInfo::exists(Container() + "Tools"));
        EXPECT_FALSE(HasKey(GroupKey("Tools")));
    }
}

TEST_F(AppGroupNode, DeleteStorageRemovesOnlyItsOwnKeyAndFolder)
{
    SetText(GroupKey("G1"), "Company", "Tolven");
    SetText(GroupKey("G2"), "Company", "Other");
    WriteFile(Container() + "G1/StartLoad/a.lsp");
    WriteFile(Container() + "G2/b.bmp");
    auto root = LoadRoot();
    // Only G1's key and folder go; G2's, beside them below the same Container, stay.
    Group(*root, "G1")->DeleteStorage();
    EXPECT_FALSE(HasKey(GroupKey("G1")));
    EXPECT_FALSE(QFileInfo::exists(Container() + "G1"));
    EXPECT_TRUE(HasKey(GroupKey("G2")));
    EXPECT_TRUE(QFile::exists(Container() + "G2/b.bmp"));
}
