// Linetype definition files: each linetype the file names (and one it may not) loaded into a new
// drawing, which must then write as DXF and read back with the same linetypes.
#include "fuzzsupport.h"

#include "cad/dxf.h"
#include "cad/editor.h"

#include <cstdio>
#include <cstdlib>

namespace {

// The linetypes of the drawing: each name with its dashes.
std::vector<std::pair<std::string, std::vector<double>>> Linetypes(const cad::Database& db)
{
    std::vector<std::pair<std::string, std::vector<double>>> linetypes;
    cad::ObjectPtr<cad::SymbolTable> table(db.linetypeTableId(), cad::OpenMode::ForRead);
    for (cad::ObjectId id : table->recordIds())
        if (cad::ObjectPtr<cad::LinetypeTableRecord> record(id, cad::OpenMode::ForRead); record)
            linetypes.emplace_back(record->getNameBytes(), record->dashes());
    return linetypes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    cad::clearCommandLineText();
    const QByteArray text = fuzz::bytes(data, size);
    const QString path = fuzz::writeFile(QStringLiteral("input.lin"), text);
    std::vector<std::string> names{"DASHED"};
    for (const QByteArray& line : text.split('\n')) {
        const QByteArray trimmed = line.trimmed();
        if (trimmed.startsWith('*') && names.size() < 8)
            names.push_back(trimmed.mid(1, trimmed.indexOf(',') < 0 ? -1 : trimmed.indexOf(',') - 1).toStdString());
    }
    cad::Database db;
    bool loaded = false;
    for (const std::string& name : names)
        loaded = db.loadLineTypeFile(name, path.toStdString()) == cad::Es::eOk || loaded;
    if (!loaded)
        return 0;
    std::string dxf;
    if (cad::writeDxf(db, dxf) != cad::Es::eOk)
        return 0;
    cad::Database back(false);
    if (cad::readDxf(back, dxf) != cad::Es::eOk || Linetypes(back) != Linetypes(db)) {
        std::fprintf(stderr, "a drawing with the file's linetypes does not read back as written\n");
        std::abort();
    }
    return 0;
}
