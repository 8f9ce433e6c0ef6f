/*
 * Carries out drawing actions against the host's current document. Routines that read tables or
 * write take a scoped write lock on a document; the lock is released on every return. Objects are
 * closed before the work on what they yielded goes on, and failure comes back as a false result or
 * a printed line. File paths go to the host in the system's file-name encoding. One table helper
 * serves both the layer and the linetype lists, through a pointer to the database's table getter.
 */
#include "bar/drawing/drawingutils.h"

#include "bar/base/recordfields.h"
#include "bar/texts/messagetable.h"

#include "cad/documents.h"
#include "cad/drawingfile.h"
#include "cad/drawingtext.h"
#include "cad/entities.h"

#include <QFile>

namespace {

// QFile::encodeName gives the local 8-bit form that the host's file calls take, so names in the
// system's encoding reach the disk unchanged.
std::string DiskPath(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

// The ids are gathered and the table is closed before each record is opened by its id, so only one
// object is open at a time. Records that do not open are skipped without a message.
template <class Table>
void AppendRecordNames(cad::Es (cad::Database::*getTable)(Table*&, cad::OpenMode), QStringList& names)
{
    cad::Document* doc = cad::documentManager().curDocument();
    if (!doc || !doc->database())
        return;
    cad::DocumentLock lock(doc, cad::LockMode::Write);
    Table* table = nullptr;
    if ((doc->database()->*getTable)(table, cad::OpenMode::ForRead) != cad::Es::eOk || !table)
        return;
    const std::vector<cad::ObjectId> ids = table->recordIds(false);
    table->close();
    for (const cad::ObjectId& id : ids) {
        cad::ObjectPtr<typename Table::RecordType> record(id, cad::OpenMode::ForRead);
        if (record)
            names.append(QString::fromStdString(record->getName()).toUpper());
    }
}

}  // namespace

void PrintMessage(int entry)
{
    cad::print(g_messageTable.Get(entry));
}

bool AppendObjectToDatabase(cad::Entity* entity)
{
    cad::Document* doc = cad::documentManager().curDocument();
    cad::Database* db = doc ? doc->database() : nullptr;
    // A null entity and a missing drawing also print the block-table message, so the same text
    // covers three causes.
    if (!entity || !db) {
        cad::print(QStringLiteral("Unable to open block table. in AppendObjectToDatabase()\n"));
        return false;
    }
    cad::DocumentLock lock(doc, cad::LockMode::Write);
    entity->setDatabaseDefaults(db);
    cad::BlockTable* table = nullptr;
    if (db->getBlockTable(table, cad::OpenMode::ForRead) != cad::Es::eOk || !table) {
        cad::print(QStringLiteral("Unable to open block table. in AppendObjectToDatabase()\n"));
        return false;
    }
    cad::BlockTableRecord* space = nullptr;
    // Model space is opened for write through the table, and the table is closed at once; the
    // space stays open only until the append.
    const cad::Es opened = table->getAt(cad::kModelSpace, space, cad::OpenMode::ForWrite);
    table->close();
    if (opened != cad::Es::eOk || !space) {
        cad::print(QStringLiteral("Unable to open model space block.\n"));
        return false;
    }
    cad::ObjectId id;
    const cad::Es appended = space->appendAcDbEntity(id, entity);
    // The space is closed whatever the append gave. On success the entity itself stays open, and
    // the caller closes it.
    space->close();
    if (appended != cad::Es::eOk) {
        cad::print(QStringLiteral("Unable to append entity.\n"));
        return false;
    }
    return true;
}

bool AddTextEntity(const cad::Point3d& point, double rotation, const QString& text, double height,
                   const cad::XData* xdata, int alignment)
{
    auto entity = std::make_unique<cad::Text>();
    // Every alignment is vertically centred; only values 0, 1 and 2 set a horizontal mode.
    entity->setVerticalMode(cad::TextVertMode::Middle);
    switch (alignment) {
    case 0:
        entity->setHorizontalMode(cad::TextHorzMode::Middle);
        break;
    case 1:
        entity->setHorizontalMode(cad::TextHorzMode::Left);
        break;
    case 2:
        entity->setHorizontalMode(cad::TextHorzMode::Right);
        break;
    default:  // the text's own default, left
        break;
    }
    entity->setRotation(rotation);
    entity->setPosition(point);
    entity->setTextString(text.toStdString());
    entity->setHeight(height);
    // The position and the alignment point both take the given point, so the text sits there
    // whichever of the two its justification uses.
    entity->setAlignmentPoint(point);
    if (xdata)
        entity->setXData(*xdata);
    // On failure the unique_ptr deletes the text when it goes out of scope; the result is true
    // either way.
    if (AppendObjectToDatabase(entity.get()))
        entity.release()->close();  // the drawing owns it now
    return true;
}

int16_t GetAttReqVar()
{
    // The value is read as an int and narrowed to the 16-bit type the callers take.
    return static_cast<int16_t>(cad::getVarInt(QStringLiteral("ATTREQ"), 1));
}

bool WblockSelectionToFile(cad::SelectionSetName set, const cad::Point3d& basePoint, const QString& path)
{
    cad::Document* doc = cad::documentManager().curDocument();
    if (!doc || !doc->database())
        return false;
    cad::DocumentLock lock(doc, cad::LockMode::Write);
    int32_t length = 0;
    if (cad::ssLength(set, &length) != cad::RTNORM)
        return false;
    std::vector<cad::ObjectId> ids;
    // Every member must give a non-null id: one bad member ends the write with nothing saved,
    // never a partial drawing.
    for (int32_t i = 0; i < length; ++i) {
        cad::ObjectId id;
        if (cad::ssName(set, i, &id) != cad::RTNORM || id.isNull())
            return false;
        ids.push_back(id);
    }
    std::unique_ptr<cad::Database> out;
    // The prompt answered in the UCS; the drawing's base point is a world point.
    if (doc->database()->wblock(out, ids, cad::ucsToWorld(basePoint)) != cad::Es::eOk || !out)
        return false;
    // The host makes the preview itself; the file is written only with one.
    if (cad::makeDrawingPreview(out.get()) != cad::Es::eOk)
        return false;
    if (out->saveAs(DiskPath(path)) != cad::Es::eOk)
        return false;
    cad::printf("%s saved.\n", path.toUtf8().constData());
    return true;
}

bool ConvertOldDwgFile(const QString& path)
{
    // The lock is on the current drawing; the file is read into a separate database that goes when
    // the function returns.
    cad::DocumentLock lock(cad::documentManager().curDocument(), cad::LockMode::Write);
    cad::Database db(false);
    if (db.readDwgFile(DiskPath(path)) != cad::Es::eOk)
        return false;
    // Saving writes beside the file and renames over it: the old file stays whole until then.
    return db.saveAs(DiskPath(path)) == cad::Es::eOk;
}

void OpenDrawingFile(const QString& path)
{
    cad::documentManager().openDocument(path);
}

void ActivateDrawingByName(const QString& name)
{
    cad::DocumentManager& manager = cad::documentManager();
    // The drawing of exactly that name, else one whose name differs only in case: on this
    // system two files may differ by case alone.
    cad::Document* found = nullptr;
    // An exact match ends the search. A case-insensitive match is kept only as a fallback while
    // the loop looks on. For example, with A.dwg and a.dwg open and name a.dwg, A.dwg is kept
    // first, then a.dwg replaces it and stops the loop.
    for (cad::Document* doc : manager.documents()) {
        if (doc->fileName() == name) {
            found = doc;
            break;
        }
        if (!found && doc->fileName().compare(name, Qt::CaseInsensitive) == 0)
            found = doc;
    }
    cad::Document* current = manager.curDocument();
    if (!found || found == current)
        return;
    // The current drawing, not the one being activated, is locked during the switch.
    cad::DocumentLock lock(current, cad::LockMode::Write);
    manager.activateDocument(found);
}

void GetLayerNames(QStringList& names)
{
    // The table type picks the record type whose names are read.
    AppendRecordNames<cad::LayerTable>(&cad::Database::getLayerTable, names);
}

void GetLinetypeNames(QStringList& names)
{
    AppendRecordNames<cad::LinetypeTable>(&cad::Database::getLinetypeTable, names);
}
