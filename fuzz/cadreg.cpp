// cadreg's import of registry-editor text: the program's own main (renamed by the build), as
// `cadreg import FILE` runs it.
#include "fuzzsupport.h"

#include <QFile>

int cadreg_main(int argc, char** argv);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray path = QFile::encodeName(fuzz::writeFile(QStringLiteral("import.reg"), fuzz::bytes(data, size)));
    char program[] = "cadreg";
    char command[] = "import";
    char* argv[] = {program, command, path.data(), nullptr};
    cadreg_main(3, argv);
    fuzz::clearRegistry();
    return 0;
}
