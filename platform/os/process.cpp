/*
 * Launches programs with posix_spawnp from an argument vector and learns how they ended through
 * waitpid, in three ways: blocking, polling with a callback, or reaped by a detached thread. All
 * three share spawn and takeStatus, so each fills ProcessResult the same way. On failure, error
 * holds an errno-style code; on success, started and pid are set; exitCode and crashed are filled
 * once the end is seen. The remaining functions look at files through stat and at this user's
 * processes through /proc.
 */
#include "process.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// Passed to posix_spawnp, so the child inherits the caller's environment as it is.
extern char** environ;

namespace os {

namespace {

ProcessResult spawn(const QStringList& argv, const QString& workingFolder)
{
    ProcessResult result;
    // An empty argv or an empty program name is refused with EINVAL before anything is spawned,
    // leaving started false.
    if (argv.isEmpty() || argv.first().isEmpty()) {
        result.error = EINVAL;
        return result;
    }
    // ptrs points into these encoded buffers, so args must stay alive until posix_spawnp returns;
    // the trailing null ends the vector as exec requires.
    std::vector<QByteArray> args;
    args.reserve(size_t(argv.size()));
    for (const QString& a : argv)
        args.push_back(QFile::encodeName(a));
    std::vector<char*> ptrs;
    for (QByteArray& a : args)
        ptrs.push_back(a.data());
    ptrs.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const QByteArray folder = QFile::encodeName(workingFolder);
    // The directory change happens in the child only; the caller's own working folder is
    // untouched.
    if (!workingFolder.isEmpty())
        posix_spawn_file_actions_addchdir_np(&actions, folder.constData());

    // The child starts with default signal handling and no blocked signals, whatever the
    // host did to its own.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    for (int sig : {SIGPIPE, SIGCHLD, SIGINT, SIGQUIT, SIGTERM, SIGHUP})
        sigaddset(&defaults, sig);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t pid = 0;
    // posix_spawnp returns its error code rather than setting errno, so rc goes into error as it
    // is.
    const int rc = posix_spawnp(&pid, ptrs[0], &actions, &attr, ptrs.data(), environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        result.error = rc;
        return result;
    }
    result.started = true;
    result.pid = pid;
    return result;
}

void takeStatus(ProcessResult& result, int status)
{
    if (WIFEXITED(status)) {
        result.exitCode = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        result.crashed = true;
        // This follows the shell's convention: a kill by signal 9 gives 137.
        result.exitCode = 128 + WTERMSIG(status);
    }
}

void waitFor(ProcessResult& result)
{
    int status = 0;
    pid_t got;
    // waitpid is retried when a signal interrupts it. Any other failure leaves its errno in error
    // and exitCode at -1.
    do {
        got = waitpid(pid_t(result.pid), &status, 0);
    } while (got < 0 && errno == EINTR);
    if (got < 0) {
        result.error = errno;
        return;
    }
    takeStatus(result, status);
}

}  // namespace

ProcessResult runProgram(const QStringList& argv, const QString& workingFolder)
{
    ProcessResult result = spawn(argv, workingFolder);
    if (result.started)
        waitFor(result);
    return result;
}

ProcessResult runProgram(const QStringList& argv, const QString& workingFolder, const std::function<void()>& whileWaiting)
{
    ProcessResult result = spawn(argv, workingFolder);
    if (!result.started)
        return result;
    for (;;) {
        int status = 0;
        // With WNOHANG, waitpid returns 0 while the child still runs, so the loop calls
        // whileWaiting and sleeps 20 ms between checks. The time the callback takes adds to each
        // interval.
        const pid_t got = waitpid(pid_t(result.pid), &status, WNOHANG);
        if (got < 0 && errno == EINTR)
            continue;
        if (got != 0) {
            if (got < 0)
                result.error = errno;
            else
                takeStatus(result, status);
            return result;
        }
        if (whileWaiting)
            whileWaiting();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

ProcessResult startProgram(const QStringList& argv, const QString& workingFolder)
{
    ProcessResult result = spawn(argv, workingFolder);
    if (result.started) {
        // Reap it when it ends, so that a program left running leaves no zombie behind.
        const pid_t pid = pid_t(result.pid);
        // This detached thread is the only wait on the pid and throws away its status, so the
        // returned result never carries an exit code.
        std::thread([pid] {
            int status = 0;
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    }
    return result;
}

bool isProgramFile(const QString& path)
{
    struct stat st;
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    // stat follows links, so a link to a program counts. Any one of the three execute bits is
    // enough, even when this user could not run the file.
    return S_ISREG(st.st_mode) && (st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0;
}

bool isUserProcessRunning(const QString& name)
{
    return !userProcesses(name).isEmpty();
}

QList<int64_t> userProcesses(const QString& name)
{
    QList<int64_t> found;
    // The kernel keeps at most 15 bytes of a command name, so the wanted name is cut the same way
    // before comparing.
    const QByteArray wanted = QFile::encodeName(name).left(15);
    if (wanted.isEmpty())
        return found;
    const uid_t me = getuid();
    const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& pid : pids) {
        // Only the numeric entries of /proc are processes.
        if (!pid.front().isDigit())
            continue;
        const QByteArray dir = "/proc/" + pid.toLatin1();
        struct stat st;
        // The owner of /proc/<pid> is compared with the real user id; any process whose folder
        // cannot be stat'ed is skipped.
        if (::stat(dir.constData(), &st) != 0 || st.st_uid != me)
            continue;
        // "pid (name) state ...": the name may hold blanks and parentheses; a zombie has ended.
        QFile statFile(QString::fromLatin1(dir + "/stat"));
        if (!statFile.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = statFile.readAll();
        // The name runs from the first '(' to the last ')', so a name that itself holds ')' is
        // still taken whole. The state letter is two bytes past the last ')', after the space.
        const qsizetype open = line.indexOf('('), close = line.lastIndexOf(')');
        if (open < 0 || close < open || line.mid(open + 1, close - open - 1) != wanted)
            continue;
        if (line.mid(close + 2, 1) != "Z")
            found << pid.toLongLong();
    }
    return found;
}

QStringList processFiles(int64_t pid)
{
    QStringList files;
    const QString dir = QStringLiteral("/proc/%1/").arg(pid);
    for (const QString& fd :
         QDir(dir + QStringLiteral("fd")).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        char target[4096];
        const ssize_t n =
            ::readlink(QFile::encodeName(dir + QStringLiteral("fd/") + fd).constData(), target, sizeof target);
        // readlink does not null-terminate and truncates silently, so a result that fills the
        // whole buffer is dropped. Targets that do not start with '/' are skipped.
        if (n > 0 && n < ssize_t(sizeof target) && target[0] == '/')
            files << QFile::decodeName(QByteArray(target, n));
    }
    // "address perms offset device inode   path": the path from the first '/' on.
    QFile maps(dir + QStringLiteral("maps"));
    if (maps.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : maps.readAll().split('\n')) {
            const qsizetype slash = line.indexOf('/');
            // Mappings with no '/' in their line are skipped.
            if (slash >= 0)
                files << QFile::decodeName(line.mid(slash));
        }
    }
    // A file that is open several times or mapped in several segments is listed once.
    files.removeDuplicates();
    return files;
}

}  // namespace os
