#pragma once
// Drives a shown widget with the events a hand produces, through the window system as the
// platform delivers them: Qt itself finds the widget under the pointer, keeps the mouse with the
// widget that took the press, and turns a second press in time into a double click. So a double
// click reaches the widget as press, release, double-click, release; a drag moves a few pixels at
// a time through the drag distance; a held key repeats.
#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace handinput {

// The widget's top-level window, and a point of the widget in that window.
inline QWindow* WindowOf(QWidget* widget)
{
    QWidget* top = widget->window();
    top->show();
    return top->windowHandle();
}
inline QPoint InWindow(QWidget* widget, QPoint at)
{
    return widget->window()->mapFromGlobal(widget->mapToGlobal(at));
}

inline void Press(QWidget* widget, QPoint at, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = {})
{
    QTest::mousePress(WindowOf(widget), button, mods, InWindow(widget, at));
}
inline void Release(QWidget* widget, QPoint at, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = {})
{
    QTest::mouseRelease(WindowOf(widget), button, mods, InWindow(widget, at));
}
inline void MoveTo(QWidget* widget, QPoint at)
{
    QTest::mouseMove(WindowOf(widget), InWindow(widget, at));
}

inline void Click(QWidget* widget, QPoint at, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = {})
{
    QTest::mouseClick(WindowOf(widget), button, mods, InWindow(widget, at));
}

// Press, release, double-click, release: the widget sees the second press as the double click.
inline void DoubleClick(QWidget* widget, QPoint at, Qt::MouseButton button = Qt::LeftButton,
                        Qt::KeyboardModifiers mods = {})
{
    QTest::mouseDClick(WindowOf(widget), button, mods, InWindow(widget, at));
}

// The points a hand passes from `from` to `to`: one just short of the drag distance, one just
// past it, then a step of at most 4 pixels at a time.
inline QList<QPoint> DragPath(QPoint from, QPoint to)
{
    QList<QPoint> path;
    const QPoint d = to - from;
    const double length = std::hypot(double(d.x()), double(d.y()));
    if (length < 1)
        return {to};
    const int threshold = QApplication::startDragDistance();
    auto along = [&](double pixels) {
        const double t = std::min(1.0, pixels / length);
        return from + QPoint(int(std::lround(d.x() * t)), int(std::lround(d.y() * t)));
    };
    // The manhattan length of the first step stays below the distance.
    path << along(std::max(1, threshold - 1) / std::sqrt(2.0)) << along(threshold + 1);
    for (double pixels = threshold + 5; pixels < length; pixels += 4)
        path << along(pixels);
    path << to;
    path.erase(std::unique(path.begin(), path.end()), path.end());
    return path;
}

// Presses at `from`, moves along DragPath and releases at `to`; `to` is in the pressed widget's
// coordinates, and may lie over another widget or outside.
inline void Drag(QWidget* widget, QPoint from, QPoint to, Qt::MouseButton button = Qt::LeftButton,
                 Qt::KeyboardModifiers mods = {})
{
    Press(widget, from, button, mods);
    for (const QPoint& p : DragPath(from, to))
        MoveTo(widget, p);
    Release(widget, to, button, mods);
}

// Keys as a hand types them: the widget takes the focus (as a click on it gives it), then each key
// goes to the window and the window hands it to its focus widget, which for a compound widget
// (an editable combo box) is the outer widget, not the part that shows the text.
inline void KeyClick(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers mods = {})
{
    QWindow* window = WindowOf(widget);
    widget->activateWindow();
    widget->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(window, key, mods);
}
inline void Type(QWidget* widget, const QString& text)
{
    QWindow* window = WindowOf(widget);
    widget->activateWindow();
    widget->setFocus(Qt::OtherFocusReason);
    for (const QChar c : text) {
        if (c.unicode() > 0x20 && c.unicode() < 0x7F)
            QTest::keyClick(window, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, window, c == u' ' ? Qt::Key_Space : Qt::Key_unknown, QString(c), {});
    }
}

// A key held down: the press, `repeats` auto-repeated release and press pairs as the window system
// sends them, and the final release. Sent to the widget that has the focus, as keys are.
inline void HoldKey(QWidget* widget, Qt::Key key, int repeats, Qt::KeyboardModifiers mods = {})
{
    widget->activateWindow();
    widget->setFocus(Qt::OtherFocusReason);
    auto send = [&](QEvent::Type type, bool autoRepeat) {
        QKeyEvent event(type, key, mods, QString(), autoRepeat);
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : widget;
        QApplication::sendEvent(target, &event);
    };
    send(QEvent::KeyPress, false);
    for (int i = 0; i < repeats; ++i) {
        send(QEvent::KeyRelease, true);
        send(QEvent::KeyPress, true);
    }
    send(QEvent::KeyRelease, false);
}

}  // namespace handinput
