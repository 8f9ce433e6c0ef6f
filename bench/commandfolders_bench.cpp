// Loading the command folders: a Command List of 1000 items, a Command Tree of 1000 nodes on five
// levels and a Software Tablet of 500 buttons; beside each, the time to only read the items'
// registry values and icon files.
//   build/bench/bench_commandfolders [--benchmark_...]
// The configuration is written once into a registry file and a module folder of its own in a
// temporary folder ($TMPDIR), removed at the end.
#include "bar/app/globals.h"
#include "bar/base/loadbmpfile.h"
#include "bar/base/pathutils.h"
#include "bar/base/registrykey.h"
#include "bar/nodes/barnode.h"
#include "commandfolders/commandlist/commandlistctrl.h"
#include "commandfolders/commandtree/commandtreectrl.h"
#include "commandfolders/softtablet/softtabletwnd.h"

#include "ui/messagebox.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <functional>
#include <memory>

namespace {

constexpr int kListItems = 1000;
constexpr int kTabletItems = 500;
// The tree's levels: 10 top nodes, three children each, the fifth level filled up to 1000 nodes.
constexpr int kTreeLevels[] = {10, 30, 90, 270, 600};

const QString kBase = QLatin1String(kRootRegistryKey);
QString ListKey() { return kBase + QStringLiteral("Bench\\List\\Container\\"); }
QString TreeKey() { return kBase + QStringLiteral("Bench\\Tree\\Container\\"); }
QString TabletKey() { return kBase + QStringLiteral("Bench\\Tablet\\Container\\"); }
QString Folder(const char* name) { return GetModuleFolder() + QStringLiteral("Container/") + name + u'/'; }

QByteArray Bitmap(QSize size, QRgb colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QFile file(QDir::tempPath() + QStringLiteral("/bench-icon.bmp"));
    if (image.save(file.fileName(), "BMP") && file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    file.remove();
    return bytes;
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(path.left(path.lastIndexOf(u'/')));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

// One item key with its values, and its icons in its folder.
void WriteItem(const QString& key, const QString& folder, const QStringList& icons, const QList<QByteArray>& bitmaps)
{
    CRegistryKey k;
    k.Create(os::HKEY_LOCAL_MACHINE, key);
    k.SetString(QStringLiteral("COMMAND"), QStringLiteral("\\e\\e\\e(princ \"%NOWPATH%\")\\n"));
    for (int i = 0; i < icons.size(); ++i) {
        k.SetString(icons.size() == 2 ? QString(i ? "SIMG" : "LIMG") : QStringLiteral("IMG"), QStringLiteral("icon%1.bmp").arg(i));
        WriteFile(folder + QStringLiteral("icon%1.bmp").arg(i), bitmaps[i]);
    }
    k.SetString(QStringLiteral("LOADPRG"), QString());
    k.SetDword(QStringLiteral("LOCK"), 0);
}

bool MakeConfiguration()
{
    const QByteArray large = Bitmap(QSize(32, 32), qRgb(40, 90, 220));
    const QByteArray small = Bitmap(QSize(16, 15), qRgb(40, 90, 220));
    // The root as the node the order writes go through: it is always held.
    CBarNode root;
    root.SetRegKey(QLatin1String(kRootRegistryKey));
    QStringList order;
    for (int i = 0; i < kListItems; ++i) {
        const QString name = QString::asprintf("Item %04d", i);
        WriteItem(ListKey() + name + u'\\', Folder("List") + name + u'/', {"L", "S"}, {large, small});
        order << name;
    }
    CBarNode::WriteOrderKey(root, ListKey() + QStringLiteral("TL_ITEM_SEQUENCE\\"), order);

    order.clear();
    for (int i = 0; i < kTabletItems; ++i) {
        const QString name = QString::asprintf("Button %03d", i);
        WriteItem(TabletKey() + name + u'\\', Folder("Tablet") + name + u'/', {"I"}, {small});
        order << name;
    }
    CBarNode::WriteOrderKey(root, TabletKey() + QStringLiteral("TL_ITEM_SEQUENCE\\"), order);

    // Level by level: each node of a level is the child of a node of the level above, in turn.
    QList<QPair<QString, QString>> level{{TreeKey(), Folder("Tree")}};
    for (int count : kTreeLevels) {
        QList<QPair<QString, QString>> next;
        for (int i = 0; i < count; ++i) {
            const auto& [parentKey, parentFolder] = level[i % level.size()];
            const QString name = QString::asprintf("Node %03d", i);
            const QString key = parentKey + name + u'\\';
            const QString folder = parentFolder + name + u'/';
            WriteItem(key, folder, {"I"}, {large});
            next.append({key + QStringLiteral("Container\\"), folder});
        }
        level = next;
    }
    return true;
}

// The values and icons of every item key below `key`, read the way the folders read them.
int ReadValuesAndIcons(const QString& key, const QString& folder, bool recurse)
{
    CRegistryKey container;
    if (!container.Open(os::HKEY_LOCAL_MACHINE, key))
        return 0;
    QStringList names;
    CBarNode::ReadSubKeyNames(container, names);
    int read = 0;
    for (const QString& name : names) {
        CRegistryKey item;
        if (!item.Open(os::HKEY_LOCAL_MACHINE, key + name + u'\\'))
            continue;
        QString text;
        for (const char* value : {"COMMAND", "LIMG", "SIMG", "IMG", "LOADPRG"})
            if (item.GetString(QLatin1String(value), text) && text.endsWith(QLatin1String(".bmp"))) {
                QPixmap bitmap;
                read += LoadBmpFile(folder + name + u'/' + text, bitmap) ? 1 : 0;
            }
        uint32_t lock = 0;
        item.GetDword(QStringLiteral("LOCK"), lock);
        if (recurse)
            read += ReadValuesAndIcons(key + name + QStringLiteral("\\Container\\"), folder + name + u'/', true);
    }
    return read;
}

void BM_ListReadOnly(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadValuesAndIcons(ListKey(), Folder("List"), false));
}

void BM_ListLoad(benchmark::State& state)
{
    for (auto _ : state) {
        CCommandListCtrl list(0, ListKey(), nullptr);
        list.SetFolder(Folder("List"));
        list.OnCreate();
        if (list.GetItemCount() != kListItems)
            state.SkipWithError("the list did not load whole");
    }
}

void BM_TreeReadOnly(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadValuesAndIcons(TreeKey(), Folder("Tree"), true));
}

void BM_TreeLoad(benchmark::State& state)
{
    for (auto _ : state) {
        CCommandTreeCtrl tree(0, TreeKey(), nullptr);
        tree.SetFolder(Folder("Tree"));
        tree.OnCreate();
        if (tree.topLevelItemCount() != kTreeLevels[0])
            state.SkipWithError("the tree did not load");
    }
}

void BM_TabletReadOnly(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadValuesAndIcons(TabletKey(), Folder("Tablet"), false));
}

void BM_TabletLoad(benchmark::State& state)
{
    for (auto _ : state) {
        auto tablet = std::make_unique<CSoftTabletWnd>(0, TabletKey(), nullptr);
        tablet->SetGrid(3, QSize(34, 34), QSize(32, 32), QSize(16, 15));
        tablet->OnCreate();
        if (tablet->Pane()->ButtonCount() != kTabletItems)
            state.SkipWithError("the tablet did not load whole");
    }
}

BENCHMARK(BM_ListReadOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TreeReadOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TreeLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TabletReadOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TabletLoad)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    // A registry of its own: the person's configuration is never touched.
    qputenv("CADHOST_REGISTRY", QFile::encodeName(dir.path() + QStringLiteral("/registry.db")));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::setMessageBoxAnswerer([](const ui::MessageBoxRequest& request) { return ui::defaultAnswer(request.type); });
    SetModuleFolder(dir.path());
    if (!MakeConfiguration())
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
