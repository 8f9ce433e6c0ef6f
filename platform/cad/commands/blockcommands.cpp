// The host's block commands: BLOCK makes a block of selected entities, INSERT places a block
// reference with its attributes.
#include "cad/drawingtext.h"
#include "cad/application.h"
#include "cad/commands/commandhelpers.h"
#include "cad/editor/promptcore.h"

#include <QFileInfo>

namespace cad::detail {
namespace {

// ---- BLOCK ------------------------------------------------------------------------------------

void blockCommand()
{
    // Without a database for the command the command does nothing.
    Database* db = commandDatabase();
    if (!db)
        return;
    QString name;
    for (;;) {
        // RSG_NONULL refuses an empty answer; the loop asks again for an invalid name or one
        // starting with '*', and ends the command on cancel.
        initGet(RSG_NONULL);
        if (getString(false, QStringLiteral("\nEnter block name: "), &name) != RTNORM)
            return;
        if (isValidSymbolName(name.toStdString()) && !name.startsWith(u'*'))
            break;
        print(QStringLiteral("\nInvalid block name."));
    }
    ObjectId existing = db->blockId(name.toStdString());
    if (!existing.isNull()) {
        initGet(0, QStringLiteral("Yes No"));
        QString answer;
        const int rc = getKword(QStringLiteral("\nBlock \"%1\" already exists. Redefine it? [Yes/No] <N>: ").arg(name), &answer);
        // The default is N: Enter, No or a cancel leaves the block as it was and ends the command.
        if (rc != RTNORM || answer != u"Yes")
            return;
    }
    Point3d base;
    initGet(RSG_NONULL);
    if (getPoint(nullptr, QStringLiteral("\nSpecify insertion base point: "), &base) != RTNORM)
        return;
    SelectionSetName set;
    if (ssGet(QString(), nullptr, nullptr, nullptr, &set) != RTNORM) {
        print(QStringLiteral("\nNo objects selected."));
        return;
    }
    const std::vector<ObjectId> ids = selectionSetIds(set);
    // The ids are copied out before the set is freed.
    ssFree(set);

    // Copies of the entities go into the block (they keep their places: the base point becomes the
    // block's origin), then the entities leave the drawing, as the host does.
    for (ObjectId id : ids) {
        ObjectPtr<BlockReference> ref(id, OpenMode::ForRead);
        // A selected reference to the block being redefined would put the block inside itself, so
        // the command stops before changing anything.
        if (ref && ref->blockTableRecord() == existing) {
            print(QStringLiteral("\nBlock references itself."));
            return;
        }
    }

    ObjectId blockId = existing;
    BlockTableRecord* record = nullptr;
    if (existing.isNull()) {
        ObjectPtr<BlockTable> table(db->blockTableId(), OpenMode::ForWrite);
        auto fresh = std::make_unique<BlockTableRecord>();
        fresh->setName(name.toStdString());
        // On success the table holds the new record and blockId is set through the first argument.
        if (!table || table->add(blockId, fresh.get()) != Es::eOk) {
            print(QStringLiteral("\nCannot make block \"%1\".").arg(name));
            return;
        }
        record = fresh.release();  // the database owns it, open for write
    } else if (openObject(record, existing, OpenMode::ForWrite) != Es::eOk) {
        print(QStringLiteral("\nCannot redefine block \"%1\".").arg(name));
        return;
    } else {
        // A redefinition erases the old content first, so the block holds only the new selection.
        for (ObjectId old : record->entityIds())
            eraseEntity(old);
    }
    // The base point is converted from UCS to world and becomes the origin: with base (10,0) a
    // circle at (12,0) stands 2 units right of an insertion point.
    record->setOrigin(ucsToWorld(base));
    record->close();
    if (db->copyEntities(ids, blockId) != Es::eOk) {
        print(QStringLiteral("\nCannot make block \"%1\".").arg(name));
        return;
    }
    // Erased only after the copy succeeded; a failed copy leaves the selection in the drawing.
    for (ObjectId id : ids)
        eraseEntity(id);
}

// ---- INSERT -----------------------------------------------------------------------------------

// An attribute of a new reference from its definition: the definition's text moved into place.
std::unique_ptr<Attribute> attributeOf(const AttributeDefinition& def, const Matrix3d& blockTransform,
                                       const std::string& value)
{
    // The definition's settings are copied in block coordinates, and transformBy then moves the
    // whole text to where the reference places it.
    auto att = std::make_unique<Attribute>();
    att->setPropertiesFrom(def);
    att->setTextStyle(def.textStyle());
    att->setNormal(def.normal());
    att->setHeight(def.height());
    att->setRotation(def.rotation());
    att->setWidthFactor(def.widthFactor());
    att->setOblique(def.oblique());
    att->setGenerationFlags(def.generationFlags());
    att->setHorizontalMode(def.horizontalMode());
    att->setVerticalMode(def.verticalMode());
    att->setPosition(def.position());
    att->setAlignmentPoint(def.alignmentPoint());
    att->setTextString(value);
    att->setTag(def.tag());
    // Of the definition's flags only kAttInvisible is carried to the attribute.
    att->setFlags(def.flags() & kAttInvisible);
    att->setFieldLength(def.fieldLength());
    att->transformBy(blockTransform);
    return att;
}

// A drawing file given by name: as given, or with ".dwg" added; empty when there is none.
QString findDrawingFile(const QString& name)
{
    QString path = findFile(name);
    // "chair" that is not found is tried again as "chair.dwg"; a name with any suffix, as
    // "chair.dxf", is not extended.
    if (path.isEmpty() && QFileInfo(name).suffix().isEmpty())
        path = findFile(name + QStringLiteral(".dwg"));
    return path;
}

// The block to insert: a block of the drawing by its name, else a drawing file read in as a
// block named like the file ("name=file" defines or redefines the block `name` from the file).
// Null, with the host's line printed, when there is none.
ObjectId blockToInsert(Database& db, const QString& answer)
{
    const qsizetype eq = answer.indexOf(u'=');
    // "door" gives name and file "door"; "door=parts/d2" gives name "door" from file "parts/d2";
    // "=parts/d2" takes the name "d2" from the file.
    QString name = eq >= 0 ? answer.left(eq) : answer;
    const QString file = eq >= 0 ? answer.mid(eq + 1) : answer;
    // Without '=', a block already in the drawing wins and no file is read.
    if (eq < 0) {
        const ObjectId id = db.blockId(name.toStdString());
        if (!id.isNull())
            return id;
    }
    const QString path = findDrawingFile(file);
    if (path.isEmpty()) {
        print(QStringLiteral("\nCannot find block or drawing \"%1\".").arg(file));
        return {};
    }
    if (eq < 0 || name.isEmpty())
        name = QFileInfo(path).completeBaseName();
    if (!isValidSymbolName(name.toStdString()) || name.startsWith(u'*')) {
        print(QStringLiteral("\nInvalid block name \"%1\".").arg(name));
        return {};
    }
    const ObjectId existing = db.blockId(name.toStdString());
    // With '=', an existing block is redefined from the file without asking.
    if (!existing.isNull() && eq < 0) {
        initGet(0, QStringLiteral("Yes No"));
        QString yes;
        const int rc = getKword(QStringLiteral("\nBlock \"%1\" already exists. Redefine it? [Yes/No] <N>: ").arg(name), &yes);
        if (rc == RTCAN)
            return {};
        // Any answer but Yes inserts the existing block unchanged; only a cancel ends the
        // insertion.
        if (rc != RTNORM || yes != u"Yes")
            return existing;
    }
    // The source is local and goes away on return; db.insert takes the content from it.
    Database source(false);
    if (source.readDwgFile(path.toStdString()) != Es::eOk) {
        print(QStringLiteral("\nCannot read drawing \"%1\".").arg(path));
        return {};
    }
    ObjectId id;
    if (db.insert(id, name.toStdString(), &source) != Es::eOk) {
        print(QStringLiteral("\nError inserting \"%1\".").arg(path));
        return {};
    }
    if (Document* doc = documentManager().documentOf(&db))
        emit documentManager().databaseChanged(doc);  // the block's content changed without any object closing
    return id;
}

void insertCommand()
{
    Database* db = commandDatabase();
    if (!db)
        return;
    QString answer;
    initGet(RSG_NONULL);
    if (getString(false, QStringLiteral("\nEnter block name: "), &answer) != RTNORM)
        return;
    const ObjectId blockId = blockToInsert(*db, answer);
    if (blockId.isNull())
        return;

    // The block follows the cursor while its point is asked, as it will stand at scale 1.
    std::vector<ObjectId> shown;
    if (ObjectPtr<BlockTableRecord> block(blockId, OpenMode::ForRead); block)
        shown = block->entityIds();
    Point3d position;
    initGet(RSG_NONULL);
    // The lambda builds a reference at the cursor and returns its transform, which places the
    // dragged block entities.
    if (detail::getPointDragging(QStringLiteral("\nSpecify insertion point: "), shown,
                                 [blockId](const Point3d& world) {
                                     BlockReference at(world, blockId);
                                     at.setNormal(ucsNormal());
                                     return at.blockTransform();
                                 },
                                 &position)
        != RTNORM)
        return;
    double xScale = 1;
    // RSG_NOZERO refuses 0; Enter answers RTNONE and keeps the default of 1.
    initGet(RSG_NOZERO);
    int rc = getReal(QStringLiteral("\nEnter X scale factor <1>: "), &xScale);
    if (rc != RTNORM && rc != RTNONE)
        return;
    double yScale = xScale;
    initGet(RSG_NOZERO);
    rc = getReal(QStringLiteral("\nEnter Y scale factor <use X scale factor>: "), &yScale);
    if (rc != RTNORM && rc != RTNONE)
        return;
    // Enter keeps Y equal to X, even after a Y value was set above.
    if (rc == RTNONE)
        yScale = xScale;
    double rotation = 0;
    rc = getAngle(&position, QStringLiteral("\nSpecify rotation angle <0>: "), &rotation);
    if (rc != RTNORM && rc != RTNONE)
        return;
    if (rc == RTNONE)
        rotation = 0;

    // The attribute definitions of the block, in order; their values are asked before anything
    // is drawn (ATTREQ 1), in that order. A cancel drops the whole insertion.
    std::vector<std::unique_ptr<AttributeDefinition>> defs;
    {
        ObjectPtr<BlockTableRecord> block(blockId, OpenMode::ForRead);
        if (!block)
            return;
        for (ObjectId id : block->entityIds()) {
            ObjectPtr<AttributeDefinition> def(id, OpenMode::ForRead);
            if (def && !def->isConstant())
                defs.emplace_back(static_cast<AttributeDefinition*>(def->clone().release()));
        }
    }
    std::vector<std::string> values;
    // Any ATTREQ other than 1 takes each definition's default text without asking; a missing
    // variable counts as 1.
    const bool ask = getVarInt(QStringLiteral("ATTREQ"), 1) == 1;
    bool announced = false;
    for (const auto& def : defs) {
        std::string value = def->textString();
        // Preset definitions also take their default without a prompt.
        if (ask && !def->isPreset()) {
            if (!announced)
                print(QStringLiteral("\nEnter attribute values"));
            announced = true;
            QString typed;
            rc = getString(true,
                           QStringLiteral("\n%1 <%2>: ")
                               .arg(QString::fromStdString(def->prompt()), QString::fromStdString(def->textString())),
                           &typed);
            if (rc == RTCAN)
                return;
            // Enter answers RTNONE and keeps the default text.
            if (rc == RTNORM)
                value = typed.toStdString();
        }
        values.push_back(value);
    }

    auto ref = std::make_unique<BlockReference>(ucsToWorld(position), blockId);
    ref->setNormal(ucsNormal());
    // The Z scale follows the X scale.
    ref->setScaleFactors({xScale, yScale, xScale});
    ref->setRotation(ucsAngleToOcs(rotation));
    Entity* open = nullptr;
    // On success the appended reference comes back open through open; a null id means nothing was
    // added.
    if (appendToModelSpace(*db, std::move(ref), &open).isNull())
        return;
    auto* placed = static_cast<BlockReference*>(open);
    // The transform includes the scale and rotation just set, so the attributes land where the
    // block's definitions stand.
    const Matrix3d transform = placed->blockTransform();
    for (size_t i = 0; i < defs.size(); ++i) {
        std::unique_ptr<Attribute> att = attributeOf(*defs[i], transform, values[i]);
        Attribute* raw = att.get();
        // On success the reference owns the attribute; on failure att deletes it at the end of the
        // iteration.
        if (placed->appendAttribute(raw) == Es::eOk) {
            att.release();
            raw->close();
        }
    }
    // The reference is closed only after all its attributes were appended.
    placed->close();
}

}  // namespace

void registerBlockCommands(CommandProcessor& processor)
{
    processor.addHostCommand(QStringLiteral("BLOCK"), blockCommand);
    processor.addHostCommand(QStringLiteral("INSERT"), insertCommand);
}

}  // namespace cad::detail
