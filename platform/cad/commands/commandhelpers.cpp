/*
 * Supplies the steps the drawing commands share: finding the open drawing's database, adding an
 * entity to model space or erasing one, and turning UCS angles into the angles entities keep. Text
 * placement works in two stages. askTextPlacement fills a TextPlacement from the command line.
 * applyPlacement then copies it onto a new Text or attribute definition before appendToModelSpace
 * adds it. The kJustifications table supplies both the keywords offered at the first text prompt
 * and the point prompt each justification asks.
 */
#include "cad/drawingtext.h"
#include "cad/commands/commandhelpers.h"


namespace cad::detail {

QString formatNumber(double value) { return QString::number(value, 'f', 4); }

// Commands return at once on null; the message is printed here so that they need not print one
// themselves.
Database* commandDatabase()
{
    Document* doc = curDoc();
    if (!doc) {
        print(QStringLiteral("\nNo drawing is open."));
        return nullptr;
    }
    return doc->database();
}

// Database defaults are applied before THICKNESS, so the system variable wins over any thickness
// the defaults set. Without openEntity the new entity is closed here. With it, the caller gets the
// entity still open and must close it; on failure it stays null.
ObjectId appendToModelSpace(Database& db, std::unique_ptr<Entity> entity, Entity** openEntity)
{
    if (openEntity)
        *openEntity = nullptr;
    entity->setDatabaseDefaults(&db);
    if (entity->hasThickness())
        entity->setThickness(getVarReal(QStringLiteral("THICKNESS")));
    ObjectPtr<BlockTableRecord> ms(db.modelSpaceId(), OpenMode::ForWrite);
    ObjectId id;
    // The raw pointer is taken before the call because appendAcDbEntity receives the unique_ptr
    // itself and may take ownership of it.
    Entity* raw = entity.get();
    // When model space cannot be opened, its open status is reported instead, so a locked drawing
    // gets the lock message either way.
    const Es es = ms ? ms->appendAcDbEntity(id, entity) : ms.openStatus();
    if (es != Es::eOk) {
        print(es == Es::eLockViolation ? QStringLiteral("\nThe drawing is locked.")
                                       : QStringLiteral("\nCannot add to the drawing."));
        return {};
    }
    if (openEntity)
        *openEntity = raw;
    else
        raw->close();
    return id;
}

Es eraseEntity(ObjectId id)
{
    ObjectPtr<Entity> e(id, OpenMode::ForWrite);
    return e ? e->erase() : e.openStatus();
}

Vector3d ucsNormal() { return currentUcs().zAxis(); }

// Adds the angle from the OCS X axis of the UCS normal to the UCS X axis: if the UCS X axis lies
// 30 degrees from that OCS axis, a typed 45 degrees becomes 75.
double ucsAngleToOcs(double angle)
{
    const CoordSystem ucs = currentUcs();
    const Vector3d n = ucs.zAxis();
    return normalizeAngle(ocsXAxis(n).angleTo(ucs.xAxis, n) + angle);
}

namespace {

struct Justification {
    const char* keyword;
    TextHorzMode h;
    TextVertMode v;
    const char* pointPrompt;
};

const Justification kJustifications[] = {
    {"Center", TextHorzMode::Center, TextVertMode::Base, "\nSpecify center point of text: "},
    {"Middle", TextHorzMode::Middle, TextVertMode::Base, "\nSpecify middle point of text: "},
    {"Right", TextHorzMode::Right, TextVertMode::Base, "\nSpecify right endpoint of text baseline: "},
    {"TL", TextHorzMode::Left, TextVertMode::Top, "\nSpecify top-left point of text: "},
    {"TC", TextHorzMode::Center, TextVertMode::Top, "\nSpecify top-center point of text: "},
    {"TR", TextHorzMode::Right, TextVertMode::Top, "\nSpecify top-right point of text: "},
    {"ML", TextHorzMode::Left, TextVertMode::Middle, "\nSpecify middle-left point of text: "},
    {"MC", TextHorzMode::Center, TextVertMode::Middle, "\nSpecify middle point of text: "},
    {"MR", TextHorzMode::Right, TextVertMode::Middle, "\nSpecify middle-right point of text: "},
    {"BL", TextHorzMode::Left, TextVertMode::Bottom, "\nSpecify bottom-left point of text: "},
    {"BC", TextHorzMode::Center, TextVertMode::Bottom, "\nSpecify bottom-center point of text: "},
    {"BR", TextHorzMode::Right, TextVertMode::Bottom, "\nSpecify bottom-right point of text: "},
};

const Justification* justificationOf(const QString& keyword)
{
    for (const Justification& j : kJustifications)
        if (keyword == QLatin1String(j.keyword))
            return &j;
    return nullptr;
}

QString justificationKeywords()
{
    QStringList list;
    for (const Justification& j : kJustifications)
        list << QLatin1String(j.keyword);
    return list.join(u' ');
}

}  // namespace

// The status line is repeated after each Style answer. A point taken at once uses left-baseline
// justification. A justification keyword, typed at the first prompt or after Justify, asks for its
// own point instead.
int askTextPlacement(Database& db, TextPlacement& placement)
{
    const QString keywords = QStringLiteral("Justify Style ") + justificationKeywords();
    Point3d point;
    const Justification* justification = nullptr;
    for (;;) {
        print(QStringLiteral("\nCurrent text style:  \"%1\"  Text height:  %2")
                  .arg(QString::fromStdString(db.textstyle()), formatNumber(db.textsize())));
        initGet(0, keywords);
        int rc = getPoint(nullptr, QStringLiteral("\nSpecify start point of text or [Justify/Style]: "), &point);
        if (rc == RTNORM)
            break;
        if (rc != RTKWORD)
            return rc;
        QString keyword = lastInput();
        if (keyword == u"Style") {
            QString style;
            rc = getString(false,
                           QStringLiteral("\nEnter style name <%1>: ").arg(QString::fromStdString(db.textstyle())), &style);
            // Only a cancel ends the prompts; an empty answer or an unknown style keeps the
            // current style and asks again.
            if (rc == RTCAN)
                return rc;
            if (rc == RTNORM && db.setTextstyle(style.toStdString()) != Es::eOk)
                print(QStringLiteral("\nCannot find text style \"%1\".").arg(style));
            continue;
        }
        if (keyword == u"Justify") {
            initGet(RSG_NONULL, justificationKeywords());
            rc = getKword(QStringLiteral("\nEnter an option [Center/Middle/Right/TL/TC/TR/ML/MC/MR/BL/BC/BR]: "),
                          &keyword);
            if (rc != RTNORM)
                return rc;
        }
        justification = justificationOf(keyword);
        initGet(RSG_NONULL);
        rc = getPoint(nullptr, QString::fromLatin1(justification->pointPrompt), &point);
        if (rc != RTNORM)
            return rc;
        break;
    }
    // A null justification means the start point was given directly.
    placement.horizontal = justification ? justification->h : TextHorzMode::Left;
    placement.vertical = justification ? justification->v : TextVertMode::Base;
    placement.point = ucsToWorld(point);
    placement.normal = ucsNormal();

    ObjectPtr<TextStyleTableRecord> style(db.textStyleId(db.textstyle()), OpenMode::ForRead);
    // A style that does not open, or has height 0, leaves the height to be asked with the
    // drawing's current height as default. The answer becomes the new current height; with 2.5
    // current, Enter keeps 2.5.
    if (style && style->textSize() > 0) {
        placement.height = style->textSize();  // the style fixes the height
    } else {
        double height = db.textsize();
        initGet(RSG_NOZERO | RSG_NONEG);
        const int rc = getDist(&point, QStringLiteral("\nSpecify height <%1>: ").arg(formatNumber(height)), &height);
        if (rc != RTNORM && rc != RTNONE)
            return rc;
        db.setTextsize(height);
        placement.height = height;
    }
    double angle = 0;
    const int rc = getAngle(&point, QStringLiteral("\nSpecify rotation angle of text <0>: "), &angle);
    if (rc != RTNORM && rc != RTNONE)
        return rc;
    // An empty answer means 0 in the UCS, which still becomes the UCS X direction's angle in the
    // OCS.
    placement.rotation = ucsAngleToOcs(rc == RTNORM ? angle : 0);
    return RTNORM;
}

void applyPlacement(Text& text, const TextPlacement& p)
{
    text.setNormal(p.normal);
    text.setHeight(p.height);
    text.setRotation(p.rotation);
    text.setHorizontalMode(p.horizontal);
    text.setVerticalMode(p.vertical);
    // Other justifications are placed by their alignment point, so both points get the picked
    // point.
    if (text.isDefaultAlignment()) {
        text.setPosition(p.point);
    } else {
        text.setPosition(p.point);
        text.setAlignmentPoint(p.point);
    }
}

}  // namespace cad::detail
