// Opening a Block List folder of 2000 drawings written by the host: by reading every drawing's
// preview, and from the quick-view cache; beside them the time to only read the drawings' bytes.
//   build/bench/bench_blocklist [--benchmark_...]
// The drawings are made once in a temporary folder ($TMPDIR) and removed at the end.
#include "blockfolders/blocklistctrl.h"
#include "sampledrawing.h"

#include "os/files.h"
#include "widgetbench.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kDrawings = 2000;

QTemporaryDir* g_dir = nullptr;

QString Folder()
{
    return g_dir->path() + u'/';
}

// The sample drawing copied under 2000 names.
bool MakeFolder()
{
    const QString first = Folder() + QStringLiteral("block0000.dwg");
    if (!WriteSampleDrawing(first))
        return false;
    for (int i = 1; i < kDrawings; ++i)
        if (!QFile::copy(first, Folder() + QString::asprintf("block%04d.dwg", i)))
            return false;
    return true;
}

std::unique_ptr<CBlockListCtrl> MakeList()
{
    auto list = std::make_unique<CBlockListCtrl>(0, QString(), nullptr);
    list->SetFolderPath(Folder());
    list->SetImageSizes(32, 32, 16, 15);
    list->OnCreate();
    return list;
}

void BM_ReadBytesOnly(benchmark::State& state)
{
    for (auto _ : state) {
        qint64 total = 0;
        for (const os::DirEntry& entry : os::listFolder(Folder(), QStringLiteral("*.dwg"), os::ListFiles)) {
            QFile file(Folder() + entry.name);
            if (file.open(QIODevice::ReadOnly))
                total += file.readAll().size();
        }
        benchmark::DoNotOptimize(total);
    }
}

void BM_OpenWithoutCache(benchmark::State& state)
{
    auto list = MakeList();
    list->DeleteQuickView();
    for (auto _ : state) {
        list->LoadFolder();
        if (list->LoadedFromQuickView() || list->GetItemCount() != kDrawings)
            state.SkipWithError("the folder was not scanned whole");
    }
}

void BM_OpenWithCache(benchmark::State& state)
{
    auto list = MakeList();
    list->LoadFolder();
    if (!list->WriteQuickView())
        state.SkipWithError("the cache could not be written");
    for (auto _ : state) {
        list->LoadFolder();
        if (!list->LoadedFromQuickView() || list->GetItemCount() != kDrawings)
            state.SkipWithError("the cache was not used");
    }
    list->DeleteQuickView();
}

BENCHMARK(BM_ReadBytesOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenWithoutCache)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenWithCache)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return RunWidgetBenchmarks(argc, argv, g_dir, [] { return MakeFolder(); });
}
