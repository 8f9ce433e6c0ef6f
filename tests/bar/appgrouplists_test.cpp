// The event lists of application groups: programs of the list's folder first, subfolders first,
// then the list's commands after the delay; end lists still posted when the plug-in unloads.
#include "nodetest.h"
#include "postrecorder.h"

#include "bar/app/startsplash.h"
#include "bar/dialogs/dailytipdlg.h"
#include "bar/drawing/delayedpost.h"
#include "bar/drawing/runners.h"
#include "bar/dockbar/groupselector.h"
#include "bar/nodes/appgroupnode.h"
#include "bar/nodes/rootnode.h"
#include "bar/texts/messagetable.h"

#include <QTest>
#include <vector>

using namespace nodetest;

namespace {

// Three copies of character 27, the prefix that every expected post starts with, whether it is a
// load or a command.
const QString ESC3(3, QChar(27));

// The post expected for each file of a load list: the prefix, a Lisp Load form with the file's
// full path in quotes, and a line feed.
QString LispLoad(const QString& path)
{
    return ESC3 + "(Load \"" + path + "\")\n";
}

class AppGroupLists : public NodeTest {
protected:
    void SetUp() override
    {
        NodeTest::SetUp();
        // Delayed posts are flushed before and after each test, so a test's recorder sees no posts
        // left over from another test.
        FlushDelayedPostsAtUnload();
    }
    void TearDown() override
    {
        FlushDelayedPostsAtUnload();
        // The splash that activation shows is closed here, so it does not stay open into the next
        // test.
        CloseSplash();
        NodeTest::TearDown();
    }
    void AddCommand(const QString& group, const char* key, const QString& command)
    {
        // A command is stored as the name of a number value 1 below the group's list key. `key`
        // carries its trailing backslash, as in START_CMD.
        SetNumber(GroupKey(group) + key, command, 1);
    }
    QStringList Visible(const QStringList& posts)
    {
        // Both sides of every comparison go through the same ::Visible mapping, so two lists match
        // exactly when their mapped forms do.
        QStringList shown;
        for (const QString& p : posts)
            shown << QString::fromStdString(::Visible(p));
        return shown;
    }
};

}  // namespace

TEST_F(AppGroupLists, ActivationShowsTheSplashRunsTheStartProgramsThenPostsTheStartCommands)
{
    const QString folder = Container() + "My Group/";
    const QString list = folder + "StartLoad/";
    SetText(GroupKey("My Group"), "SPLASH", "s.bmp");
    WriteIcon(folder + "s.bmp");
    AddCommand("My Group", "START_CMD\\", "OPEN %NOWPATH%plan.dwg");
    AddCommand("My Group", "START_CMD\\", "(setq g %APPPATH%)");
    // sub/b.lsp is expected before a.lsp and z.Lsp, because subfolders come first. z.Lsp is loaded
    // despite its capital L, and notes.txt is never posted.
    WriteFile(list + "sub/b.lsp");
    WriteFile(list + "a.lsp");
    WriteFile(list + "z.Lsp");
    WriteFile(list + "notes.txt");
    const QString record = folder + "record.txt";
    // m.exe is a shell script that writes its own path ($0) into record.txt. Finding that path
    // right after MakeBar shows the program ran to its end before MakeBar returned.
    WriteFile(list + "m.exe", "#!/bin/sh\nprintf '%s' \"$0\" > \"" + QFile::encodeName(record) + "\"\n");
    QFile(list + "m.exe").setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    PostRecorder recorder;
    MakeBar();
    ASSERT_NE(CurrentSplash(), nullptr);
    EXPECT_EQ(CurrentSplash()->size(), QSize(16, 15));
    EXPECT_EQ(ReadFile(record), QFile::encodeName(list + "m.exe")) << "the program was not waited for";
    // Right after MakeBar only the three loads have been posted; the start commands come after the
    // delay.
    EXPECT_EQ(Visible(recorder.posts),
              Visible({LispLoad(list + "sub/b.lsp"), LispLoad(list + "a.lsp"), LispLoad(list + "z.Lsp")}));

    ASSERT_TRUE(QTest::qWaitFor([&] { return recorder.posts.size() >= 5; }, 15000));
    // %NOWPATH% becomes the list folder and %APPPATH% the group folder, each in quotes. So "OPEN
    // %NOWPATH%plan.dwg" posts as OPEN "<list>"plan.dwg.
    EXPECT_EQ(Visible(recorder.posts.mid(3)),
              Visible({ESC3 + "OPEN \"" + list + "\"plan.dwg\n", ESC3 + "(setq g \"" + folder + "\")\n"}));
}

TEST_F(AppGroupLists, UnloadRightAfterStartPostsEachEndCommandOnce)
{
    SetOrder(kBase, {"G1", "G2"});
    AddCommand("G1", "START_CMD\\", "S1");
    AddCommand("G1", "END_CMD\\", "E1");
    AddCommand("G1", "END_CMD\\", "E2");
    SetNumber(GroupKey("G2"), "HIDE", 1);  // never activated: its end list runs all the same
    AddCommand("G2", "END_CMD\\", "E3");
    WriteFile(Container() + "G2/EndLoad/e.lsp");

    PostRecorder recorder;
    CMainDockBar* bar = MakeBar();
    ASSERT_EQ(bar->GetRoot()->Groups().size(), 2);
    // G1 is activated as the first group in the order; hidden G2 is not.
    EXPECT_TRUE(bar->GetRoot()->Groups()[0]->IsActivated());
    EXPECT_FALSE(bar->GetRoot()->Groups()[1]->IsActivated());

    // The unload: the end lists of every group, then the posts still waiting.
    bar->RunEndLists();
    FlushDelayedPostsAtUnload();
    // G2's end-list file comes before every end command. E1 and E2 of G1 come before E3 of G2,
    // following the group order. S1 is absent because the unload came before its delay.
    const QStringList expected{LispLoad(Container() + "G2/EndLoad/e.lsp"), ESC3 + "E1\n", ESC3 + "E2\n",
                               ESC3 + "E3\n"};
    EXPECT_EQ(Visible(recorder.posts), Visible(expected));
    QTest::qWait(kDelayedPostMs + 200);
    // Waiting past kDelayedPostMs shows that S1 was not posted later either.
    EXPECT_EQ(Visible(recorder.posts), Visible(expected)) << "a start command ran after the unload";
}

// Start-up and switches post the start and switch lists of the groups in this order whether
// every group is activated at start or each when first chosen, and whatever of them was shown.
TEST_F(AppGroupLists, StartAndSwitchListsPostInTheirOrder)
{
    auto load = [this](const char* group, const char* list) {
        return LispLoad(Container() + group + "/" + list + "/x.lsp");
    };
    auto command = [](const char* text) { return ESC3 + text + "\n"; };
    struct Step {
        const char* choose;  // the group chosen in the selector; null for the start-up
        QStringList posts;
    };
    struct Case {
        uint32_t dynaLoad;
        std::vector<Step> steps;
    };
    // With DYNALOAD 1, only the default group G1 starts at start-up. A group's first choice posts
    // its StartLoad and SwitchAppLoad files, then its start and switch commands, and returning to
    // G1 posts only its switch list. With DYNALOAD 0, every group's start files are posted at
    // start-up, then every start command, and each choice posts only the switch list.
    const Case cases[] = {
        {1,
         {{nullptr, {load("G1", "StartLoad"), command("S1")}},
          {"G2", {load("G2", "StartLoad"), load("G2", "SwitchAppLoad"), command("S2"), command("W2")}},
          {"G3", {load("G3", "StartLoad"), load("G3", "SwitchAppLoad"), command("S3"), command("W3")}},
          {"G1", {load("G1", "SwitchAppLoad"), command("W1")}}}},
        {0,
         {{nullptr,
           {load("G1", "StartLoad"), load("G2", "StartLoad"), load("G3", "StartLoad"), command("S1"), command("S2"),
            command("S3")}},
          {"G2", {load("G2", "SwitchAppLoad"), command("W2")}},
          {"G3", {load("G3", "SwitchAppLoad"), command("W3")}},
          {"G1", {load("G1", "SwitchAppLoad"), command("W1")}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "DYNALOAD " << c.dynaLoad);
        // Each case begins with no bar and no configuration, so the second case does not read the
        // first case's keys.
        DeleteMainBar();
        DeleteConfiguration();
        SetNumber(kBase, "DYNALOAD", c.dynaLoad);
        SetText(kBase, "Default", "G1");
        SetOrder(kBase, {"G1", "G2", "G3"});
        for (const char* group : {"G1", "G2", "G3"}) {
            const QString n = QString(group).mid(1);
            AddCommand(group, "START_CMD\\", "S" + n);
            AddCommand(group, "SWITCHAPP_CMD\\", "W" + n);
            WriteFile(Container() + group + "/StartLoad/x.lsp");
            WriteFile(Container() + group + "/SwitchAppLoad/x.lsp");
            // A page of folders, so that windows are there to be made or not.
            const QString page = GroupKey(group) + "Container\\P\\";
            SetNumber(page, "TYPE", 1);
            SetNumber(page + "Container\\F\\", "TYPE", 4);
        }
        PostRecorder recorder;
        QStringList expected;
        for (const Step& step : c.steps) {
            if (!step.choose) {
                MakeBar();
            } else {
                CGroupSelector* selector = g_mainBar->GetRoot()->Selector();
                // The choice is made as a user's would be: the index is set and activated is
                // emitted with that row.
                const int row = selector->findText(step.choose);
                selector->setCurrentIndex(row);
                emit selector->activated(row);
            }
            expected += step.posts;
            // Up to 3 seconds per step for every post expected so far, so one step's posts have
            // arrived before the next choice.
            ASSERT_TRUE(QTest::qWaitFor([&] { return recorder.posts.size() >= expected.size(); }, 3000))
                << (step.choose ? step.choose : "start-up");
        }
        // After the last step, waiting past the delay gives any extra post time to arrive, so the
        // full comparison catches it.
        QTest::qWait(kDelayedPostMs + 100);
        EXPECT_EQ(Visible(recorder.posts), Visible(expected));
        CloseSplash();
    }
}

TEST_F(AppGroupLists, EachListUsesItsOwnFolderAndCommands)
{
    struct Case {
        const char* word;
        const char* key;
        std::function<void(CAppGroupNode*)> run;
    };
    // Each list's folder and command key are paired with the call that runs them. SaveDwgLoad and
    // DWGSAVE_CMD belong to RunCloseDwgLists.
    const Case cases[] = {
        {"EndLoad", "END_CMD\\", [](CAppGroupNode* g) { g->RunEndLists(); }},
        {"OpenDwgLoad", "DWGLOAD_CMD\\", [](CAppGroupNode* g) { g->RunOpenDwgLists(); }},
        {"SaveDwgLoad", "DWGSAVE_CMD\\", [](CAppGroupNode* g) { g->RunCloseDwgLists(); }},
        {"SwitchAppLoad", "SWITCHAPP_CMD\\", [](CAppGroupNode* g) { g->RunSwitchLists(); }},
    };
    // G is hidden and so, like G2 above, is not activated; only the runs below post.
    SetNumber(GroupKey("G"), "HIDE", 1);
    for (const Case& c : cases) {
        WriteFile(Container() + "G/" + c.word + "/p.lsp");
        // Each command is the list's word followed by %NOWPATH%, so the second post shows whose
        // folder replaced it.
        AddCommand("G", c.key, QStringLiteral("%1 %NOWPATH%").arg(QLatin1String(c.word)));
    }
    // DepFiles holds a .lsp as well, and no run may post it.
    WriteFile(Container() + "G/DepFiles/never.lsp");
    CRootNode root(nullptr);
    ASSERT_EQ(root.Groups().size(), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        const QString list = Container() + "G/" + c.word + "/";
        PostRecorder recorder;
        c.run(root.Groups()[0]);
        EXPECT_EQ(Visible(recorder.posts), Visible({LispLoad(list + "p.lsp")}));
        ASSERT_TRUE(QTest::qWaitFor([&] { return recorder.posts.size() >= 2; }, 3000));
        // The load is posted at once and the command after the delay. For EndLoad the command is
        // EndLoad "<group folder>EndLoad/".
        EXPECT_EQ(::Visible(recorder.posts[1]), ::Visible(ESC3 + c.word + " \"" + list + "\"\n"));
    }
}

TEST_F(AppGroupLists, ShowTipOfTheMainMenuShowsATipWhateverShowTipSays)
{
    // The tips file lies in TVTLSYS below the module folder, under the name the message table
    // holds at that index.
    WriteFile(GetModuleFolder() + "TVTLSYS/" + g_messageTable.Get(21), "First tip\nSecond tip\n");
    SetNumber(kBase, "SHOWTIP", 0);
    CMainDockBar* bar = MakeBar();
    // With SHOWTIP 0, start-up writes no TIPFILEPOS.
    EXPECT_FALSE(Number(kBase, "TIPFILEPOS"));
    bar->OnMenuCommand(CMainDockBar::ID_SHOW_TIP);
    // The menu command shows a tip anyway, and TIPFILEPOS then points past the first tip: the
    // length of "First tip" with its line feed, 10.
    EXPECT_EQ(Number(kBase, "TIPFILEPOS"), uint32_t(QByteArray("First tip\n").size()));
}
