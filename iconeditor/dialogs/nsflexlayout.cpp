/*
 * Lays out a dialog's registered controls. The template place of each control is read lazily at
 * the first layout after records are added. Each later geometry change moves every edge by its
 * constraint's share of the growth beyond the design size. The layout owns no items; it works only
 * through the control finder.
 */
#include "iconeditor/dialogs/nsflexlayout.h"

#include <QWidget>

#include <cmath>

CNSFlexLayout::CNSFlexLayout(QWidget* dialog, ControlFinder find) : QLayout(dialog), m_find(std::move(find))
{
    setContentsMargins(0, 0, 0, 0);
    // With SetMinimumSize the dialog cannot shrink below minimumSize(), which is the design size.
    setSizeConstraint(QLayout::SetMinimumSize);
}

void CNSFlexLayout::AddConstraint(int id, CNSFlexHorizontalConstraint horizontal, CNSFlexVerticalConstraint vertical)
{
    // The template place stays empty until Resolve reads it from the control's present geometry.
    m_records.append({id, QRect(), horizontal, vertical});
    m_resolved = false;
    invalidate();  // laid out for the dialog's present size at the next turn of the event loop
}

bool CNSFlexLayout::Resolve()
{
    // Places are gathered first, so a missing control leaves every record unresolved, and the next
    // layout tries again.
    QList<QRect> places;
    for (const Record& r : m_records) {
        const QWidget* control = m_find(r.id);
        if (!control)
            return false;
        places.append(control->geometry());
    }
    for (qsizetype i = 0; i < m_records.size(); ++i)
        m_records[i].place = places[i];
    m_resolved = true;
    return true;
}

void CNSFlexLayout::Layout(QSize client)
{
    if (m_records.isEmpty() || (!m_resolved && !Resolve()))
        return;
    // Growth is clamped at zero, so a client smaller than the design moves nothing.
    const double dx = std::max(0, client.width() - m_design.width());
    const double dy = std::max(0, client.height() - m_design.height());
    for (const Record& r : m_records) {
        QWidget* control = m_find(r.id);
        if (!control)
            return;
        // Example: with dx 100, a near share of 1 moves the left edge 100 pixels right, and a
        // share of 0.5 moves it 50; any fraction is truncated.
        const int left = r.place.x() + int(std::trunc(dx * r.horizontal.nearEdge));
        const int right = r.place.x() + r.place.width() + int(std::trunc(dx * r.horizontal.farEdge));
        const int top = r.place.y() + int(std::trunc(dy * r.vertical.nearEdge));
        const int bottom = r.place.y() + r.place.height() + int(std::trunc(dy * r.vertical.farEdge));
        control->setGeometry(left, top, right - left, bottom - top);
    }
}

void CNSFlexLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    // Every geometry change the dialog's layout system makes reapplies the constraints.
    Layout(rect.size());
}
