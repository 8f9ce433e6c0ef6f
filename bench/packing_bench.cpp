// Packing a group folder of about 100 MB (drawings, bitmaps and random bytes) into a package,
// against Info-ZIP's `zip -6 -r -q` on the same folder, beside the time to only read its files.
// Each row gives MB/s of the folder's bytes; the packing rows give the size they wrote as well.
//   build/bench/bench_packing [--benchmark_...]
// The folder is made once in a temporary folder ($TMPDIR) and removed at the end.
#include "bar/packing/packagewriter.h"
#include "cad/database.h"
#include "cad/entities.h"
#include "os/process.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <cmath>
#include <random>

namespace {

constexpr qint64 kMegabyte = 1024 * 1024;

QTemporaryDir* g_dir = nullptr;
QList<PackEntry> g_entries;
qint64 g_bytes = 0;

QString Group() { return g_dir->path() + QStringLiteral("/Container/Bench/"); }

// A drawing of a few thousand entities, written by the host in its own layout.
bool WriteDrawing(const QString& path, int seed)
{
    cad::Database db;
    std::mt19937 random{static_cast<unsigned>(seed)};
    std::uniform_real_distribution<double> at(0, 1000);
    {
        cad::ObjectPtr<cad::BlockTableRecord> ms(db.modelSpaceId(), cad::OpenMode::ForWrite);
        for (int i = 0; i < 3000; ++i) {
            cad::Entity* e = nullptr;
            if (i % 3 == 0)
                e = new cad::Circle({at(random), at(random), 0}, cad::Vector3d::kZAxis, 1 + at(random) / 100);
            else if (i % 3 == 1)
                e = new cad::Line({at(random), at(random), 0}, {at(random), at(random), 0});
            else
                e = new cad::Text({at(random), at(random), 0}, "Valve DN" + std::to_string(i % 200), 2.5);
            ms->appendAcDbEntity(e);
            e->close();
        }
    }
    return db.saveAs(path.toStdString()) == cad::Es::eOk;
}

// A 24-bit bitmap of gradients and shapes, as icons and previews are.
bool WriteBitmap(const QString& path, int seed)
{
    QImage image(512, 512, QImage::Format_RGB888);
    QPainter p(&image);
    QLinearGradient g(0, 0, 512, 512);
    g.setColorAt(0, QColor::fromHsv(seed * 37 % 360, 200, 230));
    g.setColorAt(1, QColor::fromHsv(seed * 53 % 360, 120, 90));
    p.fillRect(image.rect(), g);
    p.setPen(Qt::black);
    for (int i = 0; i < 40; ++i)
        p.drawEllipse(QPoint((seed * 13 + i * 29) % 512, (seed * 7 + i * 41) % 512), 10 + i, 10 + i);
    p.end();
    return image.save(path, "BMP");
}

bool WriteRandom(const QString& path, int seed, qint64 size)
{
    std::mt19937_64 random{static_cast<uint64_t>(seed) * 7919};
    QByteArray bytes(size, Qt::Uninitialized);
    for (qint64 i = 0; i + 8 <= size; i += 8) {
        const uint64_t v = random();
        memcpy(bytes.data() + i, &v, 8);
    }
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// About 40 MB of drawings, 30 MB of bitmaps and 30 MB of random bytes.
bool MakeGroup()
{
    QDir().mkpath(Group() + QStringLiteral("drawings"));
    QDir().mkpath(Group() + QStringLiteral("bitmaps"));
    QDir().mkpath(Group() + QStringLiteral("data"));
    const QString first = Group() + QStringLiteral("drawings/plan000.dwg");
    if (!WriteDrawing(first, 1))
        return false;
    const qint64 drawingSize = QFileInfo(first).size();
    for (int i = 1; qint64(i) * drawingSize < 40 * kMegabyte; ++i)
        if (!WriteDrawing(Group() + QString::asprintf("drawings/plan%03d.dwg", i), i + 1))
            return false;
    const QString bitmap = Group() + QStringLiteral("bitmaps/icon000.bmp");
    if (!WriteBitmap(bitmap, 0))
        return false;
    for (int i = 1; qint64(i) * QFileInfo(bitmap).size() < 30 * kMegabyte; ++i)
        if (!WriteBitmap(Group() + QString::asprintf("bitmaps/icon%03d.bmp", i), i))
            return false;
    for (int i = 0; i < 30; ++i)
        if (!WriteRandom(Group() + QString::asprintf("data/random%02d.bin", i), i, kMegabyte))
            return false;
    QDirIterator it(Group(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        g_entries.append({path, QDir(g_dir->path()).relativeFilePath(path)});
        g_bytes += QFileInfo(path).size();
    }
    return true;
}

void BM_ReadOnly(benchmark::State& state)
{
    for (auto _ : state) {
        qint64 total = 0;
        for (const PackEntry& e : g_entries) {
            QFile f(e.path);
            if (f.open(QIODevice::ReadOnly))
                total += f.readAll().size();
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * g_bytes);
}

void BM_Package(benchmark::State& state)
{
    const QByteArray stub = InstallerStub();
    const QString out = g_dir->path() + QStringLiteral("/Vantrel.exe");
    const QString zip = g_dir->path() + QStringLiteral("/Vantrel.zip");
    for (auto _ : state) {
        // As the Pack command does: the archive first, then the program with the archive behind it.
        if (!WriteArchive(zip, g_entries).ok || !WritePackage(out, stub, zip).ok) {
            state.SkipWithError("packing failed");
            return;
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * g_bytes);
    state.counters["size_MB"] = double(QFileInfo(out).size()) / kMegabyte;
}

void BM_InfoZip(benchmark::State& state)
{
    const QString out = g_dir->path() + QStringLiteral("/infozip.zip");
    for (auto _ : state) {
        QFile::remove(out);
        const os::ProcessResult r =
            os::runProgram({QStringLiteral("zip"), QStringLiteral("-6"), QStringLiteral("-r"), QStringLiteral("-q"),
                            out, QStringLiteral("Container")},
                           g_dir->path());
        if (r.exitCode != 0) {
            state.SkipWithError("zip failed");
            return;
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * g_bytes);
    state.counters["size_MB"] = double(QFileInfo(out).size()) / kMegabyte;
}

BENCHMARK(BM_ReadOnly)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Package)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_InfoZip)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    g_dir = &dir;
    if (!dir.isValid() || !MakeGroup()) {
        std::fprintf(stderr, "cannot make the group folder in %s\n", qPrintable(dir.path()));
        return 1;
    }
    std::printf("group folder: %d files, %.1f MB (installer program %.1f KB)\n", int(g_entries.size()),
                double(g_bytes) / kMegabyte, InstallerStub().size() / 1024.0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
