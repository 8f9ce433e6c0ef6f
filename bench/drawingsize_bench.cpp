// Drawings that are large in one way only, each against what it should cost:
//   plain      300,000 lines on one layer: the measure of the next row
//   names      100,000 layers and 100,000 blocks, each block a line on a layer of its own (300,000
//              objects): names are found by an index, so it reads within twice the plain one's time
//   new layers 30,000 lines, each on a layer the table does not hold
//   nested     10,000 blocks, each holding a reference to the one before
//   text       one text of 100 MB: memory within 4x the file, time linear
//   mtext      one multiline text of 100 MB with 3.7 million paragraph breaks: the same
//   polyline   one lightweight polyline of 10 million vertices: memory within 3x the file, the .dwg
//              no larger than the DXF
//   hatch      one hatch whose boundary has 10 million points: memory within 3x the file
//   apps       one line with the extended data of 30,000 applications
// Each drawing is written here as DXF, then read, saved as .dwg and as DXF, and the .dwg read back,
// in a child process of its own, so that the memory each step adds to the process's peak is its
// own (its heap set up as cadhost's is); each figure is the best of the runs (three unless --runs
// says).
//   build/bench/bench_drawingsize [--runs N] [--only NAME] [--keep DIR]
#include "args.h"
#include "largedrawings.h"
#include "memory.h"

#include "cad/database.h"
#include "cad/drawingfile.h"
#include "cad/dxf.h"
#include "os/heap.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <functional>
#include <string>

namespace {

std::string Name(const char* prefix, size_t i) { return prefix + std::to_string(i); }

void WritePlain(const QString& path)
{
    DxfOut o(path);
    o.header();
    o.begin("ENTITIES");
    for (size_t i = 0; i < 300000; ++i)
        o.line("0");
    o.end();
    o.finish();
}

void WriteNames(const QString& path)
{
    constexpr size_t kCount = 100000;
    DxfOut o(path);
    o.header();
    o.begin("TABLES");
    o.table("LAYER", kCount);
    for (size_t i = 0; i < kCount; ++i) {
        o.g(0, "LAYER");
        o.g(5, o.handle());
        o.g(2, Name("Layer ", i));
        o.g(70, "0");
        o.g(62, "7");
        o.g(6, "Continuous");
    }
    o.g(0, "ENDTAB");
    o.blockRecords(kCount, [](size_t i) { return Name("Block ", i); });
    o.end();
    o.begin("BLOCKS");
    for (size_t i = 0; i < kCount; ++i)
        o.block(Name("Block ", i), [&] { o.line(Name("Layer ", i)); });
    o.end();
    o.begin("ENTITIES");
    o.end();
    o.finish();
}

void WriteNewLayers(const QString& path)
{
    DxfOut o(path);
    o.header();
    o.begin("ENTITIES");
    for (size_t i = 0; i < 30000; ++i)
        o.line(Name("New ", i));
    o.end();
    o.finish();
}

void WriteNested(const QString& path)
{
    constexpr size_t kDepth = 10000;
    DxfOut o(path);
    o.header();
    o.begin("BLOCKS");
    for (size_t i = 0; i < kDepth; ++i)
        o.block(Name("Level ", i), [&] {
            if (i == 0) {
                o.line("0");
                return;
            }
            o.g(0, "INSERT");
            o.g(5, o.handle());
            o.g(8, "0");
            o.g(2, Name("Level ", i - 1));
            for (int code : {10, 20, 30})
                o.g(code, "0.0");
        });
    o.end();
    o.begin("ENTITIES");
    o.g(0, "INSERT");
    o.g(5, o.handle());
    o.g(8, "0");
    o.g(2, Name("Level ", kDepth - 1));
    for (int code : {10, 20, 30})
        o.g(code, "0.0");
    o.end();
    o.finish();
}

constexpr size_t kTextBytes = size_t(100) << 20;
constexpr size_t kVertices = 10000000;

void WriteText(const QString& path) { WriteLongText(path, "TEXT", kTextBytes); }
void WriteMText(const QString& path) { WriteLongText(path, "MTEXT", kTextBytes); }
void WritePolyline(const QString& path) { WriteLargePolyline(path, kVertices); }
void WriteHatch(const QString& path) { WriteLargeHatch(path, kVertices); }

void WriteApplications(const QString& path)
{
    constexpr size_t kApps = 30000;
    DxfOut o(path);
    o.header();
    o.begin("TABLES");
    o.table("APPID", kApps);
    for (size_t i = 0; i < kApps; ++i) {
        o.g(0, "APPID");
        o.g(5, o.handle());
        o.g(2, Name("APP", i));
        o.g(70, "0");
    }
    o.g(0, "ENDTAB");
    o.end();
    o.begin("ENTITIES");
    o.line("0");
    for (size_t i = 0; i < kApps; ++i) {
        o.g(1001, Name("APP", i));
        o.g(1000, "value");
    }
    o.end();
    o.finish();
}

struct Steps {
    double read = -1, dwgWrite = -1, dxfWrite = -1, dwgRead = -1;
    int64_t readPeak = 0, writePeak = 0;
};

// The child: "read-s read-peak dwg-write-s dxf-write-s write-peak dwg-read-s".
int RunInChild(const QString& path, const QString& folder)
{
    Steps s;
    QElapsedTimer timer;
    const QString dwg = folder + QStringLiteral("/saved.dwg"), dxf = folder + QStringLiteral("/saved.dxf");
    {
        cad::Database db(false);
        const PeakGrowth peak;
        timer.start();
        if (cad::readDrawingFile(db, path.toStdString()) != cad::Es::eOk) {
            std::fprintf(stderr, "bench_drawingsize: cannot read %s\n", qPrintable(path));
            return 1;
        }
        s.read = Seconds(timer);
        s.readPeak = peak.bytes();
        const PeakGrowth writing;
        timer.restart();
        const bool dwgSaved = db.saveAs(dwg.toStdString()) == cad::Es::eOk;
        s.dwgWrite = Seconds(timer);
        timer.restart();
        const bool dxfSaved = db.saveAs(dxf.toStdString()) == cad::Es::eOk;
        s.dxfWrite = Seconds(timer);
        s.writePeak = writing.bytes();
        if (!dwgSaved || !dxfSaved) {
            std::fprintf(stderr, "bench_drawingsize: cannot save into %s\n", qPrintable(folder));
            return 1;
        }
    }
    cad::Database back(false);
    timer.restart();
    if (cad::readDrawingFile(back, dwg.toStdString()) != cad::Es::eOk) {
        std::fprintf(stderr, "bench_drawingsize: cannot read the saved .dwg\n");
        return 1;
    }
    s.dwgRead = Seconds(timer);
    std::printf("%.6f %lld %.6f %.6f %lld %.6f\n", s.read, (long long)s.readPeak, s.dwgWrite, s.dxfWrite,
                (long long)s.writePeak, s.dwgRead);
    return 0;
}

bool RunBest(const QString& path, const QString& folder, int runs, Steps& best)
{
    for (int run = 0; run < runs; ++run) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), path, folder});
        if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
            return false;
        Steps s;
        long long readPeak = 0, writePeak = 0;
        if (std::sscanf(child.readAllStandardOutput().constData(), "%lf %lld %lf %lf %lld %lf", &s.read, &readPeak,
                        &s.dwgWrite, &s.dxfWrite, &writePeak, &s.dwgRead) != 6)
            return false;
        s.readPeak = readPeak;
        s.writePeak = writePeak;
        const auto better = [run](double& b, double v) { b = run == 0 ? v : std::min(b, v); };
        better(best.read, s.read);
        better(best.dwgWrite, s.dwgWrite);
        better(best.dxfWrite, s.dxfWrite);
        better(best.dwgRead, s.dwgRead);
        best.readPeak = run == 0 ? s.readPeak : std::min(best.readPeak, s.readPeak);
        best.writePeak = run == 0 ? s.writePeak : std::min(best.writePeak, s.writePeak);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int runs = 3;
    QString keep, only;
    if (argc == 4 && QByteArray(argv[1]) == "--child") {
        // The heap as cadhost has it (host/main.cpp): a user's drawing is read there.
        os::useHugePagesForHeap(size_t(128) << 20);
        return RunInChild(QFile::decodeName(argv[2]), QFile::decodeName(argv[3]));
    }
    if (!BenchArgs("bench_drawingsize [--runs N] [--only NAME] [--keep DIR]")
             .count("--runs", &runs)
             .text("--only", &only)
             .text("--keep", &keep)
             .parse(argc, argv))
        return 2;
    QTemporaryDir temp;
    const QString dir = keep.isEmpty() ? temp.path() : QDir(keep).absolutePath();
    QDir().mkpath(dir);
    struct Row {
        const char* name;
        void (*write)(const QString&);
    };
    const Row rows[] = {{"plain", WritePlain},         {"names", WriteNames}, {"new layers", WriteNewLayers},
                        {"nested", WriteNested},       {"text", WriteText},   {"mtext", WriteMText},
                        {"polyline", WritePolyline},   {"hatch", WriteHatch}, {"apps", WriteApplications}};
    std::printf("%-11s %7s %8s %9s %9s %9s %9s %9s %8s %7s\n", "drawing", "MB", "read s", "peak MB", "x file",
                "dwg w s", "dxf w s", "peak MB", "dwg r s", "dwg MB");
    double plain = -1, names = -1;
    for (const Row& row : rows) {
        if (!only.isEmpty() && only != QLatin1String(row.name))
            continue;
        const QString folder = dir + u'/' + QString::fromLatin1(row.name).replace(u' ', u'-');
        QDir().mkpath(folder);
        const QString path = folder + QStringLiteral("/drawing.dxf");
        row.write(path);
        Steps s;
        if (!RunBest(path, folder, runs, s)) {
            std::printf("%-11s FAILED\n", row.name);
            return 1;
        }
        const double mb = double(QFileInfo(path).size()) / 1e6;
        std::printf("%-11s %7.1f %8.3f %9.1f %9.2f %9.3f %9.3f %9.1f %8.3f %7.1f\n", row.name, mb, s.read,
                    double(s.readPeak) / 1e6, double(s.readPeak) / 1e6 / mb, s.dwgWrite, s.dxfWrite,
                    double(s.writePeak) / 1e6, s.dwgRead, double(QFileInfo(folder + QStringLiteral("/saved.dwg")).size()) / 1e6);
        std::fflush(stdout);
        if (std::string(row.name) == "plain")
            plain = s.read;
        if (std::string(row.name) == "names")
            names = s.read;
        QFile::remove(folder + QStringLiteral("/saved.dwg"));
        QFile::remove(folder + QStringLiteral("/saved.dxf"));
        if (keep.isEmpty())
            QFile::remove(path);
    }
    if (plain > 0 && names > 0)
        std::printf("names read in %.2f times the plain drawing's time (goal: at most 2)\n", names / plain);
    return 0;
}
