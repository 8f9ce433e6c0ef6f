#pragma once
// The insert settings of a block: a 488-byte record in "<name>.bid" beside the block's drawing
// file, or "TVTL_BLKFLDSET.bid" for every block of a folder without one of its own.
// Little-endian, doubles in IEEE 754 binary64, texts NUL-terminated in the system's code page
// with the rest of each field zero (bar/base/recordfields.h); every byte not named is zero.
#include <QString>
#include <bit>
#include <cstddef>
#include <cstdint>

inline constexpr const char* kFolderInsertSettingFile = "TVTL_BLKFLDSET.bid";

struct InsertSetting {
    char script[128];       // description of the block ("Script")
    char linetype[64];
    char layer[64];
    double angle;           // rotation in degrees, used when askAngle is 0
    double scaleX;          // also the one scale when uniformScale is set
    double scaleY;
    double scaleZ;
    int32_t insertMode;     // 0 "General Insert"
    int32_t trim;           // trim at the block outline after insertion
    int32_t useDwgData;     // the drawing file's own layer, linetype and colour
    int32_t uniformScale;
    int32_t explode;
    int32_t askAngle;
    int32_t askScale;
    int32_t color;          // colour number
    int32_t showText;       // add the mark text
    char text[64];          // the mark text
    char reserved1[68];
    double textAngle;       // direction of the mark text from the insertion point, degrees
    double textHeight;
    double textDistance;
    int32_t textAlign;      // 0 middle, 1 left, 2 right
    char reserved2[4];
};
static_assert(std::endian::native == std::endian::little, "the record is stored as the machine holds it");
static_assert(sizeof(InsertSetting) == 488, "an insert settings file is exactly 488 bytes");
static_assert(offsetof(InsertSetting, linetype) == 128 && offsetof(InsertSetting, layer) == 192
                  && offsetof(InsertSetting, angle) == 256 && offsetof(InsertSetting, scaleZ) == 280
                  && offsetof(InsertSetting, insertMode) == 288 && offsetof(InsertSetting, color) == 316
                  && offsetof(InsertSetting, showText) == 320 && offsetof(InsertSetting, text) == 324
                  && offsetof(InsertSetting, reserved1) == 388 && offsetof(InsertSetting, textAngle) == 456
                  && offsetof(InsertSetting, textDistance) == 472 && offsetof(InsertSetting, textAlign) == 480,
              "field offsets of the insert settings record");

// Fills the record with the file's first 488 bytes (a shorter file leaves the rest zero) and ends
// each text field with a NUL, whatever the file held. True when the file could be opened;
// otherwise the record is all zero.
bool ReadInsertSettingFile(const QString& path, InsertSetting& record);
// Writes the 488 bytes through a file beside it and a rename; false when it could not be written
// (the old file stays).
bool WriteInsertSettingFile(const QString& path, const InsertSetting& record);

// Settings that are not worth a file: no script, no trim, no explode, the drawing's own data,
// scale and rotation asked for, no mark text; the other fields do not count.
bool IsAllDefaultInsertSetting(const InsertSetting& record);
