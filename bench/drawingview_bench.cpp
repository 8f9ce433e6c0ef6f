// The user's wait on a large drawing in the host: OPEN as a user opens it, and repaints of the
// drawing view.
//   taskset -c 2,3 build/bench/bench_drawingview [--entities N] [--drawing FILE.dxf] [--keep DIR]
//                                                [--runs R] [--no-open] [--benchmark_...]
// The drawing is the BOM benchmarks' (bomdrawing.h: 120,000 entities, 21 MB), and the same saved
// in the host's .dwg layout.
//
// OPEN end to end: build/bin/cadhost --headless runs a script of OPEN and QUIT (the drawing is
// read, painted in the view and closed), less the same host started with QUIT alone. The three
// runs take turns, R times (5 unless told); each figure is the best of them, with the median and
// the worst beside it, as other work on the machine spreads them. The same steps in this process
// tell where the time goes: the read, the first paint and the close.
//
// Repaint (Google Benchmark; R repetitions of each case, with their minimum, median and maximum):
// the drawing view (1024 x 655, as in the host's window) painted again after it was panned by a
// few pixels, at the window the drawing was saved with, at its extents and close up where the
// texts are read; painted again unchanged; and one frame of a block reference dragged with the
// cursor.
//
// Goals: OPEN of the DXF at 150 MB/s or more end to end, the .dwg's twice as fast as the DXF's;
// one repaint 50 ms or less.
#include "args.h"
#include "bomdrawing.h"
#include "memory.h"
#include "settle.h"

#include "drawingview.h"

#include "cad/application.h"
#include "cad/database.h"
#include "cad/documents.h"
#include "cad/drawingfile.h"
#include "cad/editor.h"
#include "cad/entities.h"
#include "cad/render.h"
#include "os/heap.h"
#include "os/registry.h"
#include "ui/execdialog.h"
#include "ui/messagebox.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

namespace {

const QSize kViewSize(1024, 655);

// Best, median and worst of a set of runs.
struct Spread {
    std::vector<double> runs;
    double best() const { return runs.empty() ? 0 : *std::min_element(runs.begin(), runs.end()); }
    double worst() const { return runs.empty() ? 0 : *std::max_element(runs.begin(), runs.end()); }
    double median() const
    {
        if (runs.empty())
            return 0;
        std::vector<double> v = runs;
        std::sort(v.begin(), v.end());
        return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    }
};

// ---- OPEN end to end --------------------------------------------------------------------------

// One cadhost run of a script; its seconds from start to exit, or -1 when it failed or the
// drawing was not opened.
double RunHost(const QString& dir, const QString& script)
{
    QProcess host;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("CADHOST_REGISTRY"), dir + QStringLiteral("/registry.db"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    host.setProcessEnvironment(env);
    host.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer timer;
    timer.start();
    host.start(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/cadhost"),
               {QStringLiteral("--headless"), QStringLiteral("--script"), script});
    if (!host.waitForFinished(-1) || host.exitStatus() != QProcess::NormalExit || host.exitCode() != 0)
        return -1;
    const double seconds = Seconds(timer);
    const QByteArray out = host.readAll();
    if (out.contains("Cannot") || !out.contains("Command: QUIT")) {
        std::fprintf(stderr, "bench_drawingview: the host said:\n%s\n", out.constData());
        return -1;
    }
    return seconds;
}

bool WriteScript(const QString& path, const QString& drawing)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (!drawing.isEmpty())
        file.write("OPEN\n" + QFile::encodeName(drawing) + "\n");
    file.write("QUIT\n");
    return file.flush();
}

bool MeasureOpen(const QString& dir, const QString& dxf, const QString& dwg, int runs)
{
    const QString empty = dir + QStringLiteral("/quit.scr"), openDxf = dir + QStringLiteral("/open-dxf.scr"),
                  openDwg = dir + QStringLiteral("/open-dwg.scr");
    if (!WriteScript(empty, {}) || !WriteScript(openDxf, dxf) || !WriteScript(openDwg, dwg))
        return false;
    Spread start, withDxf, withDwg;
    for (int run = 0; run < runs; ++run)
        for (auto [script, spread] : {std::pair{empty, &start}, {openDxf, &withDxf}, {openDwg, &withDwg}}) {
            const double s = RunHost(dir, script);
            if (s < 0) {
                std::fprintf(stderr, "bench_drawingview: cadhost failed on %s\n", qPrintable(script));
                return false;
            }
            spread->runs.push_back(s);
        }
    const int64_t dxfBytes = QFileInfo(dxf).size();
    std::printf("\nOPEN end to end: cadhost --headless, %d runs each\n", runs);
    std::printf("%-24s %8s %8s %8s\n", "seconds", "best", "median", "worst");
    for (auto [name, spread] : {std::pair{"QUIT alone", &start}, {"OPEN DXF, QUIT", &withDxf}, {"OPEN .dwg, QUIT", &withDwg}})
        std::printf("%-24s %8.3f %8.3f %8.3f\n", name, spread->best(), spread->median(), spread->worst());
    // The OPEN: the host with it less the host without it, best less best (median less median).
    const double dxfOpen = withDxf.best() - start.best(), dwgOpen = withDwg.best() - start.best();
    const double dxfMedian = withDxf.median() - start.median(), dwgMedian = withDwg.median() - start.median();
    std::printf("OPEN of the DXF %.3f s, %.0f MB/s end to end (goal 150; median %.0f MB/s)\n", dxfOpen,
                MegabytesPerSecond(dxfBytes, dxfOpen), MegabytesPerSecond(dxfBytes, dxfMedian));
    std::printf("OPEN of the .dwg %.3f s, %.2f times as fast as the DXF's (goal 2; median %.2f)\n", dwgOpen,
                dwgOpen > 0 ? dxfOpen / dwgOpen : 0.0, dwgMedian > 0 ? dxfMedian / dwgMedian : 0.0);
    return true;
}

// The steps of an OPEN in this process: read, first paint of the view, close.
bool MeasureSteps(const QString& path, QWidget& view, int runs)
{
    Spread read, paint, close;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        cad::Document* doc = cad::documentManager().openDocument(path);
        if (!doc)
            return false;
        read.runs.push_back(Seconds(timer));
        timer.restart();
        view.repaint();
        paint.runs.push_back(Seconds(timer));
        timer.restart();
        cad::documentManager().closeDocument(doc);
        close.runs.push_back(Seconds(timer));
        Settle();
    }
    const QString name = QFileInfo(path).fileName();
    for (auto [step, spread] : {std::pair{"read", &read}, {"first paint", &paint}, {"close", &close}})
        std::printf("%-24s %8.3f %8.3f %8.3f\n", qPrintable(name + QStringLiteral(": ") + QLatin1String(step)),
                    spread->best(), spread->median(), spread->worst());
    return true;
}

// ---- Repaints ---------------------------------------------------------------------------------

// The view window moved by a few pixels, back and forth, and the view painted again.
void Pan(benchmark::State& state, QWidget* view, cad::Database* db, cad::Extents3d window)
{
    db->setViewWindow(window);
    view->repaint();
    int step = 0;
    for (auto _ : state) {
        const cad::ViewTransform now = cad::viewOf(*db, view->size());
        const double dx = (step++ % 2 ? 8 : -8) / now.pixelsPerUnit();
        db->setViewWindow(cad::ViewTransform({now.center().x + dx, now.center().y}, now.height(), view->size()).window());
        view->repaint();
    }
}

void Unchanged(benchmark::State& state, QWidget* view, cad::Database* db, cad::Extents3d window)
{
    db->setViewWindow(window);
    view->repaint();
    for (auto _ : state)
        view->repaint();
}

// A block reference of the drawing follows the cursor, as a block dropped into the view does
// while it asks for its point: each frame is a cursor move and the view painted again.
void Drag(benchmark::State& state, QWidget* view, cad::Database* db, cad::Extents3d window, cad::ObjectId ref)
{
    db->setViewWindow(window);
    view->repaint();
    cad::SelectionSetName set;
    if (cad::ssAdd(ref, {}, &set) != cad::RTNORM) {
        state.SkipWithError("no selection set");
        return;
    }
    cad::Point3d from;
    {
        cad::ObjectPtr<cad::BlockReference> r(ref, cad::OpenMode::ForRead);
        from = r ? r->position() : cad::Point3d();
    }
    const cad::ViewTransform v = cad::viewOf(*db, view->size());
    cad::setInteractive(true);
    QTimer::singleShot(0, [&] {
        int step = 0;
        for (auto _ : state) {
            const QPointF pixel(300 + (step++ % 200) * 2, 300);
            cad::trackCursor(v.toWorld(pixel));
            view->repaint();
        }
        cad::pickPoint(v.toWorld(QPointF(300, 300)));
    });
    cad::Point3d placed;
    cad::dragGen(
        set, QStringLiteral("\nPoint: "),
        [from](const cad::Point3d& cursor, cad::Matrix3d& xform) {
            xform = cad::Matrix3d::translation(cursor - from);
            return cad::RTNORM;
        },
        &placed);
    cad::setInteractive(false);
    cad::ssFree(set);
}

// Keeps the minimum of each case's repetitions, to hold against the goal.
class GoalReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "min")
                best[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
    std::map<std::string, double> best;  // milliseconds
};

cad::ObjectId FirstReference(const cad::Database& db)
{
    cad::ObjectPtr<cad::BlockTableRecord> ms(db.modelSpaceId(), cad::OpenMode::ForRead);
    for (cad::ObjectId id : ms ? ms->entityIds() : std::vector<cad::ObjectId>{}) {
        cad::ObjectPtr<cad::BlockReference> r(id, cad::OpenMode::ForRead);
        if (r)
            return id;
    }
    return {};
}

}  // namespace

int main(int argc, char** argv)
{
    int entities = 100000, runs = 5;
    bool noOpen = false;
    QString keep, given;
    std::vector<char*> rest{argv[0]};
    if (!BenchArgs("bench_drawingview [--entities N] [--drawing FILE.dxf] [--keep DIR] [--runs R] [--no-open] "
                   "[--benchmark_...]")
             .count("--entities", &entities)
             .count("--runs", &runs)
             .text("--keep", &keep)
             .text("--drawing", &given)
             .flag("--no-open", &noOpen)
             .passOn("--benchmark_", &rest)
             .parse(argc, argv))
        return 2;
    // The heap as cadhost has it (host/main.cpp).
    os::useHugePagesForHeap(size_t(128) << 20);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("LC_ALL", "C");
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    QTemporaryDir temp;
    const QString dir = keep.isEmpty() ? temp.path() : QDir(keep).absolutePath();
    QDir().mkpath(dir);
    const QString dxf = given.isEmpty() ? dir + QStringLiteral("/bom.dxf") : QFileInfo(given).absoluteFilePath();
    if (given.isEmpty() && !QFileInfo::exists(dxf) && !GenerateBomDrawing(dxf, entities))
        return 1;
    const QString dwg = dir + QStringLiteral("/") + QFileInfo(dxf).completeBaseName() + QStringLiteral(".dwg");
    {
        cad::Database db(false);
        if (cad::readDrawingFile(db, dxf.toStdString()) != cad::Es::eOk || db.saveAs(dwg.toStdString()) != cad::Es::eOk) {
            std::fprintf(stderr, "bench_drawingview: cannot read %s or write %s\n", qPrintable(dxf), qPrintable(dwg));
            return 1;
        }
        cad::ObjectPtr<cad::BlockTableRecord> ms(db.modelSpaceId(), cad::OpenMode::ForRead);
        std::printf("bench_drawingview: %lld entities in model space, DXF %.2f MB, .dwg %.2f MB\n",
                    ms ? (long long)ms->entityIds().size() : 0LL, double(QFileInfo(dxf).size()) / 1e6,
                    double(QFileInfo(dwg).size()) / 1e6);
    }
    if (!noOpen && !MeasureOpen(dir, dxf, dwg, runs))
        return 1;

    // The host as cadhost starts it headless, with its drawing view alone.
    os::setRegistryPath(dir + QStringLiteral("/registry.db"));
    cad::setHeadless(true);
    cad::setInteractive(false);
    ui::setMessageBoxAnswerer([](const ui::MessageBoxRequest& box) { return ui::defaultAnswer(box.type); });
    ui::setDialogHook([](QDialog&) {});
    DrawingView view;
    view.resize(kViewSize);
    view.show();
    Settle();

    std::printf("\nThe steps of an OPEN in this process, %d runs each\n%-24s %8s %8s %8s\n", runs, "seconds", "best",
                "median", "worst");
    if (!MeasureSteps(dxf, view, runs) || !MeasureSteps(dwg, view, runs))
        return 1;

    cad::Document* doc = cad::documentManager().openDocument(dxf);
    if (!doc)
        return 1;
    cad::Database* db = doc->database();
    const cad::Extents3d saved = cad::viewOf(*db, kViewSize).window();
    const cad::Extents3d extents = cad::ViewTransform::zoomExtents(db->extents(), kViewSize).window();
    const cad::Extents3d close = cad::ViewTransform({500, 50}, 40, kViewSize).window();
    const cad::ObjectId ref = FirstReference(*db);

    const auto add = [runs](benchmark::internal::Benchmark* b) {
        b->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Repetitions(runs)
            ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
            ->ComputeStatistics("max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); });
    };
    QWidget* v = &view;
    add(benchmark::RegisterBenchmark("PanAtSavedWindow", Pan, v, db, saved));
    add(benchmark::RegisterBenchmark("PanAtExtents", Pan, v, db, extents));
    add(benchmark::RegisterBenchmark("PanCloseUp", Pan, v, db, close));
    add(benchmark::RegisterBenchmark("Unchanged", Unchanged, v, db, saved));
    add(benchmark::RegisterBenchmark("DragBlockFrame", Drag, v, db, saved, ref));

    int benchArgc = int(rest.size());
    benchmark::Initialize(&benchArgc, rest.data());
    GoalReporter reporter;
    std::printf("\n");
    std::fflush(stdout);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    double worst = 0;
    for (const auto& [name, ms] : reporter.best)
        worst = std::max(worst, ms);
    std::printf("\nslowest repaint %.1f ms, the best of its runs (goal 50)\n", worst);
    cad::documentManager().closeAllDocuments();
    os::setRegistryPath(QString());
    return 0;
}
