#pragma once
// Dragging an item out of a list onto the drawing (a block of a block folder, a word of the Word
// Bank). A press and a move of the drag distance with the left button held begin a drag at the
// press point: the list says what the drag carries, its picture follows the cursor, an escape
// ends whatever the host's command line is asking, and the list holds the mouse. The release
// ends the drag; released outside the list's rectangle it is a drop, handed over with the point
// in the drawing view's own pixels (a release on the list itself does nothing); the drop runs as
// a command of its own, which U takes back as a whole.
#include <QObject>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <functional>

class QLabel;
class QWidget;

class CListDrag : public QObject {
    Q_OBJECT
public:
    // The list answers a begin with the picture of what is dragged from that point (its own
    // coordinates), or a null picture when nothing is dragged from there.
    using BeginHandler = std::function<QPixmap(const QPoint& pressPoint)>;
    using DropHandler = std::function<void(const QPoint& viewPixel)>;

    CListDrag(QWidget* list, BeginHandler begin, DropHandler drop);
    ~CListDrag() override;

    // Watches the mouse on a view of the list (its viewport) as well as on the list itself.
    void Watch(QWidget* view);

    bool IsDragging() const { return m_image != nullptr; }
    // Begins a drag from the point (list coordinates), as a press and a move would.
    void Begin(const QPoint& pressPoint);
    void Move(const QPoint& globalPos);
    // Ends the drag at the point; a release outside the list drops.
    void End(const QPoint& globalPos);
    // Takes the picture away and lets the mouse go, without a drop.
    void Cancel();

    // The item's picture with its name beside it, as a list draws the item.
    static QPixmap Picture(const QPixmap& picture, const QString& name, const QFont& font);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_list = nullptr;
    BeginHandler m_begin;
    DropHandler m_drop;
    QLabel* m_image = nullptr;
    QPoint m_pressPoint;
    bool m_pressed = false;
};
