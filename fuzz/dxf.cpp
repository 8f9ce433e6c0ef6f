// The DXF reader: a drawing read from the bytes and, when it reads, written back (which walks
// every reference for the extents). The bytes are read twice: into an empty database, which
// reads the entities in the same pass that builds them, and into one that holds a drawing, which
// reads the file in two whole passes; both must say the same and build the same.
#include "fuzzsupport.h"

#include "cad/dxf.h"
#include "cad/editor.h"

#include <cstdio>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    cad::clearCommandLineText();  // what the reader reports must not pile up
    cad::Database db(false);
    const cad::ErrorStatus es = cad::readDxf(db, bytes);
    cad::clearCommandLineText();
    cad::Database full(true);
    if (cad::readDxf(full, bytes) != es) {
        std::fprintf(stderr, "the two ways of reading do not agree whether the drawing reads\n");
        __builtin_trap();
    }
    if (es != cad::ErrorStatus::eOk)
        return 0;
    std::string out, again;
    cad::writeDxf(db, out);
    cad::writeDxf(full, again);
    if (out != again) {
        std::fprintf(stderr, "the two ways of reading built different drawings\n");
        __builtin_trap();
    }
    return 0;
}
