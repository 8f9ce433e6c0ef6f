// `cadreg import` of registry texts whose binary values are large, against the text's size:
//   one line    a value of 100 MB of hex text on one line (33 MB of data)
//   continued   a value of 4 MB of data over 1,000,000 lines that end in a backslash
// Each import is a run of cadreg (beside this program's folder, in bin/, unless --cadreg names
// one) into a fresh registry file; its time and its peak memory (the child's maximum resident
// size) are the best of the runs (three unless --runs says). Goal: the peak within 4x the text.
//   build/bench/bench_registryimport [--runs N] [--only NAME] [--cadreg PATH] [--keep DIR]
#include "args.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr const char* kHead = "Windows Registry Editor Version 5.00\r\n\r\n"
                              "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Bench]\r\n";

bool WriteOneLine(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(kHead);
    file.write("\"Blob\"=hex:");
    constexpr size_t kText = size_t(100) << 20;
    std::string piece;
    for (int i = 0; i < 4096; ++i) {
        char item[4];
        std::snprintf(item, sizeof item, "%02x,", i & 0xFF);
        piece += item;
    }
    size_t written = 0;
    for (; written + piece.size() < kText; written += piece.size())
        file.write(piece.data(), qint64(piece.size()));
    file.write("00\r\n");
    return file.error() == QFile::NoError;
}

bool WriteContinued(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(kHead);
    file.write("\"Blob\"=hex:00,01,02,03,\\\r\n");
    std::string chunk;
    for (int line = 1; line < 1000000; ++line) {
        chunk += line + 1 < 1000000 ? "  04,05,06,07,\\\r\n" : "  04,05,06,07\r\n";
        if (chunk.size() > (1 << 20)) {
            file.write(chunk.data(), qint64(chunk.size()));
            chunk.clear();
        }
    }
    file.write(chunk.data(), qint64(chunk.size()));
    return file.error() == QFile::NoError;
}

struct Run {
    double seconds = 0;
    long long peak = 0;  // bytes
};

bool Import(const QString& cadreg, const QString& text, const QString& registry, Run& run)
{
    QFile::remove(registry);
    const std::string program = QFile::encodeName(cadreg).toStdString();
    const std::string file = QFile::encodeName(text).toStdString();
    const std::string variable = "CADHOST_REGISTRY=" + QFile::encodeName(registry).toStdString();
    std::vector<char*> env;
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("CADHOST_REGISTRY=", 0) != 0)
            env.push_back(*e);
    env.push_back(const_cast<char*>(variable.c_str()));
    env.push_back(nullptr);
    char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>("import"), const_cast<char*>(file.c_str()),
                    nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, env.data()) != 0)
        return false;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return false;
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.peak = (long long)usage.ru_maxrss * 1024;
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int runs = 3;
    QString only, cadreg, keep;
    if (!BenchArgs("bench_registryimport [--runs N] [--only NAME] [--cadreg PATH] [--keep DIR]")
             .count("--runs", &runs)
             .text("--only", &only)
             .text("--cadreg", &cadreg)
             .text("--keep", &keep)
             .parse(argc, argv))
        return 2;
    if (cadreg.isEmpty())
        cadreg = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/cadreg");
    QTemporaryDir temp;
    const QString dir = keep.isEmpty() ? temp.path() : QDir(keep).absolutePath();
    QDir().mkpath(dir);
    struct Row {
        const char* name;
        bool (*write)(const QString&);
    };
    const Row rows[] = {{"one line", WriteOneLine}, {"continued", WriteContinued}};
    std::printf("%-10s %8s %8s %9s %7s\n", "text", "MB", "time s", "peak MB", "x text");
    for (const Row& row : rows) {
        if (!only.isEmpty() && only != QLatin1String(row.name))
            continue;
        const QString text = dir + u'/' + QString::fromLatin1(row.name).replace(u' ', u'-') + QStringLiteral(".reg");
        if (!row.write(text)) {
            std::printf("%-10s cannot write %s\n", row.name, qPrintable(text));
            return 1;
        }
        Run best;
        for (int i = 0; i < runs; ++i) {
            Run run;
            if (!Import(cadreg, text, dir + QStringLiteral("/registry.db"), run)) {
                std::printf("%-10s FAILED (%s)\n", row.name, qPrintable(cadreg));
                return 1;
            }
            best.seconds = i == 0 ? run.seconds : std::min(best.seconds, run.seconds);
            best.peak = i == 0 ? run.peak : std::min(best.peak, run.peak);
        }
        const double mb = double(QFileInfo(text).size()) / 1e6;
        std::printf("%-10s %8.1f %8.2f %9.1f %7.2f\n", row.name, mb, best.seconds, double(best.peak) / 1e6,
                    double(best.peak) / 1e6 / mb);
        std::fflush(stdout);
        if (keep.isEmpty())
            QFile::remove(text);
    }
    return 0;
}
