// Two hosts on one registry store: what one host does is not undone by the other, which read the
// store earlier.
#include "nodetest.h"
#include "secondhost.h"

#include "bar/controls/dragorderlistctrl.h"
#include "bar/dialogs/managegroupsdlg.h"
#include "bar/dockbar/groupselector.h"
#include "bar/dockbar/maindockbar.h"
#include "bar/dockbar/pagetabctrl.h"
#include "ui/execdialog.h"
#include "bar/nodes/appgroupnode.h"
#include "bar/nodes/barnode.h"
#include "bar/nodes/cliprecord.h"
#include "bar/nodes/contentkinds.h"
#include "bar/nodes/nodestorage.h"
#include "bar/nodes/pagenode.h"
#include "bar/nodes/rootnode.h"
#include "bar/dockbar/outbarpage.h"
#include "bar/groupdialog/addcmdlistbox.h"
#include "bar/groupdialog/newcommanddlg.h"
#include "bar/nodes/foldernode.h"
#include "bom/genbompage.h"
#include "bom/genbomrulewnd.h"
#include "commandfolders/commandlist/commandlistctrl.h"
#include "commandfolders/itemdialogs/newlistitemdlg.h"
#include "../support/dialogscript.h"
#include "bar/texts/messagetable.h"

#include <QAbstractButton>
#include <QDialog>
#include <QMenu>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QThread>

#include <csignal>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

using namespace nodetest;
using dialogtest::Click;
using dialogtest::DialogScript;
using dialogtest::Type;

namespace {

class TwoHosts : public NodeTest {
protected:
    void SetUp() override
    {
        NodeTest::SetUp();
        WriteFixture();
    }
    void WriteFixture()
    {
        QFile::remove(ClipRecordPath());
        MakeTree();
    }
    void MakeTree()
    {
        SetText(kBase, "Default", "G1");
        SetOrder(kBase, {"G1", "G2"});
        SetText(GroupKey("G1"), "Company", "Tolven");
        SetText(PageKey("G1", "P1"), "Default", "");
        MakeKey(GroupKey("G2"));
        WriteFile(Container() + "G1/g1.txt");
        WriteFile(Container() + "G1/P1/p1.txt");
    }
    static QStringList StoredNames(const QString& childKey)
    {
        QStringList names;
        EXPECT_TRUE(CBarNode::ReadStoredChildNames(childKey, names));
        return names;
    }
};

// Waits until the fault shim stops host `b` (stop=N); false when it ended or a minute went by.
bool StoppedByTheShim(QProcess& b)
{
    const QString state = QStringLiteral("/proc/%1/stat").arg(b.processId());
    auto stopped = [&state] { return ReadFile(state).split(')').value(1).trimmed().startsWith('T'); };
    for (int i = 0; i < 6000 && !stopped() && !b.waitForFinished(10); ++i) {
    }
    return stopped();
}

// A rename of a group or a page killed at a write to the store, or failing there, and then a host
// that starts and quits: every file of the node is in the folder of the name the store gives it,
// nothing is left under the other name, and no record of the move stays.
TEST_F(TwoHosts, ARenameKilledOrFailingAtAnyStepKeepsTheNodesFiles)
{
    const QString store = os::registryPath();
    const struct {
        const char* node;  // as the rename helper names it
        const char* newName;
        QString childKey;  // the key and folder that hold the node
        QString folder;
        QStringList files;
    } nodes[] = {
        {"G1", "Tools", kBase + "Container\\", Container(), {"g1.txt", "P1/p1.txt"}},
        {"G1/P1", "Q", GroupKey("G1") + "Container\\", Container() + "G1/", {"p1.txt"}},
    };
    for (const auto& node : nodes) {
        const QString oldName = QString::fromLatin1(node.node).section(u'/', -1);
        auto fresh = [&] {
            StartAfresh();
            MakeTree();
            // Enough values that the key's copy takes many writes.
            os::RegTransaction transaction;
            for (int v = 0; v < 300; ++v)
                SetText(node.childKey + oldName + u'\\', QStringLiteral("V%1").arg(v), QString(40, u'v'));
            ASSERT_EQ(transaction.commit(), os::ERROR_SUCCESS);
        };
        auto check = [&](const QString& how) {
            SCOPED_TRACE((QLatin1String(node.node) + u' ' + how).toStdString());
            const QStringList names = StoredNames(node.childKey);
            const bool renamed = names.contains(node.newName);
            ASSERT_NE(renamed, names.contains(oldName)) << names.join(u',').toStdString();
            const QString kept = node.folder + (renamed ? QString::fromLatin1(node.newName) : oldName) + u'/';
            for (const QString& file : node.files)
                EXPECT_TRUE(QFile::exists(kept + file)) << (kept + file).toStdString();
            EXPECT_FALSE(QFileInfo::exists(node.folder + (renamed ? oldName : QString::fromLatin1(node.newName))));
            QStringList values = ValueNames(node.childKey + (renamed ? node.newName : oldName) + u'\\');
            values.removeAll("NODEID");  // given by the host that read the node first
            EXPECT_EQ(values.size(), 301);
            EXPECT_FALSE(HasKey(kBase + "PendingMoves\\"));
        };
        // A start and a quit of another host.
        auto startAndQuit = [] {
            auto later = StartSecondHost({"purge"});
            EXPECT_EQ(FinishSecondHost(*later), 0);
        };
        const QStringList rename{"rename", QLatin1String(node.node), QLatin1String(node.newName)};

        fresh();
        auto whole = StartSecondHost(rename, "path=" + store + ";kill=1000000000000");
        ASSERT_EQ(FinishSecondHost(*whole), 0);
        const long long written = whole->readAllStandardOutput().trimmed().toLongLong();
        ASSERT_GT(written, 0);
        check("unarmed");

        // Kills in the key's copy and in the last writes, about the commit that decides the move
        // and the record's removal after the folder's move (a WAL frame is a page and its
        // header); writes failing in the copy and after the commit.
        constexpr long long kFrame = 4120;
        QStringList faults;
        for (const long long at : {written / 3, written * 2 / 3, written - 5 * kFrame, written - 4 * kFrame,
                                   written - 2 * kFrame, written - 1})
            faults << QStringLiteral("kill=%1").arg(at);
        for (const long long at : {written / 2, written - 2 * kFrame})
            faults << QStringLiteral("ops=write,fsync;errno=EIO;after=%1").arg(at);
        for (const QString& fault : faults) {
            fresh();
            auto host = StartSecondHost(rename, "path=" + store + u';' + fault);
            FinishSecondHost(*host);
            startAndQuit();
            check(fault);
        }
        // A folder of the old name made again just after the move (a host that still shows the
        // node makes a new child's folder in it, or pastes there), while the renaming host stands
        // after its last write to the store, the record's removal: the rename was done, and says
        // so.
        fresh();
        auto measured = StartSecondHost(rename, "path=" + store + ";stop=1000000000000");
        ASSERT_EQ(FinishSecondHost(*measured), 0);
        const long long all = measured->readAllStandardOutput().trimmed().toLongLong();
        fresh();
        auto stopped = StartSecondHost(rename, "path=" + store + ";stop=" + QString::number(all - 1));
        ASSERT_TRUE(StoppedByTheShim(*stopped)) << stopped->readAllStandardError().toStdString();
        ASSERT_TRUE(QDir().mkpath(node.folder + oldName + "/.new-made-meanwhile"));
        ::kill(pid_t(stopped->processId()), SIGCONT);
        EXPECT_EQ(FinishSecondHost(*stopped), 0) << stopped->readAllStandardError().toStdString();
        EXPECT_TRUE(StoredNames(node.childKey).contains(QLatin1String(node.newName)));
        // The folder cannot follow its key: the key goes back.
        fresh();
        auto failing = StartSecondHost(rename, "path=" + node.folder + oldName + ";ops=rename;errno=EIO");
        EXPECT_EQ(FinishSecondHost(*failing), 1);
        check("rename fails");
        EXPECT_TRUE(StoredNames(node.childKey).contains(oldName));
    }
}

// Host B pastes a group, and a page into a group both hosts know, after host A read the store;
// A quits, and its purge keeps them, while a folder that belongs to nothing still goes.
TEST_F(TwoHosts, AQuittingHostKeepsWhatAnotherHostMade)
{
    WriteFile(Container() + "Stale/old.txt");
    WriteFile(Container() + "G1/StalePage/old.txt");
    CRootNode a(nullptr);
    ASSERT_TRUE(a.IsLoadComplete());

    ASSERT_TRUE(CopyNodeToClip(kClipGroup, "G1", GroupKey("G1"), Container() + "G1/"));
    auto b = StartSecondHost({"paste", QLatin1String(kClipGroup), kBase + "Container\\", Container()});
    ASSERT_EQ(FinishSecondHost(*b), 0);
    ASSERT_TRUE(CopyNodeToClip(kClipPage, "P1", PageKey("G1", "P1"), Container() + "G1/P1/"));
    b = StartSecondHost({"paste", QLatin1String(kClipPage), GroupKey("G1") + "Container\\", Container() + "G1/"});
    ASSERT_EQ(FinishSecondHost(*b), 0);
    ASSERT_EQ(StoredNames(kBase + "Container\\"), (QStringList{"Copy G11", "G1", "G2"}));

    a.PurgeFolders();
    EXPECT_TRUE(QFile::exists(Container() + "Copy G11/g1.txt"));
    EXPECT_TRUE(QFile::exists(Container() + "Copy G11/P1/p1.txt"));
    EXPECT_TRUE(QFile::exists(Container() + "G1/Copy P11/p1.txt"));
    EXPECT_FALSE(QFileInfo::exists(Container() + "Stale"));
    EXPECT_FALSE(QFileInfo::exists(Container() + "G1/StalePage"));
}

// Host A renames G1 while host B quits: B's purge comes at the moment between the move of the
// folder and the move of the key, and every file of the group stays, under its new name.
TEST_F(TwoHosts, ARenameRacingAQuitKeepsTheGroupsFiles)
{
    std::unique_ptr<QProcess> b;
    const StorageMove moved = MoveNodeStorage(
        RootOwner(), GroupKey("G1"), GroupKey("Tools"), Container() + "G1/", Container() + "Tools/", Container(), [&b] {
            b = StartSecondHost({"purge"});
            EXPECT_TRUE(b->waitForReadyRead(60000));
            b->waitForFinished(3000);  // B purges now, unless it must wait for this move
            return MoveNodeKey(GroupKey("G1"), GroupKey("Tools"));
        });
    EXPECT_EQ(moved, StorageMove::Moved);
    ASSERT_EQ(FinishSecondHost(*b), 0);
    EXPECT_EQ(StoredNames(kBase + "Container\\"), (QStringList{"G2", "Tools"}));
    EXPECT_TRUE(QFile::exists(Container() + "Tools/g1.txt"));
    EXPECT_TRUE(QFile::exists(Container() + "Tools/P1/p1.txt"));
    EXPECT_FALSE(QFileInfo::exists(Container() + "G1"));
}

// While host B's Paste copies the group's files (stopped there by the fault shim), this host
// writes to the store at once: the files are copied before the Paste takes the store's write lock.
// A quit of this host meanwhile leaves the folder B copies into, which B holds.
TEST_F(TwoHosts, APasteCopyingItsFilesLetsOtherHostsWrite)
{
    ASSERT_TRUE(CopyNodeToClip(kClipGroup, "G1", GroupKey("G1"), Container() + "G1/"));
    auto b = StartSecondHost({"paste", QLatin1String(kClipGroup), kBase + "Container\\", Container()},
                             "path=" + Container() + ";stop=1");
    ASSERT_TRUE(StoppedByTheShim(*b)) << b->readAllStandardError().toStdString();
    {
        os::RegTransaction transaction;
        EXPECT_TRUE(transaction.active());
        SetText(GroupKey("G2"), "Company", "written meanwhile");
        EXPECT_EQ(transaction.commit(), os::ERROR_SUCCESS);
    }
    const QStringList scratch = QDir(Container()).entryList({".new-*"}, QDir::Dirs | QDir::Hidden);
    ASSERT_EQ(scratch.size(), 1);
    CRootNode(nullptr).PurgeFolders();
    EXPECT_TRUE(QFileInfo(Container() + scratch[0]).isDir());
    ::kill(pid_t(b->processId()), SIGCONT);
    EXPECT_EQ(FinishSecondHost(*b), 0);
    EXPECT_EQ(Text(GroupKey("G2"), "Company"), "written meanwhile");
    EXPECT_EQ(StoredNames(kBase + "Container\\"), (QStringList{"Copy G11", "G1", "G2"}));
    EXPECT_TRUE(QFile::exists(Container() + "Copy G11/P1/p1.txt"));
}

// Host A makes a new group the default; host B, started earlier, changes System Setting: the
// default and the order A wrote stay.
TEST_F(TwoHosts, ASettingsChangeWritesOnlyWhatItChanged)
{
    CMainDockBar* b = MakeBar();
    auto a = StartSecondHost({"newdefault", "X"});
    ASSERT_EQ(FinishSecondHost(*a), 0);
    ASSERT_EQ(Text(kBase, "Default"), "X");

    b->ApplySystemSetting(0, 1);
    EXPECT_EQ(Number(kBase, "DYNALOAD"), 0u);
    EXPECT_EQ(Number(kBase, "DYNAGENBOM"), 1u);
    EXPECT_EQ(Text(kBase, "Default"), "X");
    CRootNode later(nullptr);
    EXPECT_EQ(later.OrderList(), (QStringList{"G1", "G2", "X"}));
}

// Host A makes a new group the default; host B, started earlier, opens Manage: OK without a
// change writes nothing, and a new default ticked in B writes the default alone, not B's order.
TEST_F(TwoHosts, ManageWritesOnlyWhatItChanged)
{
    CMainDockBar* b = MakeBar();
    auto a = StartSecondHost({"newdefault", "X"});
    ASSERT_EQ(FinishSecondHost(*a), 0);

    CManageGroupsDlg unchanged(b->GetRoot());
    unchanged.accept();
    EXPECT_EQ(Text(kBase, "Default"), "X");
    EXPECT_EQ(CRootNode(nullptr).OrderList(), (QStringList{"G1", "G2", "X"}));

    CManageGroupsDlg ticked(b->GetRoot());
    ticked.List()->SetChecked(1, true);
    ticked.accept();
    EXPECT_EQ(Text(kBase, "Default"), "G2");
    EXPECT_EQ(CRootNode(nullptr).OrderList(), (QStringList{"G1", "G2", "X"}));
}

// While another process holds the store's write lock, a rename, a Paste and a change of the
// settings each say that another process is writing the store, never that it cannot be used,
// and change nothing; once it lets go, the same rename goes through.
TEST_F(TwoHosts, AStoreThatAnotherProcessWritesIsSaidToBeBusy)
{
    CRootNode root(nullptr);
    ASSERT_TRUE(root.IsLoadComplete());
    CAppGroupNode* g1 = root.Groups().value(0);
    ASSERT_TRUE(g1 && g1->GetName() == "G1");
    ASSERT_TRUE(g1->Copy());
    auto holder = StartSecondHost({"hold"});
    ASSERT_TRUE(holder->waitForReadyRead(60000));
    ASSERT_EQ(holder->readAll(), "held\n");
    const struct {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"rename", [g1] { EXPECT_FALSE(g1->Rename("Tools")); }},
        {"paste", [&root] { EXPECT_EQ(root.PasteGroup(), nullptr); }},
        {"settings", [&root] {
             root.SetDynaGenBom(1);
             root.SaveValues();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.clear();
        c.change();
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_TRUE(boxes[0].contains("another process is writing it")) << boxes[0].toStdString();
        EXPECT_FALSE(boxes[0].contains("cannot be used")) << boxes[0].toStdString();
    }
    // Nothing of the rename was done without the store's transaction: the folder is where it was.
    EXPECT_TRUE(QFile::exists(Container() + "G1/P1/p1.txt"));
    EXPECT_FALSE(QFileInfo::exists(Container() + "Tools"));
    holder->closeWriteChannel();
    EXPECT_EQ(FinishSecondHost(*holder), 0);
    EXPECT_EQ(StoredNames(kBase + "Container\\"), (QStringList{"G1", "G2"}));
    EXPECT_EQ(Number(kBase, "DYNAGENBOM"), std::nullopt);
    boxes.clear();
    EXPECT_TRUE(g1->Rename("Tools"));
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_TRUE(QFile::exists(Container() + "Tools/P1/p1.txt"));
}

// Answers the next dialogs: each fills the named edits and presses the named button.
class DialogAnswers {
public:
    using Fields = std::vector<std::pair<const char*, QString>>;
    explicit DialogAnswers(Fields fields, const char* button)
    {
        m_old = ui::setDialogHook([fields = std::move(fields), button](QDialog& dialog) {
            for (const auto& [name, text] : fields) {
                auto* edit = dialog.findChild<QLineEdit*>(QLatin1String(name));
                ASSERT_NE(edit, nullptr) << name;
                edit->setText(text);
            }
            auto* press = dialog.findChild<QAbstractButton*>(QLatin1String(button));
            ASSERT_NE(press, nullptr) << button;
            press->click();
        });
    }
    ~DialogAnswers() { ui::setDialogHook(m_old); }

private:
    ui::DialogHook m_old;
};

QStringList GroupNames(CRootNode* root)
{
    QStringList names;
    for (CAppGroupNode* group : root->Groups())
        names << group->GetName();
    return names;
}

// Host B renames G1 to Tools after this host read the store. Each change this host then makes to
// G1 says that G1 was renamed or deleted meanwhile, writes no key or folder named G1 (nor Ducts,
// nor a page), leaves Tools as B left it, and the bar then shows the store as it is.
TEST_F(TwoHosts, AChangeToAGroupAnotherHostRenamedWritesNoGhost)
{
    const struct {
        const char* what;
        std::function<void(CRootNode*)> change;
        const char* said;
    } cases[] = {
        {"modify",
         [](CRootNode* root) {
             DialogAnswers answers({{"company", "Other"}}, "ok");
             root->Selector()->OnModify();
         },
         nullptr},
        {"rename",
         [](CRootNode* root) {
             DialogAnswers answers({{"name", "Ducts"}}, "ok");
             root->Selector()->OnModify();
         },
         "Can't rename G1 to Ducts"},
        {"new page",
         [](CRootNode* root) {
             DialogAnswers answers({{"nameEdit", "P2"}}, "okButton");
             root->Groups().value(0)->TabStrip()->OnNewPage();
         },
         nullptr},
        {"paste",
         [](CRootNode* root) { EXPECT_EQ(root->PasteGroup(), nullptr); },
         nullptr},
        {"paste a page into it",
         [](CRootNode* root) {
             ASSERT_TRUE(CopyNodeToClip(kClipPage, "P2", GroupKey("G2"), GetModuleFolder() + "Container/G2/"));
             EXPECT_EQ(root->Groups().value(0)->PastePage(), nullptr);
         },
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StartAfresh();
        WriteFixture();
        CMainDockBar* bar = MakeBar();
        CRootNode* root = bar->GetRoot();
        ASSERT_EQ(root->Groups().value(0)->GetName(), "G1");
        ASSERT_TRUE(root->Groups().value(0)->Copy());
        auto b = StartSecondHost({"rename", "G1", "Tools"});
        ASSERT_EQ(FinishSecondHost(*b), 0);
        boxes.clear();

        root->Selector()->setCurrentIndex(0);
        c.change(root);
        ASSERT_EQ(boxes.size(), 1) << boxes.join('|').toStdString();
        EXPECT_TRUE(boxes[0].contains("G1 was renamed or deleted meanwhile")) << boxes[0].toStdString();
        EXPECT_FALSE(boxes[0].contains("could not be made whole")) << boxes[0].toStdString();
        if (c.said)
            EXPECT_TRUE(boxes[0].startsWith(c.said)) << boxes[0].toStdString();
        EXPECT_EQ(StoredNames(kBase + "Container\\"), (QStringList{"G2", "Tools"}));
        EXPECT_EQ(StoredNames(GroupKey("Tools") + "Container\\"), QStringList{"P1"});
        EXPECT_EQ(Text(GroupKey("Tools"), "Company"), "Tolven");
        EXPECT_TRUE(QFile::exists(Container() + "Tools/P1/p1.txt"));

        QCoreApplication::processEvents();
        EXPECT_EQ(GroupNames(bar->GetRoot()), (QStringList{"G2", "Tools"}));
        // The group dialog's empty list folders are all a change left under the old name, and
        // they belong to nothing.
        bar->GetRoot()->PurgeFolders();
        EXPECT_FALSE(QFileInfo::exists(Container() + "G1"));
    }
}

// Host B makes a group X after this host read the store: this host's New of a group X is told
// the name exists and takes nothing over.
TEST_F(TwoHosts, ANewGroupOfANameAnotherHostJustMadeIsRefused)
{
    CMainDockBar* bar = MakeBar();
    auto b = StartSecondHost({"newdefault", "X"});
    ASSERT_EQ(FinishSecondHost(*b), 0);
    SetText(GroupKey("X"), "Company", "Theirs");
    boxes.clear();
    {
        DialogAnswers answers({{"name", "X"}, {"company", "Mine"}}, "ok");
        bar->GetRoot()->Selector()->OnNew();
    }
    EXPECT_TRUE(boxes.contains("Name exist, Please input another name")) << boxes.join('|').toStdString();
    EXPECT_EQ(Text(GroupKey("X"), "Company"), "Theirs");
    EXPECT_EQ(GroupNames(bar->GetRoot()), (QStringList{"G1", "G2"}));
}

// Host B renames the page P1 of G1 to Q after this host read the store (its groups made only when
// shown): showing G1 and quitting writes no key P1 beside Q.
TEST_F(TwoHosts, ShowingAGroupWhosePageAnotherHostRenamedWritesNothing)
{
    SetNumber(kBase, "DYNALOAD", 1);
    SetText(kBase, "Default", "G2");
    CMainDockBar* bar = MakeBar();
    auto b = StartSecondHost({"rename", "G1/P1", "Q"});
    ASSERT_EQ(FinishSecondHost(*b), 0);
    CGroupSelector* selector = bar->GetRoot()->Selector();
    selector->setCurrentIndex(int(GroupNames(bar->GetRoot()).indexOf("G1")));
    selector->OnSelEndOk();
    QCoreApplication::processEvents();
    DestroyHostWindow();
    DeleteMainBar();
    EXPECT_EQ(StoredNames(GroupKey("G1") + "Container\\"), QStringList{"Q"});
    EXPECT_TRUE(QFile::exists(Container() + "G1/Q/p1.txt"));
    EXPECT_FALSE(QFileInfo::exists(Container() + "G1/P1"));
}

std::function<void()> g_whileTwoHostsLoad;
IPageContent* RunWhileTwoHostsLoad(CPageNode&, int32_t)
{
    if (auto run = std::exchange(g_whileTwoHostsLoad, {}))
        run();
    return nullptr;
}

// Host B renames G2 while this host reads its tree, between G1 and G2: the tree is the store as
// it was at one moment, whole, not a G2 whose key went meanwhile; a quit then keeps B's group.
TEST_F(TwoHosts, AHostStartingWhileAnotherRenamesReadsTheTreeWhole)
{
    constexpr int32_t kPausingPage = 99;
    SetNumber(PageKey("G1", "P1"), "TYPE", uint32_t(kPausingPage));
    SetText(PageKey("G2", "Q"), "Default", "");
    WriteFile(Container() + "G2/Q/q.txt");
    SetPageKind(kPausingPage, RunWhileTwoHostsLoad);
    g_whileTwoHostsLoad = [] {
        auto b = StartSecondHost({"rename", "G2", "Tools"});
        EXPECT_EQ(FinishSecondHost(*b), 0);
    };
    CRootNode a(nullptr);
    SetPageKind(kPausingPage, nullptr);
    ASSERT_EQ(StoredNames(kBase + "Container\\"), (QStringList{"G1", "Tools"}));
    EXPECT_TRUE(a.IsLoadComplete());
    QStringList groups, pages;
    for (CAppGroupNode* group : a.Groups()) {
        groups << group->GetName();
        for (CPageNode* page : group->Pages())
            pages << group->GetName() + '/' + page->GetName();
    }
    EXPECT_EQ(groups, (QStringList{"G1", "G2"}));
    EXPECT_EQ(pages, (QStringList{"G1/P1", "G2/Q"}));
    a.PurgeFolders();
    EXPECT_TRUE(QFile::exists(Container() + "Tools/Q/q.txt"));
}

// Hosts pasting one group at the same moment each take a name of their own: two hosts start their
// Paste while this one's Paste is still writing, and each copy is whole.
TEST_F(TwoHosts, PastesAtOnceTakeANameEach)
{
    {
        os::RegTransaction transaction;
        for (int v = 0; v < 500; ++v)
            SetText(GroupKey("G1"), QStringLiteral("V%1").arg(v), QStringLiteral("value %1").arg(v));
        ASSERT_EQ(transaction.commit(), os::ERROR_SUCCESS);
    }
    ASSERT_TRUE(CopyNodeToClip(kClipGroup, "G1", GroupKey("G1"), Container() + "G1/"));
    const QStringList paste{"paste", QLatin1String(kClipGroup), kBase + "Container\\", Container()};
    std::vector<std::unique_ptr<QProcess>> hosts;
    QStringList pasted;
    {
        // This host's Paste, its writes not yet committed while the others start theirs.
        os::RegTransaction writing;
        pasted << PasteNodeStorage(kClipGroup, {"G1", "G2"}, RootOwner(), kBase + "Container\\", Container());
        for (int i = 0; i < 2; ++i)
            hosts.push_back(StartSecondHost(paste));
        QThread::msleep(2000);
        ASSERT_EQ(writing.commit(), os::ERROR_SUCCESS);
    }
    for (auto& host : hosts) {
        EXPECT_EQ(FinishSecondHost(*host), 0);
        pasted << QString::fromUtf8(host->readAllStandardOutput()).section(u'\n', 0, 0);
    }
    EXPECT_EQ(pasted.value(0), "Copy G11");
    pasted.sort();
    EXPECT_EQ(pasted, (QStringList{"Copy G11", "Copy G12", "Copy G13"}));
    const QStringList values = ValueNames(GroupKey("G1"));
    for (const QString& name : pasted) {
        EXPECT_EQ(ValueNames(GroupKey(name)), values) << name.toStdString();
        EXPECT_TRUE(QFile::exists(Container() + name + "/P1/p1.txt")) << name.toStdString();
    }
}

// What host B (a second process) does to the store, step by step, each a helper's run.
void OnSecondHost(const std::vector<QStringList>& steps)
{
    for (const QStringList& step : steps) {
        auto b = StartSecondHost(step);
        ASSERT_EQ(FinishSecondHost(*b), 0) << step.join(' ').toStdString() << ": "
                                           << b->readAllStandardError().toStdString();
    }
}

// The boxes that say a node was renamed or deleted meanwhile.
qsizetype GoneBoxes(const QStringList& boxes)
{
    return std::count_if(boxes.begin(), boxes.end(),
                         [](const QString& box) { return box.contains("was renamed or deleted meanwhile"); });
}

// Host B gives the name of a group or a page that this host shows to another node after this host
// read the store (a rename, then a new node of the name or another one renamed to it), and a file
// is saved there. This host's delete of that name, or its rename, says that the node it showed
// was renamed or deleted meanwhile, touches nothing, and the bar then shows the store as it is.
TEST_F(TwoHosts, AStaleDeleteLeavesTheNodeThatNowBearsTheName)
{
    const auto deleteGroup = [](CAppGroupNode* g1) {
        CGroupSelector* selector = g1->GetRoot()->Selector();
        selector->setCurrentIndex(0);
        selector->OnDelete();
    };
    const auto deletePage = [](CAppGroupNode* g1) {
        CPageTabCtrl* strip = g1->TabStrip();
        int tab = 0;
        while (tab < strip->count() && strip->tabText(tab) != "P1")
            ++tab;
        ASSERT_LT(tab, strip->count());
        strip->BuildTabMenu(strip->tabRect(tab).center());
        strip->OnDeletePage();
    };
    const struct {
        const char* what;
        std::vector<QStringList> other;
        QString kept;  // a file of the node that bears the name now
        std::function<void(CAppGroupNode*)> act;
    } cases[] = {
        {"group, a new one of its name", {{"rename", "G1", "Tools"}, {"newdefault", "G1"}}, "G1/mine.txt", deleteGroup},
        {"group, another renamed to it", {{"rename", "G1", "Tools"}, {"rename", "G2", "G1"}}, "G1/mine.txt", deleteGroup},
        {"page, a new one of its name", {{"rename", "G1/P1", "Q"}, {"newpage", "G1", "P1"}}, "G1/P1/mine.txt", deletePage},
        {"page, another renamed to it", {{"rename", "G1/P1", "Q"}, {"rename", "G1/P2", "P1"}}, "G1/P1/p2.txt", deletePage},
        {"a rename of the group, another renamed to its name", {{"rename", "G1", "Tools"}, {"rename", "G2", "G1"}},
         "G1/mine.txt", [](CAppGroupNode* g1) { EXPECT_FALSE(g1->Rename("Ducts")); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StartAfresh();
        WriteFixture();
        SetText(PageKey("G1", "P2"), "Default", "");
        WriteFile(Container() + "G1/P2/p2.txt");
        CMainDockBar* bar = MakeBar();
        CAppGroupNode* g1 = bar->GetRoot()->Groups().value(0);
        ASSERT_TRUE(g1 && g1->GetName() == "G1" && g1->TabStrip());
        OnSecondHost(c.other);
        WriteFile(Container() + c.kept);
        const QStringList before = StoredNames(kBase + "Container\\") + StoredNames(GroupKey("G1") + "Container\\");
        boxes.clear();

        c.act(g1);
        EXPECT_EQ(GoneBoxes(boxes), 1) << boxes.join('|').toStdString();
        EXPECT_TRUE(QFile::exists(Container() + c.kept));
        EXPECT_EQ(StoredNames(kBase + "Container\\") + StoredNames(GroupKey("G1") + "Container\\"), before);
        QCoreApplication::processEvents();
        EXPECT_TRUE(QFile::exists(Container() + c.kept));
    }
}

// Host B deletes G1 and is stopped inside the delete's commit: G1's folder lies aside, while the
// store as last committed still holds G1's key. This host's Paste of a page into G1 finds no folder
// to copy into; asked whether G1 went, it waits for B's commit, says that G1 was renamed or deleted
// meanwhile (not that the copy failed) and writes nothing.
TEST_F(TwoHosts, APasteIntoANodeWhoseDeleteIsUnderWaySaysItGone)
{
    SetText(PageKey("G2", "P2"), "Default", "");
    WriteFile(Container() + "G2/P2/p2.txt");
    CMainDockBar* bar = MakeBar();
    CAppGroupNode* g1 = bar->GetRoot()->Groups().value(0);
    ASSERT_TRUE(g1 && g1->GetName() == "G1");
    ASSERT_TRUE(CopyNodeToClip(kClipPage, "P2", PageKey("G2", "P2"), Container() + "G2/P2/"));

    auto b = StartSecondHost({"delete", "G1"}, "path=" + os::registryPath() + ";stop=1");
    ASSERT_TRUE(StoppedByTheShim(*b)) << b->readAllStandardError().toStdString();
    ASSERT_FALSE(QFileInfo::exists(Container() + "G1"));
    ASSERT_TRUE(HasKey(GroupKey("G1")));

    boxes.clear();
    std::thread resume([pid = pid_t(b->processId())] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ::kill(pid, SIGCONT);
    });
    CPageNode* pasted = nullptr;
    {
        // The page's folder cannot be made where G1's folder was.
        faultshim::Armed armed("path=" + Container() + "G1;ops=mkdir;errno=ENOENT");
        pasted = g1->PastePage();
    }
    resume.join();
    EXPECT_EQ(pasted, nullptr);
    EXPECT_EQ(FinishSecondHost(*b), 0);
    ASSERT_EQ(boxes.size(), 1) << boxes.join('|').toStdString();
    EXPECT_EQ(GoneBoxes(boxes), 1) << boxes[0].toStdString();
    EXPECT_FALSE(HasKey(GroupKey("G1")));
    EXPECT_FALSE(QFileInfo::exists(Container() + "G1"));
    QCoreApplication::processEvents();
}

// Host B deletes, or renames, the group or the page whose content this host changes then: a rule
// deleted, a Command List item added, a browser page saved, a command added to a group's list.
// Each says once that the node was renamed or deleted meanwhile, and writes no key and no folder
// under the name this host read.
TEST_F(TwoHosts, AContentChangeOnANodeAnotherHostRemovedWritesNothing)
{
    const QByteArray rules = "[GENBOM_INFO]\r\nITEMNUM=1\r\n"
                             "[ITEM0]\r\nENTNAME=\r\nUSINGBLK= \r\nLAYER=WALLS\r\nCOLOR=\r\nLINETYPE=\r\n"
                             "BOMID=W1\r\nBOMName=Wall\r\nBOMMemo=m\r\n";
    auto page = [](CMainDockBar* bar, const char* group, const char* name) -> CPageNode* {
        for (CAppGroupNode* g : bar->GetRoot()->Groups())
            for (CPageNode* p : g->Pages())
                if (g->GetName() == group && p->GetName() == name)
                    return p;
        return nullptr;
    };
    const QString icon = Container() + "../icon.bmp";
    WriteIcon(icon);
    const auto deleteRule = [&](CMainDockBar* bar) {
        CGenBomRuleList* list = page(bar, "G1", "B")->ContentAs<CGenBomPage>()->RuleWnd()->List();
        list->m_contextRow = 0;
        list->OnDel();
    };
    const auto saveBrowserPage = [&](CMainDockBar* bar) {
        CPageNode* w = page(bar, "G2", "W");
        w->SetHomeAddress("https://example.com/");
        w->Save();
    };
    const struct {
        const char* what;
        std::vector<QStringList> other;
        std::function<void(CMainDockBar*)> change;
        QStringList gone;  // keys that must not be there, each with the folder of its name
    } cases[] = {
        {"rule deleted, page deleted", {{"delete", "G1/B"}},
         deleteRule,
         {"G1/B"}},
        {"rule deleted, group deleted", {{"delete", "G1"}},
         deleteRule,
         {"G1"}},
        {"Command List item added, group renamed", {{"rename", "G1", "Tools"}},
         [&](CMainDockBar* bar) {
             CFolderNode* folder = page(bar, "G1", "O")->OutBarPage()->Folders().value(0);
             DialogScript script;
             script.Then<CNewListItemDlg>([&](CNewListItemDlg& d) {
                 Type(d, "ctl227", "Pipe");
                 Type(d, "ctl228", "LINE");
                 d.SetIconPath(0, icon);
                 d.SetIconPath(1, icon);
                 Click(d, "okButton");
             });
             folder->ContentAs<CCommandListCtrl>()->OnNewItem();
         },
         {"G1"}},
        {"browser page saved, page deleted", {{"delete", "G2/W"}},
         saveBrowserPage,
         {"G2/W"}},
        {"browser page saved, group renamed", {{"rename", "G2", "Tools"}},
         saveBrowserPage,
         {"G2"}},
        {"command added to a list, group renamed", {{"rename", "G1", "Tools"}},
         [&](CMainDockBar* bar) {
             CAddCmdListBox commands;
             CAppGroupNode* g1 = bar->GetRoot()->Groups().value(0);
             commands.SetKeyPath(g1->GetStartCmdKey(), g1);
             DialogScript script;
             script.Then<CNewCommandDlg>([](CNewCommandDlg& d) {
                 Type(d, "command", "REGEN");
                 Click(d, "ok");
             });
             commands.AddCommand();
         },
         {"G1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StartAfresh();
        WriteFixture();
        SetNumber(PageKey("G1", "B"), "TYPE", 4);
        WriteFile(Container() + "G1/B/GENBOM.dat", rules);
        SetNumber(PageKey("G1", "O"), "TYPE", 1);
        SetNumber(FolderKey("G1", "O", "F"), "TYPE", 4);
        SetNumber(PageKey("G2", "W"), "TYPE", 2);
        CMainDockBar* bar = MakeBar();
        ASSERT_TRUE(page(bar, "G1", "B") && page(bar, "G1", "O") && page(bar, "G2", "W"));
        OnSecondHost(c.other);
        boxes.clear();

        c.change(bar);
        EXPECT_EQ(GoneBoxes(boxes), 1) << boxes.join('|').toStdString();
        EXPECT_EQ(boxes.size(), 1) << boxes.join('|').toStdString();
        for (const QString& node : c.gone) {
            const QStringList parts = node.split('/');
            EXPECT_FALSE(HasKey(parts.size() == 1 ? GroupKey(parts[0]) : PageKey(parts[0], parts[1])))
                << node.toStdString();
            EXPECT_FALSE(QFileInfo::exists(Container() + node)) << node.toStdString();
        }
        QCoreApplication::processEvents();
    }
}

// What a rename of the group `from` to `to` killed once the store had decided it leaves: the key
// at the new name, the files at the old one, and the record of the move (its NEWKEY left out when
// `newKey` is false, as a damaged record would be).
void PlantKilledRename(const QString& from, const QString& to, bool newKey = true)
{
    ASSERT_TRUE(MoveNodeKey(GroupKey(from), GroupKey(to)));
    const QString record = kBase + "PendingMoves\\killed\\";
    const QString container = GetModuleFolder() + "Container/";
    SetText(record, "FROM", container + from);
    SetText(record, "TO", container + to);
    SetText(record, "ROOT", container);
    SetText(record, "KEY", GroupKey(from));
    if (newKey)
        SetText(record, "NEWKEY", GroupKey(to));
}

// Another process keeps the store's write lock while `run` runs.
void WhileTheStoreIsHeld(const std::function<void()>& run)
{
    auto holder = StartSecondHost({"hold"});
    ASSERT_TRUE(holder->waitForReadyRead(60000));
    ASSERT_EQ(holder->readAll(), "held\n");
    run();
    holder->closeWriteChannel();
    EXPECT_EQ(FinishSecondHost(*holder), 0);
}

// A rename of G1 to Tools killed once the store had decided it: the store says Tools, the files
// lie in G1/, the move is recorded. The next host starts while the move cannot be settled (another
// process keeps the store's write lock; the disk is full; the disk fails): it says that the rename
// could not be completed, and why, and makes no folder under either name; a file the user saves in
// Tools/P1 meanwhile is never purged: the quits that follow put the group's files beside it.
TEST_F(TwoHosts, AnUnfinishedRenameThatCannotBeSettledIsSaidAndLosesNoFile)
{
    const QString store = os::registryPath();
    const struct {
        const char* what;
        std::function<void(const std::function<void()>&)> obstacle;
        QString cause;
    } cases[] = {
        {"a busy store", WhileTheStoreIsHeld, g_messageTable.Get(MSG_STORE_BUSY)},
        {"a full disk",
         [&](const std::function<void()>& run) {
             faultshim::Armed armed("path=" + store + ";ops=write,fsync;errno=ENOSPC");
             run();
         },
         qt_error_string(ENOSPC)},
        {"a failing disk",
         [&](const std::function<void()>& run) {
             faultshim::Armed armed("path=" + store + ";ops=write,fsync;errno=EIO");
             run();
         },
         qt_error_string(EIO)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StartAfresh();
        WriteFixture();
        SetText(kBase, "Default", "Tools");
        PlantKilledRename("G1", "Tools");
        boxes.clear();
        c.obstacle([this] { MakeBar(); });
        ASSERT_EQ(boxes.size(), 1) << boxes.join('|').toStdString();
        EXPECT_TRUE(boxes[0].startsWith("The rename of G1 to Tools that was left unfinished could not be completed."))
            << boxes[0].toStdString();
        EXPECT_TRUE(boxes[0].contains(c.cause)) << boxes[0].toStdString();
        ASSERT_EQ(GroupNames(g_mainBar->GetRoot()), (QStringList{"G2", "Tools"}));
        // The group's folder is under one name (where the settle could put it), nothing made under
        // the other.
        EXPECT_NE(QFileInfo::exists(Container() + "G1"), QFileInfo::exists(Container() + "Tools"));

        WriteFile(Container() + "Tools/P1/mine.dwg", "saved");
        DestroyHostWindow();
        DeleteMainBar();
        CRootNode(nullptr).PurgeFolders();
        EXPECT_EQ(ReadFile(Container() + "Tools/P1/mine.dwg"), "saved");
        EXPECT_TRUE(QFile::exists(Container() + "Tools/g1.txt"));
        EXPECT_TRUE(QFile::exists(Container() + "Tools/P1/p1.txt"));
        EXPECT_FALSE(QFileInfo::exists(Container() + "G1"));
        EXPECT_EQ(StoredNames(kBase + "Container\\"), (QStringList{"G2", "Tools"}));
        EXPECT_FALSE(HasKey(kBase + "PendingMoves\\"));
    }
}

// The records of moves left unfinished: a purge that meets one it cannot read removes nothing; a
// rename settles a left one before it moves anything, even in a host whose start could not.
TEST_F(TwoHosts, AMoveLeftUnfinishedComesBeforeAPurgeOrARename)
{
    const struct {
        const char* what;
        bool newKey;
        std::function<void()> then;
        QStringList files;  // where the group's files are afterwards
    } cases[] = {
        {"a record missing its NEWKEY, then a purge", false, [] { CRootNode(nullptr).PurgeFolders(); },
         {"G1/g1.txt", "G1/P1/p1.txt"}},
        {"a kill after the commit, a start on a busy store, then a rename", true,
         [] {
             std::unique_ptr<CRootNode> next;
             WhileTheStoreIsHeld([&next] { next = std::make_unique<CRootNode>(nullptr); });
             CAppGroupNode* tools = nullptr;
             for (CAppGroupNode* group : next->Groups())
                 if (group->GetName() == "Tools")
                     tools = group;
             ASSERT_NE(tools, nullptr);
             EXPECT_TRUE(tools->Rename("Ducts"));
             next->PurgeFolders();
         },
         {"Ducts/g1.txt", "Ducts/P1/p1.txt"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StartAfresh();
        WriteFixture();
        PlantKilledRename("G1", "Tools", c.newKey);
        c.then();
        for (const QString& file : c.files)
            EXPECT_TRUE(QFile::exists(Container() + file)) << file.toStdString();
    }
}

// A reload of the tree that the bar queued (another host changed a node it shows) waits while a
// dialog of the bar runs, whose code goes on with the windows it was opened from, and comes once
// it has ended.
TEST_F(TwoHosts, AReloadWaitsUntilNoDialogOfTheBarRuns)
{
    const struct {
        const char* what;
        std::function<void(CMainDockBar*, const std::function<void()>&)> open;
    } cases[] = {
        {"a dialog",
         [](CMainDockBar*, const std::function<void()>& inside) {
             QDialog dialog;
             ui::DialogHook old = ui::setDialogHook([&](QDialog& d) {
                 inside();
                 d.reject();
             });
             ui::execDialog(dialog);
             ui::setDialogHook(old);
         }},
        {"New Page",
         [](CMainDockBar* bar, const std::function<void()>& inside) {
             ui::DialogHook old = ui::setDialogHook([&](QDialog& d) {
                 inside();
                 d.reject();
             });
             bar->GetRoot()->Groups().value(0)->TabStrip()->OnNewPage();
             ui::setDialogHook(old);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DeleteMainBar();
        CMainDockBar* bar = MakeBar();
        const QPointer<CRootNode> before = bar->GetRoot();
        boxes.clear();
        ReportNodeGone("G1");
        ASSERT_EQ(GoneBoxes(boxes), 1);
        bool kept = false;
        c.open(bar, [&] {
            QCoreApplication::processEvents();
            kept = !before.isNull();
        });
        EXPECT_TRUE(kept);
        QCoreApplication::processEvents();
        EXPECT_TRUE(before.isNull());
    }
}

}  // namespace
