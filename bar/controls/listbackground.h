#pragma once
// The pale yellow of lists, trees, folder contents and the selected page tab, put on a widget.
#include <QWidget>

// Fills the widget's background (and, for a scroll area, its viewport's) with RGB(253, 249, 198).
void SetListBackground(QWidget* widget);
