/*
 * Acts on drawing files for the block folders: writes a selection of the current drawing out as a
 * new drawing with its preview, rewrites an old drawing in the current format through a work file,
 * and opens a drawing as a host document. The first two lock the current document while they work.
 */
#include "drawingutils.h"

#include "cad/database.h"
#include "cad/documents.h"
#include "cad/drawingfile.h"

#include <QFile>

#include <cstdio>
#include <memory>
#include <vector>

bool WblockSelectionToFile(cad::SelectionSetName selection, const cad::Point3d& basePoint, const QString& path)
{
    cad::Document* doc = cad::curDoc();
    if (!doc)
        return false;
    // The lock is held to the end of the function, over the selection reads and the write.
    cad::DocumentLock lock(doc);
    int32_t length = 0;
    // Every name must be read; a single failure drops the whole write.
    if (cad::ssLength(selection, &length) != cad::RTNORM)
        return false;
    std::vector<cad::ObjectId> ids;
    for (int32_t i = 0; i < length; ++i) {
        cad::ObjectId id;
        if (cad::ssName(selection, i, &id) != cad::RTNORM)
            return false;
        ids.push_back(id);
    }
    std::unique_ptr<cad::Database> out;
    // The prompt answered in the UCS; the drawing's base point is a world point.
    if (doc->database()->wblock(out, ids, cad::ucsToWorld(basePoint)) != cad::Es::eOk || !out)
        return false;
    if (cad::makeDrawingPreview(out.get()) != cad::Es::eOk)
        return false;
    if (out->saveAs(path.toStdString()) != cad::Es::eOk)
        return false;
    cad::print(path + QStringLiteral(" saved.\n"));
    return true;
}

bool ConvertOldDwgFile(const QString& path)
{
    // The work file sits beside the original: "a.dwg" becomes "a.dwgTmp".
    const QString work = path + QStringLiteral("Tmp");
    cad::Document* doc = cad::curDoc();
    // Without a current document the conversion runs unlocked.
    std::unique_ptr<cad::DocumentLock> lock;
    if (doc)
        lock = std::make_unique<cad::DocumentLock>(doc);
    bool converted = false;
    {
        cad::Database db(false);
        if (db.readDwgFile(path.toStdString()) == cad::Es::eOk
            && db.saveAs(work.toStdString()) == cad::Es::eOk)
            // rename() replaces the target in one step: a reader sees the old file or the new one.
            converted = std::rename(QFile::encodeName(work).constData(), QFile::encodeName(path).constData()) == 0;
    }
    // Any failure, a failed rename included, removes the work file.
    if (!converted)
        QFile::remove(work);
    return converted;
}

void OpenDrawingFile(const QString& path)
{
    cad::documentManager().openDocument(path);
}
