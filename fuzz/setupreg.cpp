// The installer's registry-text import (Vantrel.reg).
#include "fuzzsupport.h"

#include "setupstub/regfileimport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    setup::ImportRegFile(fuzz::writeFile(QStringLiteral("Vantrel.reg"), fuzz::bytes(data, size)));
    // The registry is cleared after each import, so the keys one input leaves do not reach the
    // next.
    fuzz::clearRegistry();
    return 0;
}
