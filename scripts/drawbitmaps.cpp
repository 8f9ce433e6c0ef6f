// Draws the plug-in's fixed pictures once; the BMP files it writes are committed, this program is
// kept to redraw them. Build and run with scripts/draw-bitmaps.
//   resources/TvTavelin/TVTLSYS/SplashScreen.bmp   the splash of the system folder
//   resources/TvTavelin/TVTLSYS/VANTL16.bmp, VANTL24.bmp   the menu file's tool-bar button
//   resources/TvTavelin/bitmaps/274.bmp   the built-in splash
//   resources/TvTavelin/bitmaps/313.bmp   the bulb of the tip of the day (white is its background)
//   resources/TvTavelin/bitmaps/231.bmp 230 229 279 385 392 395   the New Folder dialog's pictures of
//       the Block List, Command List, Command Tree, Software Tablet, Block Tree, Document Tree and
//       Word Bank folders
//   resources/TvTavelin/bitmaps/224.bmp 242 299 548   the New Page dialog's pictures of the out-bar,
//       browser, BOM and General BOM pages
//   resources/TvTavelin/bitmaps/389.bmp   the directory trees' images, 16 pixels wide on black
//       (transparent): a cabinet for the root, an open green folder, an empty third
//   resources/TvTavelin/bitmaps/321.bmp 241   the browser page's menu and go buttons, on grey 192
//   resources/setupstub/bitmaps/104.bmp   the installer's banner
//   resources/TvTavelin/bitmaps/202.bmp 204 203   the check tree's marks, checked, unchecked and
//       partly checked, 13 by 12
//   resources/TvTavelin/bitmaps/300.bmp   the tree list's sort marks, up and down (16 x 15 each, black
//       is their background)
//   resources/TvTavelin/bitmaps/302.bmp   the BOM rows' pictures: drawing, group, entity, blank (16 x 16
//       each, white is their background)
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cstdio>
#include <vector>

namespace {

// The bar seen from the side: a tab strip and three folder buttons, the middle one open.
void DrawBar(QPainter& p, const QRectF& r)
{
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(253, 249, 198));
    p.drawRoundedRect(r, 4, 4);
    const qreal h = r.height();
    p.setBrush(QColor(90, 110, 160));
    p.drawRect(QRectF(r.left(), r.top(), r.width(), h * 0.12));
    const QColor folder(150, 170, 210);
    const qreal b = h * 0.1;
    p.setBrush(folder);
    p.drawRect(QRectF(r.left() + 2, r.top() + h * 0.15, r.width() - 4, b));
    p.drawRect(QRectF(r.left() + 2, r.top() + h * 0.27, r.width() - 4, b));
    p.drawRect(QRectF(r.left() + 2, r.bottom() - b - 2, r.width() - 4, b));
    p.setBrush(QColor(60, 120, 60));
    const qreal s = r.width() * 0.28;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 2; ++col)
            p.drawRect(QRectF(r.left() + r.width() * (0.15 + col * 0.42), r.top() + h * (0.42 + row * 0.14), s, s));
    p.restore();
}

// The night-blue sky of the splash and the banner, with a faint drafting grid as on a drawing sheet.
void DrawSky(QPainter& p, int width, int height)
{
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, width, height);
    sky.setColorAt(0, QColor(18, 42, 84));
    sky.setColorAt(1, QColor(20, 110, 120));
    p.fillRect(QRect(0, 0, width, height), sky);
    p.setPen(QColor(255, 255, 255, 28));
    for (int x = 0; x < width; x += 16)
        p.drawLine(x, 0, x, height);
    for (int y = 0; y < height; y += 16)
        p.drawLine(0, y, width, y);
}

QImage Splash(int width, int height, bool builtIn)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    DrawSky(p, width, height);
    DrawBar(p, QRectF(width * 0.07, height * 0.16, width * 0.17, height * 0.68));

    QFont title(QStringLiteral("DejaVu Sans"));
    title.setBold(true);
    title.setPixelSize(height * 22 / 100);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRectF(width * 0.3, height * 0.14, width * 0.68, height * 0.34), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Vantrel"));
    QFont sub(QStringLiteral("DejaVu Sans"));
    sub.setPixelSize(height / 9);
    p.setFont(sub);
    p.setPen(QColor(253, 249, 198));
    p.drawText(QRectF(width * 0.31, height * 0.48, width * 0.66, height * 0.16), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Tavelin"));
    QFont small(QStringLiteral("DejaVu Sans"));
    small.setPixelSize(qMax(10, height / 20));
    p.setFont(small);
    p.setPen(QColor(200, 220, 235));
    p.drawText(QRectF(width * 0.31, height * 0.66, width * 0.66, height * 0.2), Qt::AlignLeft | Qt::TextWordWrap,
               builtIn ? QStringLiteral("Blocks, commands and BOM\none click away")
                       : QStringLiteral("Blocks, commands, words and BOM\none click away"));
    p.setPen(QColor(255, 255, 255, 120));
    p.drawText(QRectF(0, height - height / 12 - 6, width - 10, height / 12), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("2:2005.07.30.0"));
    p.setPen(QPen(QColor(253, 249, 198), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(1, 1, width - 2, height - 2));
    return image;
}

// The installer's banner: the splash's sky and bar, the name and what the program does.
QImage Banner(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    DrawSky(p, width, height);
    DrawBar(p, QRectF(height * 0.3, height * 0.12, height * 0.42, height * 0.76));
    QFont title(QStringLiteral("DejaVu Sans"));
    title.setBold(true);
    title.setPixelSize(height * 36 / 100);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRectF(height * 0.95, height * 0.1, width - height, height * 0.5), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Vantrel"));
    QFont sub(QStringLiteral("DejaVu Sans"));
    sub.setPixelSize(height * 15 / 100);
    p.setFont(sub);
    p.setPen(QColor(253, 249, 198));
    p.drawText(QRectF(height * 0.97, height * 0.6, width - height, height * 0.25), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Setup  \u00b7  2:2005.07.30.0"));
    p.setPen(QPen(QColor(253, 249, 198), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(1, 1, width - 2, height - 2));
    return image;
}

// A check box of 13 by 12 on the list's pale yellow: empty, ticked, or ticked in grey on grey.
QImage CheckMark(int state)
{
    QImage image(13, 12, QImage::Format_RGB32);
    image.fill(QColor(253, 249, 198));
    QPainter p(&image);
    const QRect box(0, 0, 11, 11);
    p.fillRect(box, state == 2 ? QColor(192, 192, 192) : QColor(Qt::white));
    p.setPen(QColor(128, 128, 128));
    p.drawRect(box.adjusted(0, 0, -1, -1));
    if (state != 0) {
        p.setPen(QPen(state == 2 ? QColor(96, 96, 96) : QColor(Qt::black), 1));
        const QPoint tick[] = {{2, 5}, {4, 7}, {8, 3}};
        for (int d = 0; d < 2; ++d) {
            p.drawLine(tick[0] + QPoint(0, d), tick[1] + QPoint(0, d));
            p.drawLine(tick[1] + QPoint(0, d), tick[2] + QPoint(0, d));
        }
    }
    return image;
}

QImage Bulb(int size)
{
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal c = size / 2.0;
    QRadialGradient glow(c, size * 0.38, size * 0.36);
    glow.setColorAt(0, QColor(255, 250, 180));
    glow.setColorAt(1, QColor(240, 200, 40));
    p.setBrush(glow);
    p.setPen(QPen(QColor(150, 110, 0), 1));
    QPainterPath bulb;
    bulb.addEllipse(QPointF(c, size * 0.38), size * 0.3, size * 0.3);
    bulb.addRect(QRectF(c - size * 0.13, size * 0.55, size * 0.26, size * 0.18));
    p.drawPath(bulb.simplified());
    p.setBrush(QColor(120, 120, 130));
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 3; ++i)
        p.drawRect(QRectF(c - size * 0.14, size * (0.74 + i * 0.07), size * 0.28, size * 0.045));
    return image;
}

QImage ButtonIcon(int size)
{
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(QColor(192, 192, 192));
    QPainter p(&image);
    DrawBar(p, QRectF(size * 0.2, 1, size * 0.6, size - 2));
    return image;
}

// ---- Pictures of the kinds of folders and pages, 160 x 120 -----------------------------------

const QColor kBarBackground(253, 249, 198);

// A caption of the folder bar in the colour of its kind.
void Caption(QPainter& p, const QRect& r, const QColor& fill)
{
    p.fillRect(r, fill);
    p.setPen(QColor(255, 255, 255));
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(QColor(90, 90, 90));
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
}

// A line of text, as a grey bar.
void TextLine(QPainter& p, int x, int y, int width)
{
    p.fillRect(QRect(x, y, width, 3), QColor(120, 120, 120));
}

// A small drawing: a frame with a part drawn in it.
void Thumbnail(QPainter& p, const QRect& r, int variant)
{
    p.setPen(QColor(150, 150, 150));
    p.setBrush(Qt::white);
    p.drawRect(r);
    p.setPen(QPen(QColor(30, 60, 150), 1));
    p.setBrush(Qt::NoBrush);
    const QRect in = r.adjusted(4, 4, -4, -4);
    switch (variant % 3) {
    case 0: p.drawEllipse(in); p.drawLine(in.center() - QPoint(4, 0), in.center() + QPoint(4, 0)); break;
    case 1: p.drawRect(in.adjusted(0, 3, 0, -3)); p.drawLine(in.topLeft() + QPoint(0, 3), in.bottomRight() - QPoint(0, 3)); break;
    default: p.drawPolygon(QPolygon({in.bottomLeft(), QPoint(in.center().x(), in.top()), in.bottomRight()})); break;
    }
}

// A document page with a folded corner.
void Document(QPainter& p, int x, int y)
{
    p.setPen(QColor(100, 100, 100));
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygon({QPoint(x, y), QPoint(x + 9, y), QPoint(x + 13, y + 4), QPoint(x + 13, y + 17), QPoint(x, y + 17)}));
    TextLine(p, x + 3, y + 7, 7);
    TextLine(p, x + 3, y + 12, 7);
}

// Tree lines with nodes from (x, y), one level per indent.
void Tree(QPainter& p, int x, int y, const std::vector<int>& levels, bool documents)
{
    p.setPen(QColor(140, 140, 140));
    for (size_t i = 0; i < levels.size(); ++i) {
        const int ix = x + levels[i] * 12;
        const int iy = y + int(i) * 16;
        if (levels[i] > 0)
            p.drawLine(ix - 8, iy + 6, ix - 1, iy + 6);
        if (i + 1 < levels.size() && levels[i + 1] > levels[i])
            p.drawLine(ix + 4, iy + 12, ix + 4, iy + 12 + 10);
        if (documents && i > 0 && levels[i] == levels.back()) {
            Document(p, ix, iy - 2);
            p.setPen(QColor(140, 140, 140));
        } else {
            p.fillRect(QRect(ix, iy + 1, 11, 9), QColor(230, 190, 90));
            TextLine(p, ix + 15, iy + 4, 30);
        }
    }
}

QImage FolderKindPicture(int type)
{
    static const QColor colours[] = {QColor(192, 192, 255), QColor(255, 224, 192), QColor(192, 255, 192),
                                     QColor(255, 192, 255), QColor(192, 208, 255), QColor(255, 240, 192),
                                     QColor(255, 224, 255)};
    QImage image(160, 120, QImage::Format_RGB32);
    image.fill(kBarBackground);
    QPainter p(&image);
    p.setPen(QColor(120, 120, 120));
    p.drawRect(0, 0, 159, 119);
    Caption(p, QRect(1, 1, 157, 14), colours[type - 3]);
    Caption(p, QRect(1, 104, 157, 14), QColor(192, 192, 192));
    const QRect area(4, 19, 152, 82);
    switch (type) {
    case 3:  // Block List: drawings with their previews
        for (int i = 0; i < 8; ++i)
            Thumbnail(p, QRect(area.left() + 4 + (i % 4) * 37, area.top() + 3 + (i / 4) * 40, 30, 28), i);
        break;
    case 4:  // Command List: icons with their commands
        for (int i = 0; i < 5; ++i) {
            const int y = area.top() + 3 + i * 16;
            p.fillRect(QRect(area.left() + 4, y, 12, 12), QColor::fromHsv(i * 60, 160, 220));
            p.setPen(QColor(80, 80, 80));
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRect(area.left() + 4, y, 11, 11));
            TextLine(p, area.left() + 22, y + 5, 50 + (i % 3) * 20);
        }
        break;
    case 5:  // Command Tree
        Tree(p, area.left() + 6, area.top() + 2, {0, 1, 1, 2, 0}, false);
        break;
    case 6:  // Software Tablet: a grid of buttons
        for (int i = 0; i < 12; ++i) {
            const QRect b(area.left() + 6 + (i % 4) * 36, area.top() + 3 + (i / 4) * 26, 32, 22);
            Caption(p, b, QColor(225, 225, 225));
            p.fillRect(QRect(b.left() + 10, b.top() + 3, 12, 10), QColor::fromHsv(i * 30, 150, 230));
            TextLine(p, b.left() + 6, b.top() + 16, 20);
        }
        break;
    case 7:  // Block Tree: folders beside drawings
        Tree(p, area.left() + 2, area.top() + 2, {0, 1, 1, 2}, false);
        p.setPen(QColor(150, 150, 150));
        p.drawLine(area.left() + 72, area.top(), area.left() + 72, area.bottom());
        for (int i = 0; i < 4; ++i)
            Thumbnail(p, QRect(area.left() + 78 + (i % 2) * 36, area.top() + 3 + (i / 2) * 40, 30, 28), i);
        break;
    case 8:  // Document Tree
        Tree(p, area.left() + 6, area.top() + 2, {0, 1, 2, 2, 1}, true);
        break;
    case 9:  // Word Bank: lines of words
        for (int i = 0; i < 6; ++i) {
            const int y = area.top() + 5 + i * 13;
            p.fillRect(QRect(area.left() + 4, y - 2, 7, 7), QColor(200, 120, 200));
            TextLine(p, area.left() + 16, y, 40 + (i * 37) % 80);
        }
        break;
    default:
        break;
    }
    return image;
}

QImage PageKindPicture(int type)
{
    QImage image(160, 120, QImage::Format_RGB32);
    image.fill(QColor(212, 208, 200));
    QPainter p(&image);
    // The tab strip: the page's own tab selected.
    for (int i = 0; i < 3; ++i) {
        const QRect tab(4 + i * 44, 4, 42, 14);
        p.fillRect(tab, i == 1 ? kBarBackground : QColor(212, 208, 200));
        p.setPen(QColor(120, 120, 120));
        p.drawRect(tab);
        TextLine(p, tab.left() + 9, tab.top() + 6, 24);
    }
    const QRect area(4, 19, 151, 96);
    p.fillRect(area, kBarBackground);
    p.setPen(QColor(120, 120, 120));
    p.drawRect(area);
    switch (type) {
    case 1: {  // Out-bar: folder captions around an open folder
        static const QColor colours[] = {QColor(192, 192, 255), QColor(255, 224, 192), QColor(192, 255, 192)};
        Caption(p, QRect(area.left() + 1, area.top() + 1, area.width() - 2, 13), colours[0]);
        Caption(p, QRect(area.left() + 1, area.top() + 15, area.width() - 2, 13), colours[1]);
        Caption(p, QRect(area.left() + 1, area.bottom() - 13, area.width() - 2, 13), colours[2]);
        for (int i = 0; i < 6; ++i)
            Thumbnail(p, QRect(area.left() + 8 + (i % 3) * 46, area.top() + 32 + (i / 3) * 26, 24, 22), i);
        break;
    }
    case 2: {  // Browser: an address line and a web page
        p.fillRect(QRect(area.left() + 4, area.top() + 4, area.width() - 8, 10), Qt::white);
        p.drawRect(QRect(area.left() + 4, area.top() + 4, area.width() - 8, 10));
        TextLine(p, area.left() + 8, area.top() + 8, 60);
        const QRect page(area.left() + 4, area.top() + 18, area.width() - 8, area.height() - 22);
        p.fillRect(page, Qt::white);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(40, 110, 180), 1.5));
        p.setBrush(QColor(170, 210, 240));
        const QRectF globe(page.left() + 8, page.top() + 10, 44, 44);
        p.drawEllipse(globe);
        p.drawEllipse(globe.adjusted(12, 0, -12, 0));
        p.drawLine(QPointF(globe.left(), globe.center().y()), QPointF(globe.right(), globe.center().y()));
        p.setRenderHint(QPainter::Antialiasing, false);
        for (int i = 0; i < 6; ++i)
            TextLine(p, page.left() + 62, page.top() + 10 + i * 9, 70 - (i % 2) * 20);
        break;
    }
    case 3:
    case 4: {  // BOM and General BOM: a table of counted parts
        const QRect table(area.left() + 6, area.top() + 6, area.width() - 12, area.height() - 12);
        p.fillRect(table, Qt::white);
        p.fillRect(QRect(table.left(), table.top(), table.width(), 12), QColor(190, 200, 220));
        p.setPen(QColor(150, 150, 150));
        for (int y = table.top(); y <= table.bottom(); y += 12)
            p.drawLine(table.left(), y, table.right(), y);
        for (int x : {table.left(), table.left() + 50, table.left() + 100, table.right()})
            p.drawLine(x, table.top(), x, table.bottom());
        for (int row = 1; row * 12 + 12 <= table.height(); ++row) {
            const int y = table.top() + row * 12;
            if (type == 4)
                p.fillRect(QRect(table.left() + 4, y + 3, 7, 7), QColor::fromHsv(row * 50, 200, 230));
            TextLine(p, table.left() + (type == 4 ? 15 : 5), y + 5, 28);
            TextLine(p, table.left() + 80, y + 5, 15);
            TextLine(p, table.left() + 118, y + 5, 18);
        }
        break;
    }
    default:
        break;
    }
    return image;
}

// The directory trees' images: a cabinet, an open green folder and an empty image, 16 x 16 each,
// on black.
QImage TreeImages()
{
    QImage image(48, 16, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    // The cabinet: a grey box with two drawers and their handles.
    p.setPen(QColor(64, 64, 64));
    p.setBrush(QColor(200, 200, 190));
    p.drawRect(2, 1, 11, 13);
    p.setBrush(QColor(230, 230, 220));
    p.drawRect(4, 3, 7, 4);
    p.drawRect(4, 9, 7, 4);
    p.fillRect(6, 5, 3, 1, QColor(64, 64, 64));
    p.fillRect(6, 11, 3, 1, QColor(64, 64, 64));
    // The open folder: its back with the tab, and the front leaning open.
    p.setPen(QColor(20, 90, 20));
    p.setBrush(QColor(60, 160, 60));
    p.drawPolygon(QPolygon({QPoint(17, 3), QPoint(22, 3), QPoint(23, 5), QPoint(29, 5), QPoint(29, 13), QPoint(17, 13)}));
    p.setBrush(QColor(120, 210, 110));
    p.drawPolygon(QPolygon({QPoint(17, 13), QPoint(20, 7), QPoint(31, 7), QPoint(28, 13)}));
    return image;
}

// The browser page's buttons on grey 192: a menu of lines, and a green arrow pointing right.
QImage BrowserButton(bool go)
{
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(QColor(192, 192, 192));
    QPainter p(&image);
    if (go) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(10, 90, 10), 1));
        p.setBrush(QColor(40, 170, 40));
        p.drawPolygon(QPolygonF({QPointF(2, 6), QPointF(8, 6), QPointF(8, 2.5), QPointF(14, 8), QPointF(8, 13.5),
                                 QPointF(8, 10), QPointF(2, 10)}));
        return image;
    }
    p.fillRect(2, 2, 12, 12, Qt::white);
    p.setPen(QColor(64, 64, 64));
    p.drawRect(2, 2, 11, 11);
    for (int y : {5, 8, 11})
        p.fillRect(4, y, 8, 1, QColor(40, 70, 140));
    return image;
}

// Up and down triangles in grey and white, side by side, on black.
QImage SortMarks()
{
    QImage image(32, 15, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    for (int k = 0; k < 2; ++k) {
        const int x = k * 16;
        const QPoint apex(x + 8, k == 0 ? 4 : 11), left(x + 4, k == 0 ? 11 : 4), right(x + 12, k == 0 ? 11 : 4);
        p.setPen(QColor(128, 128, 128));
        p.drawLine(apex, left);
        p.drawLine(left, right);
        p.setPen(Qt::white);
        p.drawLine(apex, right);
    }
    return image;
}

// The pictures of the BOM rows on white: a drawing sheet, a group of parts, one part, blank.
QImage RowImages()
{
    QImage image(64, 16, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    // Drawing: a sheet with a folded corner and two lines.
    p.setPen(QColor(40, 40, 120));
    p.setBrush(QColor(220, 230, 250));
    p.drawPolygon(QPolygon({QPoint(3, 1), QPoint(10, 1), QPoint(13, 4), QPoint(13, 14), QPoint(3, 14)}));
    p.drawLine(10, 1, 10, 4);
    p.drawLine(10, 4, 13, 4);
    p.setPen(QColor(200, 0, 0));
    p.drawLine(5, 8, 11, 8);
    p.drawLine(5, 11, 9, 11);
    // Group: three stacked boxes.
    p.setPen(QColor(120, 0, 120));
    p.setBrush(QColor(240, 190, 240));
    p.drawRect(17, 8, 6, 6);
    p.drawRect(24, 8, 6, 6);
    p.drawRect(20, 2, 6, 6);
    // Entity: one box.
    p.setPen(QColor(60, 60, 60));
    p.setBrush(QColor(200, 200, 200));
    p.drawRect(36, 4, 8, 8);
    return image;
}

bool Save(const QImage& image, const char* path)
{
    if (image.save(QString::fromLocal8Bit(path), "BMP"))
        return true;
    std::fprintf(stderr, "cannot write %s\n", path);
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    bool ok = Save(Splash(400, 250, false), "resources/TvTavelin/TVTLSYS/SplashScreen.bmp");
    ok = Save(Splash(360, 225, true), "resources/TvTavelin/bitmaps/274.bmp") && ok;
    ok = Save(Bulb(32), "resources/TvTavelin/bitmaps/313.bmp") && ok;
    ok = Save(ButtonIcon(16), "resources/TvTavelin/TVTLSYS/VANTL16.bmp") && ok;
    ok = Save(ButtonIcon(24), "resources/TvTavelin/TVTLSYS/VANTL24.bmp") && ok;
    const struct { int type; const char* path; } folders[] = {
        {3, "resources/TvTavelin/bitmaps/231.bmp"}, {4, "resources/TvTavelin/bitmaps/230.bmp"},
        {5, "resources/TvTavelin/bitmaps/229.bmp"}, {6, "resources/TvTavelin/bitmaps/279.bmp"},
        {7, "resources/TvTavelin/bitmaps/385.bmp"}, {8, "resources/TvTavelin/bitmaps/392.bmp"},
        {9, "resources/TvTavelin/bitmaps/395.bmp"},
    };
    for (const auto& f : folders)
        ok = Save(FolderKindPicture(f.type), f.path) && ok;
    const struct { int type; const char* path; } pages[] = {
        {1, "resources/TvTavelin/bitmaps/224.bmp"}, {2, "resources/TvTavelin/bitmaps/242.bmp"},
        {3, "resources/TvTavelin/bitmaps/299.bmp"}, {4, "resources/TvTavelin/bitmaps/548.bmp"},
    };
    for (const auto& pg : pages)
        ok = Save(PageKindPicture(pg.type), pg.path) && ok;
    ok = Save(Banner(420, 80), "resources/setupstub/bitmaps/104.bmp") && ok;
    ok = Save(CheckMark(1), "resources/TvTavelin/bitmaps/202.bmp") && ok;
    ok = Save(CheckMark(0), "resources/TvTavelin/bitmaps/204.bmp") && ok;
    ok = Save(CheckMark(2), "resources/TvTavelin/bitmaps/203.bmp") && ok;
    ok = Save(TreeImages(), "resources/TvTavelin/bitmaps/389.bmp") && ok;
    ok = Save(BrowserButton(false), "resources/TvTavelin/bitmaps/321.bmp") && ok;
    ok = Save(BrowserButton(true), "resources/TvTavelin/bitmaps/241.bmp") && ok;
    ok = Save(SortMarks(), "resources/TvTavelin/bitmaps/300.bmp") && ok;
    ok = Save(RowImages(), "resources/TvTavelin/bitmaps/302.bmp") && ok;
    return ok ? 0 : 1;
}
