// SAVEAS of large drawings beside their OPEN, DXF and the host's .dwg layout side by side:
//   polyline  one lightweight polyline of 10^6 vertices (10^7 with --full: 228 MB of DXF)
//   hatch     one hatch whose boundary has 10^6 points (10^7)
//   xdata     10^5 lines, each with eight extended data strings (10^6)
//   mtext     one multiline text of 10 MB (100 MB)
//   bom       the BOM benchmark's drawing (bomdrawing.h): 12,000 entities (120,000)
// Each drawing is written here as DXF, then opened and saved in child processes of their own (the
// heap set up as cadhost's), one for each layout saved to, so that what a step adds to the
// process's peak memory is its own: the OPEN's from the start, the SAVEAS's from the end of the
// OPEN. Each figure is the best of the runs (one unless --runs says).
//   build/bench/bench_drawingsave [--full] [--runs N] [--only NAME] [--keep DIR]
// Goals: SAVEAS .dxf writes 100 MB/s or more, the .dwg twice that (of the file written); a save
// adds at most half of what the OPEN took; the multiline text opens within 4 times its file. The
// save's processor time is given beside its wall time: on a busy machine it is the steadier one.
#include "args.h"
#include "bomdrawing.h"
#include "largedrawings.h"
#include "memory.h"

#include "cad/database.h"
#include "cad/drawingfile.h"
#include "os/heap.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <sys/resource.h>

namespace {

// The processor time the process has taken so far, in seconds.
double CpuSeconds()
{
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

struct Steps {
    double open = -1, save = -1, saveCpu = -1;
    int64_t openPeak = 0, savePeak = 0, saved = 0;
};

// The child: opens the drawing, saves it to `saved`; says "open-s open-peak save-s save-peak bytes".
int RunInChild(const QString& path, const QString& saved)
{
    Steps s;
    QElapsedTimer timer;
    cad::Database db(false);
    {
        const PeakGrowth peak;
        timer.start();
        if (cad::readDrawingFile(db, path.toStdString()) != cad::Es::eOk) {
            std::fprintf(stderr, "bench_drawingsave: cannot read %s\n", qPrintable(path));
            return 1;
        }
        s.open = Seconds(timer);
        s.openPeak = peak.bytes();
    }
    const PeakGrowth peak;
    const double cpu = CpuSeconds();
    timer.restart();
    if (db.saveAs(saved.toStdString()) != cad::Es::eOk) {
        std::fprintf(stderr, "bench_drawingsave: cannot save %s\n", qPrintable(saved));
        return 1;
    }
    s.save = Seconds(timer);
    s.saveCpu = CpuSeconds() - cpu;
    s.savePeak = peak.bytes();
    std::printf("%.6f %lld %.6f %.6f %lld %lld\n", s.open, (long long)s.openPeak, s.save, s.saveCpu,
                (long long)s.savePeak, (long long)QFileInfo(saved).size());
    return 0;
}

bool RunBest(const QString& path, const QString& saved, int runs, Steps& best)
{
    for (int run = 0; run < runs; ++run) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), path, saved});
        if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
            return false;
        Steps s;
        long long openPeak = 0, savePeak = 0, bytes = 0;
        if (std::sscanf(child.readAllStandardOutput().constData(), "%lf %lld %lf %lf %lld %lld", &s.open, &openPeak,
                        &s.save, &s.saveCpu, &savePeak, &bytes) != 6)
            return false;
        const auto better = [run](auto& b, auto v) { b = run == 0 ? v : std::min(b, v); };
        better(best.open, s.open);
        better(best.save, s.save);
        better(best.saveCpu, s.saveCpu);
        better(best.openPeak, int64_t(openPeak));
        better(best.savePeak, int64_t(savePeak));
        best.saved = bytes;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 4 && QByteArray(argv[1]) == "--child") {
        // The heap as cadhost has it (host/main.cpp): a user's drawing is read there.
        os::useHugePagesForHeap(size_t(128) << 20);
        return RunInChild(QFile::decodeName(argv[2]), QFile::decodeName(argv[3]));
    }
    int runs = 1;
    bool full = false;
    QString keep, only;
    if (!BenchArgs("bench_drawingsave [--full] [--runs N] [--only NAME] [--keep DIR]")
             .flag("--full", &full)
             .count("--runs", &runs)
             .text("--only", &only)
             .text("--keep", &keep)
             .parse(argc, argv))
        return 2;
    QTemporaryDir temp;
    const QString dir = keep.isEmpty() ? temp.path() : QDir(keep).absolutePath();
    QDir().mkpath(dir);
    const size_t scale = full ? 10 : 1;
    struct Row {
        const char* name;
        std::function<bool(const QString&)> write;
    };
    const Row rows[] = {
        {"polyline", [&](const QString& p) { return WriteLargePolyline(p, scale * 1000000), true; }},
        {"hatch", [&](const QString& p) { return WriteLargeHatch(p, scale * 1000000), true; }},
        {"xdata", [&](const QString& p) { return WriteXDataLines(p, scale * 100000), true; }},
        {"mtext", [&](const QString& p) { return WriteLongText(p, "MTEXT", scale * (size_t(10) << 20)), true; }},
        {"bom", [&](const QString& p) { return GenerateBomDrawing(p, int(scale) * 10000); }},
    };
    std::printf("%-9s %7s %7s %8s %6s | %-4s %7s %7s %7s %7s %7s %8s %6s  %s\n", "drawing", "DXF MB", "open s",
                "peak MB", "x file", "save", "MB", "s", "MB/s", "cpu s", "MB/cpu", "peak MB", "x open", "goals");
    for (const Row& row : rows) {
        if (!only.isEmpty() && only != QLatin1String(row.name))
            continue;
        const QString folder = dir + u'/' + QLatin1String(row.name);
        QDir().mkpath(folder);
        const QString path = folder + QStringLiteral("/drawing.dxf");
        if (!row.write(path))
            return 1;
        const double mb = double(QFileInfo(path).size()) / 1e6;
        for (const char* layout : {"dxf", "dwg"}) {
            const bool dxf = layout == std::string("dxf");
            const QString saved = folder + QStringLiteral("/saved.") + QLatin1String(layout);
            Steps s;
            if (!RunBest(path, saved, runs, s)) {
                std::printf("%-9s FAILED\n", row.name);
                return 1;
            }
            const double rate = MegabytesPerSecond(s.saved, s.save), openMb = double(s.openPeak) / 1e6;
            const double added = s.openPeak > 0 ? double(s.savePeak) / double(s.openPeak) : 0.0;
            const bool met =
                rate >= (dxf ? 100 : 200) && added <= 0.5 && (row.name != std::string("mtext") || openMb <= 4 * mb);
            std::printf("%-9s %7.1f %7.3f %8.1f %6.2f | %-4s %7.1f %7.3f %7.1f %7.3f %7.1f %8.1f %6.2f  %s\n", row.name,
                        mb, s.open, openMb, openMb / mb, layout, double(s.saved) / 1e6, s.save, rate, s.saveCpu,
                        MegabytesPerSecond(s.saved, s.saveCpu), double(s.savePeak) / 1e6, added,
                        met ? "met" : "MISSED");
            std::fflush(stdout);
            QFile::remove(saved);
        }
        if (keep.isEmpty())
            QFile::remove(path);
    }
    return 0;
}
