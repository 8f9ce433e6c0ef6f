#include "blockfolders/blockinsertion.h"

#include "folderpanes/blockdrag.h"
#include "blockfolders/blocktrim.h"
#include "blockfolders/insertsetting.h"

#include "bar/drawing/bomtag.h"
#include "bar/drawing/bomxdata.h"
#include "bar/drawing/drawingutils.h"
#include "bar/drawing/launchers.h"
#include "bar/drawing/runners.h"
#include "bar/texts/messagetable.h"

#include "cad/documents.h"
#include "cad/drawingtext.h"
#include "cad/editor.h"
#include "cad/result.h"

#include <QWidget>
#include <cstring>

namespace {

// The stored rotation is converted with 1/180 and the ten-digit pi.
constexpr double kStoredDegreeToRadian = 0.005555555555555556 * 3.141592654;
constexpr double kScaleThreshold = 1e-13;

// The non-constant attribute definitions of a block, in the block's order (open block: for read).
std::vector<const cad::AttributeDefinition*> AttributeDefinitions(const cad::BlockTableRecord& block,
                                                                  std::vector<cad::ObjectPtr<cad::AttributeDefinition>>& open)
{
    std::vector<const cad::AttributeDefinition*> defs;
    for (cad::ObjectId id : block.entityIds()) {
        cad::ObjectPtr<cad::AttributeDefinition> def(id, cad::OpenMode::ForRead);
        if (def && !def->isConstant()) {
            defs.push_back(def.get());
            open.push_back(std::move(def));
        }
    }
    return defs;
}

// Puts an attribute where the reference's transformation puts its definition: position,
// alignment point, height, rotation and normal all follow the block's base point, scale,
// rotation and normal. The value stays.
void PlaceAttribute(cad::Attribute& att, const cad::AttributeDefinition& def, const cad::Matrix3d& blockTransform)
{
    att.setNormal(def.normal());
    att.setHeight(def.height());
    att.setRotation(def.rotation());
    att.setWidthFactor(def.widthFactor());
    att.setOblique(def.oblique());
    att.setGenerationFlags(def.generationFlags());
    att.setHorizontalMode(def.horizontalMode());
    att.setVerticalMode(def.verticalMode());
    att.setPosition(def.position());
    att.setAlignmentPoint(def.alignmentPoint());
    att.transformBy(blockTransform);
}

// Places every attribute of the reference (open for write) again after its transformation changed.
void PlaceAttributes(cad::BlockReference& ref)
{
    cad::ObjectPtr<cad::BlockTableRecord> block(ref.blockTableRecord(), cad::OpenMode::ForRead);
    if (!block)
        return;
    std::vector<cad::ObjectPtr<cad::AttributeDefinition>> open;
    const std::vector<const cad::AttributeDefinition*> defs = AttributeDefinitions(*block, open);
    const cad::Matrix3d xform = ref.blockTransform();
    const std::vector<cad::ObjectId> atts = ref.attributeIds();
    for (size_t i = 0; i < atts.size() && i < defs.size(); ++i) {
        cad::ObjectPtr<cad::Attribute> att(atts[i], cad::OpenMode::ForWrite);
        if (att)
            PlaceAttribute(*att, *defs[i], xform);
    }
}

// Opens the reference for write under a lock, lets `set` change it, and places its attributes
// again. RTFAIL when it cannot be opened or `set` fails.
template <class Setter>
int ChangeReference(cad::ObjectId refId, Setter set)
{
    const cad::DocumentLock lock(cad::curDoc());
    cad::ObjectPtr<cad::BlockReference> ref(refId, cad::OpenMode::ForWrite);
    if (!ref || set(*ref) != cad::Es::eOk)
        return cad::RTFAIL;
    PlaceAttributes(*ref);
    return cad::RTNORM;
}

// The value of an attribute: asked for when ATTREQ is 1 and the definition is not preset; an
// empty or cancelled answer keeps the default text.
std::string AskAttributeValue(const cad::AttributeDefinition& def)
{
    if (GetAttReqVar() != 1 || def.isPreset())
        return def.textString();
    QString reply;
    const QString prompt =
        QStringLiteral("\n%1 <%2>= ").arg(QString::fromStdString(def.prompt()), QString::fromStdString(def.textString()));
    if (cad::getString(true, prompt, &reply) == cad::RTNORM && !reply.isEmpty())
        return reply.toStdString();
    return def.textString();
}

}  // namespace

InsertSetting DefaultInsertSetting()
{
    InsertSetting s;
    std::memset(&s, 0, sizeof s);
    s.uniformScale = 1;
    s.useDwgData = 1;
    s.askAngle = 1;
    s.askScale = 1;
    return s;
}

QString InsertCommandText(const QString& drawingPath)
{
    QString path = drawingPath;
    path.replace(u'\\', u'/');
    if (!IsPathSafeForCommand(path))
        return {};
    // (princ) last: the command line shows no "nil" for the call once the insertion is done.
    return QStringLiteral("\x1c\x1c\x1c(progn (command \"insert\" \"%1\" PAUSE PAUSE PAUSE) (princ))\n").arg(path);
}

void GetOrLoadBlockDefinition(cad::ObjectId& blockId, const QString& folder, const QString& name)
{
    blockId = cad::ObjectId::kNull;
    cad::Document* doc = cad::curDoc();
    if (!doc) {
        cad::print(QStringLiteral("\nCouldn't get the block table"));
        return;
    }
    cad::Database* db = doc->database();
    {
        cad::ObjectPtr<cad::BlockTable> table(db->blockTableId(), cad::OpenMode::ForRead);
        if (!table) {
            cad::print(QStringLiteral("\nCouldn't get the block table"));
            return;
        }
        cad::ObjectId existing;
        if (table->getAt(name.toStdString(), existing) == cad::Es::eOk) {
            blockId = existing;  // used as it is, even when the file changed
            return;
        }
    }
    const cad::DocumentLock lock(doc);
    cad::Database source(false);
    cad::ObjectId id;
    if (source.readDwgFile((folder + name + QStringLiteral(".dwg")).toStdString()) != cad::Es::eOk
        || db->insert(id, name.toStdString(), &source) != cad::Es::eOk) {
        cad::print(QStringLiteral("\nError inserting a block."));
        return;
    }
    emit cad::documentManager().databaseChanged(doc);  // a new block without any object closing
    blockId = id;
}

int AppendBlockReference(cad::ObjectId& refId, cad::ObjectId blockId, const cad::Point3d& position)
{
    refId = cad::ObjectId::kNull;
    cad::Document* doc = cad::curDoc();
    if (!doc || blockId.isNull())
        return cad::RTFAIL;

    // The values first, in the order of the definitions, before the user sees the block.
    std::vector<std::unique_ptr<cad::AttributeDefinition>> defs;
    {
        cad::ObjectPtr<cad::BlockTableRecord> block(blockId, cad::OpenMode::ForRead);
        if (!block)
            return cad::RTFAIL;
        std::vector<cad::ObjectPtr<cad::AttributeDefinition>> open;
        for (const cad::AttributeDefinition* def : AttributeDefinitions(*block, open))
            defs.emplace_back(static_cast<cad::AttributeDefinition*>(def->clone().release()));
    }
    std::vector<std::string> values;
    for (const auto& def : defs)
        values.push_back(AskAttributeValue(*def));

    const cad::DocumentLock lock(doc);
    const cad::CoordSystem ucs = cad::currentUcs();
    auto ref = std::make_unique<cad::BlockReference>();
    ref->setBlockTableRecord(blockId);
    ref->setPosition(position);
    ref->setRotation(0);
    ref->setNormal(ucs.xAxis.crossProduct(ucs.yAxis));
    ref->setDatabaseDefaults(doc->database());
    cad::BlockReference* placed = ref.get();
    {
        cad::ObjectPtr<cad::BlockTableRecord> ms(doc->database()->modelSpaceId(), cad::OpenMode::ForWrite);
        if (!ms || ms->appendAcDbEntity(refId, ref) != cad::Es::eOk) {
            refId = cad::ObjectId::kNull;
            return cad::RTFAIL;
        }
    }
    // Open for write since its append.
    const cad::Matrix3d xform = placed->blockTransform();
    for (size_t i = 0; i < defs.size(); ++i) {
        const cad::AttributeDefinition& def = *defs[i];
        auto att = std::make_unique<cad::Attribute>();
        att->setPropertiesFrom(def);
        att->setTextStyle(def.textStyle());
        att->setTag(def.tag());
        att->setFieldLength(def.fieldLength());
        att->setInvisible(def.isInvisible());
        att->setTextString(values[i]);
        PlaceAttribute(*att, def, xform);
        cad::Attribute* raw = att.get();
        if (placed->appendAttribute(raw) == cad::Es::eOk) {
            att.release();
            raw->close();
        }
    }
    placed->close();
    return cad::RTNORM;
}

int DragInsertionPoint(const cad::Point3d& basePoint, cad::ObjectId refId, cad::Point3d& picked)
{
    return DragEntityToPoint(basePoint, refId, g_messageTable.Get(157), picked);
}

int SetReferencePosition(cad::ObjectId refId, const cad::Point3d& point)
{
    const cad::Point3d world = cad::ucsToWorld(point);
    return ChangeReference(refId, [&](cad::BlockReference& ref) { return ref.setPosition(world); });
}

int SetReferenceUniformScale(cad::ObjectId refId, double scale)
{
    return SetReferenceScale(refId, scale, scale, scale);
}

int SetReferenceScale(cad::ObjectId refId, double x, double y, double z)
{
    return ChangeReference(refId, [&](cad::BlockReference& ref) { return ref.setScaleFactors({x, y, z}); });
}

int SetReferenceRotation(cad::ObjectId refId, double angle)
{
    return ChangeReference(refId, [&](cad::BlockReference& ref) { return ref.setRotation(angle); });
}

int InputInsertScale(const cad::Point3d&, cad::ObjectId, double& scale)
{
    scale = 1.0;
    double answer = 1.0;
    if (cad::getReal(g_messageTable.Get(161), &answer) == cad::RTNORM && answer > kScaleThreshold)
        scale = answer;
    return cad::RTNORM;
}

int DragRotationAngle(const cad::Point3d& insertionPoint, cad::ObjectId refId, double& angle)
{
    return DragEntityRotation(insertionPoint, refId, g_messageTable.Get(158), angle);
}

int AddMarkText(const cad::Point3d& insertionPoint, const InsertSetting& setting)
{
    // textDistance from the insertion point, textAngle from the UCS X axis about its Z axis.
    const cad::CoordSystem ucs = cad::currentUcs();
    const cad::Vector3d along =
        ucs.xAxis.rotateBy(setting.textAngle * kDegreeToRadian, ucs.zAxis()).normal() * setting.textDistance;
    const QString text = QString::fromUtf8(setting.text, qsizetype(strnlen(setting.text, sizeof setting.text)));
    AddTextEntity(cad::ucsToWorld(insertionPoint) + along, 0, text, setting.textHeight, nullptr, setting.textAlign);
    return cad::RTNORM;
}

int AppendEntitiesToModelSpace(std::vector<std::unique_ptr<cad::Entity>>& entities, std::vector<cad::ObjectId>* ids)
{
    cad::Document* doc = cad::curDoc();
    if (!doc)
        return cad::RTFAIL;
    const cad::DocumentLock lock(doc);
    cad::Database* db = doc->database();
    {
        cad::ObjectPtr<cad::BlockTable> table(db->blockTableId(), cad::OpenMode::ForRead);
        if (!table) {
            cad::print(QStringLiteral("\nFailed to open block table"));
            return cad::RTFAIL;
        }
    }
    cad::ObjectPtr<cad::BlockTableRecord> ms(db->modelSpaceId(), cad::OpenMode::ForWrite);
    if (!ms) {
        cad::print(QStringLiteral("\nFailed to open block table record"));
        return cad::RTFAIL;
    }
    std::vector<cad::ObjectId> appended;
    for (auto& entity : entities) {
        if (!entity)
            continue;
        cad::Entity* raw = entity.get();
        cad::ObjectId id;
        if (ms->appendAcDbEntity(id, raw) != cad::Es::eOk) {
            cad::print(QStringLiteral("\nFailed to append entity"));
            // All or none: what went in goes out again, so nothing is half replaced.
            for (cad::ObjectId done : appended) {
                cad::ObjectPtr<cad::Entity> e(done, cad::OpenMode::ForWrite);
                if (e)
                    e->erase();
            }
            return cad::RTFAIL;
        }
        entity.release();
        raw->close();
        appended.push_back(id);
    }
    if (ids)
        *ids = appended;
    return cad::RTNORM;
}

int ExplodeBlockReference(cad::ObjectId refId)
{
    const cad::DocumentLock lock(cad::curDoc());
    {
        cad::ObjectPtr<cad::BlockReference> ref(refId, cad::OpenMode::ForRead);
        if (!ref)
            return cad::RTFAIL;
        // The pieces go in first (copies of what the block holds, with what each owns), all or
        // none; the reference goes only once all of them are in.
        if (ref->explodeToOwnerSpace() != cad::Es::eOk)
            return cad::RTNORM;  // the block stays whole
    }
    EraseEntity(refId);
    return cad::RTNORM;
}

void InsertDroppedBlock(int x, int y, const QString& bidPath, const QString& folderPath, const QString& blockName)
{
    // 1. The drop point.
    cad::Point3d dropPoint;
    PixelToUcsPoint(x, y, dropPoint);

    // 2. The BOM record; a temporary ID gets its real one from the BOM program first.
    BomTag bom;
    const bool hasBom = ReadBomRecordFile(folderPath + blockName + QStringLiteral(".bom"), bom);
    QString bomId = BomTagId(bom), bomName = BomTagName(bom), bomMemo = BomTagMemo(bom);
    if (hasBom && bomId.compare(QString::fromLatin1(CMessageTable::kTemporaryBomId), Qt::CaseInsensitive) == 0)
        RunOrdavexInput(bomId, bomName, bomMemo);

    // 3. The settings: the block's own, else the folder's.
    InsertSetting setting;
    bool hasSetting = ReadInsertSettingFile(bidPath, setting);
    if (!hasSetting)
        hasSetting = ReadInsertSettingFile(folderPath + QString::fromLatin1(kFolderInsertSettingFile), setting);

    // 4. Neither: the host's INSERT asks for everything.
    if (!hasSetting) {
        if (!hasBom) {
            const QString drawing = folderPath + blockName + QStringLiteral(".dwg");
            const QString text = InsertCommandText(drawing);
            if (text.isEmpty())
                cad::print(QString::asprintf(g_messageTable.Get(MSG_PATH_NOT_IN_COMMAND).toUtf8().constData(),
                                             drawing.toUtf8().constData()));
            else
                cad::postCommand(text);
            return;
        }
        setting = DefaultInsertSetting();
    }

    // 5. The definition, once for every pass.
    cad::ObjectId blockId;
    GetOrLoadBlockDefinition(blockId, folderPath, blockName);
    if (blockId.isNull()) {
        PrintMessage(156);
        return;
    }

    // 6. One reference a pass.
    for (;;) {
        const cad::Point3d parking = ParkingPoint();
        SetDragParking(parking, dropPoint);

        cad::ObjectId refId;
        if (AppendBlockReference(refId, blockId, parking) != cad::RTNORM) {
            PrintMessage(156);
            return;
        }
        // A failure from here on takes the new reference away again.
        auto fail = [&](int message) {
            PrintMessage(message);
            EraseEntity(refId);
        };
        auto setStoredScale = [&] {
            return setting.uniformScale ? SetReferenceUniformScale(refId, setting.scaleX)
                                        : SetReferenceScale(refId, setting.scaleX, setting.scaleY, setting.scaleZ);
        };
        if (!setting.askScale && setStoredScale() != cad::RTNORM)
            return fail(167);

        cad::Point3d picked;
        if (DragInsertionPoint(dropPoint, refId, picked) != cad::RTNORM) {
            PrintMessage(162);
            EraseEntity(refId);
            cad::print(QStringLiteral("\ncommand:"));
            return;
        }
        if (SetReferencePosition(refId, picked) != cad::RTNORM)
            return fail(165);

        if (setting.askScale) {
            double scale = 1.0;
            InputInsertScale(picked, refId, scale);
            if (SetReferenceUniformScale(refId, scale) != cad::RTNORM)
                return fail(167);
        } else if (setStoredScale() != cad::RTNORM) {
            return fail(167);
        }

        double angle = setting.angle * kStoredDegreeToRadian;
        if (setting.askAngle && DragRotationAngle(picked, refId, angle) != cad::RTNORM) {
            PrintMessage(163);  // the reference stays at its point, unturned
            return;
        }
        if (SetReferenceRotation(refId, angle) != cad::RTNORM)
            return fail(166);

        cad::print(QStringLiteral("\n"));
        if (setting.trim) {
            const cad::DocumentLock lock(cad::curDoc());
            TrimAtBlockOutline(refId);
        }
        if (setting.showText)
            AddMarkText(picked, setting);
        if (hasBom && !setting.explode)
            SetBomXData(refId, bomId, bomName, bomMemo);
        if (setting.explode)
            ExplodeBlockReference(refId);

        if (!AskToInsertAgain(g_messageTable.Get(169)))
            break;
    }
    cad::print(QStringLiteral("\ncommand:"));
}
