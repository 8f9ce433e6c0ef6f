#pragma once
// The base of the event-list and data-file list boxes: sorted, several rows selectable, and a
// right-click menu whose commands the list box carries out.
#include <QListWidget>
#include <QStringList>

#include <memory>

class QMenu;

class CMenuListBox : public QListWidget {
    Q_OBJECT
public:
    explicit CMenuListBox(QWidget* parent = nullptr);

    // The entries' texts, top to bottom.
    QStringList Entries() const;

    // The right-click menu; the caller owns it. Each action's data is its command id.
    virtual std::unique_ptr<QMenu> BuildMenu() = 0;
    virtual void OnMenuCommand(int id) = 0;
    // Shows the menu at the screen position and carries out the command chosen.
    void OnRButtonDown(const QPoint& globalPos);

protected:
    void mousePressEvent(QMouseEvent* event) override;
};
