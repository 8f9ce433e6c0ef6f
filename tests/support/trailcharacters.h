#pragma once
// Characters of the double-byte code pages whose second byte is ASCII, for the tables of texts.
#include "os/codepage.h"

#include <string>

namespace pipetest {

// One character for each second byte 0x40-0x7E of Big5 (950) or GBK (936), in UTF-8: the
// second bytes that are ASCII punctuation (@ [ \ ] ^ _ ` { | }) or letters, which a reader of
// bytes would take for those.
inline std::string TrailCharacters(int codePage)
{
    const char lead = char(codePage == 950 ? 0xA5 : 0x81);
    std::string bytes;
    for (int trail = 0x40; trail <= 0x7E; ++trail)
        bytes += {lead, char(trail)};
    return os::toUtf8(bytes, codePage).value();
}

}  // namespace pipetest
