// The host's two drawing layouts on the same drawing: the BOM benchmark's DXF (written by
// tests/bom/scripts/bom_counts.py, or given) is read, saved in the host's .dwg layout and as DXF
// again, and each file read back. Every file is read in child processes of their own, so that
// the memory a read adds to the process's peak is its own: once in a fresh process ("first"),
// and once more after the drawing of the first read was dropped, its memory kept by the
// allocator ("again": a host that opens one drawing after another). Each figure is the best of
// three children. The two layouts must read back the same drawing.
//   build/bench/bench_drawingfile [--entities N] [--keep DIR] [--drawing FILE.dxf]
// Goals: DXF read at 150 MB/s or more, the .dwg read at least twice as fast as the DXF's, at most
// 400 bytes per entity.
#include "args.h"
#include "bomdrawing.h"
#include "memory.h"

#include "cad/database.h"
#include "cad/drawingfile.h"
#include "cad/dxf.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

struct Read {
    double first = -1, again = -1;
    int64_t peakBytes = 0;
    long entities = 0;
};

long ModelSpaceEntities(const cad::Database& db)
{
    cad::ObjectPtr<cad::BlockTableRecord> ms(db.modelSpaceId(), cad::OpenMode::ForRead);
    return ms ? long(ms->entityIds().size()) : 0;
}

// The child: reads the file twice and says "first-seconds again-seconds peak-bytes entities".
int ReadInChild(const QString& path)
{
    Read read;
    for (int pass = 0; pass < 2; ++pass) {
        cad::Database db(false);
        const PeakGrowth peak;
        QElapsedTimer timer;
        timer.start();
        const cad::Es es = cad::readDrawingFile(db, path.toStdString());
        (pass == 0 ? read.first : read.again) = Seconds(timer);
        if (pass == 0)
            read.peakBytes = peak.bytes();
        if (es != cad::Es::eOk) {
            std::fprintf(stderr, "bench_drawingfile: cannot read %s (%d)\n", qPrintable(path), int(es));
            return 1;
        }
        read.entities = ModelSpaceEntities(db);
    }
    std::printf("%.6f %.6f %lld %ld\n", read.first, read.again, (long long)read.peakBytes, read.entities);
    return 0;
}

bool ReadInOwnProcess(const QString& path, Read& best)
{
    for (int run = 0; run < 3; ++run) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The allocator keeps what the first read gave back for the second.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("GLIBC_TUNABLES"), QStringLiteral("glibc.malloc.trim_threshold=4294967296"));
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--read"), path});
        if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
            return false;
        Read r;
        long long bytes = 0;
        if (std::sscanf(child.readAllStandardOutput().constData(), "%lf %lf %lld %ld", &r.first, &r.again, &bytes,
                        &r.entities) != 4)
            return false;
        r.peakBytes = bytes;
        if (run == 0 || r.first < best.first)
            best.first = r.first;
        if (run == 0 || r.again < best.again)
            best.again = r.again;
        best.peakBytes = run == 0 ? r.peakBytes : std::min(best.peakBytes, r.peakBytes);
        best.entities = r.entities;
    }
    return true;
}

std::string DxfOf(const cad::Database& db)
{
    std::string text;
    cad::writeDxf(db, text);
    return text;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int entities = 100000;
    QString keep, given;
    if (argc == 3 && QByteArray(argv[1]) == "--read")
        return ReadInChild(QFile::decodeName(argv[2]));
    if (!BenchArgs("bench_drawingfile [--entities N] [--keep DIR] [--drawing FILE.dxf]")
             .count("--entities", &entities)
             .text("--keep", &keep)
             .text("--drawing", &given)
             .parse(argc, argv))
        return 2;
    QTemporaryDir temp;
    const QString dir = keep.isEmpty() ? temp.path() : QDir(keep).absolutePath();
    QDir().mkpath(dir);
    QString source = given;
    if (source.isEmpty()) {
        source = dir + QStringLiteral("/bom.dxf");
        if (!GenerateBomDrawing(source, entities))
            return 1;
    }

    cad::Database db(false);
    if (cad::readDrawingFile(db, source.toStdString()) != cad::Es::eOk) {
        std::fprintf(stderr, "bench_drawingfile: cannot read %s\n", qPrintable(source));
        return 1;
    }
    const QString dwg = dir + QStringLiteral("/bom.dwg"), dxf = dir + QStringLiteral("/bom-saved.dxf");
    QElapsedTimer timer;
    timer.start();
    const bool dwgWritten = db.saveAs(dwg.toStdString()) == cad::Es::eOk;
    const double dwgWrite = Seconds(timer);
    timer.restart();
    const bool dxfWritten = db.saveAs(dxf.toStdString()) == cad::Es::eOk;
    const double dxfWrite = Seconds(timer);
    if (!dwgWritten || !dxfWritten) {
        std::fprintf(stderr, "bench_drawingfile: cannot write into %s\n", qPrintable(dir));
        return 1;
    }

    Read fromSource, fromDxf, fromDwg;
    if (!ReadInOwnProcess(source, fromSource) || !ReadInOwnProcess(dxf, fromDxf) || !ReadInOwnProcess(dwg, fromDwg))
        return 1;
    const int64_t sourceSize = QFileInfo(source).size(), dxfSize = QFileInfo(dxf).size(), dwgSize = QFileInfo(dwg).size();
    std::printf("bench_drawingfile: %ld entities in model space\n", fromDxf.entities);
    std::printf("%-10s %7s %8s %8s %8s %8s %9s %8s %8s\n", "layout", "MB", "first s", "MB/s", "again s", "MB/s",
                "B/entity", "write s", "MB/s");
    const auto row = [](const char* name, int64_t size, const Read& r, double write) {
        std::printf("%-10s %7.2f %8.3f %8.1f %8.3f %8.1f %9.0f", name, double(size) / 1e6, r.first,
                    MegabytesPerSecond(size, r.first), r.again, MegabytesPerSecond(size, r.again),
                    r.entities > 0 ? double(r.peakBytes) / double(r.entities) : 0.0);
        if (write >= 0)
            std::printf(" %8.3f %8.1f", write, MegabytesPerSecond(size, write));
        std::printf("\n");
    };
    row("given DXF", sourceSize, fromSource, -1);
    row("DXF", dxfSize, fromDxf, dxfWrite);
    row(".dwg", dwgSize, fromDwg, dwgWrite);
    const auto ratio = [](double dxf, double dwg) { return dwg > 0 ? dxf / dwg : 0; };
    std::printf(".dwg read %.2f times as fast as DXF first, %.2f again (goal 2); DXF read %.0f MB/s first, %.0f again "
                "(goal 150); at most %.0f B/entity (goal 400)\n",
                ratio(fromDxf.first, fromDwg.first), ratio(fromDxf.again, fromDwg.again),
                MegabytesPerSecond(dxfSize, fromDxf.first), MegabytesPerSecond(dxfSize, fromDxf.again),
                double(std::max({fromSource.peakBytes, fromDxf.peakBytes, fromDwg.peakBytes}))
                    / double(std::max(1L, fromDxf.entities)));

    // Both layouts written from one drawing hold the same drawing.
    cad::Database a(false), b(false);
    if (cad::readDrawingFile(a, dxf.toStdString()) != cad::Es::eOk
        || cad::readDrawingFile(b, dwg.toStdString()) != cad::Es::eOk || DxfOf(a) != DxfOf(b)
        || fromSource.entities != fromDwg.entities || fromDxf.entities != fromDwg.entities) {
        std::printf("FAILED: the two layouts read back differently\n");
        return 1;
    }
    std::printf("both layouts read back the same drawing\n");
    return 0;
}
