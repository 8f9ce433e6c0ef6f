// The directory tree read from 5000 folders, and a Document Tree's list made again from 2000
// files, each beside a bare walk of the same folders.
//   build/bench/bench_treefolders [--benchmark_...]
// The folders are made once in a temporary folder ($TMPDIR) and removed at the end.
#include "blockfolders/doctreelistctrl.h"
#include "blockfolders/doctreewnd.h"
#include "folderpanes/dirtree.h"

#include "os/files.h"
#include "widgetbench.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <memory>

namespace {

// The checks expect kTopFolders * (1 + kInnerFolders) folders, which counts each group folder as
// well as its parts.
constexpr int kTopFolders = 50;
constexpr int kInnerFolders = 99;  // 50 + 50 x 99 = 5000 folders
constexpr int kDocuments = 2000;

// RunWidgetBenchmarks sets this to its temporary folder before MakeFolders runs and resets it to
// null afterwards. Tree and Documents dereference it, so they can only be used in that span.
QTemporaryDir* g_dir = nullptr;

QString Tree()
{
    return g_dir->path() + QStringLiteral("/tree/");
}

QString Documents()
{
    return g_dir->path() + QStringLiteral("/docs/");
}

bool MakeFolders()
{
    // mkpath creates each group folder along with its first part. Any failure makes
    // RunWidgetBenchmarks return 1 without running anything.
    for (int i = 0; i < kTopFolders; ++i)
        for (int j = 0; j < kInnerFolders; ++j)
            if (!QDir().mkpath(Tree() + QString::asprintf("group%02d/part%02d", i, j)))
                return false;
    static const char* const kinds[] = {"txt", "pdf", "png", "doc", "dwg", "xls"};
    QDir().mkpath(Documents());
    // The files are only created, so each is empty. Their extensions cycle through the six kinds;
    // for example, i = 7 gives doc0007.pdf.
    for (int i = 0; i < kDocuments; ++i) {
        QFile file(Documents() + QString::asprintf("doc%04d.%s", i, kinds[i % 6]));
        if (!file.open(QIODevice::WriteOnly))
            return false;
    }
    return true;
}

// Each subfolder adds itself plus everything below it. For Tree() this gives 50 groups + 4950
// parts = 5000.
int WalkFolders(const QString& folder)
{
    int count = 0;
    for (const os::DirEntry& entry : os::listFolder(folder, QStringLiteral("*"), os::ListFolders))
        count += 1 + WalkFolders(folder + entry.name + u'/');
    return count;
}

// Only descendants are counted, not the item itself, so the root does not add one to the 5000.
int CountItems(const QTreeWidgetItem* item)
{
    int count = item->childCount();
    for (int i = 0; i < item->childCount(); ++i)
        count += CountItems(item->child(i));
    return count;
}

void BM_WalkFolders(benchmark::State& state)
{
    for (auto _ : state)
        if (WalkFolders(Tree()) != kTopFolders * (1 + kInnerFolders))
            state.SkipWithError("the walk did not find every folder");
}

void BM_FillTree(benchmark::State& state)
{
    // The tree and its root path are set up once, so only FillTree and the count are timed.
    CDirTree tree;
    tree.SetRootPath(Tree());
    for (auto _ : state) {
        tree.FillTree();
        if (CountItems(tree.RootItem()) != kTopFolders * (1 + kInnerFolders))
            state.SkipWithError("the tree did not show every folder");
    }
}

void BM_ListFiles(benchmark::State& state)
{
    for (auto _ : state)
        if (os::listFolder(Documents(), QStringLiteral("*.*"), os::ListFiles).size() != kDocuments)
            state.SkipWithError("the listing did not find every file");
}

// The frame as the folder node makes it, on the documents.
class DocFrame : public CDocTreeWnd {
public:
    // The panes are filled once here, so the timed loop measures only Rescan.
    DocFrame() : CDocTreeWnd(0, QString(), nullptr)
    {
        SetRootPath(Documents());
        FillPanes();
    }
};

void BM_DocumentRescan(benchmark::State& state)
{
    DocFrame frame;
    for (auto _ : state) {
        frame.List()->Rescan();
        // The check uses "<", so rows beyond the files do not count as a failure.
        if (frame.List()->GetItemCount() < kDocuments)
            state.SkipWithError("the list did not show every file");
    }
}

BENCHMARK(BM_WalkFolders)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillTree)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DocumentRescan)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // MakeFolders runs once, after g_dir points at the temporary folder.
    return RunWidgetBenchmarks(argc, argv, g_dir, [] { return MakeFolders(); });
}
