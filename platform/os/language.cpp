/*
 * Turns a POSIX locale name into a Windows language id: the charset and modifier are cut off, the
 * language and country are split, and the language is matched. Chinese is matched by its country;
 * other languages are matched by their primary code alone in a fixed table. systemDefaultLanguage
 * passes in the first locale variable that is set and not empty.
 */
#include "language.h"

#include <cstdlib>

namespace os {

uint16_t languageIdOfLocale(const QString& locale)
{
    // "ll_CC.charset@modifier": only language and country matter.
    QString name = locale.section(u'.', 0, 0).section(u'@', 0, 0);
    // The case of the name does not matter: "ZH_tw.UTF-8" gives lang "zh" and country "TW".
    const QString lang = name.section(u'_', 0, 0).toLower();
    const QString country = name.section(u'_', 1, 1).toUpper();
    if (lang == u"zh") {
        if (country == u"TW") return LANG_CHINESE_TAIWAN;
        if (country == u"CN") return LANG_CHINESE_PRC;
        if (country == u"HK") return LANG_CHINESE_HONGKONG;
        if (country == u"SG") return LANG_CHINESE_SINGAPORE;
        if (country == u"MO") return LANG_CHINESE_MACAU;
        return LANG_CHINESE_PRC;  // zh without a country: the sublanguage Windows calls neutral PRC
    }
    struct Entry { const char16_t* lang; uint16_t id; };
    static const Entry table[] = {
        {u"en", 0x0409}, {u"de", 0x0407}, {u"fr", 0x040C}, {u"ja", 0x0411}, {u"ko", 0x0412},
        {u"es", 0x0C0A}, {u"it", 0x0410}, {u"nl", 0x0413}, {u"pt", 0x0416}, {u"ru", 0x0419},
    };
    for (const Entry& e : table)
        if (lang == QStringView(e.lang))
            return e.id;
    // Any name that matches nothing ends here as US English, "C", "POSIX" and an empty name (an
    // empty language part) among them.
    return LANG_ENGLISH_US;
}

uint16_t systemDefaultLanguage()
{
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(var);
        if (value && *value)
            return languageIdOfLocale(QString::fromLocal8Bit(value));
    }
    return LANG_ENGLISH_US;
}

}  // namespace os
