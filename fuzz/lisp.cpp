// The Lisp reader (reading only, nothing evaluated), and what it read printed back.
#include "fuzzsupport.h"

#include "cad/lisp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const cad::LispReadResult read = cad::readLisp(std::string(reinterpret_cast<const char*>(data), size));
    for (const cad::LispValue& value : read.values)
        value.printBytes();
    return 0;
}
