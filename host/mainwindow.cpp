#include "mainwindow.h"

#include "commandlinewidget.h"
#include "drawingview.h"

#include "cad/application.h"
#include "cad/documents.h"
#include "ui/screenroom.h"

#include <QCloseEvent>
#include <QShowEvent>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent), m_tabs(new QTabBar), m_view(new DrawingView), m_commandLine(new CommandLineWidget)
{
    setWindowTitle(QStringLiteral("cadhost"));
    // 1024 x 768, or what the screen has room for with the window's frame (a 1024 x 768 screen);
    // a headless host has no screen, and its pictures keep that size.
    resize(1024, 768);
    if (!cad::isHeadless())
        ui::keepOnScreen(*this);
    setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowNestedDocks | QMainWindow::AllowTabbedDocks);

    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_tabs->setExpanding(false);
    m_tabs->setDocumentMode(true);
    layout->addWidget(m_tabs);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_commandLine);
    setCentralWidget(central);

    // Typing anywhere in the window goes to the command line: a click in the drawing takes the
    // focus there from whatever window of the host had it (a bar's list, a web page).
    m_view->setFocusPolicy(Qt::ClickFocus);
    m_view->setFocusProxy(m_commandLine->input());
    m_commandLine->input()->setFocus();

    cad::DocumentManager& dm = cad::documentManager();
    for (cad::Document* doc : dm.documents())
        m_tabs->setTabData(m_tabs->addTab(doc->docTitle()), QVariant::fromValue<void*>(doc));
    connect(&dm, &cad::DocumentManager::documentAdded, this, [this](cad::Document* doc) {
        const QSignalBlocker block(m_tabs);
        m_tabs->setTabData(m_tabs->addTab(doc->docTitle()), QVariant::fromValue<void*>(doc));
    });
    connect(&dm, &cad::DocumentManager::documentRemoved, this, [this](cad::Document* doc) {
        const QSignalBlocker block(m_tabs);
        if (const int i = tabOf(doc); i >= 0)
            m_tabs->removeTab(i);
    });
    connect(&dm, &cad::DocumentManager::documentRenamed, this, [this](cad::Document* doc) {
        if (const int i = tabOf(doc); i >= 0)
            m_tabs->setTabText(i, doc->docTitle());
    });
    connect(&dm, &cad::DocumentManager::activeDocumentChanged, this, [this](cad::Document* doc) {
        const QSignalBlocker block(m_tabs);
        if (const int i = tabOf(doc); i >= 0)
            m_tabs->setCurrentIndex(i);
        m_view->update();
    });
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) {
        if (index >= 0)
            cad::documentManager().activateDocument(static_cast<cad::Document*>(m_tabs->tabData(index).value<void*>()));
    });
}

int MainWindow::tabOf(cad::Document* doc) const
{
    for (int i = 0; i < m_tabs->count(); ++i)
        if (m_tabs->tabData(i).value<void*>() == doc)
            return i;
    return -1;
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Once the window system has framed the window, the frame it drew must fit too.
    if (!event->spontaneous() && !cad::isHeadless())
        QTimer::singleShot(0, this, [this] { ui::keepOnScreen(*this); });
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // The modified drawings are offered for saving first; Cancel keeps the window.
    if (!cad::quitRequested() && !cad::requestQuit()) {
        event->ignore();
        return;
    }
    event->accept();
}
