/*
 * Converts between the LOGFONT description and a QFont in both directions. FontFromLogFont starts
 * from the system's general font when the face is empty or "System", else from the named family.
 * It then maps the family bits to a style hint, the height to a pixel size, the width to a
 * stretch, and copies the weight, italic, underline and strike-out. LogFontFromFont goes the other
 * way and always writes heights as negative character heights; it never writes lfWidth, and
 * neither function reads or writes the escapement, orientation, character set, precision or
 * quality fields.
 */
#include "iconeditor/paint/logfont.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace {

// Family bits of lfPitchAndFamily.
constexpr uint8_t FF_ROMAN = 0x10, FF_SWISS = 0x20, FF_MODERN = 0x30, FF_SCRIPT = 0x40, FF_DECORATIVE = 0x50;
constexpr uint8_t FIXED_PITCH = 0x01;

// The primary screen's logical vertical DPI, or 96 when there is no screen.
double ScreenDpiY()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInchY() : 96.0;
}

}  // namespace

QFont FontFromLogFont(const LOGFONT& lf)
{
    QFont font = lf.lfFaceName.compare(QLatin1String("System"), Qt::CaseInsensitive) == 0 || lf.lfFaceName.isEmpty()
                     ? QFontDatabase::systemFont(QFontDatabase::GeneralFont)
                     : QFont(lf.lfFaceName);
    // The family is the high nibble; 0 or any other value leaves the default style hint.
    switch (lf.lfPitchAndFamily & 0xF0) {
    case FF_ROMAN: font.setStyleHint(QFont::Serif); break;
    case FF_SWISS: font.setStyleHint(QFont::SansSerif); break;
    case FF_MODERN: font.setStyleHint(QFont::TypeWriter); break;
    case FF_SCRIPT: font.setStyleHint(QFont::Cursive); break;
    case FF_DECORATIVE: font.setStyleHint(QFont::Decorative); break;
    default: break;
    }
    if (lf.lfPitchAndFamily & FIXED_PITCH)
        font.setFixedPitch(true);
    // A negative height is a character height: -12 gives pixel size 12, and 0 keeps the default
    // size.
    if (lf.lfHeight < 0) {
        font.setPixelSize(-lf.lfHeight);
    } else if (lf.lfHeight > 0) {
        // A cell height: the character height that gives it.
        font.setPixelSize(lf.lfHeight);
        // The cell is scaled by its ratio to the reported line height: lfHeight 20 with a line
        // height of 24 gives 20 * 20 / 24 = 16.67, so pixel size 17, never below 1.
        const int cell = QFontMetrics(font).height();
        if (cell > 0)
            font.setPixelSize(std::max(1, int(std::lround(double(lf.lfHeight) * lf.lfHeight / cell))));
    }
    // The width becomes a stretch percentage of the natural average width: 6 over 8 gives 75,
    // clamped to 1..4000.
    if (lf.lfWidth > 0) {
        const int natural = QFontMetrics(font).averageCharWidth();
        if (natural > 0)
            font.setStretch(std::clamp(lf.lfWidth * 100 / natural, 1, 4000));
    }
    // Weight 0 keeps the default; other values use Qt's 1..1000 weight scale.
    if (lf.lfWeight > 0)
        font.setWeight(QFont::Weight(std::clamp(int(lf.lfWeight), 1, 1000)));
    font.setItalic(lf.lfItalic != 0);
    font.setUnderline(lf.lfUnderline != 0);
    font.setStrikeOut(lf.lfStrikeOut != 0);
    return font;
}

LOGFONT LogFontFromFont(const QFont& font)
{
    LOGFONT lf;
    // A pixel size wins; a point size is converted, so 9 pt at 96 DPI gives 9 * 96 / 72 = 12,
    // stored as -12. With neither, the height stays 0.
    if (font.pixelSize() > 0)
        lf.lfHeight = -font.pixelSize();
    else if (font.pointSizeF() > 0)
        lf.lfHeight = -int(std::lround(font.pointSizeF() * ScreenDpiY() / 72.0));
    lf.lfWeight = font.weight();
    lf.lfItalic = font.italic() ? 1 : 0;
    lf.lfUnderline = font.underline() ? 1 : 0;
    lf.lfStrikeOut = font.strikeOut() ? 1 : 0;
    // Style hints other than these five leave the family bits at 0.
    switch (font.styleHint()) {
    case QFont::Serif: lf.lfPitchAndFamily = FF_ROMAN; break;
    case QFont::SansSerif: lf.lfPitchAndFamily = FF_SWISS; break;
    case QFont::TypeWriter: lf.lfPitchAndFamily = FF_MODERN; break;
    case QFont::Cursive: lf.lfPitchAndFamily = FF_SCRIPT; break;
    case QFont::Decorative: lf.lfPitchAndFamily = FF_DECORATIVE; break;
    default: break;
    }
    if (font.fixedPitch())
        lf.lfPitchAndFamily |= FIXED_PITCH;
    // Face names are cut to kFaceNameMax (31) characters.
    lf.lfFaceName = font.family().left(kFaceNameMax);
    return lf;
}
