// The DXF reader: a drawing read from the bytes and, when it reads, written back (which walks
// every reference for the extents).
#include "fuzzsupport.h"

#include "cad/dxf.h"
#include "cad/editor.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    cad::clearCommandLineText();  // what the reader reports must not pile up
    cad::Database db(false);
    if (cad::readDxf(db, std::string_view(reinterpret_cast<const char*>(data), size)) != cad::ErrorStatus::eOk)
        return 0;
    std::string out;
    cad::writeDxf(db, out);
    return 0;
}
