#include "ui/dialogunits.h"
#include "ui/fontdialog.h"

#include <QFontMetrics>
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

TEST(FontDialog, TheAnswererIsAskedWithTheStartingFont)
{
    QFont start(QStringLiteral("DejaVu Serif"), 12);
    QString asked;
    ui::setFontDialogAnswerer([&](const ui::FontDialogRequest& r) -> std::optional<QFont> {
        asked = r.initial.family();
        return std::nullopt;
    });
    EXPECT_FALSE(ui::getFont(nullptr, start).has_value());
    EXPECT_EQ(asked, QStringLiteral("DejaVu Serif"));
    ui::setFontDialogAnswerer(
        [](const ui::FontDialogRequest&) -> std::optional<QFont> { return QFont(QStringLiteral("DejaVu Sans Mono")); });
    EXPECT_EQ(ui::getFont(nullptr, start)->family(), QStringLiteral("DejaVu Sans Mono"));
    ui::setFontDialogAnswerer({});
}
