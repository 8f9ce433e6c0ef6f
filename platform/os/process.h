#pragma once
// Starting other programs: always with an argument vector, never through a shell.
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

namespace os {

struct ProcessResult {
    bool started = false;     // the program could be started
    int exitCode = -1;        // when waited for: its exit code, 128 + the signal when killed by one
    bool crashed = false;     // killed by a signal
    int64_t pid = 0;
    int error = 0;            // errno when it could not be started
};

// Runs argv[0] (a path, or a name looked up in PATH) with the rest of argv as its arguments,
// in `workingFolder` when it is not empty, and waits for it to end.
ProcessResult runProgram(const QStringList& argv, const QString& workingFolder = QString());
// The same, calling `whileWaiting` about every 20 ms until the program has ended (a caller that
// blocks its user meanwhile keeps its windows painted there).
ProcessResult runProgram(const QStringList& argv, const QString& workingFolder, const std::function<void()>& whileWaiting);

// The same without waiting: the program runs on by itself (its end is reaped, no zombie is left).
ProcessResult startProgram(const QStringList& argv, const QString& workingFolder = QString());

// A regular file (links followed) with a run bit set: what this platform calls a program.
bool isProgramFile(const QString& path);

// A process of this user (real user id) runs under the kernel's name `name` (its program file's
// name, cut to 15 characters); processes of other users do not count.
bool isUserProcessRunning(const QString& name);
// The ids of those processes.
QList<int64_t> userProcesses(const QString& name);

// The files a process of this user has open or mapped (the modules it loaded among them), as the
// kernel names them: absolute paths with every link resolved. Empty when it cannot be looked at.
QStringList processFiles(int64_t pid);

}  // namespace os
