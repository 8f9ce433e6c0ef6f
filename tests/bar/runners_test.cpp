/*
 * Tests the runners that turn group, item, word-bank, script and program-file commands into text
 * posted to the host's input line. A PostRecorder captures each post exactly as it enters. Direct
 * runs post once and at once. PostGroupCommand queues a post that is released after
 * kDelayedPostMs. FlushDelayedPostsAtUnload posts only the waiting EndList entries and drops the
 * rest. Paths holding a quote or a line end are refused with a printed line instead of being
 * posted. Program files are handled by their ending: programs are run and waited for, and modules
 * are loaded. The fixture collects message boxes and empties the delay queue around every test.
 */
#include "bar/base/pathutils.h"
#include "bar/drawing/delayedpost.h"
#include "bar/drawing/runners.h"
#include "bar/texts/messagetable.h"
#include "postrecorder.h"

#include "cad/editor.h"
#include "cad/linker.h"
#include "ui/messagebox.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

// ESC is character 27 and RS is character 30, which Visible prints as <ESC> and <RS>. Group and
// word-bank posts start with ESC3, script posts with RS3.
const QString ESC(QChar(27));
const QString ESC3 = ESC + ESC + ESC;
const QString RS3(3, QChar(30));

class Runners : public testing::Test {
protected:
    void SetUp() override
    {
        // Flushing here keeps posts queued by an earlier test from arriving during this one.
        FlushDelayedPostsAtUnload();
        // Every box is recorded as "caption|text" and answered with IDOK, so no dialog waits for a
        // user. TearDown restores the previous answerer.
        m_oldAnswerer = ui::setMessageBoxAnswerer([this](const ui::MessageBoxRequest& box) {
            boxes << box.caption + u'|' + box.text;
            return ui::IDOK;
        });
        ASSERT_TRUE(m_dir.isValid());
        m_folder = m_dir.path() + QStringLiteral("/My Group/");  // a blank in every path
        QDir().mkpath(m_folder);
    }
    void TearDown() override
    {
        FlushDelayedPostsAtUnload();
        ui::setMessageBoxAnswerer(m_oldAnswerer);
    }

    // A program that records its name and argument count, after a pause that shows it was waited for.
    QString FakeProgram(const QString& name, bool runBit = true)
    {
        const QString path = m_folder + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\nsleep 0.2\nprintf '%s|%s\\n' \"$0\" \"$#\" >> \"" + QFile::encodeName(Record())
                   + "\"\n");
        file.close();
        if (runBit)
            file.setPermissions(file.permissions() | QFile::ExeOwner);
        return path;
    }
    QString Record() const { return m_folder + QStringLiteral("record.txt"); }
    QStringList Recorded() const
    {
        // A missing record file gives an empty list, and each run adds one line.
        QFile file(Record());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

    QTemporaryDir m_dir;
    QString m_folder;
    QStringList boxes;
    ui::MessageBoxAnswerer m_oldAnswerer;
};

}  // namespace

TEST_F(Runners, TextsPostedAtOnceAreExactBytes)
{
    struct Case {
        const char* what;
        std::function<void()> run;
        QString posted;
    };
    const Case cases[] = {
        {"item: folders without quotes, escapes replaced, nothing added",
         [] { RunItemCommand({}, "/c/My Group/", "/c/My Group/Blocks/", "\\e\\eINSERT %NOWPATH%b.dwg %APPPATH%\\n"); },
         ESC + ESC + "INSERT /c/My Group/Blocks/b.dwg /c/My Group/\n"},
        {"item: backslashes become slashes, an empty folder removes its macro",
         [] { RunItemCommand({}, "C:\\Tavelin\\G\\", "", "(load \"%APPPATH%x.lsp\")%NOWPATH%\\n"); },
         "(load \"C:/Tavelin/G/x.lsp\")\n"},
        {"item: macros keep their case",
         [] { RunItemCommand({}, "/a/", "/b/", "%apppath% %NowPath%\\n"); }, "%apppath% %NowPath%\n"},
        {"word bank: escapes first \\e, then \\n", [] { PostCommandMacro("\\e\\e\\eTEXT\\nabc\\n"); },
         ESC3 + "TEXT\nabc\n"},
        {"script: three record separators, slashes",
         [] { RunScriptFile("C:\\Blocks\\My Set\\blkDwg.scr"); },
         RS3 + "(progn (command \"_.script\" \"C:/Blocks/My Set/blkDwg.scr\") (princ))\n"},
        {"lisp program of a list: mixed-case ending", [] { LoadProgramFile("C:\\My Group\\StartLoad\\Tools.Lsp"); },
         ESC3 + "(Load \"C:/My Group/StartLoad/Tools.Lsp\")\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A recorder per case clears the input stream, so each case must post exactly one text.
        PostRecorder recorder;
        c.run();
        ASSERT_EQ(recorder.posts.size(), 1);
        EXPECT_EQ(Visible(recorder.posts[0]), Visible(c.posted));
    }
    // Direct runs leave nothing in the delay queue.
    EXPECT_EQ(PendingDelayedPosts(), 0);
}

TEST_F(Runners, GroupCommandsArriveInOrderAfterTheDelay)
{
    PostRecorder recorder;
    const QString group = m_folder;
    const QString list = m_folder + QStringLiteral("StartLoad/");
    PostGroupCommand(group, list, QStringLiteral("(load %APPPATH%a.lsp)"));
    PostGroupCommand(group, {}, QStringLiteral("OPEN %NOWPATH%plan.dwg"));
    PostGroupCommand(QStringLiteral("C:\\G\\"), list, QStringLiteral("\\eC3\\n"));  // no escapes in list commands
    PostGroupCommand(group, list, QStringLiteral("C4"));
    PostGroupCommand(group, list, QStringLiteral("C5"));
    QElapsedTimer clock;
    clock.start();
    // Nothing is posted synchronously, and all five posts wait in the queue.
    EXPECT_TRUE(recorder.posts.isEmpty()) << "posted before the delay";
    EXPECT_EQ(PendingDelayedPosts(), 5);

    ASSERT_TRUE(QTest::qWaitFor([&] { return recorder.posts.size() >= 5; }, 3000));
    // The 20 ms margin allows for timer granularity.
    EXPECT_GE(clock.elapsed(), kDelayedPostMs - 20);
    // In group commands the group folder is put in quotes, an empty list folder removes %NOWPATH%,
    // the escapes stay literal, and each post gets ESC3 and a line end.
    const QStringList expected{
        ESC3 + "(load \"" + group + "\"a.lsp)\n",
        ESC3 + "OPEN plan.dwg\n",
        ESC3 + "\\eC3\\n\n",
        ESC3 + "C4\n",
        ESC3 + "C5\n",
    };
    ASSERT_EQ(recorder.posts.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(Visible(recorder.posts[i]), Visible(expected[i])) << "post " << i;
    EXPECT_EQ(PendingDelayedPosts(), 0);
}

TEST_F(Runners, UnloadPostsWaitingEndCommandsOnceAndDropsTheOthers)
{
    PostRecorder recorder;
    PostGroupCommand({}, {}, QStringLiteral("START1"));
    PostGroupCommand({}, {}, QStringLiteral("END1"), DelayedPostKind::EndList);
    PostGroupCommand({}, {}, QStringLiteral("START2"));
    PostGroupCommand({}, {}, QStringLiteral("END2"), DelayedPostKind::EndList);
    // The flush posts the EndList entries synchronously, in queue order, and discards the START
    // posts.
    FlushDelayedPostsAtUnload();
    const QStringList ends{ESC3 + "END1\n", ESC3 + "END2\n"};
    EXPECT_EQ(recorder.posts, ends);
    // The wait runs past the delay to show that neither a dropped post nor a flushed one arrives
    // later.
    QTest::qWait(kDelayedPostMs + 200);
    EXPECT_EQ(recorder.posts, ends) << "a text posted again, or a dropped one posted";
    EXPECT_EQ(PendingDelayedPosts(), 0);

    // The next load of the plug-in posts again.
    PostGroupCommand({}, {}, QStringLiteral("AGAIN"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return recorder.posts.size() == 3; }, 3000));
    EXPECT_EQ(recorder.posts.last(), ESC3 + "AGAIN\n");
}

TEST_F(Runners, PathsThatWouldChangeTheCommandAreNotPosted)
{
    const QString quote = QStringLiteral("/x/a\"b/");
    const QString lineEnd = QStringLiteral("/x/a\nERASE ALL\n/");
    PostRecorder recorder;
    // Clearing the command line first means only the refusals printed by this test are counted.
    cad::clearCommandLineText();
    PostGroupCommand(quote, {}, QStringLiteral("OPEN %APPPATH%p.dwg"));
    PostGroupCommand(quote, {}, QStringLiteral("LINE"));  // the folder is not used: posted
    RunItemCommand({}, {}, lineEnd, QStringLiteral("INSERT %NOWPATH%b\\n"));
    RunScriptFile(QStringLiteral("/x/\"q.scr"));
    LoadProgramFile(QStringLiteral("/x/a\nb.lsp"));
    // After the one post that is allowed arrives, a further 50 ms gives any other post a chance to
    // show up.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !recorder.posts.isEmpty(); }, 3000));
    QTest::qWait(50);
    EXPECT_EQ(recorder.posts, QStringList{ESC3 + "LINE\n"});
    // Only the message text before its first %s is used for counting. The four refusals come from
    // the OPEN, item, script and program calls.
    const QString refused = g_messageTable.Get(MSG_PATH_NOT_IN_COMMAND).section(QStringLiteral("%s"), 0, 0);
    EXPECT_EQ(cad::commandLineText().count(refused), 4) << cad::commandLineText().toStdString();
}

TEST_F(Runners, ProgramFilesByTheirEnding)
{
    PostRecorder recorder;
    // The endings covered are a mixed-case .Exe, a file with no ending, and a text file that is
    // not executable.
    const QString exe = FakeProgram(QStringLiteral("Setup Tool.Exe"));
    const QString bare = FakeProgram(QStringLiteral("convert"));
    const QString text = FakeProgram(QStringLiteral("readme.txt"), false);
    QFile::copy(QStringLiteral(TEST_MODULE_PATH), m_folder + QStringLiteral("toolarx"));
    QFile broken(m_folder + QStringLiteral("Broken.ARX"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a module");
    broken.close();

    // Each program is waited for: its record is there when the call returns.
    LoadProgramFile(exe);
    EXPECT_EQ(Recorded(), QStringList{exe + "|0"});
    LoadProgramFile(bare);
    EXPECT_EQ(Recorded().value(1), bare + "|0");
    // Neither the text file nor the missing file runs anything, so the record still has two lines.
    LoadProgramFile(text);
    LoadProgramFile(m_folder + QStringLiteral("missing.exe"));
    EXPECT_EQ(Recorded().size(), 2);

    // The last three letters decide, dot or not; a module that fails is not reported.
    LoadProgramFile(m_folder + QStringLiteral("toolarx"));
    EXPECT_TRUE(cad::isModuleLoaded(m_folder + QStringLiteral("toolarx")));
    LoadProgramFile(broken.fileName());
    EXPECT_FALSE(cad::isModuleLoaded(broken.fileName()));
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_TRUE(recorder.posts.isEmpty());
    cad::unloadModule(m_folder + QStringLiteral("toolarx"), false, true);
}

TEST_F(Runners, SiblingModulesAreEachTriedAndEachFailureIsReported)
{
    // The module folder is saved here and restored at the end of the test.
    const QString moduleFolder = GetModuleFolder();
    SetModuleFolder(m_folder);
    QDir().mkpath(m_folder + QStringLiteral("TVTLSYS"));
    QFile::copy(QStringLiteral(TEST_MODULE_PATH), m_folder + QStringLiteral("TVTLSYS/TvLumeko.arx"));
    QFile kodrin(m_folder + QStringLiteral("TVTLSYS/Kodrin.arx"));
    ASSERT_TRUE(kodrin.open(QIODevice::WriteOnly));
    kodrin.write("damaged");
    kodrin.close();

    LoadSiblingModules();
    // Quarnel and Sysvane are absent and Kodrin is damaged, so each of them gets a box. TvLumeko
    // loads.
    EXPECT_EQ(boxes, (QStringList{"Error|Can't Load Quarnel.Arx", "Error|Can't Load Sysvane.arx",
                                  "Error|Can't Load Kodrin.arx"}));
    EXPECT_TRUE(cad::isModuleLoaded(m_folder + QStringLiteral("TVTLSYS/TvLumeko.arx")));
    cad::unloadModule(m_folder + QStringLiteral("TVTLSYS/TvLumeko.arx"), false, true);

    // Without a module folder nothing is looked up elsewhere; each module is still reported.
    boxes.clear();
    SetModuleFolder({});
    LoadSiblingModules();
    // With no folder set, all four modules fail, TvLumeko included.
    EXPECT_EQ(boxes.size(), 4);
    SetModuleFolder(moduleFolder);
}
