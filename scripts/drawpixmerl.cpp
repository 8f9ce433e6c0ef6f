// Draws the icon editor's fixed pictures once; the BMP files it writes are committed, this program
// is kept to redraw them. Build and run with scripts/draw-bitmaps.
//   resources/Pixmerl/cursors/<id>.bmp   the paint control's cursors, 32 x 32, magenta transparent
//       (hot spots in iconeditor/paint/pntcursors.cpp): 28145 cross hair (line, shapes),
//       28146 colour sampler, 28147 pen, 28149 airbrush, 28150 flood fill, 28151 eraser
//   resources/Pixmerl/bitmaps/<id>.bmp   the text bar's buttons, 12 x 12 on light grey (the button
//       face): 28134 align left, 28135 centre, 28136 align right, 28137 bold, 28138 italic,
//       28139 underline; the paint tool bar's pictures, 4 bits a pixel in the 16 standard colours
//       on light grey: 28133 its buttons (491 x 15, a 16-pixel cell a button record; the colour
//       pickers' cells 27 and 28 show the chosen colour through their red), 28131 the pen widths
//       (164 x 18, 32-pixel cells), 28132 the eraser widths (64 x 16, 16-pixel cells)
//   resources/Pixmerl/icons/<id>.png   the main dialog's icons: 28155 the dialog (32 x 32), and the
//       buttons' (16 x 16): 28158 Open, 28159 OK, 28160 Save As, 28157 Cancel
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QFile>
#include <QPainterPath>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Every cursor starts filled with this colour, and the pixels still holding it afterwards are the
// transparent ones, so a shape drawn in exact magenta would vanish from the cursor.
const QColor kMagenta(255, 0, 255);
// The button face. It is entry 7 of kStandard, so Save4 keeps the background of the 4-bit pictures
// exactly.
const QColor kGrey(192, 192, 192);

// Converts to 24 bits a pixel before writing, so the BMP holds colour only. A failure prints the
// path and returns false; main keeps saving the other files.
bool Save(const QImage& image, const char* path)
{
    if (image.convertToFormat(QImage::Format_RGB888).save(QString::fromLocal8Bit(path), "BMP"))
        return true;
    std::fprintf(stderr, "cannot write %s\n", path);
    return false;
}

// A cursor: the shape in black with a white rim (so it shows on dark and light pixels alike).
QImage Cursor(const std::function<void(QPainter&)>& shape)
{
    // The shape is drawn onto a fully transparent ARGB image, so a pixel's alpha tells whether the
    // shape touched it.
    QImage mask(32, 32, QImage::Format_ARGB32);
    mask.fill(Qt::transparent);
    {
        QPainter p(&mask);
        shape(p);
    }
    QImage out(32, 32, QImage::Format_RGB32);
    out.fill(kMagenta);
    // Each of the 32 x 32 pixels is either copied from the shape, turned white as rim, or left
    // magenta.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // Any pixel with nonzero alpha counts as drawn. OR-ing in 0xFF000000 makes it opaque,
            // as an RGB32 pixel needs.
            if (qAlpha(mask.pixel(x, y)) > 0) {
                out.setPixel(x, y, mask.pixel(x, y) | 0xFF000000);
                continue;
            }
            // A transparent pixel becomes rim when one of its eight neighbours is drawn and pure
            // black. Coloured or white drawn pixels give no rim, so only black strokes get a white
            // border. Example: the cross hair's column at x = 15 whitens x = 14 and x = 16 along
            // its length.
            bool rim = false;
            for (int dy = -1; dy <= 1 && !rim; ++dy)
                for (int dx = -1; dx <= 1 && !rim; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    // The bounds test keeps the neighbour lookup inside the image for pixels on
                    // the edge.
                    rim = nx >= 0 && ny >= 0 && nx < 32 && ny < 32 && qAlpha(mask.pixel(nx, ny)) > 0 &&
                          (mask.pixel(nx, ny) & 0xFFFFFF) == 0;
                }
            if (rim)
                out.setPixel(x, y, qRgb(255, 255, 255));
        }
    return out;
}

// Four arms of 9 pixels run from 4 to 12 and from 18 to 26, with a single dot at (15, 15). The gap
// around the dot makes the rim there white.
QImage CrossHair()
{
    return Cursor([](QPainter& p) {
        p.fillRect(15, 4, 1, 9, Qt::black);
        p.fillRect(15, 18, 1, 9, Qt::black);
        p.fillRect(4, 15, 9, 1, Qt::black);
        p.fillRect(18, 15, 9, 1, Qt::black);
        p.fillRect(15, 15, 1, 1, Qt::black);
    });
}

// The body runs from the tip at (2, 29) to the top right, filled yellow with a black outline. The
// two cross lines split it into sections, and a 2 x 2 block blackens the tip.
QImage Pencil()
{
    return Cursor([](QPainter& p) {
        QPainterPath body;
        body.moveTo(2, 29);
        body.lineTo(5, 21);
        body.lineTo(22, 4);
        body.lineTo(27, 9);
        body.lineTo(10, 26);
        body.closeSubpath();
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(QColor(250, 210, 80));
        p.drawPath(body);
        p.drawLine(5, 21, 10, 26);
        p.drawLine(19, 7, 24, 12);
        p.fillRect(2, 28, 2, 2, Qt::black);
    });
}

// A dropper with its tip at (2, 29): a white tube with a black outline, and a solid black bulb at
// the top right.
QImage Sampler()
{
    return Cursor([](QPainter& p) {
        p.setPen(QPen(Qt::black, 1));
        p.drawLine(2, 29, 4, 27);
        p.setBrush(Qt::white);
        QPainterPath tube;
        tube.moveTo(4, 27);
        tube.lineTo(4, 24);
        tube.lineTo(17, 11);
        tube.lineTo(20, 14);
        tube.lineTo(7, 27);
        tube.closeSubpath();
        p.drawPath(tube);
        p.setBrush(Qt::black);
        p.drawEllipse(QRect(19, 4, 8, 8));
        p.drawLine(16, 9, 22, 15);
    });
}

// A grey can with a black nozzle and a short hose, plus six single black dots as spray towards the
// top left.
QImage Airbrush()
{
    return Cursor([](QPainter& p) {
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(QColor(160, 160, 160));
        p.drawRoundedRect(QRect(12, 12, 10, 17), 2, 2);
        p.fillRect(15, 9, 4, 3, Qt::black);
        p.drawLine(15, 10, 9, 6);
        for (const QPoint d : {QPoint(3, 3), QPoint(6, 2), QPoint(2, 6), QPoint(5, 5), QPoint(8, 4), QPoint(4, 8)})
            p.fillRect(QRect(d, QSize(1, 1)), Qt::black);
    });
}

// The pail is a tilted white quadrilateral. drawArc takes sixteenths of a degree, so 0 to 180 * 16
// draws the upper half-circle as the handle, and the black bars on the left edge are the pouring
// paint.
QImage Bucket()
{
    return Cursor([](QPainter& p) {
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::white);
        QPainterPath pail;
        pail.moveTo(10, 10);
        pail.lineTo(22, 22);
        pail.lineTo(15, 29);
        pail.lineTo(3, 17);
        pail.closeSubpath();
        p.drawPath(pail);
        p.drawArc(QRect(11, 4, 10, 12), 0, 180 * 16);
        p.setBrush(Qt::black);
        p.drawRect(QRect(3, 17, 2, 8));
        p.drawRect(QRect(4, 25, 1, 2));
    });
}

// A white block with a pink lower part, both outlined in black.
QImage Eraser()
{
    return Cursor([](QPainter& p) {
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::white);
        p.drawRect(QRect(3, 3, 14, 10));
        p.setBrush(QColor(230, 120, 120));
        p.drawRect(QRect(3, 13, 14, 6));
    });
}

// A 12 x 12 button picture on the button face.
QImage Button(const std::function<void(QPainter&)>& draw)
{
    // The callback paints over the button face; the image has no alpha, so Save writes it as it
    // is.
    QImage image(12, 12, QImage::Format_RGB32);
    image.fill(kGrey);
    QPainter p(&image);
    draw(p);
    return image;
}

// align is 0 for left, 1 for centre and anything else for right.
QImage Lines(int align)
{
    return Button([align](QPainter& p) {
        // Long and short lines alternate on rows 1, 3, 5, 7 and 9.
        const int widths[] = {10, 6, 10, 6, 10};
        for (int i = 0; i < 5; ++i) {
            const int w = widths[i];
            // The 10-pixel lines fill columns 1 to 10 in every alignment. Only the 6-pixel lines
            // move: x = 1 on the left, (12 - 6) / 2 = 3 in the centre, 11 - 6 = 5 on the right.
            const int x = align == 0 ? 1 : align == 1 ? (12 - w) / 2 : 11 - w;
            p.fillRect(x, 1 + 2 * i, w, 1, Qt::black);
        }
    });
}

QImage Letter(const char* letter, bool bold, bool italic, bool underline)
{
    // The lambda captures by value; letter is only ever given string literals, so the pointer
    // stays valid.
    return Button([=](QPainter& p) {
        QFont font(QStringLiteral("DejaVu Serif"));
        font.setPixelSize(11);
        font.setBold(bold);
        font.setItalic(italic);
        // With no antialiasing the glyph has only black and grey pixels, so no in-between shades
        // appear.
        font.setStyleStrategy(QFont::NoAntialias);
        p.setFont(font);
        p.setPen(Qt::black);
        // The text box is raised one pixel, which leaves row 11 free for the underline.
        p.drawText(QRect(0, -1, 12, 12), Qt::AlignCenter, QString::fromLatin1(letter));
        if (underline)
            p.fillRect(2, 11, 8, 1, Qt::black);
    });
}


// The 16 colours of the window system's standard palette, as 4-bit bitmaps hold them.
const QRgb kStandard[16] = {
    qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
    qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
    qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
    qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255),
};

// Picks the kStandard entry at the smallest squared RGB distance; ties go to the lower index
// because the test is strict. Example: (128, 128, 128) gives distance 0 at index 8.
int Nearest(QRgb c)
{
    // 1 << 30 is above the largest possible distance, 3 * 255 * 255 = 195075, so the first entry
    // always replaces it.
    int best = 0, bestDistance = 1 << 30;
    for (int i = 0; i < 16; ++i) {
        const int dr = qRed(c) - qRed(kStandard[i]), dg = qGreen(c) - qGreen(kStandard[i]),
                  db = qBlue(c) - qBlue(kStandard[i]);
        const int d = dr * dr + dg * dg + db * db;
        if (d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

// Writes v low byte first, as BMP headers store numbers. Example: Put(out, 40, 4) appends 28 00 00
// 00 in hex.
void Put(QByteArray& out, uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.append(char(v >> (8 * i) & 0xFF));
}

// A 4-bit bitmap file in the standard colours (Qt writes no 4-bit files).
bool Save4(const QImage& image, const char* path)
{
    // The bits of the file are built first, because the header needs their size.
    const int w = image.width(), h = image.height();
    // Each row is padded to a multiple of 4 bytes. For w = 491: (1964 + 31) / 32 * 4 = 248 bytes,
    // for 245.5 bytes of pixels.
    const int stride = (w * 4 + 31) / 32 * 4;
    QByteArray bits;
    // Rows are written bottom first, as a BMP with a positive height stores them.
    for (int y = h - 1; y >= 0; --y) {
        // The row starts zeroed, so OR-ing nibbles in works and the padding stays zero.
        QByteArray row(stride, '\0');
        for (int x = 0; x < w; ++x)
            row[x / 2] = char(row[x / 2] | Nearest(image.pixel(x, y)) << (x % 2 ? 0 : 4));
        bits += row;
    }
    QByteArray file("BM");
    // The file size: 14 bytes of file header, 40 of info header and 64 of palette (16 entries of 4
    // bytes), plus the bits.
    Put(file, 14 + 40 + 64 + bits.size(), 4);
    Put(file, 0, 4);
    // The pixel data starts right after the palette, at byte 118.
    Put(file, 14 + 40 + 64, 4);
    // 40 marks the common BITMAPINFOHEADER layout.
    Put(file, 40, 4);
    Put(file, uint32_t(w), 4);
    Put(file, uint32_t(h), 4);
    // One plane and 4 bits a pixel.
    Put(file, 1, 2);
    Put(file, 4, 2);
    // Compression 0 means the rows are stored uncompressed.
    Put(file, 0, 4);
    Put(file, uint32_t(bits.size()), 4);
    // Both resolutions are left 0.
    Put(file, 0, 4);
    Put(file, 0, 4);
    // The palette has 16 colours; 0 important colours means all of them.
    Put(file, 16, 4);
    Put(file, 0, 4);
    // Palette entries are stored blue, green, red, then a zero byte.
    for (QRgb c : kStandard) {
        file.append(char(qBlue(c))).append(char(qGreen(c))).append(char(qRed(c))).append('\0');
    }
    file += bits;
    QFile out(QString::fromLocal8Bit(path));
    // Counts as success only when the whole array was written.
    if (out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(file) == file.size())
        return true;
    std::fprintf(stderr, "cannot write %s\n", path);
    return false;
}

// Sharp pen and brush for pixel pictures.
void Ink(QPainter& p, const QColor& pen, const QColor& brush = Qt::transparent)
{
    // A colour with zero alpha, such as the default brush, becomes no pen or no brush at all. Pens
    // are always one pixel wide.
    p.setPen(pen.alpha() ? QPen(pen, 1) : QPen(Qt::NoPen));
    p.setBrush(brush.alpha() ? QBrush(brush) : QBrush(Qt::NoBrush));
}

// Every colour here is a kStandard entry, so Save4 maps each one exactly, with distance 0.
const QColor kBlack(0, 0, 0), kWhite(255, 255, 255), kNavy(0, 0, 128), kDarkGrey(128, 128, 128),
    kOlive(128, 128, 0), kYellow(255, 255, 0), kRed(255, 0, 0), kTeal(0, 128, 128), kCyan(0, 255, 255),
    kMaroon(128, 0, 0), kGreen(0, 128, 0);

// A page: white with a black edge and grey lines of text.
void Page(QPainter& p, QRect r)
{
    // drawRect's one-pixel outline reaches one pixel past the rectangle's width and height.
    // Example: Page(1, 1, 8, 9) covers x 1 to 9 and y 1 to 10.
    Ink(p, kBlack, kWhite);
    p.drawRect(r);
    // Text lines run on every other row, keeping one pixel of white inside the edges. For a top of
    // 1 and a bottom of 9 they fall on rows 3, 5 and 7.
    for (int y = r.top() + 2; y < r.bottom() - 1; y += 2)
        p.fillRect(r.left() + 2, y, r.width() - 3, 1, kDarkGrey);
}

// A curved arrow over the cell: to the left (undo) or mirrored (redo).
void CurvedArrow(QPainter& p, bool left)
{
    // save and restore undo the mirror, so the next cell draws unflipped.
    p.save();
    if (!left) {
        // The translate and the scale map x to 16 - x within the cell. Example: the head's fill
        // over pixels 2 to 6 lands on pixels 9 to 13.
        p.translate(16, 0);
        p.scale(-1, 1);
    }
    Ink(p, kNavy);
    // Angles are in sixteenths of a degree, counterclockwise from three o'clock. The arc starts at
    // six o'clock and sweeps 200 degrees to just past twelve; the nested second arc thickens it.
    p.drawArc(QRect(3, 3, 10, 9), -90 * 16, 200 * 16);
    p.drawArc(QRect(4, 4, 8, 7), -90 * 16, 200 * 16);
    p.fillRect(2, 5, 5, 1, kNavy);
    p.fillRect(3, 4, 3, 1, kNavy);
    p.fillRect(3, 6, 3, 1, kNavy);
    p.fillRect(4, 3, 1, 1, kNavy);
    p.fillRect(4, 7, 1, 1, kNavy);
    p.fillRect(8, 11, 2, 1, kNavy);
    p.restore();
}

// The tool bar's buttons, one 16 x 15 cell a record; cell 14 stays blank.
QImage ToolBarButtons()
{
    // The cells are laid out from x = 0, 16 pixels each; any width past the last cell stays grey.
    QImage image(491, 15, QImage::Format_RGB32);
    image.fill(kGrey);
    QPainter p(&image);
    const std::vector<std::function<void(QPainter&)>> cells = {
        [](QPainter& p) {  // 0 cut: open scissors
            Ink(p, kBlack);
            // Two crossing black blades, with navy rings as the handles below.
            p.drawLine(5, 0, 9, 8);
            p.drawLine(10, 0, 6, 8);
            Ink(p, kNavy);
            p.drawEllipse(QRect(2, 8, 4, 4));
            p.drawEllipse(QRect(9, 8, 4, 4));
        },
        [](QPainter& p) {  // 1 copy: two pages
            Page(p, QRect(1, 1, 8, 9));
            Page(p, QRect(6, 4, 8, 9));
        },
        [](QPainter& p) {  // 2 paste: a page on the clipboard
            Ink(p, kBlack, kOlive);
            p.drawRect(QRect(1, 2, 10, 11));
            Ink(p, kBlack, kDarkGrey);
            p.drawRect(QRect(4, 1, 4, 2));
            Page(p, QRect(7, 5, 7, 9));
        },
        [](QPainter& p) {  // 3 clear: a page crossed out
            Page(p, QRect(2, 1, 10, 12));
            Ink(p, kRed);
            p.drawLine(4, 4, 10, 10);
            p.drawLine(10, 4, 4, 10);
            // Each diagonal is drawn twice, one pixel apart, so the cross is two pixels thick.
            p.drawLine(5, 4, 11, 10);
            p.drawLine(11, 4, 5, 10);
        },
        [](QPainter& p) { CurvedArrow(p, true); },   // 4 undo
        [](QPainter& p) { CurvedArrow(p, false); },  // 5 redo
        [](QPainter& p) {  // 6 magnify: a lens
            Ink(p, kBlack, kCyan);
            p.drawEllipse(QRect(1, 1, 8, 8));
            Ink(p, kBlack);
            // Each step adds one pixel across and one down, making a two-pixel-wide handle from
            // the lens to the lower right.
            for (int i = 0; i < 4; ++i) {
                p.drawLine(8 + i, 9 + i, 9 + i, 9 + i);
                p.drawLine(9 + i, 8 + i, 9 + i, 9 + i);
            }
        },
        [](QPainter& p) {  // 7 size to fit: a frame and arrows to its corners
            Ink(p, kBlack);
            p.drawRect(QRect(1, 1, 13, 12));
            Ink(p, kNavy);
            p.drawLine(4, 4, 11, 10);
            p.drawLine(11, 4, 4, 10);
            p.fillRect(3, 3, 3, 1, kNavy);
            p.fillRect(3, 3, 1, 3, kNavy);
            p.fillRect(10, 11, 3, 1, kNavy);
            p.fillRect(12, 9, 1, 3, kNavy);
        },
        [](QPainter& p) {  // 8 resize: a small box grown to a dotted one
            Ink(p, kDarkGrey);
            // Every other pixel of the border is set, giving a dotted outline.
            for (int x = 1; x < 15; x += 2) {
                p.drawPoint(x, 1);
                p.drawPoint(x, 13);
            }
            for (int y = 1; y < 14; y += 2) {
                p.drawPoint(1, y);
                p.drawPoint(14, y);
            }
            Ink(p, kBlack, kWhite);
            p.drawRect(QRect(2, 2, 6, 5));
            Ink(p, kNavy);
            p.drawLine(8, 7, 12, 11);
            p.fillRect(10, 11, 3, 1, kNavy);
            p.fillRect(12, 9, 1, 3, kNavy);
        },
        [](QPainter& p) {  // 9 select area: a dashed rectangle
            for (int x = 1; x <= 14; ++x) {
                // (x / 2) % 2 alternates in pairs. x = 1 is black, 2 and 3 white, 4 and 5 black,
                // and so on along each edge.
                const QColor c = (x / 2) % 2 ? kWhite : kBlack;
                p.fillRect(x, 2, 1, 1, c);
                p.fillRect(x, 12, 1, 1, c);
            }
            for (int y = 2; y <= 12; ++y) {
                const QColor c = (y / 2) % 2 ? kWhite : kBlack;
                p.fillRect(1, y, 1, 1, c);
                p.fillRect(14, y, 1, 1, c);
            }
        },
        [](QPainter& p) {  // 10 select colour: a dropper
            Ink(p, kBlack, kBlack);
            p.drawEllipse(QRect(10, 1, 4, 4));
            Ink(p, kBlack, kWhite);
            QPolygon tube({QPoint(9, 4), QPoint(11, 6), QPoint(4, 13), QPoint(2, 13), QPoint(2, 11)});
            p.drawPolygon(tube);
            p.fillRect(8, 3, 1, 1, kBlack);
            p.fillRect(12, 7, 1, 1, kBlack);
        },
        [](QPainter& p) {  // 11 flood fill: a tilted pail pouring
            Ink(p, kBlack, kWhite);
            p.drawPolygon(QPolygon({QPoint(6, 2), QPoint(12, 8), QPoint(8, 12), QPoint(2, 6)}));
            Ink(p, kBlack);
            p.drawLine(4, 4, 8, 0);
            Ink(p, kNavy, kNavy);
            p.drawRect(QRect(12, 8, 1, 5));
            p.drawRect(QRect(11, 9, 3, 3));
        },
        [](QPainter& p) {  // 12 add text: a bold A
            Ink(p, kBlack);
            for (int d = 0; d < 2; ++d) {
                p.drawLine(2 + d, 13, 7 + d, 1);
                p.drawLine(8 + d, 1, 13 + d, 13);
            }
            p.fillRect(5, 9, 6, 1, kBlack);
            p.fillRect(1, 13, 4, 1, kBlack);
            p.fillRect(11, 13, 4, 1, kBlack);
        },
        [](QPainter& p) {  // 13 airbrush: a can and its spray
            Ink(p, kBlack, kDarkGrey);
            p.drawRect(QRect(8, 6, 5, 8));
            p.fillRect(9, 4, 3, 2, kBlack);
            for (const QPoint d : {QPoint(2, 2), QPoint(5, 1), QPoint(1, 5), QPoint(4, 4), QPoint(6, 3),
                                   QPoint(3, 7), QPoint(6, 6), QPoint(2, 9)})
                p.fillRect(QRect(d, QSize(1, 1)), kBlack);
        },
        [](QPainter&) {},  // 14 blank
        [](QPainter& p) {  // 15 freehand erase: an eraser block
            Ink(p, kBlack, kWhite);
            p.drawPolygon(QPolygon({QPoint(7, 2), QPoint(14, 2), QPoint(8, 12), QPoint(1, 12)}));
            Ink(p, kBlack, kTeal);
            p.drawPolygon(QPolygon({QPoint(4, 7), QPoint(11, 7), QPoint(8, 12), QPoint(1, 12)}));
        },
        [](QPainter& p) {  // 16 freehand draw: a pencil
            Ink(p, kBlack, kYellow);
            p.drawPolygon(QPolygon({QPoint(11, 1), QPoint(14, 4), QPoint(5, 13), QPoint(2, 10)}));
            Ink(p, kBlack);
            p.drawLine(1, 14, 3, 12);
            p.fillRect(1, 13, 2, 2, kBlack);
        },
        [](QPainter& p) {  // 17 line
            Ink(p, kBlack);
            p.drawLine(2, 12, 13, 2);
        },
        [](QPainter& p) {  // 18 eraser width: squares of growing size
            Ink(p, kBlack, kWhite);
            p.drawRect(QRect(1, 10, 2, 2));
            p.drawRect(QRect(5, 8, 3, 4));
            p.drawRect(QRect(10, 5, 5, 7));
        },
        [](QPainter& p) {  // 19 pen width: lines of growing width
            p.fillRect(1, 2, 14, 1, kBlack);
            p.fillRect(1, 5, 14, 2, kBlack);
            p.fillRect(1, 9, 14, 3, kBlack);
        },
        [](QPainter& p) {  // 20 the separator: a crossed box
            Ink(p, kBlack);
            p.drawRect(QRect(1, 1, 13, 12));
            p.drawLine(1, 1, 14, 13);
            p.drawLine(14, 1, 1, 13);
        },
        [](QPainter& p) {  // 21 rectangle
            Ink(p, kBlack);
            p.drawRect(QRect(1, 3, 13, 9));
        },
        [](QPainter& p) {  // 22 rounded rectangle
            Ink(p, kBlack);
            p.drawRoundedRect(QRect(1, 3, 13, 9), 3, 3);
        },
        [](QPainter& p) {  // 23 ellipse
            Ink(p, kBlack);
            p.drawEllipse(QRect(1, 2, 13, 10));
        },
        [](QPainter& p) {  // 24 filled rectangle
            Ink(p, kBlack, kDarkGrey);
            p.drawRect(QRect(1, 3, 13, 9));
        },
        [](QPainter& p) {  // 25 filled rounded rectangle
            Ink(p, kBlack, kDarkGrey);
            p.drawRoundedRect(QRect(1, 3, 13, 9), 3, 3);
        },
        [](QPainter& p) {  // 26 filled ellipse
            Ink(p, kBlack, kDarkGrey);
            p.drawEllipse(QRect(1, 2, 13, 10));
        },
        [](QPainter& p) {  // 27 foreground colour: the colour (red) over a white square
            Ink(p, kBlack, kWhite);
            p.drawRect(QRect(5, 4, 9, 9));
            Ink(p, kBlack, kRed);
            p.drawRect(QRect(1, 1, 9, 9));
        },
        [](QPainter& p) {  // 28 transparency colour: the colour (red) over a chequered square
            // (x / 2 + y / 2) % 2 makes a chequer of 2 x 2 blocks, white and dark grey.
            for (int y = 4; y <= 13; ++y)
                for (int x = 5; x <= 14; ++x)
                    p.fillRect(x, y, 1, 1, (x / 2 + y / 2) % 2 ? kWhite : kDarkGrey);
            Ink(p, kBlack);
            p.drawRect(QRect(5, 4, 9, 9));
            Ink(p, kBlack, kRed);
            p.drawRect(QRect(1, 1, 9, 9));
        },
    };
    // For each cell: save, move to the cell, clip to it, draw, restore. The clip stops a shape
    // from spilling into its neighbour, and restore resets the pen, brush and transform before the
    // next cell.
    for (size_t i = 0; i < cells.size(); ++i) {
        p.save();
        p.translate(int(i) * 16, 0);
        p.setClipRect(0, 0, 16, 15);
        cells[i](p);
        p.restore();
    }
    return image;
}

// The pen widths: lines 1 to 5 pixels thick across 32-pixel cells.
QImage PenWidths()
{
    QImage image(164, 18, QImage::Format_RGB32);
    image.fill(kGrey);
    QPainter p(&image);
    for (int i = 0; i < 5; ++i)
        p.fillRect(i * 32 + 3, 9 - (i + 1) / 2, 26, i + 1, kBlack);
    return image;
}

// The eraser widths: white squares of 4, 6, 8 and 10 pixels in 16-pixel cells.
QImage EraserWidths()
{
    QImage image(64, 16, QImage::Format_RGB32);
    image.fill(kGrey);
    QPainter p(&image);
    for (int i = 0; i < 4; ++i) {
        // The side goes 4, 6, 8, 10. Example: i = 3 gives offset (16 - 10) / 2 = 3, so pixels 3 to
        // 12 of the cell.
        const int side = 4 + 2 * i;
        Ink(p, kBlack, kWhite);
        // Drawn at side - 1 because the outline adds one pixel, so the square is side pixels
        // across.
        p.drawRect(QRect(i * 16 + (16 - side) / 2, (16 - side) / 2, side - 1, side - 1));
    }
    return image;
}

// PNG keeps the alpha channel, so the icons' transparent ground survives, unlike in Save.
bool SavePng(const QImage& image, const char* path)
{
    if (image.save(QString::fromLocal8Bit(path), "PNG"))
        return true;
    std::fprintf(stderr, "cannot write %s\n", path);
    return false;
}

// A 16 x 16 icon on a transparent ground.
QImage Icon(int size, const std::function<void(QPainter&)>& draw)
{
    // The size is a parameter: the buttons use 16 and the dialog's icon 32. ARGB32 filled
    // transparent leaves every undrawn pixel transparent.
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    draw(p);
    return image;
}

QImage OpenIcon()
{
    return Icon(16, [](QPainter& p) {
        Ink(p, kBlack, QColor(200, 160, 40));
        // A darker back with its tab, then a lighter front slanted over it, so the folder looks
        // open.
        p.drawPolygon(QPolygon({QPoint(0, 3), QPoint(5, 3), QPoint(6, 4), QPoint(12, 4), QPoint(12, 13), QPoint(0, 13)}));
        Ink(p, kBlack, kYellow);
        p.drawPolygon(QPolygon({QPoint(3, 7), QPoint(15, 7), QPoint(12, 13), QPoint(0, 13)}));
    });
}

QImage OkIcon()
{
    return Icon(16, [](QPainter& p) {
        // Antialiasing smooths the thick round-capped stroke, so its edges come out partly
        // transparent.
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0, 140, 0), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygon({QPoint(2, 8), QPoint(6, 12), QPoint(14, 3)}));
    });
}

QImage SaveAsIcon()
{
    return Icon(16, [](QPainter& p) {
        // A clipped-corner body with a white strip at the top, a grey panel at the bottom and a
        // small navy block in the strip.
        Ink(p, kBlack, QColor(40, 70, 160));
        p.drawPolygon(QPolygon({QPoint(1, 1), QPoint(13, 1), QPoint(14, 2), QPoint(14, 14), QPoint(1, 14)}));
        Ink(p, kBlack, kWhite);
        p.drawRect(QRect(3, 1, 9, 5));
        Ink(p, kBlack, kDarkGrey);
        p.drawRect(QRect(4, 9, 7, 5));
        p.fillRect(9, 2, 2, 3, kNavy);
    });
}

QImage CancelIcon()
{
    return Icon(16, [](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(200, 0, 0), 3, Qt::SolidLine, Qt::RoundCap));
        // Two crossing 3-pixel red strokes with round caps.
        p.drawLine(3, 3, 12, 12);
        p.drawLine(12, 3, 3, 12);
    });
}

// The dialog's icon: a magnified picture of pixels with a pencil over it.
QImage DialogIcon()
{
    return Icon(32, [](QPainter& p) {
        Ink(p, kBlack, kWhite);
        // A white square 25 pixels across, outlined in black, as the picture's canvas.
        p.drawRect(QRect(1, 3, 25, 25));
        const QColor colours[] = {kRed, kNavy, kGreen, kYellow, kTeal, kMaroon};
        // A 6 x 6 grid of 3 x 3 cells, 4 pixels apart. A cell is skipped when (x + 2y) % 3 == 0,
        // leaving diagonal gaps, and its colour is colours[(x + y) % 6]. Example: (0, 0) is
        // skipped; (1, 0) is navy.
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 6; ++x)
                if ((x + 2 * y) % 3 != 0)
                    p.fillRect(3 + 4 * x, 5 + 4 * y, 3, 3, colours[(x + y) % 6]);
        // A yellow pencil body, a white tip and a 2 x 2 black point at (11, 20).
        Ink(p, kBlack, kYellow);
        p.drawPolygon(QPolygon({QPoint(26, 2), QPoint(30, 6), QPoint(17, 19), QPoint(13, 15)}));
        Ink(p, kBlack, kWhite);
        p.drawPolygon(QPolygon({QPoint(13, 15), QPoint(17, 19), QPoint(11, 21)}));
        p.fillRect(11, 20, 2, 2, kBlack);
    });
}

}  // namespace

int main(int argc, char** argv)
{
    // The application object has to exist before QFont and text drawing can be used, as Letter
    // does.
    QGuiApplication app(argc, argv);
    // Each call runs whatever came before, and &= does not short-circuit, so every file is
    // attempted. The exit code is 1 if any write failed.
    bool ok = true;
    // Cursors and text-bar buttons go through Save as 24-bit BMPs; the cursors' magenta marks
    // transparency.
    ok &= Save(CrossHair(), "resources/Pixmerl/cursors/28145.bmp");
    ok &= Save(Sampler(), "resources/Pixmerl/cursors/28146.bmp");
    ok &= Save(Pencil(), "resources/Pixmerl/cursors/28147.bmp");
    ok &= Save(Airbrush(), "resources/Pixmerl/cursors/28149.bmp");
    ok &= Save(Bucket(), "resources/Pixmerl/cursors/28150.bmp");
    ok &= Save(Eraser(), "resources/Pixmerl/cursors/28151.bmp");
    ok &= Save(Lines(0), "resources/Pixmerl/bitmaps/28134.bmp");
    ok &= Save(Lines(1), "resources/Pixmerl/bitmaps/28135.bmp");
    ok &= Save(Lines(2), "resources/Pixmerl/bitmaps/28136.bmp");
    ok &= Save(Letter("B", true, false, false), "resources/Pixmerl/bitmaps/28137.bmp");
    ok &= Save(Letter("I", false, true, false), "resources/Pixmerl/bitmaps/28138.bmp");
    ok &= Save(Letter("U", false, false, true), "resources/Pixmerl/bitmaps/28139.bmp");
    // The tool bar's pictures go through Save4 for their 4-bit standard-colour format.
    ok &= Save4(ToolBarButtons(), "resources/Pixmerl/bitmaps/28133.bmp");
    ok &= Save4(PenWidths(), "resources/Pixmerl/bitmaps/28131.bmp");
    ok &= Save4(EraserWidths(), "resources/Pixmerl/bitmaps/28132.bmp");
    // The icons are saved as PNG to keep their transparency.
    ok &= SavePng(DialogIcon(), "resources/Pixmerl/icons/28155.png");
    ok &= SavePng(CancelIcon(), "resources/Pixmerl/icons/28157.png");
    ok &= SavePng(OpenIcon(), "resources/Pixmerl/icons/28158.png");
    ok &= SavePng(OkIcon(), "resources/Pixmerl/icons/28159.png");
    ok &= SavePng(SaveAsIcon(), "resources/Pixmerl/icons/28160.png");
    return ok ? 0 : 1;
}
