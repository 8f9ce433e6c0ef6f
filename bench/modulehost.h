#pragma once
// What the benchmarks that load TvTavelin.arx into a host of their own share: the module folder
// of a configuration and the host as cadhost starts it without a display.
#include "settle.h"

#include "cad/application.h"
#include "cad/documents.h"
#include "ui/execdialog.h"
#include "ui/messagebox.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QString>

#include <cstdio>

// The key under HKEY_LOCAL_MACHINE that the bar's configuration lives in.
inline const QString kRootKey = QStringLiteral("Software\\Tolven\\Tavelin\\ACAD2004_5\\");

// The install tree, build/bin, beside the benchmarks' build/bench.
inline QString InstallBinDir()
{
    return QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin")).canonicalPath();
}

// The module folder dir/bin of a configuration, with an empty Container/: the module copied (the
// host finds modules by their real path, and the module's folder decides where Container/ is),
// the system folder of binDir linked.
inline bool MakeModuleFolder(const QString& dir, const QString& binDir)
{
    return QDir().mkpath(dir + QStringLiteral("/bin/Container"))
           && QFile::copy(binDir + QStringLiteral("/TvTavelin.arx"), dir + QStringLiteral("/bin/TvTavelin.arx"))
           && QFile::link(binDir + QStringLiteral("/TVTLSYS"), dir + QStringLiteral("/bin/TVTLSYS"));
}

// The host as cadhost starts it headless: not interactive, every message box given its default
// answer and every dialog cancelled, a 1024x768 main window with a new drawing, its events done.
// With a program name, each message box is also written to stderr under it.
class HeadlessHost {
public:
    explicit HeadlessHost(const char* reportMessagesAs = nullptr)
    {
        cad::setHeadless(true);
        cad::setInteractive(false);
        ui::setMessageBoxAnswerer([reportMessagesAs](const ui::MessageBoxRequest& box) {
            if (reportMessagesAs)
                std::fprintf(stderr, "%s: message \"%s\"\n", reportMessagesAs, qPrintable(box.text));
            return ui::defaultAnswer(box.type);
        });
        ui::setDialogHook([](QDialog&) {});
        m_window.resize(1024, 768);
        cad::setMainWindow(&m_window);
        m_window.show();
        cad::documentManager().createNewDocument();
        Settle();
    }
    ~HeadlessHost() { cad::setMainWindow(nullptr); }
    HeadlessHost(const HeadlessHost&) = delete;
    HeadlessHost& operator=(const HeadlessHost&) = delete;

    QMainWindow& window() { return m_window; }

private:
    QMainWindow m_window;
};
