// The host's .dwg layout reader: the file read into a drawing, and its preview data kept.
#include "fuzzsupport.h"

#include "cad/drawingfile.h"
#include "cad/editor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    cad::clearCommandLineText();  // what the reader reports must not pile up
    const QString path = fuzz::writeFile(QStringLiteral("input.dwg"), fuzz::bytes(data, size));
    cad::Database db(false);
    if (cad::readDrawingFile(db, path.toStdString()) == cad::ErrorStatus::eOk)
        cad::drawingPreview(db);
    return 0;
}
