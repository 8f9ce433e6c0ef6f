/*
 * Loads the six cursor pictures from resources into QCursors in table order, masks out magenta
 * pixels, and sets each table entry's hot spot. A picture that cannot be read becomes the arrow,
 * so positions still match the ids. PntCursorIndex finds an id's position in the same table.
 */
#include "iconeditor/paint/pntcursors.h"

#include "ui/bmpreader.h"

#include <QBitmap>
#include <QPixmap>

namespace {

struct CursorPicture {
    int id;
    QPoint hotSpot;
};

// Shapes and line; colour sampler; pen; airbrush; flood fill; eraser.
constexpr CursorPicture kCursors[] = {{28145, {15, 15}}, {28146, {2, 29}}, {28147, {2, 29}},
                                      {28149, {3, 3}},   {28150, {4, 26}}, {28151, {3, 3}}};

constexpr QRgb kTransparent = qRgb(255, 0, 255);

}  // namespace

// A linear search of the six-entry table.
int PntCursorIndex(int id)
{
    for (int i = 0; i < int(std::size(kCursors)); ++i)
        if (kCursors[i].id == id)
            return i;
    return -1;
}

QList<QCursor> LoadPntCursors()
{
    QList<QCursor> cursors;
    for (const CursorPicture& c : kCursors) {
        const ui::BmpResult read = ui::readBmpFile(QStringLiteral(":/Pixmerl/cursors/%1.bmp").arg(c.id));
        if (!read) {
            cursors.append(QCursor(Qt::ArrowCursor));
            continue;
        }
        QPixmap picture = QPixmap::fromImage(read.bmp.image);
        // Pixels of exactly kTransparent are masked out of the cursor.
        picture.setMask(QBitmap::fromImage(read.bmp.image.createMaskFromColor(kTransparent, Qt::MaskInColor)));
        cursors.append(QCursor(picture, c.hotSpot.x(), c.hotSpot.y()));
    }
    return cursors;
}
