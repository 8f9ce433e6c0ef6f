#pragma once
// Keeps a modal dialog above the window it blocks while the dialog runs. Qt makes a window's
// native window again when a widget that draws through the graphics system (a web view) first
// joins it; the new window would come up over the dialog, which stays the child of the one that
// is gone, and the blocked window would take no clicks with its dialog out of sight. The dialog is
// made the new window's child and raised.
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace ui {

class KeepAbove : public QObject {
public:
    // For the run of `dialog`, which blocks its parent's window.
    explicit KeepAbove(QWidget& dialog);
    ~KeepAbove() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Restack();

    QPointer<QWidget> m_dialog;
    QPointer<QWidget> m_owner;
};

}  // namespace ui
