/*
 * A thin dock-bar base: Create passes the title, rectangle and parent to the host control bar's
 * create.
 */
#include "bar/dockbar/dockbarbase.h"

CDockBarBase::CDockBarBase(QWidget* parent) : cad::ControlBar(parent) {}

CDockBarBase::~CDockBarBase() = default;

bool CDockBarBase::Create(const QString& title, const QRect& rect, QWidget* parent)
{
    return create(title, rect, parent);
}
