// Draws the plug-in's fixed pictures once; the BMP files it writes are committed, this program is
// kept to redraw them. Build and run with scripts/draw-bitmaps.
//   resources/TvTavelin/TVTLSYS/SplashScreen.bmp   the splash of the system folder
//   resources/TvTavelin/TVTLSYS/VANTL16.bmp, VANTL24.bmp   the menu file's tool-bar button
//   resources/TvTavelin/bitmaps/274.bmp   the built-in splash
//   resources/TvTavelin/bitmaps/313.bmp   the bulb of the tip of the day (white is its background)
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cstdio>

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

QImage Splash(int width, int height, bool builtIn)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, width, height);
    sky.setColorAt(0, QColor(18, 42, 84));
    sky.setColorAt(1, QColor(20, 110, 120));
    p.fillRect(image.rect(), sky);

    // A faint drafting grid, as on a drawing sheet.
    p.setPen(QColor(255, 255, 255, 28));
    for (int x = 0; x < width; x += 16)
        p.drawLine(x, 0, x, height);
    for (int y = 0; y < height; y += 16)
        p.drawLine(0, y, width, y);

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
    return ok ? 0 : 1;
}
