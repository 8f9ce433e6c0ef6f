#pragma once
// The control bar: the base of the plug-ins' dock bars. It docks on the sides of the host's main
// window or floats, and keeps its docking state in the registry store under its tool id (a
// fixed GUID text): its side, its size there, and its floating rectangle, so the bar comes back
// where and as large as the user left it.
#include <QDockWidget>
#include <QRect>
#include <QString>

namespace cad {

class ControlBar : public QDockWidget {
    Q_OBJECT
public:
    explicit ControlBar(QWidget* parent = nullptr);
    ~ControlBar() override;

    // Creates the bar: its title, its rectangle (the floating size; the width when docked on a
    // side), and its parent, the host's main window when `parent` is null. Calls onCreate();
    // false when it refuses or there is no window to belong to.
    virtual bool create(const QString& title, const QRect& rect, QWidget* parent = nullptr);

    // The fixed tool id under which the host remembers the docking state. False for an empty id
    // or one holding a '\' (it names a registry key).
    bool setToolId(const QString& toolId);
    QString toolId() const { return m_toolId; }

    // The sides it may dock on (Qt::AllDockWidgetAreas for every side).
    void enableDocking(Qt::DockWidgetAreas areas);

    // Docks the bar where it was remembered under its tool id; `defaultArea` when nothing is
    // remembered (or that side is not allowed). Shows it.
    void restoreControlBar(Qt::DockWidgetArea defaultArea = Qt::LeftDockWidgetArea);

    // Shows the bar again (after the user closed it) or hides it, where it was.
    void showControlBar(bool show = true);

    // Writes the docking state under the tool id (done by itself when the bar moves).
    void saveDockingState() const;
    // Writes the state of every live bar (the host quitting).
    static void saveAllDockingStates();
    // The host is about to destroy its main window (it quits): every live bar's window is
    // destroyed first (onDestroy), and the bar leaves the main window, hidden, so that the object
    // a module holds lives on until its module deletes it at its unload.
    static void destroyAllWindows();

    // The area inside the bar where a bar puts its own windows.
    QWidget* contents() const { return m_contents; }

    // The registry key of the state of the bar with this tool id.
    static QString stateKey(const QString& toolId);

protected:
    // Window creation; false ends the creation.
    virtual bool onCreate() { return true; }
    // The user closes the bar: true lets it close (it is hidden, not destroyed).
    virtual bool onClosing() { return true; }
    // The contents area got a new size; `rect` is in its own coordinates.
    virtual void onSizeChanged(const QRect& rect, bool floating) {}
    // The bar's window is destroyed while the object lives on (destroyAllWindows).
    virtual void onDestroy() {}

    void closeEvent(QCloseEvent* event) override;

private:
    friend class ControlBarContents;
    QString m_toolId;
    QWidget* m_contents = nullptr;
    QRect m_createRect;
    bool m_restoring = false;
};

}  // namespace cad
