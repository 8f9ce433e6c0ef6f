// Script files: the lines of a script taken as the command processor and the prompts take them,
// a command, then answers with and without blanks in turn, until nothing complete is left.
#include "fuzzsupport.h"

#include "cad/inputstream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using Mode = cad::InputStream::Mode;
    cad::InputStream stream;
    if (!stream.startScript(fuzz::writeFile(QStringLiteral("input.scr"), fuzz::bytes(data, size))))
        return 0;
    const Mode modes[] = {Mode::Command, Mode::Answer, Mode::AnswerWithBlanks};
    for (size_t taken = 0; stream.take(modes[taken % 3], taken % 5 == 0); ++taken) {
    }
    return 0;
}
