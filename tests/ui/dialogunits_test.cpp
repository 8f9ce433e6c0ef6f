#include "ui/cellheightfont.h"
#include "ui/dialogunits.h"
#include "ui/execdialog.h"
#include "ui/fontdialog.h"

#include <QComboBox>
#include <QDialog>

#include <QFontMetrics>
#include <QFontMetricsF>
#include <gtest/gtest.h>

TEST(DialogUnits, FourAcrossAreACharacterWidthAndEightDownItsHeight)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    const ui::DialogUnits du(font);
    EXPECT_EQ(du.BaseY(), QFontMetrics(font).height());
    EXPECT_GT(du.BaseX(), 3);
    EXPECT_LT(du.BaseX(), du.BaseY());
    EXPECT_EQ(du.X(4), du.BaseX());
    EXPECT_EQ(du.Y(8), du.BaseY());
    EXPECT_EQ(du.X(400), 100 * du.BaseX());
    // Neighbouring template rectangles meet exactly, whatever the rounding.
    for (int x = 0; x < 40; ++x) {
        const QRect a = du.Rect(x, x, 7, 3), b = du.Rect(x + 7, x + 3, 5, 5);
        EXPECT_EQ(a.x() + a.width(), b.x());
        EXPECT_EQ(a.y() + a.height(), b.y());
    }
    EXPECT_EQ(du.Size(16, 8), QSize(du.X(16), du.Y(8)));
}

// A pixel width given for the platform's font holds, in any font, as many of its characters.
TEST(DialogUnits, PixelWidthsScaleWithTheFontsCharacterWidth)
{
    for (const int size : {8, 11, 16, 24}) {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(size);
        const ui::DialogUnits du(font);
        EXPECT_EQ(du.ScaledX(60), (60 * du.BaseX() * 2 + 6) / 12) << size;
        EXPECT_EQ(du.ScaledX(6), du.BaseX()) << size;
        EXPECT_EQ(du.ScaledX(0), 0);
    }
}

// A font described by its cell height is the largest whose ascent and descent, as the face gives
// them, fit the cell: as tall as the platform draws it, not a pixel smaller for the rounding of
// small sizes (the page tabs' labels were drawn a pixel smaller than the strip's cell allows).
TEST(CellHeightFont, TheLargestFontWhoseFaceFitsTheCell)
{
    for (const char* face : {"DejaVu Sans", "DejaVu Serif", "Arial", "WenQuanYi Zen Hei"}) {
        // The face's cell for its em, where pixel rounding does not count.
        QFont large{QString::fromLatin1(face)};
        large.setPixelSize(1000);
        const QFontMetricsF metrics(large);
        const qreal cellPerEm = (metrics.ascent() + metrics.descent()) / 1000;
        for (const int cell : {9, 10, 11, 13, 16, 24}) {
            const QFont font = ui::cellHeightFont(QFont(QString::fromLatin1(face)), cell);
            EXPECT_LE(font.pixelSize() * cellPerEm, cell + 1e-6) << face << " in " << cell;
            EXPECT_GT((font.pixelSize() + 1) * cellPerEm, cell) << face << " in " << cell;
        }
    }
}

TEST(FontDialog, TheAnswererIsAskedWithTheStartingFontAndColour)
{
    QFont start(QStringLiteral("DejaVu Serif"), 12);
    QString asked;
    QColor askedColour;
    ui::setFontDialogAnswerer([&](const ui::FontDialogRequest& r) -> std::optional<ui::FontChoice> {
        asked = r.initial.family();
        askedColour = r.colour;
        return std::nullopt;
    });
    EXPECT_FALSE(ui::getFont(nullptr, start, Qt::red).has_value());
    EXPECT_EQ(asked, QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(askedColour, QColor(Qt::red));
    ui::setFontDialogAnswerer([](const ui::FontDialogRequest&) -> std::optional<ui::FontChoice> {
        return ui::FontChoice{QFont(QStringLiteral("DejaVu Sans Mono")), Qt::blue};
    });
    const std::optional<ui::FontChoice> chosen = ui::getFont(nullptr, start, Qt::red);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->font.family(), QStringLiteral("DejaVu Sans Mono"));
    EXPECT_EQ(chosen->colour, QColor(Qt::blue));
    ui::setFontDialogAnswerer({});
}

// The dialog itself: it opens on the starting colour (one of the sixteen, or a colour of its own
// added to them) and answers the colour chosen in it with the font.
TEST(FontDialog, TheDialogChoosesAColourWithTheFont)
{
    const auto run = [](const QColor& start, int pick) {
        ui::DialogHook old = ui::setDialogHook([&](QDialog& dialog) {
            auto* colours = dialog.findChild<QComboBox*>(QStringLiteral("colour"));
            ASSERT_TRUE(colours);
            EXPECT_EQ(colours->currentData().value<QColor>(), start);
            if (pick >= 0)
                colours->setCurrentIndex(pick);
            dialog.accept();
        });
        const std::optional<ui::FontChoice> chosen = ui::getFont(nullptr, QFont(QStringLiteral("DejaVu Sans"), 10), start);
        ui::setDialogHook(old);
        return chosen;
    };
    std::optional<ui::FontChoice> chosen = run(QColor(255, 0, 0), 12);  // Blue
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->colour, QColor(0, 0, 255));
    EXPECT_EQ(chosen->font.family(), QStringLiteral("DejaVu Sans"));
    chosen = run(QColor(10, 20, 30), -1);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->colour, QColor(10, 20, 30));
}
