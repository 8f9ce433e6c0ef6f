#pragma once
// A font as the text tool describes and stores it: the window system's thirteen numbers and a
// face name, and the QFont made from it.
#include <QFont>
#include <QString>

#include <cstdint>

struct LOGFONT {
    int32_t lfHeight = 0;  // below 0: character height in pixels; above: cell height; 0: default
    int32_t lfWidth = 0;
    int32_t lfEscapement = 0;
    int32_t lfOrientation = 0;
    int32_t lfWeight = 0;  // 0: default, 400 normal, 700 bold
    uint8_t lfItalic = 0;
    uint8_t lfUnderline = 0;
    uint8_t lfStrikeOut = 0;
    uint8_t lfCharSet = 0;
    uint8_t lfOutPrecision = 0;
    uint8_t lfClipPrecision = 0;
    uint8_t lfQuality = 0;
    uint8_t lfPitchAndFamily = 0;
    QString lfFaceName;  // at most 31 characters

    bool operator==(const LOGFONT&) const = default;
};

// The longest face name a description holds.
inline constexpr int kFaceNameMax = 31;

// "System" is the system font; a face the system lacks falls back by its family bits.
QFont FontFromLogFont(const LOGFONT& font);
// The description of a chosen font (heights as character heights in pixels).
LOGFONT LogFontFromFont(const QFont& font);
