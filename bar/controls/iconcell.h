#pragma once
// The cell of a grid of large icons with their labels under them.
#include <QSize>
#include <QStringList>

class QWidget;

// The icon spacing widened so that the widest word of the labels fits one line of a label (the
// view's text margins included), so that a label breaks at its spaces rather than inside a word;
// never wider than three spacings nor than `room` (the width the view shows), where a longer word
// still has to break. The height holds the spacing and two lines of label.
QSize IconCellSize(const QWidget* view, QSize spacing, const QStringList& labels, int room);
