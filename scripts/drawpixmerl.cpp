// Draws the icon editor's fixed pictures once; the BMP files it writes are committed, this program
// is kept to redraw them. Build and run with scripts/draw-bitmaps.
//   resources/Pixmerl/cursors/<id>.bmp   the paint control's cursors, 32 x 32, magenta transparent
//       (hot spots in iconeditor/paint/pntcursors.cpp): 28145 cross hair (line, shapes),
//       28146 colour sampler, 28147 pen, 28149 airbrush, 28150 flood fill, 28151 eraser
//   resources/Pixmerl/bitmaps/<id>.bmp   the text bar's buttons, 12 x 12 on light grey (the button
//       face): 28134 align left, 28135 centre, 28136 align right, 28137 bold, 28138 italic,
//       28139 underline
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>
#include <functional>

namespace {

const QColor kMagenta(255, 0, 255);
const QColor kGrey(192, 192, 192);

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
    QImage mask(32, 32, QImage::Format_ARGB32);
    mask.fill(Qt::transparent);
    {
        QPainter p(&mask);
        shape(p);
    }
    QImage out(32, 32, QImage::Format_RGB32);
    out.fill(kMagenta);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            if (qAlpha(mask.pixel(x, y)) > 0) {
                out.setPixel(x, y, mask.pixel(x, y) | 0xFF000000);
                continue;
            }
            bool rim = false;
            for (int dy = -1; dy <= 1 && !rim; ++dy)
                for (int dx = -1; dx <= 1 && !rim; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    rim = nx >= 0 && ny >= 0 && nx < 32 && ny < 32 && qAlpha(mask.pixel(nx, ny)) > 0 &&
                          (mask.pixel(nx, ny) & 0xFFFFFF) == 0;
                }
            if (rim)
                out.setPixel(x, y, qRgb(255, 255, 255));
        }
    return out;
}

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
    QImage image(12, 12, QImage::Format_RGB32);
    image.fill(kGrey);
    QPainter p(&image);
    draw(p);
    return image;
}

QImage Lines(int align)
{
    return Button([align](QPainter& p) {
        const int widths[] = {10, 6, 10, 6, 10};
        for (int i = 0; i < 5; ++i) {
            const int w = widths[i];
            const int x = align == 0 ? 1 : align == 1 ? (12 - w) / 2 : 11 - w;
            p.fillRect(x, 1 + 2 * i, w, 1, Qt::black);
        }
    });
}

QImage Letter(const char* letter, bool bold, bool italic, bool underline)
{
    return Button([=](QPainter& p) {
        QFont font(QStringLiteral("DejaVu Serif"));
        font.setPixelSize(11);
        font.setBold(bold);
        font.setItalic(italic);
        font.setStyleStrategy(QFont::NoAntialias);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(QRect(0, -1, 12, 12), Qt::AlignCenter, QString::fromLatin1(letter));
        if (underline)
            p.fillRect(2, 11, 8, 1, Qt::black);
    });
}

}  // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    bool ok = true;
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
    return ok ? 0 : 1;
}
