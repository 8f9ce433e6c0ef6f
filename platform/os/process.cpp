#include "process.h"

#include <QFile>

#include <cerrno>
#include <csignal>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace os {

namespace {

ProcessResult spawn(const QStringList& argv, const QString& workingFolder)
{
    ProcessResult result;
    if (argv.isEmpty() || argv.first().isEmpty()) {
        result.error = EINVAL;
        return result;
    }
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

void waitFor(ProcessResult& result)
{
    int status = 0;
    pid_t got;
    do {
        got = waitpid(pid_t(result.pid), &status, 0);
    } while (got < 0 && errno == EINTR);
    if (got < 0) {
        result.error = errno;
        return;
    }
    if (WIFEXITED(status)) {
        result.exitCode = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        result.crashed = true;
        result.exitCode = 128 + WTERMSIG(status);
    }
}

}  // namespace

ProcessResult runProgram(const QStringList& argv, const QString& workingFolder)
{
    ProcessResult result = spawn(argv, workingFolder);
    if (result.started)
        waitFor(result);
    return result;
}

ProcessResult startProgram(const QStringList& argv, const QString& workingFolder)
{
    ProcessResult result = spawn(argv, workingFolder);
    if (result.started) {
        // Reap it when it ends, so that a program left running leaves no zombie behind.
        const pid_t pid = pid_t(result.pid);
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
    return S_ISREG(st.st_mode) && (st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0;
}

}  // namespace os
