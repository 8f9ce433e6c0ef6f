#pragma once
// A tab strip that hosts one window per tab and shows the window of the selected tab only; the
// application group dialog holds its pages on one. Every window is placed at the same origin in
// the strip. Tabs are drawn alike; the style's frames mark the selected one.
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QTabBar>

class CDisabledTabCtrl : public QTabBar {
    Q_OBJECT
public:
    explicit CDisabledTabCtrl(QWidget* parent = nullptr);
    // The hosted windows are not touched: their dialog owns them.
    ~CDisabledTabCtrl() override;

    // Appends a tab that hosts the window: the window moves to the origin, keeping its size, and
    // shows only when it is the first. Answers the tab's position.
    int AddTab(QWidget* window, const QString& text, int image);
    // The window of a tab; null outside the tabs.
    QWidget* TabWindow(int tab) const;
    int GetPreviousTab() const { return m_previousTab; }
    QPoint Origin() const { return m_origin; }

    // Draws one tab's face inside its frame.
    void DrawItem(QPainter& painter, int tab, const QRect& itemRect) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The previous tab's window makes way for the selected tab's.
    void OnSelChange();

    int m_previousTab = 0;
    QPoint m_origin{4, 28};
    QList<QPointer<QWidget>> m_windows;
};
