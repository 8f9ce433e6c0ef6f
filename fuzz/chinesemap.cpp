// The code conversion of drawing texts: the text converted in the mode the first byte chooses
// (bits 0 to 2 the mode, bit 3 a drawing of UTF-8 texts), by converters kept from input to input
// as the character map keeps what it has mapped. Mapping the characters of a UTF-8 text one by
// one must give what the character table gives for the whole text at once.
#include "fuzzsupport.h"

#include "codeconv/textconverter.h"
#include "os/codepage.h"

#include <opencc/opencc.h>

#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// The character table itself, for the whole text.
std::string Whole(kodrin::ChineseMap::Direction direction, const std::string& text)
{
    static opencc_t tables[2] = {};
    opencc_t& table = tables[direction];
    if (!table)
        table = opencc_open(QFile::encodeName(kodrin::ChineseMap::configFile(direction, QStringLiteral(KODRIN_CONFIG)))
                                .constData());
    char* mapped = opencc_convert_utf8(table, text.data(), text.size());
    if (!mapped)
        std::abort();
    std::string result(mapped);
    opencc_convert_utf8_free(mapped);
    return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static std::unique_ptr<kodrin::TextConverter> converters[16];
    fuzz::Reader input(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    const uint8_t choice = input.byte() & 15;
    const int mode = choice & 7;
    const bool utf8 = choice & 8;
    std::unique_ptr<kodrin::TextConverter>& converter = converters[choice];
    if (!converter)
        converter = std::make_unique<kodrin::TextConverter>(mode, QStringLiteral(KODRIN_CONFIG), utf8);
    const std::string text = input.rest().toStdString();
    const std::string converted = converter->ConvertText(text);
    // The table's answer ends at a NUL, which no drawing text holds.
    if (utf8 && (mode == 3 || mode == 4) && os::isValidUtf8(text) && text.find('\0') == std::string::npos
        && converted != Whole(mode == 3 ? kodrin::ChineseMap::ToSimplified : kodrin::ChineseMap::ToTraditional, text)) {
        std::fprintf(stderr, "the characters mapped one by one differ from the table's mapping of the text\n");
        std::abort();
    }
    return 0;
}
