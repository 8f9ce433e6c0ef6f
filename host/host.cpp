#include "host.h"

#include "mainwindow.h"

#include "cad/application.h"
#include "cad/commands.h"
#include "cad/controlbar.h"
#include "cad/documents.h"
#include "cad/drawingfile.h"
#include "cad/editor.h"
#include "cad/inputstream.h"
#include "cad/linker.h"
#include "os/registry.h"
#include "ui/execdialog.h"
#include "ui/messagebox.h"

#include <QApplication>
#include <QDialog>
#include <QPainter>
#include <QPixmap>
#include <QTimer>

namespace {
QString readString(os::HKEY key, const QString& name)
{
    uint32_t type = 0;
    uint32_t size = 0;
    if (os::RegQueryValueEx(key, name, &type, nullptr, &size) != os::ERROR_SUCCESS || type != os::REG_SZ)
        return {};
    QByteArray bytes(qsizetype(size), '\0');
    if (os::RegQueryValueEx(key, name, &type, bytes.data(), &size) != os::ERROR_SUCCESS)
        return {};
    return QString::fromUtf8(bytes.constData());  // up to the terminating NUL
}
}  // namespace

Host::Host(const HostOptions& options) : m_options(options) {}

Host::~Host() = default;

int Host::run()
{
    const bool headless = m_options.headless;
    cad::setHeadless(headless);
    cad::setInteractive(!headless);
    cad::setSupportFolder(QCoreApplication::applicationDirPath() + QStringLiteral("/Support/"));
    if (headless) {
        cad::setEchoToStandardOutput(true);
        // Nobody sees a message box: its caption and text go to the command line, and it takes
        // its default button.
        ui::setMessageBoxAnswerer([](const ui::MessageBoxRequest& box) {
            cad::print(QStringLiteral("\n%1: %2").arg(box.caption, box.text));
            return ui::defaultAnswer(box.type);
        });
        // Nor a dialog: its caption goes to the command line and it is cancelled.
        ui::setDialogHook([](QDialog& dialog) { cad::print(QStringLiteral("\n%1").arg(dialog.windowTitle())); });
    }
    cad::setQuitHandler([headless] {
        cad::inputStream().clear();  // wakes a prompt waiting for keys: it is cancelled
        if (!headless)
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    });

    m_window = std::make_unique<MainWindow>();
    MainWindow& window = *m_window;
    cad::setMainWindow(&window);
    window.show();

    openDrawings();
    loadStartupApplications();
    for (const QString& module : m_options.modules)
        cad::loadModule(module, true);

    int rc = 0;
    if (!m_options.script.isEmpty() && !startScript())
        rc = 1;
    if (headless) {
        QCoreApplication::processEvents();
        if (rc == 0) {
            cad::commandProcessor().run();
            QCoreApplication::processEvents();  // texts queued by the script's commands
            cad::commandProcessor().run();
        }
        if (!m_options.screenshot.isEmpty() && !writeScreenshot(window))
            rc = 1;
    } else {
        QTimer::singleShot(0, qApp, [this, &window] {
            cad::commandProcessor().run();
            if (!m_options.screenshot.isEmpty())
                writeScreenshot(window);
        });
        if (!cad::quitRequested())
            QApplication::exec();
    }
    shutDown();
    return rc;
}

void Host::openDrawings()
{
    cad::DocumentManager& dm = cad::documentManager();
    for (const QString& path : m_options.drawings) {
        cad::Es status = cad::Es::eOk;
        if (!dm.openDocument(path, &status))
            cad::print(cad::drawingOpenFailure(path, status));
    }
    if (dm.documentCount() == 0)
        dm.createNewDocument();
}

void Host::loadStartupApplications()
{
    // The host presents its Applications key to installers: make sure it is there, then load
    // every application registered to load at start (bit 2 of LOADCTRLS) from its LOADER.
    os::HKEY apps = 0;
    const bool keyRead = os::RegCreateKeyEx(os::HKEY_LOCAL_MACHINE, cad::applicationsRegistryKey(), &apps)
                         == os::ERROR_SUCCESS;
    // The first use of the store checks its file: what was wrong with it, and what was done, is
    // told before anything works with what the store holds.
    const os::RegistryNotice notice = os::takeRegistryNotice();
    if (notice.trouble != os::RegistryTrouble::None)
        ui::MessageBox(m_window.get(), notice.text, QStringLiteral("Registry store"), ui::MB_OK | ui::MB_ICONWARNING);
    if (!keyRead)
        return;
    QStringList loaders;
    QString name;
    for (uint32_t i = 0; os::RegEnumKeyEx(apps, i, &name) == os::ERROR_SUCCESS; ++i) {
        os::HKEY app = 0;
        if (os::RegOpenKeyEx(apps, name, &app) != os::ERROR_SUCCESS)
            continue;
        uint32_t type = 0;
        uint32_t flags = 0;
        uint32_t size = sizeof(flags);
        if (os::RegQueryValueEx(app, QStringLiteral("LOADCTRLS"), &type, &flags, &size) == os::ERROR_SUCCESS
            && type == os::REG_DWORD && (flags & 2)) {
            const QString loader = readString(app, QStringLiteral("LOADER"));
            if (!loader.isEmpty())
                loaders << QString(loader).replace(u'\\', u'/');
        }
        os::RegCloseKey(app);
    }
    os::RegCloseKey(apps);
    // Loaded after the walk: a module's start-up may write to the same keys.
    for (const QString& loader : loaders)
        cad::loadModule(loader, true);
}

bool Host::startScript()
{
    const QString path = cad::findFile(m_options.script);
    if (path.isEmpty() || !cad::inputStream().startScript(path)) {
        cad::print(QStringLiteral("\nCannot open script file \"%1\".").arg(m_options.script));
        return false;
    }
    return true;
}

bool Host::writeScreenshot(MainWindow& window)
{
    // What a person sees of the host: the main window, and the windows that float over it
    // (control bars and tool bars) where they stand.
    QPixmap shot = window.grab();
    {
        QPainter painter(&shot);
        for (QWidget* child : window.findChildren<QWidget*>())
            if (child->isWindow() && child->isVisible())
                painter.drawPixmap(child->geometry().topLeft() - window.geometry().topLeft(), child->grab());
    }
    if (shot.save(m_options.screenshot, "PNG"))
        return true;
    cad::print(QStringLiteral("\nCannot write the screenshot \"%1\".").arg(m_options.screenshot));
    return false;
}

void Host::shutDown()
{
    cad::ControlBar::saveAllDockingStates();
    cad::documentManager().closeAllDocuments();
    // The main window goes first, with the windows of its control bars; the modules, which
    // still hold their bars, hear of it and are unloaded after.
    cad::ControlBar::destroyAllWindows();
    cad::setMainWindow(nullptr);
    m_window.reset();
    cad::unloadAllModules(false);
    if (cad::isHeadless())
        cad::print(QStringLiteral("\n"));
}
