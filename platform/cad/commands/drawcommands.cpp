// The host's drawing commands that scripts and the system use: LINE, CIRCLE, ARC, TEXT, ATTDEF
// and ZOOM (PLINE and 3DPOLY in polylinecommands.cpp). Each asks what the host asks on its
// command line; points are in the current UCS.
#include "cad/drawingtext.h"
#include "cad/commands/commandhelpers.h"
#include "cad/editor/osnap.h"
#include "cad/editor/promptcore.h"

#include <cmath>

namespace cad::detail {
namespace {

// The angle of p seen from center in the XY plane of the points, normalized, as Arc keeps its
// start and end angles.
double angleOf(const Point3d& center, const Point3d& p) { return normalizeAngle(std::atan2(p.y - center.y, p.x - center.x)); }

// The centre of the circle through three points (OCS), none when they lie on one line.
std::optional<Point3d> circumcenter(const Point3d& a, const Point3d& b, const Point3d& c)
{
    // d is twice the signed area of triangle abc. It is compared with the square of the longest
    // side, so the collinearity test does not depend on the drawing's scale. Example: (0,0),
    // (2,0), (0,2) give d = 8 and centre (1,1).
    const double d = 2 * (a.x * (b.y - c.y) + b.x * (c.y - a.y) + c.x * (a.y - b.y));
    const double scale = std::max({a.distanceTo(b), b.distanceTo(c), a.distanceTo(c)});
    if (std::fabs(d) <= 1e-12 * scale * scale)
        return std::nullopt;
    const double a2 = a.x * a.x + a.y * a.y, b2 = b.x * b.x + b.y * b.y, c2 = c.x * c.x + c.y * c.y;
    // The centre takes a's z, since all three points lie in one OCS plane.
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
    // Points stay in the UCS and are converted to world for each segment. points always holds one
    // more entry than segments, so Undo drops the last of each and the next prompt rubber-bands
    // from the previous point again.
    std::vector<Point3d> points{first};
    std::vector<ObjectId> segments;
    for (;;) {
        // Close is offered only once two segments exist, so before that a keyword answer can only
        // be Undo.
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
        // With only Close and Undo as keywords, any other keyword here is Close. It draws back to
        // the first point, and the command then returns.
        if (rc == RTKWORD)  // Close
            next = first;
        else if (rc != RTNORM)
            return;
        const ObjectId id = appendToModelSpace(*db, std::make_unique<Line>(ucsToWorld(points.back()), ucsToWorld(next)));
        // A failed append has already printed its message; the command ends instead of going on
        // from a point that has no segment.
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
    // g_lastRadius outlives the command and is the default of the next radius or diameter prompt.
    // 0 means no circle has been drawn yet, so an empty answer is refused then.
    g_lastRadius = radius;
    appendToModelSpace(db, std::make_unique<Circle>(plane.world(centerOcs), plane.normal, radius));
}

// The pieces that lie `radius` away from a piece: two parallel lines, or the circles of the radii
// sum and difference; each taken whole.
std::vector<CurvePiece> offsetsOf(const CurvePiece& piece, const Plane& plane, double radius)
{
    std::vector<CurvePiece> out;
    // A segment is flattened to z 0 in the OCS and shifted by its unit left normal times radius to
    // each side. A zero-length segment gives no offsets.
    if (piece.kind == CurvePiece::Segment) {
        const Point3d a = piece.seg.start.transformBy(plane.toOcs), b = piece.seg.end.transformBy(plane.toOcs);
        const Vector3d n(-(b.y - a.y), b.x - a.x, 0);
        if (n.isZeroLength())
            return out;
        for (double side : {1.0, -1.0}) {
            const Vector3d shift = n.normal() * (side * radius);
            out.push_back(CurvePiece::of(LineSeg3d{plane.world(Point3d(a.x, a.y, 0) + shift), plane.world(Point3d(b.x, b.y, 0) + shift)}));
        }
        return out;
    }
    const Point3d c = piece.arc.center.transformBy(plane.toOcs);
    const double r = piece.arc.major.length();
    // An arc gives full circles about its centre of radius r plus and |r minus| the given radius.
    // A zero circle, which occurs when the radius equals r, is skipped.
    for (double around : {r + radius, std::fabs(r - radius)}) {
        if (around <= 1e-12)
            continue;
        CircArc3d circle;
        circle.center = plane.world(Point3d(c.x, c.y, 0));
        circle.normal = plane.normal;
        circle.refVec = ocsXAxis(plane.normal);
        circle.radius = around;
        out.push_back(CurvePiece::of(EllipArc3d::fromCircArc(circle)));
    }
    return out;
}

// Where a circle centred at `center` touches a piece taken whole (world).
Point3d touchPoint(const CurvePiece& piece, const Point3d& center)
{
    // On a segment this is the foot of the perpendicular from the centre. On an arc it is the
    // point at the arc's radius toward the centre, or pointAt(0) when both centres coincide.
    if (piece.kind == CurvePiece::Segment)
        return piece.seg.pointAt(piece.seg.paramOf(center));
    const Vector3d v = center - piece.arc.center;
    return v.isZeroLength() ? piece.arc.pointAt(0) : piece.arc.center + v.normal() * piece.arc.major.length();
}

// Ttr: the circle of the radius tangent to the lines, arcs or circles under two picked points,
// of the candidates the one that touches them nearest to the points picked.
void tangentTangentRadius(Database& db, const Plane& plane)
{
    Point3d pick[2];
    std::optional<CurvePiece> piece[2];
    const char* prompts[] = {"\nSpecify point on object for first tangent of circle: ",
                             "\nSpecify point on object for second tangent of circle: "};
    // Each pick is asked again until an object lies under it; a cancel or any other answer ends
    // the command.
    for (int i = 0; i < 2; ++i) {
        for (;;) {
            initGet(RSG_NONULL);
            if (getPoint(nullptr, QString::fromLatin1(prompts[i]), &pick[i]) != RTNORM)
                return;
            piece[i] = pieceNear(ucsToWorld(pick[i]));
            if (piece[i])
                break;
            print(QStringLiteral("\nNo object found."));  // asks again
        }
    }
    const QString fallback = g_lastRadius > 0 ? QStringLiteral(" <%1>").arg(formatNumber(g_lastRadius)) : QString();
    double radius = g_lastRadius;
    // With no earlier circle there is no default and an empty answer is refused; otherwise Enter
    // keeps the last radius.
    initGet(RSG_NOZERO | RSG_NONEG | (g_lastRadius > 0 ? 0 : RSG_NONULL));
    const int rc = getDist(&pick[1], QStringLiteral("\nSpecify radius of circle%1: ").arg(fallback), &radius);
    if (rc != RTNORM && rc != RTNONE)
        return;
    const Point3d p0 = ucsToWorld(pick[0]), p1 = ucsToWorld(pick[1]);
    std::optional<Point3d> best;
    double bestDistance = 0;
    // Every tangent circle of this radius has its centre on an offset of each piece, so the
    // candidates are the crossings of every pair of offsets. The one whose two touch points lie
    // nearest the two picks, by the sum of both distances, wins.
    for (const CurvePiece& a : offsetsOf(*piece[0], plane, radius))
        for (const CurvePiece& b : offsetsOf(*piece[1], plane, radius))
            for (const Point3d& c : intersectPieces(a, true, b, true)) {
                const double d = touchPoint(*piece[0], c).distanceTo(p0) + touchPoint(*piece[1], c).distanceTo(p1);
                if (!best || d < bestDistance)
                    best = c, bestDistance = d;
            }
    if (!best) {
        print(QStringLiteral("\nCircle does not exist."));
        return;
    }
    // The winning centre is in world coordinates, while Plane::ocs expects a UCS point, hence
    // worldToUcs first.
    addCircle(db, plane, plane.ocs(worldToUcs(*best)), radius);
}

void circleCommand()
{
    Database* db = commandDatabase();
    if (!db)
        return;
    // The Plane is built once, so every point of the command is converted with the same UCS
    // normal.
    const Plane plane;
    Point3d center;
    initGet(0, QStringLiteral("3P 2P Ttr"));
    int rc = getPoint(nullptr, QStringLiteral("\nSpecify center point for circle or [3P/2P/Ttr (tan tan radius)]: "), &center);
    if (rc == RTKWORD && lastInput() == u"Ttr") {
        tangentTangentRadius(*db, plane);
        return;
    }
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
        // The centre is the midpoint of the diameter and the radius is half its length: ends (0,0)
        // and (4,0) give centre (2,0) and radius 2.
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
    // Diameter is the only keyword, so RTKWORD here leads to the diameter prompt.
    initGet(RSG_NOZERO | RSG_NONEG | (g_lastRadius > 0 ? 0 : RSG_NONULL), QStringLiteral("Diameter"));
    rc = getDist(&center, QStringLiteral("\nSpecify radius of circle or [Diameter]%1: ").arg(fallback), &radius);
    if (rc == RTKWORD) {
        const QString diameterFallback =
            g_lastRadius > 0 ? QStringLiteral(" <%1>").arg(formatNumber(2 * g_lastRadius)) : QString();
        double diameter = 0;
        initGet(RSG_NOZERO | RSG_NONEG | (g_lastRadius > 0 ? 0 : RSG_NONULL));
        rc = getDist(&center, QStringLiteral("\nSpecify diameter of circle%1: ").arg(diameterFallback), &diameter);
        // A typed diameter is halved, while an empty answer keeps the last radius. With 2.5 last,
        // the prompt shows <5.0000> and Enter draws radius 2.5.
        radius = rc == RTNORM ? diameter / 2 : g_lastRadius;
    } else if (rc == RTNONE) {
        // An empty radius answer keeps the last radius, which the RSG_NONULL above allows only
        // once one exists.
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
    // The radius comes from the start point, while the end point only gives a direction and need
    // not lie on the circle. The arc runs counterclockwise from the start angle to the end angle.
    const double radius = c.distanceTo(start);
    if (radius <= 0 || c.isEqualTo(end)) {
        print(QStringLiteral("\nArc does not exist."));
        return;
    }
    appendToModelSpace(db, std::make_unique<Arc>(plane.world(c), plane.normal, radius, angleOf(c, start), angleOf(c, end)));
}

// An arc from its start around the centre through an included angle (counterclockwise when
// positive).
void addArcByAngle(Database& db, const Plane& plane, const Point3d& c, const Point3d& start, double included)
{
    const double radius = c.distanceTo(start);
    if (radius <= 0 || std::fabs(included) < 1e-12) {
        print(QStringLiteral("\nArc does not exist."));
        return;
    }
    const double a = angleOf(c, start);
    // A negative included angle swaps the ends so the arc is still stored counterclockwise: a
    // start at 90 degrees with -60 gives 30 to 90.
    const double from = included > 0 ? a : a + included, to = included > 0 ? a + included : a;
    appendToModelSpace(db, std::make_unique<Arc>(plane.world(c), plane.normal, radius, normalizeAngle(from), normalizeAngle(to)));
}

// The left-hand normal of the direction from a to b (OCS), of unit length; zero when a == b.
Vector3d leftNormal(const Point3d& a, const Point3d& b)
{
    const Vector3d d(b.x - a.x, b.y - a.y, 0);
    // Turns the direction a quarter turn counterclockwise: from (0,0) to (2,0) gives (0,1).
    return d.isZeroLength() ? Vector3d() : Vector3d(-d.y, d.x, 0).normal();
}

// After the centre is known (start given): the end point, or the included angle or chord length.
void arcFromStartAndCenter(Database& db, const Plane& plane, const Point3d& start, const Point3d& center)
{
    Point3d end;
    initGet(0, QStringLiteral("Angle Length"));
    const int rc = getPoint(&center, QStringLiteral("\nSpecify end point of arc or [Angle/chord Length]: "), &end);
    const Point3d c = plane.ocs(center), s = plane.ocs(start);
    if (rc == RTNORM) {
        addArc(db, plane, c, s, plane.ocs(end));
        return;
    }
    if (rc != RTKWORD)
        return;
    if (lastInput() == u"Angle") {
        double included = 0;
        if (getSignedAngle(&center, QStringLiteral("\nSpecify included angle: "), &included) == RTNORM)
            addArcByAngle(db, plane, c, s, included);
        return;
    }
    // A chord: positive, the minor arc counterclockwise; negative, the major one.
    double chord = 0;
    initGet(RSG_NOZERO);
    if (getDist(&start, QStringLiteral("\nSpecify length of chord: "), &chord) != RTNORM)
        return;
    const double radius = c.distanceTo(s);
    if (std::fabs(chord) > 2 * radius) {
        print(QStringLiteral("\nArc does not exist."));
        return;
    }
    // The included angle of the minor arc. Radius 1 and chord 1 give 2·asin(0.5), 60 degrees; a
    // chord of -1 gives the 300-degree major arc.
    const double minor = 2 * std::asin(std::fabs(chord) / (2 * radius));
    addArcByAngle(db, plane, c, s, chord > 0 ? minor : 2 * kPi - minor);
}

// Start and end given: the centre, or the included angle, the start direction or the radius.
void arcFromStartAndEnd(Database& db, const Plane& plane, const Point3d& start, const Point3d& end)
{
    const Point3d s = plane.ocs(start), e = plane.ocs(end);
    Point3d center;
    initGet(0, QStringLiteral("Angle Direction Radius"));
    const int rc = getPoint(&end, QStringLiteral("\nSpecify center point of arc or [Angle/Direction/Radius]: "), &center);
    if (rc == RTNORM) {
        addArc(db, plane, plane.ocs(center), s, e);
        return;
    }
    if (rc != RTKWORD)
        return;
    // Coincident start and end leave no chord, so every option below is refused for them.
    const double half = s.distanceTo(e) / 2;
    const Point3d mid((s.x + e.x) / 2, (s.y + e.y) / 2, s.z);
    const QString option = lastInput();
    if (half <= 0) {
        print(QStringLiteral("\nArc does not exist."));
        return;
    }
    if (option == u"Angle") {
        double included = 0;
        if (getSignedAngle(&start, QStringLiteral("\nSpecify included angle: "), &included) != RTNORM)
            return;
        // fmod keeps the sign, so 400 degrees becomes 40 and -400 becomes -40; a full turn becomes
        // 0 and is refused.
        included = std::fmod(included, 2 * kPi);
        if (std::fabs(included) < 1e-12) {
            print(QStringLiteral("\nArc does not exist."));
            return;
        }
        // Counterclockwise from start to end when positive, else from end to start.
        const Point3d& from = included > 0 ? s : e;
        const Point3d& to = included > 0 ? e : s;
        const double a = std::fabs(included);
        // The centre lies on the chord's perpendicular bisector, half/tan(a/2) to the left of
        // from→to. Start (0,0), end (2,0) and 90 degrees give centre (1,1). Past 180 degrees the
        // tangent turns negative and the centre moves right, giving the major arc.
        const Point3d c = mid + leftNormal(from, to) * (half / std::tan(a / 2));
        addArc(db, plane, c, from, to);
        return;
    }
    if (option == u"Direction") {
        double direction = 0;
        if (getAngle(&start, QStringLiteral("\nSpecify tangent direction for the start point of arc: "), &direction) != RTNORM)
            return;
        // A point one unit along the typed direction in the UCS, taken into the OCS so that the
        // tangent can be compared with the OCS chord.
        const Point3d ahead = plane.ocs(start + currentUcs().xAxis * std::cos(direction) + currentUcs().yAxis * std::sin(direction));
        const Vector3d n = leftNormal(s, ahead);
        const Vector3d se(e.x - s.x, e.y - s.y, 0);
        // across is how far the end lies to the left of the tangent; near 0 the end lies on the
        // tangent line and no arc fits.
        const double across = se.dotProduct(n);
        if (std::fabs(across) <= 1e-12 * se.length()) {
            print(QStringLiteral("\nArc does not exist."));
            return;
        }
        // The centre lies on the start's normal, as far from the end as from the start.
        const Point3d c = s + n * (se.lengthSqrd() / (2 * across));
        addArc(db, plane, c, across > 0 ? s : e, across > 0 ? e : s);
        return;
    }
    // Radius: positive, the minor arc counterclockwise from start to end; negative, the major one.
    double radius = 0;
    initGet(RSG_NOZERO);
    if (getDist(&end, QStringLiteral("\nSpecify radius of arc: "), &radius) != RTNORM)
        return;
    if (std::fabs(radius) < half) {
        print(QStringLiteral("\nArc does not exist."));
        return;
    }
    // d is the distance from the chord's midpoint to the centre. Ends (0,0) and (2,0) with radius
    // 1.4142 give d 1 and centre (1,1), a 90-degree arc. -1.4142 puts the centre at (1,-1), giving
    // the 270-degree arc.
    const double d = std::sqrt(radius * radius - half * half);
    addArc(db, plane, mid + leftNormal(s, e) * (radius > 0 ? d : -d), s, e);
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
    // Center is the only keyword here, so the centre is asked first and then the start.
    if (rc == RTKWORD) {  // centre first
        if (getPoint(nullptr, QStringLiteral("\nSpecify center point of arc: "), &center) != RTNORM
            || getPoint(&center, QStringLiteral("\nSpecify start point of arc: "), &start) != RTNORM)
            return;
        arcFromStartAndCenter(*db, plane, start, center);
        return;
    }
    if (rc != RTNORM)
        return;
    Point3d second;
    initGet(0, QStringLiteral("Center End"));
    rc = getPoint(&start, QStringLiteral("\nSpecify second point of arc or [Center/End]: "), &second);
    if (rc == RTKWORD && lastInput() == u"Center") {
        if (getPoint(&start, QStringLiteral("\nSpecify center point of arc: "), &center) == RTNORM)
            arcFromStartAndCenter(*db, plane, start, center);
        return;
    }
    if (rc == RTKWORD) {  // End
        if (getPoint(&start, QStringLiteral("\nSpecify end point of arc: "), &end) == RTNORM)
            arcFromStartAndEnd(*db, plane, start, end);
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
    // The sign of the turn from a→b to b→e tells whether a, b, e run counterclockwise. If they do
    // not, the arc is stored from e to a so that it still passes through b.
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
    // A placement that ends in anything but RTNORM ends the command before the text is asked.
    if (askTextPlacement(*db, placement) != RTNORM)
        return;
    QString text;
    if (getString(true, QStringLiteral("\nEnter text: "), &text) != RTNORM)
        return;
    auto entity = std::make_unique<Text>();
    applyPlacement(*entity, placement);
    entity->setTextString(text.toStdString());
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
        // The modes line is printed again after each toggle, so it always shows the current flags.
        auto yn = [&](int f) { return (flags & f) ? QStringLiteral("Y") : QStringLiteral("N"); };
        print(QStringLiteral("\nCurrent attribute modes: Invisible=%1 Constant=%2 Verify=%3 Preset=%4")
                  .arg(yn(kAttInvisible), yn(kAttConstant), yn(kAttVerify), yn(kAttPreset)));
        initGet(0, QStringLiteral("Invisible Constant Verify Preset"));
        QString option;
        const int rc = getKword(QStringLiteral("\nEnter an option to change [Invisible/Constant/Verify/Preset] <done>: "),
                                &option);
        // An empty answer (<done>) ends the loop; a cancel or any other result ends the command.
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
        // An invalid tag is reported and asked again; any answer other than RTNORM ends the
        // command.
        if (isValidSymbolName(tag.toStdString()))
            break;
        print(QStringLiteral("\nInvalid attribute tag."));
    }
    tag = tag.toUpper();  // the host keeps tags in capitals
    QString prompt;
    const bool constant = flags & kAttConstant;
    // A constant attribute is never asked for, so it keeps no prompt, and the value asked next is
    // its fixed value rather than a default.
    if (!constant) {
        const int rc = getString(true, QStringLiteral("\nEnter attribute prompt: "), &prompt);
        if (rc == RTCAN)
            return;
        if (prompt.isEmpty())
            prompt = tag;  // an attribute without a prompt is asked by its tag
    }
    QString value;
    // Only a cancel ends here; an empty value is kept as an empty default.
    if (getString(true, constant ? QStringLiteral("\nEnter attribute value: ") : QStringLiteral("\nEnter default attribute value: "),
                  &value) == RTCAN)
        return;
    TextPlacement placement;
    if (askTextPlacement(*db, placement) != RTNORM)
        return;
    auto def = std::make_unique<AttributeDefinition>();
    applyPlacement(*def, placement);
    def->setTag(tag.toStdString());
    def->setPrompt(prompt.toStdString());
    def->setFlags(flags);
    def->setTextString(value.toStdString());
    appendToModelSpace(*db, std::move(def));
}

// ---- ZOOM -------------------------------------------------------------------------------------

void zoomCommand()
{
    Database* db = commandDatabase();
    if (!db)
        return;
    Point3d corner;
    // With RSG_OTHER, a typed scale factor also arrives as RTKWORD, and the branch below tells it
    // apart from the three keywords.
    initGet(RSG_OTHER, QStringLiteral("All Extents Window"));
    const int rc = getPoint(nullptr,
                            QStringLiteral("\nSpecify corner of window, enter a scale factor (nX or nXP), or\n"
                                           "[All/Extents/Window] <real time>: "),
                            &corner);
    Point3d first = corner;
    // A point at the first prompt is already the first window corner; an empty answer (real time)
    // ends without zooming.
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
            // 2X and 2XP scale the current view by 2, while a bare 0.5 first fits the whole
            // drawing and then scales it by 0.5.
            const bool relative = text.endsWith(u'X') || text.endsWith(QLatin1String("XP"));
            if (text.endsWith(QLatin1String("XP")))
                text.chop(2);
            else if (relative)
                text.chop(1);
            const std::optional<double> factor = parseNumber(text);
            // Zero, negative or unreadable factors are refused.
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
    // Both corners are typed in the UCS and converted to world for zoomWindow.
    if (getCorner(first, QStringLiteral("\nSpecify opposite corner: "), &second) != RTNORM)
        return;
    clearTemporaryVectors();
    zoomWindow(*db, ucsToWorld(first), ucsToWorld(second));
}

}  // namespace

// runCommand looks these names up. A '.' prefix prefers them over commands of the same name in the
// command stack; otherwise the stack is searched first.
void registerDrawingCommands(CommandProcessor& processor)
{
    processor.addHostCommand(QStringLiteral("LINE"), lineCommand);
    processor.addHostCommand(QStringLiteral("CIRCLE"), circleCommand);
    processor.addHostCommand(QStringLiteral("ARC"), arcCommand);
    processor.addHostCommand(QStringLiteral("TEXT"), textCommand);
    processor.addHostCommand(QStringLiteral("ATTDEF"), attdefCommand);
    processor.addHostCommand(QStringLiteral("ZOOM"), zoomCommand);
    processor.addHostCommand(QStringLiteral("PLINE"), plineCommand);
    processor.addHostCommand(QStringLiteral("3DPOLY"), polyline3dCommand);
}

}  // namespace cad::detail
