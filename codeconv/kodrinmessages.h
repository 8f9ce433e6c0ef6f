#pragma once
// The texts of tvkodrin that tell a user what became of a drawing's characters, in the system's
// language: Traditional Chinese on a Traditional Chinese system, Simplified Chinese on a
// Simplified Chinese one, English on every other.
#include "os/language.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <string>

namespace kodrin {

// Some characters of the texts converted had no character in the target and became "?".
QString LostCharactersMessage(size_t count, uint16_t languageId = os::systemDefaultLanguage());

// A mode that reads texts of one Chinese code page refused on a drawing of the other (its
// $DWGCODEPAGE given as `dwgCodePage`).
QString OtherCodePageMessage(int mode, int modeCodePage, const std::string& dwgCodePage,
                             uint16_t languageId = os::systemDefaultLanguage());

// The drawing could not take the target's code page (the host's error status): nothing was
// converted.
QString CodePageNotChangedMessage(int status, uint16_t languageId = os::systemDefaultLanguage());

}  // namespace kodrin
