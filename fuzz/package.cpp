// The installer's archive walk: a package (the stub's bytes, then the archive) extracted into a
// target folder, all of it and the data-only way.
#include "fuzzsupport.h"

#include "setupstub/extraction.h"


extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = fuzz::writeFile(QStringLiteral("package"), fuzz::bytes(data, size));
    for (const bool dataOnly : {false, true}) {
        unzFile archive = setup::OpenArchive(path);
        if (!archive)
            return 0;
        setup::ExtractAllEntries(nullptr, fuzz::workFolder() + QStringLiteral("target/"), archive, true, true, dataOnly);
        unzClose(archive);
        fuzz::removeFolder(QStringLiteral("target"));
    }
    return 0;
}
