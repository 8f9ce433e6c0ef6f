/*
 * Gives a widget the list background colour in both its Base and Window roles and turns on
 * background filling. A scroll area's viewport is filled too, because the viewport paints the
 * content.
 */
#include "bar/controls/listbackground.h"

#include "bar/controls/bkimglistctrl.h"

#include <QAbstractScrollArea>
#include <QPalette>

void SetListBackground(QWidget* widget)
{
    const QColor pale = QColor::fromRgb(CBkImgListCtrl::kBackground);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, pale);
    palette.setColor(QPalette::Window, pale);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
    if (auto* area = qobject_cast<QAbstractScrollArea*>(widget))
        area->viewport()->setAutoFillBackground(true);
}
