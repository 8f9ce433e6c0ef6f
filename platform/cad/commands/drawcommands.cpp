// The host's drawing commands that scripts and the system use: LINE, CIRCLE, ARC, TEXT, ATTDEF
// and ZOOM. Each asks what the host asks on its command line; points are in the current UCS.
#include "cad/drawingtext.h"
#include "cad/commands/commandhelpers.h"
#include "cad/editor/promptcore.h"

#include <cmath>

namespace cad::detail {
namespace {

// Points of the UCS plane as 2D points of the OCS of the UCS normal (where arcs keep their angles).
struct Plane {
    Vector3d normal = ucsNormal();
    Matrix3d toOcs = Matrix3d::worldToPlane(normal);
    Matrix3d toWorld = Matrix3d::planeToWorld(normal);
    Point3d ocs(const Point3d& ucs) const { return ucsToWorld(ucs).transformBy(toOcs); }
    Point3d world(const Point3d& ocsPoint) const { return ocsPoint.transformBy(toWorld); }
};

double angleOf(const Point3d& center, const Point3d& p) { return normalizeAngle(std::atan2(p.y - center.y, p.x - center.x)); }

// The centre of the circle through three points (OCS), none when they lie on one line.
std::optional<Point3d> circumcenter(const Point3d& a, const Point3d& b, const Point3d& c)
{
    const double d = 2 * (a.x * (b.y - c.y) + b.x * (c.y - a.y) + c.x * (a.y - b.y));
    const double scale = std::max({a.distanceTo(b), b.distanceTo(c), a.distanceTo(c)});
    if (std::fabs(d) <= 1e-12 * scale * scale)
        return std::nullopt;
    const double a2 = a.x * a.x + a.y * a.y, b2 = b.x * b.x + b.y * b.y, c2 = c.x * c.x + c.y * c.y;
    return Point3d((a2 * (b.y - c.y) + b2 * (c.y - a.y) + c2 * (a.y - b.y)) / d,
                   (a2 * (c.x - b.x) + b2 * (a.x - c.x) + c2 * (b.x - a.x)) / d, a.z);
}

// ---- LINE -------------------------------------------------------------------------------------

void lineCommand()
{
    Database* db = commandDatabase();
    if (!db)
        return;
    Point3d first;
    if (getPoint(nullptr, QStringLiteral("\nSpecify first point: "), &first) != RTNORM)
        return;
    std::vector<Point3d> points{first};
    std::vector<ObjectId> segments;
    for (;;) {
        const bool canClose = segments.size() >= 2;
        initGet(0, canClose ? QStringLiteral("Close Undo") : QStringLiteral("Undo"));
        Point3d next;
        const int rc = getPoint(&points.back(),
                                canClose ? QStringLiteral("\nSpecify next point or [Close/Undo]: ")
                                         : QStringLiteral("\nSpecify next point or [Undo]: "),
                                &next);
        if (rc == RTKWORD && lastInput() == u"Undo") {
            if (segments.empty()) {
                print(QStringLiteral("\nAll segments already undone."));
                continue;
            }
            eraseEntity(segments.back());
            segments.pop_back();
            points.pop_back();
            continue;
        }
        if (rc == RTKWORD)  // Close
            next = first;
        else if (rc != RTNORM)
            return;
        const ObjectId id = appendToModelSpace(*db, std::make_unique<Line>(ucsToWorld(points.back()), ucsToWorld(next)));
        if (id.isNull())
            return;
        segments.push_back(id);
        points.push_back(next);
        if (rc == RTKWORD)
            return;
    }
}

// ---- CIRCLE -----------------------------------------------------------------------------------

double g_lastRadius = 0;

void addCircle(Database& db, const Plane& plane, const Point3d& centerOcs, double radius)
{
    g_lastRadius = radius;
    appendToModelSpace(db, std::make_unique<Circle>(plane.world(centerOcs), plane.normal, radius));
}

void circleCommand()
{
    Database* db = commandDatabase();
    if (!db)
        return;
    const Plane plane;
    Point3d center;
    initGet(0, QStringLiteral("3P 2P"));
    int rc = getPoint(nullptr, QStringLiteral("\nSpecify center point for circle or [3P/2P]: "), &center);
    if (rc == RTKWORD && lastInput() == u"2P") {
        Point3d a, b;
        if (getPoint(nullptr, QStringLiteral("\nSpecify first end point of circle's diameter: "), &a) != RTNORM
            || getPoint(&a, QStringLiteral("\nSpecify second end point of circle's diameter: "), &b) != RTNORM)
            return;
        const Point3d oa = plane.ocs(a), ob = plane.ocs(b);
        if (oa.isEqualTo(ob)) {
            print(QStringLiteral("\nCircle does not exist."));
            return;
        }
        addCircle(*db, plane, Point3d((oa.x + ob.x) / 2, (oa.y + ob.y) / 2, oa.z), oa.distanceTo(ob) / 2);
        return;
    }
    if (rc == RTKWORD) {  // 3P
        Point3d p[3];
        if (getPoint(nullptr, QStringLiteral("\nSpecify first point on circle: "), &p[0]) != RTNORM
            || getPoint(&p[0], QStringLiteral("\nSpecify second point on circle: "), &p[1]) != RTNORM
            || getPoint(&p[1], QStringLiteral("\nSpecify third point on circle: "), &p[2]) != RTNORM)
            return;
        const Point3d a = plane.ocs(p[0]), b = plane.ocs(p[1]), c = plane.ocs(p[2]);
        const std::optional<Point3d> cc = circumcenter(a, b, c);
        if (!cc) {
            print(QStringLiteral("\nCircle does not exist."));
            return;
        }
        addCircle(*db, plane, *cc, cc->distanceTo(a));
        return;
    }
    if (rc != RTNORM)
        return;
    const QString fallback = g_lastRadius > 0 ? QStringLiteral(" <%1>").arg(formatNumber(g_lastRadius)) : QString();
    double radius = 0;
    initGet(RSG_NOZERO | RSG_NONEG | (g_lastRadius > 0 ? 0 : RSG_NONULL), QStringLiteral("Diameter"));
    rc = getDist(&center, QStringLiteral("\nSpecify radius of circle or [Diameter]%1: ").arg(fallback), &radius);
    if (rc == RTKWORD) {
        const QString diameterFallback =
            g_lastRadius > 0 ? QStringLiteral(" <%1>").arg(formatNumber(2 * g_lastRadius)) : QString();
        double diameter = 0;
        initGet(RSG_NOZERO | RSG_NONEG | (g_lastRadius > 0 ? 0 : RSG_NONULL));
        rc = getDist(&center, QStringLiteral("\nSpecify diameter of circle%1: ").arg(diameterFallback), &diameter);
        radius = rc == RTNORM ? diameter / 2 : g_lastRadius;
    } else if (rc == RTNONE) {
        radius = g_lastRadius;
    }
    if (rc != RTNORM && rc != RTNONE)
        return;
    addCircle(*db, plane, plane.ocs(center), radius);
}

// ---- ARC --------------------------------------------------------------------------------------

// An arc from centre and start through to the end direction, counterclockwise.
void addArc(Database& db, const Plane& plane, const Point3d& c, const Point3d& start, const Point3d& end)
{
    const double radius = c.distanceTo(start);
    if (radius <= 0 || c.isEqualTo(end)) {
        print(QStringLiteral("\nArc does not exist."));
        return;
    }
    appendToModelSpace(db, std::make_unique<Arc>(plane.world(c), plane.normal, radius, angleOf(c, start), angleOf(c, end)));
}

void arcCommand()
{
    Database* db = commandDatabase();
    if (!db)
        return;
    const Plane plane;
    Point3d start, center, end;
    initGet(0, QStringLiteral("Center"));
    int rc = getPoint(nullptr, QStringLiteral("\nSpecify start point of arc or [Center]: "), &start);
    if (rc == RTKWORD) {  // centre, start, end
        if (getPoint(nullptr, QStringLiteral("\nSpecify center point of arc: "), &center) != RTNORM
            || getPoint(&center, QStringLiteral("\nSpecify start point of arc: "), &start) != RTNORM
            || getPoint(&center, QStringLiteral("\nSpecify end point of arc: "), &end) != RTNORM)
            return;
        addArc(*db, plane, plane.ocs(center), plane.ocs(start), plane.ocs(end));
        return;
    }
    if (rc != RTNORM)
        return;
    Point3d second;
    initGet(0, QStringLiteral("Center"));
    rc = getPoint(&start, QStringLiteral("\nSpecify second point of arc or [Center]: "), &second);
    if (rc == RTKWORD) {  // start, centre, end
        if (getPoint(&start, QStringLiteral("\nSpecify center point of arc: "), &center) != RTNORM
            || getPoint(&center, QStringLiteral("\nSpecify end point of arc: "), &end) != RTNORM)
            return;
        addArc(*db, plane, plane.ocs(center), plane.ocs(start), plane.ocs(end));
        return;
    }
    if (rc != RTNORM || getPoint(&second, QStringLiteral("\nSpecify end point of arc: "), &end) != RTNORM)
        return;
    // Through three points: counterclockwise from whichever end comes first that way.
    const Point3d a = plane.ocs(start), b = plane.ocs(second), e = plane.ocs(end);
    const std::optional<Point3d> c = circumcenter(a, b, e);
    if (!c) {
        print(QStringLiteral("\nArc does not exist."));
        return;
    }
    const bool counterclockwise = (b.x - a.x) * (e.y - b.y) - (b.y - a.y) * (e.x - b.x) > 0;
    addArc(*db, plane, *c, counterclockwise ? a : e, counterclockwise ? e : a);
}

// ---- TEXT and ATTDEF --------------------------------------------------------------------------

void textCommand()
{
    Database* db = commandDatabase();
    if (!db)
        return;
    TextPlacement placement;
    if (askTextPlacement(*db, placement) != RTNORM)
        return;
    QString text;
    if (getString(true, QStringLiteral("\nEnter text: "), &text) != RTNORM)
        return;
    auto entity = std::make_unique<Text>();
    applyPlacement(*entity, placement);
    entity->setTextString(drawingText(db, text));
    appendToModelSpace(*db, std::move(entity));
}

void attdefCommand()
{
    Database* db = commandDatabase();
    if (!db)
        return;
    int flags = 0;
    struct Mode {
        const char* keyword;
        int flag;
    };
    const Mode modes[] = {{"Invisible", kAttInvisible}, {"Constant", kAttConstant}, {"Verify", kAttVerify},
                          {"Preset", kAttPreset}};
    for (;;) {
        auto yn = [&](int f) { return (flags & f) ? QStringLiteral("Y") : QStringLiteral("N"); };
        print(QStringLiteral("\nCurrent attribute modes: Invisible=%1 Constant=%2 Verify=%3 Preset=%4")
                  .arg(yn(kAttInvisible), yn(kAttConstant), yn(kAttVerify), yn(kAttPreset)));
        initGet(0, QStringLiteral("Invisible Constant Verify Preset"));
        QString option;
        const int rc = getKword(QStringLiteral("\nEnter an option to change [Invisible/Constant/Verify/Preset] <done>: "),
                                &option);
        if (rc == RTNONE)
            break;
        if (rc != RTNORM)
            return;
        for (const Mode& m : modes)
            if (option == QLatin1String(m.keyword))
                flags ^= m.flag;
    }
    QString tag;
    for (;;) {
        initGet(RSG_NONULL);
        if (getString(false, QStringLiteral("\nEnter attribute tag name: "), &tag) != RTNORM)
            return;
        if (isValidSymbolName(tag.toStdString()))
            break;
        print(QStringLiteral("\nInvalid attribute tag."));
    }
    tag = tag.toUpper();  // the host keeps tags in capitals
    QString prompt;
    const bool constant = flags & kAttConstant;
    if (!constant) {
        const int rc = getString(true, QStringLiteral("\nEnter attribute prompt: "), &prompt);
        if (rc == RTCAN)
            return;
        if (prompt.isEmpty())
            prompt = tag;  // an attribute without a prompt is asked by its tag
    }
    QString value;
    if (getString(true, constant ? QStringLiteral("\nEnter attribute value: ") : QStringLiteral("\nEnter default attribute value: "),
                  &value) == RTCAN)
        return;
    TextPlacement placement;
    if (askTextPlacement(*db, placement) != RTNORM)
        return;
    auto def = std::make_unique<AttributeDefinition>();
    applyPlacement(*def, placement);
    def->setTag(drawingText(db, tag));
    def->setPrompt(drawingText(db, prompt));
    def->setFlags(flags);
    def->setTextString(drawingText(db, value));
    appendToModelSpace(*db, std::move(def));
}

// ---- ZOOM -------------------------------------------------------------------------------------

void zoomCommand()
{
    Database* db = commandDatabase();
    if (!db)
        return;
    Point3d corner;
    initGet(RSG_OTHER, QStringLiteral("All Extents Window"));
    const int rc = getPoint(nullptr,
                            QStringLiteral("\nSpecify corner of window, enter a scale factor (nX or nXP), or\n"
                                           "[All/Extents/Window] <real time>: "),
                            &corner);
    Point3d first = corner;
    bool window = rc == RTNORM;
    if (rc == RTKWORD) {
        const QString input = lastInput();
        if (input == u"All" || input == u"Extents") {
            clearTemporaryVectors();
            zoomExtents(*db);
            return;
        }
        if (input == u"Window") {
            initGet(RSG_NONULL);
            if (getPoint(nullptr, QStringLiteral("\nSpecify first corner: "), &first) != RTNORM)
                return;
            window = true;
        } else {
            // A scale factor: "nX" (or "nXP") relative to the view, a bare n relative to the
            // whole drawing (there are no limits here).
            QString text = input.trimmed().toUpper();
            const bool relative = text.endsWith(u'X') || text.endsWith(QLatin1String("XP"));
            if (text.endsWith(QLatin1String("XP")))
                text.chop(2);
            else if (relative)
                text.chop(1);
            const std::optional<double> factor = parseNumber(text);
            if (!factor || *factor <= 0) {
                print(QStringLiteral("\nRequires a point, a positive scale factor or an option keyword."));
                return;
            }
            clearTemporaryVectors();
            if (!relative)
                zoomExtents(*db);
            zoomScale(*db, *factor);
            return;
        }
    }
    if (!window)
        return;
    Point3d second;
    initGet(RSG_NONULL);
    if (getCorner(first, QStringLiteral("\nSpecify opposite corner: "), &second) != RTNORM)
        return;
    clearTemporaryVectors();
    zoomWindow(*db, ucsToWorld(first), ucsToWorld(second));
}

}  // namespace

void registerDrawingCommands(CommandProcessor& processor)
{
    processor.addHostCommand(QStringLiteral("LINE"), lineCommand);
    processor.addHostCommand(QStringLiteral("CIRCLE"), circleCommand);
    processor.addHostCommand(QStringLiteral("ARC"), arcCommand);
    processor.addHostCommand(QStringLiteral("TEXT"), textCommand);
    processor.addHostCommand(QStringLiteral("ATTDEF"), attdefCommand);
    processor.addHostCommand(QStringLiteral("ZOOM"), zoomCommand);
}

}  // namespace cad::detail
