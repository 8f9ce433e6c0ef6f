// The bar at growing configurations: start-up until the bar is shown, a switch to another
// application group and back, the unload, and the peak memory, measured in one run.
//   build/bench/bench_barscale [--repeat N] [--only NAME]... [--keep DIR]
//
// A configuration is G groups x P out-bar pages x F Block List folders, as an organisation with
// many application groups has them. Each gets a folder of its own in $TMPDIR with its registry
// file and a module folder (a copy of TvTavelin.arx beside a link to the system folder, so that
// its Container/ is its own); the "+dwg" variants put 20 drawings into every Block List folder.
// Every run of a configuration is a child process that does what cadhost does at its start
// (application, main window, a new drawing) and loads the module, so that its peak memory (the
// child's maximum resident size) is its own. Columns:
//   start-up     from the start of the process until the bar is shown and its events are done
//   module load  the part of it from loading the module
//   switch       choosing the second group in the selector (its first showing), until done
//   switch back  choosing the first group again
//   unload       unloading the module
// The times are the median of the runs. --keep leaves the configurations in DIR for a profiler
// (cadhost --headless --load DIR/NAME/bin/TvTavelin.arx with CADHOST_REGISTRY=DIR/NAME/registry.db).
#include "args.h"
#include "modulehost.h"
#include "sampledrawing.h"

#include "cad/controlbar.h"
#include "cad/linker.h"
#include "os/registry.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kDrawingsPerFolder = 20;

struct Shape {
    const char* name;
    int groups, pages, folders;
    bool drawings;
};

const Shape kShapes[] = {
    {"1x1x1", 1, 1, 1, false},        {"2x1x1", 2, 1, 1, false},     {"10x10x10", 10, 10, 10, false},
    {"25x10x10", 25, 10, 10, false},  {"50x10x10", 50, 10, 10, false}, {"1x1x1+dwg", 1, 1, 1, true},
    {"10x10x10+dwg", 10, 10, 10, true}, {"50x10x10+dwg", 50, 10, 10, true},
};

// What one child reports (milliseconds, kilobytes).
struct Sample {
    double startup = 0, load = 0, switchTo = -1, switchBack = -1, unload = 0;
    long peakKb = 0;
};

// Milliseconds on the monotonic clock, which parent and child share.
double Now()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

QString Name(const char* word, int n)
{
    return QString::asprintf("%s%02d", word, n);
}

QStringList Names(const char* word, int count)
{
    QStringList names;
    for (int n = 1; n <= count; ++n)
        names << Name(word, n);
    return names;
}

// ---- Making a configuration ---------------------------------------------------------------------

class Writer {
public:
    bool ok = true;
    os::HKEY Key(const QString& path)
    {
        os::HKEY key = 0;
        ok = ok && os::RegCreateKeyEx(os::HKEY_LOCAL_MACHINE, path, &key) == os::ERROR_SUCCESS;
        m_open.push_back(key);
        return key;
    }
    void Text(os::HKEY key, const char* name, const QString& text)
    {
        ok = ok && os::RegSetString(key, QString::fromLatin1(name), text) == os::ERROR_SUCCESS;
    }
    void Numbers(os::HKEY key, std::initializer_list<std::pair<const char*, uint32_t>> values)
    {
        for (auto [name, value] : values)
            ok = ok && os::RegSetDword(key, QString::fromLatin1(name), value) == os::ERROR_SUCCESS;
    }
    // The children of a node: the first is the parent's Default, the order lists them all.
    // Returns their keys.
    QStringList Children(const QString& parentKey, os::HKEY parent, const char* word, int count)
    {
        const QStringList names = Names(word, count);
        Text(parent, "Default", names.value(0));
        const os::HKEY order = Key(parentKey + QStringLiteral("TL_ITEM_SEQUENCE"));
        Numbers(order, {{"ITEMNUM", uint32_t(names.size())}});
        QStringList keys;
        for (int i = 0; i < names.size(); ++i) {
            Text(order, QString::asprintf("ITEM%d", i).toLatin1().constData(), names[i]);
            keys << parentKey + QStringLiteral("Container\\") + names[i] + u'\\';
        }
        return keys;
    }
    void CloseAll()
    {
        for (os::HKEY key : m_open)
            os::RegCloseKey(key);
        m_open.clear();
    }
    ~Writer() { CloseAll(); }

private:
    std::vector<os::HKEY> m_open;
};

// The registry of a configuration, as the New commands of groups, pages and folders write it.
bool WriteRegistry(const Shape& shape)
{
    os::RegTransaction tx;
    Writer w;
    const os::HKEY root = w.Key(kRootKey);
    w.Numbers(root, {{"SHOWTIP", 0}, {"LOCK", 0}, {"DY", 20}, {"DYNALOAD", 1}, {"DYNAGENBOM", 0}});
    w.Text(root, "TITLE", QString());
    for (const QString& groupKey : w.Children(kRootKey, root, "Group", shape.groups)) {
        const os::HKEY gk = w.Key(groupKey);
        for (const char* text : {"Company", "TEL", "URL", "ADDR", "EMAIL", "ExtPackingPath", "SPLASH", "Image"})
            w.Text(gk, text, QString());
        w.Numbers(gk, {{"LOCK", 0}, {"HIDE", 0}, {"PACKING", 1}, {"TABDY", 22}, {"IMGX", 16}, {"IMGY", 15}});
        for (const char* list : {"START_CMD", "END_CMD", "DWGSAVE_CMD", "DWGLOAD_CMD", "SWITCHAPP_CMD"})
            w.Key(groupKey + QString::fromLatin1(list));
        for (const QString& pageKey : w.Children(groupKey, gk, "Page", shape.pages)) {
            const os::HKEY pk = w.Key(pageKey);
            w.Numbers(pk, {{"LOCK", 0}, {"HIDE", 0}, {"TYPE", 1}});
            for (const QString& folderKey : w.Children(pageKey, pk, "Folder", shape.folders)) {
                const os::HKEY fk = w.Key(folderKey);
                w.Numbers(fk, {{"LOCK", 0}, {"USRDWGPATH", 0}, {"HIDE", 0}, {"TYPE", 3}, {"LIMGX", 32}, {"LIMGY", 32},
                               {"SIMGX", 16}, {"SIMGY", 15}});
                w.Text(fk, "BKIMG", QString());
                w.Text(fk, "DIR", QString());
                w.Numbers(fk, {{"CUTIMG", 0}, {"SMALLICON", 0}});
                w.Key(folderKey + QStringLiteral("Container"));
            }
        }
        w.CloseAll();
    }
    return w.ok && tx.commit() == os::ERROR_SUCCESS;
}

// The module folder and registry of a configuration. Drawings are hard links of one file a
// group, so that the largest variant stays small on disk.
bool MakeConfiguration(const Shape& shape, const QString& dir, const QString& binDir)
{
    if (!MakeModuleFolder(dir, binDir))
        return false;
    os::setRegistryPath(dir + QStringLiteral("/registry.db"));
    const bool written = WriteRegistry(shape);
    os::setRegistryPath(QString());
    if (!written || !shape.drawings)
        return written;
    const QString model = dir + QStringLiteral("/model.dwg");
    if (!WriteSampleDrawing(model))
        return false;
    for (int g = 1; g <= shape.groups; ++g) {
        // One file per group: a file takes only so many links.
        const QString groupModel = dir + QStringLiteral("/model%1.dwg").arg(g);
        if (!QFile::copy(model, groupModel))
            return false;
        const QByteArray modelName = QFile::encodeName(groupModel);
        for (int p = 1; p <= shape.pages; ++p)
            for (int f = 1; f <= shape.folders; ++f) {
                const QString folder = dir + QStringLiteral("/bin/Container/%1/%2/%3/")
                                                 .arg(Name("Group", g), Name("Page", p), Name("Folder", f));
                if (!QDir().mkpath(folder))
                    return false;
                for (int d = 1; d <= kDrawingsPerFolder; ++d) {
                    const QByteArray name = QFile::encodeName(folder + Name("Block", d) + QStringLiteral(".dwg"));
                    if (::link(modelName.constData(), name.constData()) != 0)
                        return false;
                }
            }
    }
    return true;
}

// ---- One measured run (the child) ----------------------------------------------------------------

double Ms(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

QComboBox* GroupSelector(cad::ControlBar* bar)
{
    // The selector is the bar's one combo box outside the pages: the first one found.
    return bar ? bar->findChild<QComboBox*>() : nullptr;
}

bool Choose(QComboBox* selector, int row)
{
    selector->setCurrentIndex(row);
    emit selector->activated(row);
    Settle();
    return selector->currentIndex() == row;
}

int RunChild(const QString& module, bool loadIt)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "bench_barscale";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    HeadlessHost host;

    Sample s;
    if (!loadIt)
        s.startup = Now();
    if (loadIt) {
        QElapsedTimer timer;
        timer.start();
        if (!cad::loadModule(module))
            return 3;
        Settle();
        s.load = Ms(timer);
        s.startup = Now();
        cad::ControlBar* bar = host.window().findChild<cad::ControlBar*>();
        if (!bar || !bar->isVisible())
            return 4;

        QComboBox* selector = GroupSelector(bar);
        if (selector && selector->count() >= 2) {
            timer.restart();
            if (!Choose(selector, 1))
                return 5;
            s.switchTo = Ms(timer);
            timer.restart();
            Choose(selector, 0);
            s.switchBack = Ms(timer);
        }

        timer.restart();
        if (!cad::unloadModule(module))
            return 6;
        Settle();
        s.unload = Ms(timer);
    }
    std::printf("RESULT %.3f %.3f %.3f %.3f %.3f\n", s.startup, s.load, s.switchTo, s.switchBack, s.unload);
    std::fflush(stdout);
    return 0;
}

// ---- The run of every configuration (the parent) --------------------------------------------------

std::optional<Sample> RunOnce(const QString& self, const QString& dir, bool loadIt)
{
    int out[2];
    if (pipe(out) != 0)
        return std::nullopt;
    const QByteArray log = QFile::encodeName(dir + QStringLiteral("/child.log"));
    const double started = Now();
    const pid_t pid = fork();
    if (pid < 0)
        return std::nullopt;
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        // Qt's chatter of an offscreen run goes to a log, shown when the run fails.
        const int err = ::open(log.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (err >= 0)
            dup2(err, STDERR_FILENO);
        const QByteArray reg = QFile::encodeName(dir + QStringLiteral("/registry.db"));
        const QByteArray module = QFile::encodeName(dir + QStringLiteral("/bin/TvTavelin.arx"));
        const QByteArray program = QFile::encodeName(self);
        setenv("CADHOST_REGISTRY", reg.constData(), 1);
        setenv("LC_ALL", "C", 1);
        execl(program.constData(), program.constData(), "--child", loadIt ? module.constData() : "-", nullptr);
        _exit(127);
    }
    close(out[1]);
    QByteArray text;
    char buffer[512];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, n);
    close(out[0]);
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        QFile file(QFile::decodeName(log));
        file.open(QIODevice::ReadOnly);
        std::fprintf(stderr, "bench_barscale: the run of %s failed (status %d)\n%s", qPrintable(dir),
                     WIFEXITED(status) ? WEXITSTATUS(status) : -1, file.readAll().constData());
        return std::nullopt;
    }
    Sample s;
    const qsizetype at = text.lastIndexOf("RESULT ");
    if (at < 0
        || std::sscanf(text.constData() + at, "RESULT %lf %lf %lf %lf %lf", &s.startup, &s.load, &s.switchTo,
                       &s.switchBack, &s.unload) != 5)
        return std::nullopt;
    s.startup = s.startup > 0 ? s.startup - started : 0;
    s.peakKb = usage.ru_maxrss;
    return s;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

std::optional<Sample> Measure(const QString& self, const QString& dir, bool loadIt, int repeat)
{
    std::vector<double> startup, load, to, back, unload, peak;
    for (int i = 0; i < repeat; ++i) {
        const std::optional<Sample> s = RunOnce(self, dir, loadIt);
        if (!s)
            return std::nullopt;
        startup.push_back(s->startup);
        load.push_back(s->load);
        to.push_back(s->switchTo);
        back.push_back(s->switchBack);
        unload.push_back(s->unload);
        peak.push_back(double(s->peakKb));
    }
    return Sample{Median(startup), Median(load), Median(to), Median(back), Median(unload), long(Median(peak))};
}

void PrintRow(const char* name, const Sample& s)
{
    auto cell = [](double ms) { return ms < 0 ? QStringLiteral("-") : QString::number(ms, 'f', 1); };
    std::printf("%-14s %10s %12s %10s %12s %10s %10.1f\n", name, qPrintable(cell(s.startup)), qPrintable(cell(s.load)),
                qPrintable(cell(s.switchTo)), qPrintable(cell(s.switchBack)), qPrintable(cell(s.unload)),
                double(s.peakKb) / 1024.0);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && QByteArray(argv[1]) == "--child")
        return RunChild(QFile::decodeName(argv[2]), QByteArray(argv[2]) != "-");

    int repeat = 3;
    QStringList only;
    QString keep;
    if (!BenchArgs("bench_barscale [--repeat N] [--only NAME]... [--keep DIR]")
             .count("--repeat", &repeat)
             .texts("--only", &only)
             .text("--keep", &keep)
             .parse(argc, argv))
        return 2;

    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString self = QCoreApplication::applicationFilePath();
    // The benchmark lives in build/bench, the install tree in build/bin.
    const QString binDir = InstallBinDir();
    if (!QFileInfo::exists(binDir + QStringLiteral("/TvTavelin.arx"))) {
        std::fprintf(stderr, "bench_barscale: no TvTavelin.arx in %s\n", qPrintable(binDir));
        return 1;
    }
    QTemporaryDir temp;
    if (!temp.isValid())
        return 1;
    const QString root = keep.isEmpty() ? temp.path() : QDir(keep).absolutePath();

    std::printf("%-14s %10s %12s %10s %12s %10s %10s\n", "configuration", "start-up", "module load", "switch",
                "switch back", "unload", "peak MB");
    std::printf("%-14s %10s %12s %10s %12s %10s %10s\n", "", "ms", "ms", "ms", "ms", "ms", "");
    if (const auto host = Measure(self, root, false, repeat))
        PrintRow("host alone", *host);
    std::fflush(stdout);

    QMap<QString, Sample> results;
    for (const Shape& shape : kShapes) {
        const QString name = QString::fromLatin1(shape.name);
        if (!only.isEmpty() && !only.contains(name))
            continue;
        const QString dir = root + u'/' + name;
        QDir(dir).removeRecursively();
        if (!MakeConfiguration(shape, dir, binDir)) {
            std::fprintf(stderr, "bench_barscale: cannot make the configuration %s\n", shape.name);
            return 1;
        }
        const std::optional<Sample> s = Measure(self, dir, true, repeat);
        if (!s)
            return 1;
        PrintRow(shape.name, *s);
        std::fflush(stdout);
        results.insert(name, *s);
        if (keep.isEmpty())
            QDir(dir).removeRecursively();
    }

    // The goals: start-up and memory of the largest configuration against the smallest, and a
    // switch to a group of the largest against one of two small groups.
    auto ratio = [&](const char* big, const char* small, auto field, const char* what, double goal) {
        const QString b = QString::fromLatin1(big), s = QString::fromLatin1(small);
        if (!results.contains(b) || !results.contains(s))
            return;
        const double r = field(results[b]) / field(results[s]);
        std::printf("%-12s %s / %s = %5.2f (goal at most %.1f)\n", what, big, small, r, goal);
    };
    std::printf("\n");
    ratio("50x10x10", "1x1x1", [](const Sample& s) { return s.startup; }, "start-up", 2.0);
    ratio("50x10x10", "1x1x1", [](const Sample& s) { return s.load; }, "module load", 2.0);
    ratio("50x10x10", "1x1x1", [](const Sample& s) { return double(s.peakKb); }, "peak memory", 1.5);
    ratio("50x10x10", "2x1x1", [](const Sample& s) { return s.switchTo; }, "switch", 2.0);
    ratio("50x10x10+dwg", "1x1x1+dwg", [](const Sample& s) { return s.startup; }, "start-up", 2.0);
    ratio("50x10x10+dwg", "1x1x1+dwg", [](const Sample& s) { return double(s.peakKb); }, "peak memory", 1.5);
    return 0;
}
