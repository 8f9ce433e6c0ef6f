/*
 * Runs real programs through the process functions and checks what they report. runProgram waits
 * and fills a ProcessResult with whether the program started, its exit code, whether a signal
 * ended it and the error number. startProgram returns while the program still runs and gives its
 * pid. isProgramFile looks at a file's run bit, and isUserProcessRunning looks for a process by
 * name among this user's processes only.
 */
#include "os/process.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <unistd.h>
#include <sys/stat.h>
#include <thread>

using namespace os;
using ostest::readFile;

namespace {

TEST(Process, ArgumentsReachTheProgramAsGiven)
{
    const QString dir = ostest::freshFolder();
    // The arguments hold what a shell would act on; they must arrive untouched.
    const QStringList args{QStringLiteral("a b"), QStringLiteral("$HOME"), QStringLiteral("x;touch pwned"),
                           QStringLiteral("\"q\" 'r'"), QStringLiteral("*"), QStringLiteral("圖塊")};
    // The extra "sh" becomes $0, so the test's arguments arrive as $1 onward; the script prints
    // each on a line of its own, then the working folder, and exits with 7.
    ProcessResult r = runProgram(QStringList{QStringLiteral("sh"), QStringLiteral("-c"),
                                             QStringLiteral("printf '%s\\n' \"$@\" > out; pwd >> out; exit 7"),
                                             QStringLiteral("sh")} + args,
                                 dir);
    ASSERT_TRUE(r.started);
    EXPECT_EQ(r.exitCode, 7);
    EXPECT_FALSE(r.crashed);
    // freshFolder's path ends in a separator, as dir + "out" shows, while pwd prints none, hence
    // chopped(1).
    EXPECT_EQ(QString::fromUtf8(readFile(dir + QStringLiteral("out"))),
              args.join(u'\n') + u'\n' + dir.chopped(1) + u'\n');
    // Had the arguments passed through a shell, "x;touch pwned" would have made this file in the
    // working folder.
    EXPECT_FALSE(QFile::exists(dir + QStringLiteral("pwned")));

    r = runProgram({QStringLiteral("sh"), QStringLiteral("-c"), QStringLiteral("kill -9 $$")});
    EXPECT_TRUE(r.crashed);
    // A program killed by signal 9 counts as crashed, and its exit code is 128 plus the signal
    // number, 137.
    EXPECT_EQ(r.exitCode, 128 + 9);
}

TEST(Process, FailuresToStart)
{
    const QString dir = ostest::freshFolder();
    ProcessResult r = runProgram({dir + QStringLiteral("missing.exe")});
    EXPECT_FALSE(r.started);
    EXPECT_EQ(r.error, ENOENT);
    // A working folder that does not exist stops the start as well, and so does an empty argument
    // list.
    r = runProgram({QStringLiteral("true")}, dir + QStringLiteral("no-such-folder"));
    EXPECT_FALSE(r.started);
    EXPECT_FALSE(runProgram({}).started);
}

TEST(Process, StartWithoutWaiting)
{
    const QString dir = ostest::freshFolder();
    const ProcessResult r = startProgram(
        {QStringLiteral("sh"), QStringLiteral("-c"), QStringLiteral("sleep 0.3; echo done > late")}, dir);
    ASSERT_TRUE(r.started);
    // The script sleeps 0.3 s first, so the file cannot exist yet if startProgram returned at
    // once; the loop then waits up to 100 × 50 ms, about 5 s.
    EXPECT_FALSE(QFile::exists(dir + QStringLiteral("late")));  // returned before the program ended
    for (int i = 0; i < 100 && readFile(dir + QStringLiteral("late")) != "done\n"; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(readFile(dir + QStringLiteral("late")), "done\n");
}

TEST(Process, ProgramFilesHaveARunBit)
{
    const QString dir = ostest::freshFolder();
    ostest::writeFile(dir + QStringLiteral("Pixmerl.exe"), "#!/bin/sh\n");
    ostest::writeFile(dir + QStringLiteral("plain.exe"), "");
    ::chmod(QFile::encodeName(dir + QStringLiteral("Pixmerl.exe")).constData(), 0755);
    ::chmod(QFile::encodeName(dir + QStringLiteral("plain.exe")).constData(), 0644);
    QFile::link(dir + QStringLiteral("Pixmerl.exe"), dir + QStringLiteral("link"));
    struct Case { const char* name; bool program; };
    // A link to a program file counts as one, but the folder itself does not, although folders
    // carry run bits too.
    const Case cases[] = {{"Pixmerl.exe", true}, {"link", true}, {"plain.exe", false}, {"", false}, {"missing", false}};
    for (const Case& c : cases)
        EXPECT_EQ(isProgramFile(dir + QString::fromLatin1(c.name)), c.program) << c.name;  // "" names the folder
}

// Waits until the process of that name has come or gone.
bool runningWithin(const QString& name, bool running)
{
    // Up to 100 checks 20 ms apart, about 2 s, for the process to show up or go away.
    for (int i = 0; i < 100; ++i) {
        if (isUserProcessRunning(name) == running)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

TEST(Process, RunningProcessesOfThisUserByName)
{
    const QString dir = ostest::freshFolder();
    // The pid in the name keeps parallel test runs from seeing each other's copies.
    const QString name = QStringLiteral("vtl%1").arg(::getpid());
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), dir + name));
    ::chmod(QFile::encodeName(dir).constData(), 0755);
    EXPECT_FALSE(isUserProcessRunning(name));

    // Another user's process of that name does not count.
    const ProcessResult other = startProgram({QStringLiteral("setpriv"), QStringLiteral("--reuid=65534"),
                                              QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups"),
                                              dir + name, QStringLiteral("5")});
    ASSERT_TRUE(other.started);
    // This gives the other user's copy time to start, so the false below means it was left out
    // rather than not yet running.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(isUserProcessRunning(name));

    const ProcessResult mine = startProgram({dir + name, QStringLiteral("5")});
    ASSERT_TRUE(mine.started);
    EXPECT_TRUE(runningWithin(name, true));
    ::kill(pid_t(mine.pid), SIGKILL);
    ::kill(pid_t(other.pid), SIGKILL);
    EXPECT_TRUE(runningWithin(name, false));
    // An empty name matches no process.
    EXPECT_FALSE(isUserProcessRunning(QString()));
}

}  // namespace
