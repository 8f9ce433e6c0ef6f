#pragma once
// The "Color" buttons of the BOM dialogs: the Select Color dialog, whose chosen colour number
// replaces the text. A dialog closed with OK but nothing chosen (-1) leaves the text alone.
#include <QString>

class QWidget;

// True when the text was replaced.
bool ChooseColorNumber(QWidget* parent, QString& colour);
