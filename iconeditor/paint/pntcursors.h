#pragma once
// The paint control's six cursors, drawn in resources/Pixmerl/cursors/<id>.bmp: 32 x 32 pictures
// whose magenta pixels are transparent, with their hot spots here.
#include <QCursor>
#include <QList>

// The cursors in the order of their ids 28145, 28146, 28147, 28149, 28150, 28151; the arrow for
// a picture that cannot be read.
QList<QCursor> LoadPntCursors();
// The position of a cursor id in that list, -1 for another id.
int PntCursorIndex(int id);
