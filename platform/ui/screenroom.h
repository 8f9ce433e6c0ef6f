#pragma once
// Windows that stay within the screen: a window, its frame and title bar included, is no larger
// than the available area of its screen (the screen less the desktop's panels), and a dialog that
// needs more than that (at start, or when it unfolds more of itself) shows its contents in a
// scroll area, so that its buttons stay reachable.
#include <QMargins>
#include <QRect>

class QDialog;
class QWidget;

namespace ui {

// The area a window's contents may take on its screen (a window not shown yet: the screen of its
// parent, else the primary one): the available area less the window's frame, or less an allowance
// for a title bar and borders while the window system has not told the frame.
QRect contentRoom(const QWidget& window);

// The window's frame as the window system told it, or the allowance while it has not.
QMargins frameMargins(const QWidget& window);

// Makes the window no larger than its room, and moves a shown one inside the available area where
// its frame lies beyond.
void keepOnScreen(QWidget& window);

// From now on, whenever the dialog grows beyond its room, its layout moves into a scroll area that
// fills the dialog, which takes the room; a dialog that fits is left as it is. execDialog does it
// for every modal dialog.
void keepDialogOnScreen(QDialog& dialog);

}  // namespace ui
