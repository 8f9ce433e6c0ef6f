/*
 * Opens an OpenCC configuration for one direction and maps UTF-8 text through it character by
 * character. The constructor keeps either the handle or an errno with its text. Without a handle,
 * map passes text through unchanged; otherwise it asks mapOne only for characters whose result is
 * not cached yet.
 */
#include "chinesemap.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <opencc/opencc.h>

namespace kodrin {

QString ChineseMap::configFile(Direction direction, const QString& configFolder)
{
    QString folder = configFolder;
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder + (direction == ToTraditional ? QStringLiteral("KodrinS2T.json") : QStringLiteral("KodrinT2S.json"));
}

ChineseMap::ChineseMap(Direction direction, const QString& configFolder)
{
    const QString file = configFile(direction, configFolder);
    if (!QFileInfo(file).isFile()) {
        m_error = ENOENT;
        m_errorText = QString::fromLocal8Bit(std::strerror(ENOENT)) + QStringLiteral(": ") + file;
        return;
    }
    opencc_t handle = opencc_open(QFile::encodeName(file).constData());
    // opencc_open reports failure as -1, not null; m_opencc then stays null, so map copies text
    // unchanged.
    if (handle == reinterpret_cast<opencc_t>(-1)) {
        m_error = EINVAL;
        m_errorText = QString::fromUtf8(opencc_error()) + QStringLiteral(": ") + file;
        return;
    }
    m_opencc = handle;
}

ChineseMap::~ChineseMap()
{
    if (m_opencc)
        opencc_close(static_cast<opencc_t>(m_opencc));
}

std::string ChineseMap::mapOne(std::string_view character) const
{
    char* mapped = opencc_convert_utf8(static_cast<opencc_t>(m_opencc), character.data(), character.size());
    if (!mapped)
        return std::string(character);
    std::string result(mapped);
    opencc_convert_utf8_free(mapped);
    return result;
}

std::string ChineseMap::map(std::string_view utf8) const
{
    if (!m_opencc)
        return std::string(utf8);
    // The cache of 65536 indices is built on the first mapping only.
    if (m_known.empty())
        m_known.assign(0x10000, -1);
    std::string out;
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            out += char(lead);  // no ASCII character maps
            ++i;
            continue;
        }
        // The lead byte fixes the length, and a lone trail byte counts as one byte; substr
        // shortens a sequence cut off by the text's end.
        const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        const std::string_view character = utf8.substr(i, length);
        i += character.size();
        // Four-byte characters lie outside the cached plane, and a cut sequence has no whole code,
        // so both skip the cache.
        if (length == 4 || character.size() != length) {
            out += mapOne(character);
            continue;
        }
        // E5 A4 B4, for example, starts at 0x5, then takes in 0x24 and 0x34 to give 0x5934.
        char32_t code = length == 3 ? lead & 0x0F : length == 2 ? lead & 0x1F : lead;
        bool wellFormed = length > 1;  // a trail byte alone is not
        for (size_t k = 1; k < length; ++k) {
            const auto trail = static_cast<unsigned char>(character[k]);
            wellFormed = wellFormed && (trail & 0xC0) == 0x80;
            code = (code << 6) | (trail & 0x3F);
        }
        // Malformed bytes and too long forms give the code of another character: what they map
        // to must not be remembered as that character's mapping.
        if (!wellFormed || code < (length == 3 ? 0x800u : 0x80u)) {
            out += mapOne(character);
            continue;
        }
        // A three-byte code is below 0x10000, so the mask changes nothing; each result is stored
        // once in m_mapped and shared through its index.
        int32_t& index = m_known[code & 0xFFFF];
        if (index < 0) {
            index = int32_t(m_mapped.size());
            m_mapped.push_back(mapOne(character));
        }
        out += m_mapped[size_t(index)];
    }
    return out;
}

}  // namespace kodrin
