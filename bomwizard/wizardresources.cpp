/*
 * Loads the module's numbered pictures from its built-in resources and answers the language rule
 * of its colour and snap lists. The strip cutter builds on the bitmap loader, so a missing bitmap
 * gives an empty list.
 */
#include "wizardresources.h"

#include "ui/bmpreader.h"
#include "ui/translations.h"

#include <QPixmap>

QImage LoadWizardBitmap(int id)
{
    const ui::BmpResult read = ui::readBmpFile(QStringLiteral(":/TvLumeko/bitmaps/%1.bmp").arg(id));
    return read ? read.bmp.image : QImage();
}

QIcon LoadWizardIcon(int id)
{
    const QPixmap pixmap(QStringLiteral(":/TvLumeko/icons/%1.png").arg(id));
    return pixmap.isNull() ? QIcon() : QIcon(pixmap);
}

QList<QIcon> WizardBitmapStrip(int id, int size)
{
    QList<QIcon> icons;
    const QImage strip = LoadWizardBitmap(id).convertToFormat(QImage::Format_ARGB32);
    // Only whole squares are cut: a strip 40 pixels wide with size 16 gives two icons and drops
    // the last 8 columns.
    for (int x = 0; x + size <= strip.width(); x += size) {
        QImage picture = strip.copy(x, 0, size, std::min(size, strip.height()));
        for (int py = 0; py < picture.height(); ++py)
            for (int px = 0; px < picture.width(); ++px)
                if ((picture.pixel(px, py) & 0xFFFFFF) == 0xFFFFFF)
                    picture.setPixel(px, py, 0);
        icons.push_back(QIcon(QPixmap::fromImage(picture)));
    }
    return icons;
}

bool ListsInTraditionalChinese(uint16_t languageId)
{
    return ui::uiLanguageOf(languageId) == ui::UiLanguage::Traditional;
}
