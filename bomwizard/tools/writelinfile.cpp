// Writes the host's linetype file from the wizard's linetype table: writelinfile <path>.
#include "bomwizard/linetypetable.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: writelinfile <acad.lin>\n");
        return 2;
    }
    const QByteArray text = LinetypeFileText();
    std::FILE* f = std::fopen(argv[1], "wb");
    if (!f)
        return 1;
    const bool ok = std::fwrite(text.constData(), 1, size_t(text.size()), f) == size_t(text.size());
    return std::fclose(f) == 0 && ok ? 0 : 1;
}
