#include "bar/controls/disabledtabctrl.h"

#include "ui/syscolors.h"

#include <QStyleOptionTab>
#include <QStyleOptionTabWidgetFrame>
#include <QStylePainter>

namespace {
// The height of a three-dimensional edge.
constexpr int kEdgeHeight = 2;
}  // namespace

CDisabledTabCtrl::CDisabledTabCtrl(QWidget* parent) : QTabBar(parent)
{
    setDrawBase(false);
    setExpanding(false);
    connect(this, &QTabBar::currentChanged, this, [this](int) {
        try {
            OnSelChange();
        } catch (...) {
            // The page shown stays.
        }
    });
}

CDisabledTabCtrl::~CDisabledTabCtrl() = default;

int CDisabledTabCtrl::AddTab(QWidget* window, const QString& text, int image)
{
    Q_UNUSED(image);  // the strip has no image list
    const int n = count();
    m_windows.append(window);
    insertTab(n, text);
    if (!window)
        return n;
    // The origin lies in the strip; the window may belong to the dialog around it.
    QPoint at = m_origin;
    QWidget* parent = window->parentWidget();
    if (parent && parent != this)
        at = parent->isAncestorOf(this) ? mapTo(parent, at) : parent->mapFromGlobal(mapToGlobal(at));
    window->move(at);
    window->setVisible(n == 0);
    return n;
}

QWidget* CDisabledTabCtrl::TabWindow(int tab) const
{
    return tab >= 0 && tab < m_windows.size() ? m_windows[tab].data() : nullptr;
}

void CDisabledTabCtrl::OnSelChange()
{
    if (QWidget* previous = TabWindow(m_previousTab))
        previous->hide();
    if (QWidget* selected = TabWindow(currentIndex()))
        selected->show();
    m_previousTab = currentIndex();
}

void CDisabledTabCtrl::DrawItem(QPainter& painter, int tab, const QRect& itemRect) const
{
    QRect r = itemRect.adjusted(0, kEdgeHeight, 0, 0);
    if (tab < 0 || tab >= count())
        return;
    painter.save();
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.fillRect(r, ui::GetSysColor(ui::COLOR_BTNFACE));
    painter.setPen(ui::GetSysColor(ui::COLOR_BTNTEXT));
    painter.setFont(font());
    r.setTop(r.top() - kEdgeHeight);
    painter.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, tabText(tab));
    painter.restore();
}

void CDisabledTabCtrl::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    int tabsBottom = 0;
    for (int i = 0; i < count(); ++i)
        tabsBottom = std::max(tabsBottom, tabRect(i).bottom() + 1);
    // The page area below the tabs, framed as a tab control frames it.
    if (height() > tabsBottom) {
        QStyleOptionTabWidgetFrame frame;
        frame.initFrom(this);
        frame.rect = rect().adjusted(0, tabsBottom - 1, 0, 0);
        frame.shape = shape();
        painter.drawPrimitive(QStyle::PE_FrameTabWidget, frame);
    }
    // The style's selected tab would reach far down into the page area; the tabs keep to their
    // row, the selected one covering the frame's top line.
    painter.setClipRect(0, 0, width(), tabsBottom);
    auto drawTab = [&](int i) {
        QStyleOptionTab option;
        initStyleOption(&option, i);
        painter.drawControl(QStyle::CE_TabBarTabShape, option);
        DrawItem(painter, i, tabRect(i).adjusted(2, 1, -2, 0));
    };
    for (int i = 0; i < count(); ++i)
        if (i != currentIndex())
            drawTab(i);
    if (currentIndex() >= 0)
        drawTab(currentIndex());
}
