#pragma once
// The system's default language as a Windows language id (primary language in the low 10 bits,
// sublanguage above), read from LC_ALL, LC_MESSAGES and LANG in that order.
#include <QString>
#include <cstdint>

namespace os {

inline constexpr uint16_t LANG_ENGLISH_US = 0x0409;
inline constexpr uint16_t LANG_CHINESE_TAIWAN = 0x0404;
inline constexpr uint16_t LANG_CHINESE_PRC = 0x0804;
inline constexpr uint16_t LANG_CHINESE_HONGKONG = 0x0C04;
inline constexpr uint16_t LANG_CHINESE_SINGAPORE = 0x1004;
inline constexpr uint16_t LANG_CHINESE_MACAU = 0x1404;

inline constexpr uint16_t primaryLanguage(uint16_t langId) { return langId & 0x3FF; }
inline constexpr uint16_t subLanguage(uint16_t langId) { return langId >> 10; }

// The language id of a POSIX locale name such as "zh_TW.UTF-8"; 0x0409 for "C", "POSIX",
// an empty name or a language this table does not know.
uint16_t languageIdOfLocale(const QString& locale);

// GetSystemDefaultLangID.
uint16_t systemDefaultLanguage();

}  // namespace os
