#pragma once
// The host's main window: a tab per document above the drawing view, the command line below,
// and dock areas around them for the plug-ins' control bars.
#include <QMainWindow>

class CommandLineWidget;
class DrawingView;
class QTabBar;
namespace cad { class Document; }

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    QTabBar* tabs() const { return m_tabs; }
    CommandLineWidget* commandLine() const { return m_commandLine; }
    DrawingView* view() const { return m_view; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    int tabOf(cad::Document* doc) const;
    QTabBar* m_tabs;
    DrawingView* m_view;
    CommandLineWidget* m_commandLine;
};
