// The BOM page on a large drawing, against ezdxf. A DXF of N tagged entities (lines, arcs,
// circles, polylines, texts and block references in 500 groups, one in ten with a sub-item) and
// N/5 untagged lines is written by tests/bom/scripts/bom_counts.py; ezdxf reads it and counts the
// entities by their "VANTREL" data (the script times itself); then the drawing is opened in the
// host with TvTavelin's BOM page, timed until the page's rows are complete, and every group's
// count and length is compared with ezdxf's (lengths to 1e-6, relative). Last, a General BOM
// page's Refresh BOM counts the same drawing by its rules.
//   build/bench/bench_bomcount [--entities N] [--keep DIR]
// The host's reads are timed alone too, of the DXF and of the same drawing in the host's .dwg
// layout, with the memory the DXF read adds to the process's peak per entity.
// It fails (exit 1) when a group differs. Goals: the BOM page thirty times faster than ezdxf, its
// own counting (the page's time after the host's open) at 1 us per counted entity or less.
#include "args.h"
#include "memory.h"
#include "modulehost.h"

#include "cad/database.h"
#include "cad/linker.h"
#include "os/registry.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <cmath>
#include <cstdio>
#include <optional>

namespace {

struct Group {
    QString id, name;
    long count = 0;
    double length = 0;
};
using Groups = QMap<QString, Group>;  // by ID and name, case folded

QString GroupKey(const QString& id, const QString& name) { return id.toCaseFolded() + u'\x1f' + name.toCaseFolded(); }

// Runs the script; its output, or nothing after a message when it failed.
std::optional<QByteArray> Python(const QStringList& args, QByteArray* errors = nullptr)
{
    QProcess python;
    python.start(QStringLiteral(VANTREL_PYTHON3), args);
    if (!python.waitForFinished(-1) || python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0) {
        std::fprintf(stderr, "bench_bomcount: python3 %s failed:\n%s\n", qPrintable(args.join(u' ')),
                     python.readAllStandardError().constData());
        return std::nullopt;
    }
    if (errors)
        *errors = python.readAllStandardError();
    return python.readAllStandardOutput();
}

// One group a line, "ID|name|count|length".
Groups ParseEzdxf(const QByteArray& text)
{
    Groups groups;
    for (const QString& line : QString::fromUtf8(text).split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList f = line.split(u'|');
        if (f.size() == 4)
            groups.insert(GroupKey(f[0], f[1]), {f[0], f[1], f[2].toLong(), f[3].toDouble()});
    }
    return groups;
}

// The configuration: one group with a BOM page (shown first) and a General BOM page whose rules
// count every block reference by its name and every other kind in a group of its own.
bool Configure(const QString& dir, const QString& binDir)
{
    if (!MakeModuleFolder(dir, binDir) || !QDir().mkpath(dir + QStringLiteral("/bin/Container/G/GenBOM")))
        return false;
    bool ok = true;
    const auto key = [&ok](const QString& path, std::initializer_list<std::pair<const char*, QVariant>> values) {
        os::HKEY k = 0;
        ok = ok && os::RegCreateKeyEx(os::HKEY_LOCAL_MACHINE, path, &k) == os::ERROR_SUCCESS;
        for (const auto& [name, value] : values)
            ok = ok && (value.typeId() == QMetaType::QString
                            ? os::RegSetString(k, QString::fromLatin1(name), value.toString())
                            : os::RegSetDword(k, QString::fromLatin1(name), value.toUInt())) == os::ERROR_SUCCESS;
        os::RegCloseKey(k);
    };
    os::setRegistryPath(dir + QStringLiteral("/registry.db"));
    key(kRootKey, {{"DYNALOAD", 1u}, {"DYNAGENBOM", 0u}, {"SHOWTIP", 0u}, {"Default", QStringLiteral("G")}});
    key(kRootKey + QStringLiteral("TL_ITEM_SEQUENCE"), {{"ITEMNUM", 1u}, {"ITEM0", QStringLiteral("G")}});
    const QString group = kRootKey + QStringLiteral("Container\\G\\");
    key(group, {{"Default", QStringLiteral("BOM")}});
    key(group + QStringLiteral("TL_ITEM_SEQUENCE"),
        {{"ITEMNUM", 2u}, {"ITEM0", QStringLiteral("BOM")}, {"ITEM1", QStringLiteral("GenBOM")}});
    for (const auto& [page, type] : {std::pair{"BOM", 3u}, std::pair{"GenBOM", 4u}})
        key(group + QStringLiteral("Container\\") + QLatin1String(page),
            {{"TYPE", type}, {"LOCK", 0u}, {"HIDE", 0u}, {"ARCLEN", 1u}, {"CIRCLELEN", 1u}, {"NUMACC", 8u}});
    os::setRegistryPath(QString());

    QByteArray rules = "[GENBOM_INFO]\r\nITEMNUM=6\r\n[ITEM0]\r\nENTNAME=\r\nUSINGBLK=V\r\n";
    const char* kinds[] = {"Line", "ARC", "Circle", "LWPLINE", "TEXT"};
    for (int i = 0; i < 5; ++i)
        rules += QStringLiteral("[ITEM%1]\r\nENTNAME=%2\r\nUSINGBLK= \r\nLAYER=\r\nCOLOR=\r\nLINETYPE=\r\n"
                                "BOMID=K%1\r\nBOMName=%2\r\nBOMMemo=\r\n")
                     .arg(i + 1)
                     .arg(QLatin1String(kinds[i]))
                     .toLatin1();
    QFile file(dir + QStringLiteral("/bin/Container/G/GenBOM/GENBOM.dat"));
    return ok && file.open(QIODevice::WriteOnly) && file.write(rules) == rules.size();
}

// The shown BOM tree list of a page: the General BOM page's sits in its rule window.
QTreeWidget* ShownTree(bool general)
{
    for (QWidget* w : QApplication::allWidgets()) {
        auto* tree = qobject_cast<QTreeWidget*>(w);
        if (!tree || !tree->isVisible() || qstrcmp(w->metaObject()->className(), "CColumnTree") != 0)
            continue;
        bool inRuleWindow = false;
        for (QWidget* up = w->parentWidget(); up; up = up->parentWidget())
            inRuleWindow = inRuleWindow || qstrcmp(up->metaObject()->className(), "CGenBomRuleWnd") == 0;
        if (inRuleWindow == general)
            return tree;
    }
    return nullptr;
}

// Opens the tree's context menu as a right click does and chooses the command of that text.
bool RunMenuCommand(QTreeWidget* tree, const QString& text)
{
    const QPoint at = tree->viewport()->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, tree->viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(tree->viewport(), &event);
    QMenu* menu = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<QMenu*>(w); m && m->isVisible())
            menu = m;
    if (!menu) {
        std::fprintf(stderr, "bench_bomcount: no context menu opened\n");
        return false;
    }
    for (QAction* action : menu->actions())
        if (action->text() == text && action->isEnabled()) {
            menu->close();
            action->trigger();
            return true;
        }
    menu->close();
    std::fprintf(stderr, "bench_bomcount: no enabled command \"%s\" in the context menu\n", qPrintable(text));
    return false;
}

bool ClickTab(const QString& page)
{
    for (QWidget* w : QApplication::allWidgets())
        if (auto* tabs = qobject_cast<QTabBar*>(w); tabs && tabs->isVisible())
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->tabText(i) == page) {
                    tabs->setCurrentIndex(i);
                    Settle();
                    return true;
                }
    return false;
}

// The group rows of the drawing row whose label begins with the file name.
Groups Rows(QTreeWidget* tree, const QString& fileName, long* drawingCount)
{
    Groups groups;
    for (int i = 0; tree && i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* drawing = tree->topLevelItem(i);
        if (!drawing->text(0).startsWith(fileName + QStringLiteral(" <")))
            continue;
        *drawingCount = drawing->text(2).toLong();
        for (int g = 0; g < drawing->childCount(); ++g) {
            const QTreeWidgetItem* row = drawing->child(g);
            groups.insert(GroupKey(row->text(0), row->text(1)),
                          {row->text(0), row->text(1), row->text(2).toLong(), row->text(3).toDouble()});
        }
    }
    return groups;
}

// The differences, one a line; empty when the groups agree.
QStringList Compare(const Groups& ours, const Groups& theirs)
{
    QStringList differences;
    for (auto it = theirs.begin(); it != theirs.end(); ++it) {
        const auto found = ours.find(it.key());
        if (found == ours.end()) {
            differences << QStringLiteral("missing %1|%2").arg(it->id, it->name);
            continue;
        }
        const double scale = std::max({1.0, std::abs(it->length), std::abs(found->length)});
        if (found->count != it->count || std::abs(found->length - it->length) > 1e-6 * scale)
            differences << QStringLiteral("%1|%2: ours %3 %4, ezdxf %5 %6")
                               .arg(it->id, it->name)
                               .arg(found->count)
                               .arg(found->length, 0, 'f', 6)
                               .arg(it->count)
                               .arg(it->length, 0, 'f', 6);
    }
    for (auto it = ours.begin(); it != ours.end(); ++it)
        if (!theirs.contains(it.key()))
            differences << QStringLiteral("extra %1|%2").arg(it->id, it->name);
    return differences;
}

}  // namespace

int main(int argc, char** argv)
{
    int entities = 100000;
    QString keep;
    if (!BenchArgs("bench_bomcount [--entities N] [--keep DIR]")
             .count("--entities", &entities)
             .text("--keep", &keep)
             .parse(argc, argv))
        return 2;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("LC_ALL", "C");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);  // as cadhost: the module may load WebEngine
    QApplication app(argc, argv);
    const QString binDir = InstallBinDir();
    const QString script = QStringLiteral(VANTREL_SOURCE_DIR "/tests/bom/scripts/bom_counts.py");
    QTemporaryDir temp;
    const QString dir = keep.isEmpty() ? temp.path() : QDir(keep).absolutePath();
    QDir(dir).removeRecursively();
    QDir().mkpath(dir);
    const QString drawing = dir + QStringLiteral("/bom.dxf");

    std::printf("bench_bomcount: %d tagged entities and %d untagged in %s\n", entities, entities / 5,
                qPrintable(drawing));
    std::fflush(stdout);
    if (!Python({script, QStringLiteral("generate"), drawing, QString::number(entities)}))
        return 1;
    QByteArray timing;
    const auto counted = Python({script, QStringLiteral("count"), drawing}, &timing);
    if (!counted)
        return 1;
    const Groups expected = ParseEzdxf(*counted);
    const QRegularExpressionMatch seconds =
        QRegularExpression(QStringLiteral("# ([0-9.]+) s")).match(QString::fromUtf8(timing));
    const double ezdxfSeconds = seconds.hasMatch() ? seconds.captured(1).toDouble() : -1;

    if (!Configure(dir, binDir)) {
        std::fprintf(stderr, "bench_bomcount: cannot make the configuration in %s\n", qPrintable(dir));
        return 1;
    }
    os::setRegistryPath(dir + QStringLiteral("/registry.db"));
    HeadlessHost host("bench_bomcount");

    // The host's read alone, without the plug-in: the first read of the DXF (what it adds to the
    // process's peak memory), the same again as the BOM page's open below reads it (with the
    // memory the first one gave back), then the same drawing saved in the host's own layout.
    const QString dwg = dir + QStringLiteral("/bom-saved.dwg");
    QElapsedTimer timer;
    int64_t peakBytes = 0;
    long hostEntities = 0;
    double firstSeconds = -1, hostSeconds = -1, dwgSeconds = -1;
    {
        const PeakGrowth peak;
        timer.start();
        cad::Document* alone = cad::documentManager().openDocument(drawing);
        firstSeconds = Seconds(timer);
        peakBytes = peak.bytes();
        if (alone) {
            cad::ObjectPtr<cad::BlockTableRecord> ms(alone->database()->modelSpaceId(), cad::OpenMode::ForRead);
            hostEntities = ms ? long(ms->entityIds().size()) : 0;
            cad::SaveOptions options;
            options.withPreview = false;
            if (alone->database()->saveAs(dwg.toStdString(), options) != cad::Es::eOk)
                std::fprintf(stderr, "bench_bomcount: cannot save %s\n", qPrintable(dwg));
            cad::documentManager().closeDocument(alone);
        }
        Settle();
        timer.restart();
        if (cad::Document* again = cad::documentManager().openDocument(drawing)) {
            hostSeconds = Seconds(timer);
            cad::documentManager().closeDocument(again);
        }
        Settle();
        timer.restart();
        if (cad::Document* saved = cad::documentManager().openDocument(dwg)) {
            dwgSeconds = Seconds(timer);
            cad::documentManager().closeDocument(saved);
        }
        Settle();
    }

    if (!cad::loadModule(dir + QStringLiteral("/bin/TvTavelin.arx"))) {
        std::fprintf(stderr, "bench_bomcount: cannot load the module\n");
        return 1;
    }
    Settle();

    // Opened with the BOM page shown, until its rows are complete.
    timer.restart();
    if (!cad::documentManager().openDocument(drawing)) {
        std::fprintf(stderr, "bench_bomcount: the host cannot open %s\n", qPrintable(drawing));
        return 1;
    }
    const double opened = Seconds(timer);
    Settle();
    long drawingCount = -1;
    const Groups ours = Rows(ShownTree(false), QStringLiteral("bom.dxf"), &drawingCount);
    const double oursSeconds = Seconds(timer);

    // The General BOM page: its Refresh BOM.
    double refreshSeconds = -1;
    long generalCount = -1;
    int generalGroups = 0;
    if (ClickTab(QStringLiteral("GenBOM"))) {
        if (QTreeWidget* general = ShownTree(true)) {
            timer.restart();
            if (RunMenuCommand(general, QStringLiteral("Refresh BOM"))) {
                Settle();
                refreshSeconds = Seconds(timer);
            }
            generalGroups = int(Rows(general, QStringLiteral("bom.dxf"), &generalCount).size());
        }
    }
    cad::unloadModule(dir + QStringLiteral("/bin/TvTavelin.arx"));
    os::setRegistryPath(QString());

    const QStringList differences = Compare(ours, expected);
    long expectedTotal = 0;
    for (const Group& g : expected)
        expectedTotal += g.count;
    std::printf("%-34s %10s\n", "", "seconds");
    std::printf("%-34s %10.3f\n", "ezdxf: read and count", ezdxfSeconds);
    std::printf("%-34s %10.3f  (%.1f times ezdxf's speed; goal 30)\n", "BOM page: open until rows complete",
                oursSeconds, ezdxfSeconds > 0 && oursSeconds > 0 ? ezdxfSeconds / oursSeconds : 0.0);
    std::printf("%-34s %10.3f\n", "  of it the host's open", opened);
    // The page counts while the drawing opens: its part is what the open takes beyond the read.
    const double counting = oursSeconds - hostSeconds;
    std::printf("%-34s %10.3f  (%.2f us per counted entity; goal 1)\n", "  of it the page's counting", counting,
                drawingCount > 0 ? counting * 1e6 / double(drawingCount) : 0.0);
    const int64_t dxfBytes = QFileInfo(drawing).size(), dwgBytes = QFileInfo(dwg).size();
    std::printf("%-34s %10.3f  (%.0f MB/s; goal 150)\n", "the host's read without the plug-in", hostSeconds,
                MegabytesPerSecond(dxfBytes, hostSeconds));
    std::printf("%-34s %10.3f  (%.0f MB/s; %.0f bytes per entity of %ld at the peak; goal 400)\n",
                "  the first read", firstSeconds, MegabytesPerSecond(dxfBytes, firstSeconds),
                hostEntities > 0 ? double(peakBytes) / double(hostEntities) : 0.0, hostEntities);
    std::printf("%-34s %10.3f  (%.0f MB/s, %.2f MB; %.2f times as fast as the DXF; goal 2)\n",
                "  the same drawing as .dwg", dwgSeconds, MegabytesPerSecond(dwgBytes, dwgSeconds), double(dwgBytes) / 1e6,
                dwgSeconds > 0 ? hostSeconds / dwgSeconds : 0.0);
    std::printf("%-34s %10.3f  (%d groups, %ld rows counted)\n", "General BOM page: Refresh BOM", refreshSeconds,
                generalGroups, generalCount);
    std::printf("groups: %lld ours, %lld ezdxf; drawing count %ld ours, %ld ezdxf\n", (long long)ours.size(),
                (long long)expected.size(), drawingCount, expectedTotal);
    if (!differences.isEmpty() || drawingCount != expectedTotal || expected.isEmpty()) {
        std::printf("FAILED: %lld groups differ\n", (long long)differences.size());
        for (const QString& d : differences.mid(0, 20))
            std::printf("  %s\n", qPrintable(d));
        return 1;
    }
    std::printf("every group's count and length agree\n");
    return 0;
}
