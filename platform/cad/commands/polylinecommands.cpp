// PLINE: a lightweight polyline, segment by segment, of lines and tangent arcs, with the widths
// of the next segment, Undo and Close; 3DPOLY: a 3D polyline of straight segments. The polyline
// goes into the drawing when the command ends (an empty answer, Close, or a cancel with at least
// one segment drawn).
#include "cad/commands/commandhelpers.h"

#include <cmath>

namespace cad::detail {
namespace {

// The width the next PLINE run starts with, kept between runs; only the Width and Halfwidth
// options change it, to the ending width they were given.
double g_width = 0;  // the width the next polyline starts with

// Holds the polyline being drawn in OCS coordinates: m_points always has one more entry than
// m_bulges and m_widths, and entry i of those two describes the segment from point i to point i+1.
class PolylineDraft {
public:
    // Only x and y are kept per point; the start point's z becomes the elevation shared by every
    // vertex.
    explicit PolylineDraft(const Point3d& startOcs) : m_elevation(startOcs.z) { m_points.push_back({startOcs.x, startOcs.y}); }

    // Never underflows: the constructor stores the start point and undo() never removes it.
    size_t segments() const { return m_points.size() - 1; }
    const Point2d& last() const { return m_points.back(); }
    const Point2d& first() const { return m_points.front(); }

    void add(const Point2d& to, double bulge, double startWidth, double endWidth)
    {
        m_bulges.push_back(bulge);
        m_widths.emplace_back(startWidth, endWidth);
        m_points.push_back(to);
    }
    // False when only the start point is left, so the start point cannot be undone.
    bool undo()
    {
        if (segments() == 0)
            return false;
        m_points.pop_back();
        m_bulges.pop_back();
        m_widths.pop_back();
        return true;
    }
    // The direction in which the polyline leaves its last point (the x axis before any segment).
    Vector2d direction() const
    {
        if (segments() == 0)
            return {1, 0};
        const Point2d& a = m_points[m_points.size() - 2];
        const Vector2d chord = last() - a;
        // A bulge is tan(sweep/4), so twice its arctangent is half the sweep, and turning the
        // chord by it gives the tangent at the arc's end. For a chord (2,0) with bulge 1 (a half
        // circle), the turn is 90 degrees and the result is (0,2). The result is not normalized:
        // its length is the chord's.
        const double turn = 2 * std::atan(m_bulges.back());  // half the arc's sweep
        return {chord.x * std::cos(turn) - chord.y * std::sin(turn), chord.x * std::sin(turn) + chord.y * std::cos(turn)};
    }
    // The bulge of the arc that leaves the last point along direction() and ends at `to`.
    double tangentBulge(const Point2d& to) const
    {
        const Vector2d t = direction(), c = to - last();
        // phi is the signed angle from the tangent to the chord (atan2 of cross over dot). A
        // tangent arc sweeps 2*phi, so its bulge is tan(phi/2). With t=(1,0) and c=(0,2), phi is
        // 90 degrees and the bulge is 1.
        const double phi = std::atan2(t.x * c.y - t.y * c.x, t.x * c.x + t.y * c.y);
        return std::tan(phi / 2);
    }

    // Appends the polyline; closing adds the segment back to the first point.
    void commit(Database& db, const Plane& plane, bool closed, double closingBulge, std::pair<double, double> closingWidths)
    {
        // A start point with no segment adds nothing to the drawing.
        if (segments() == 0)
            return;
        auto pl = std::make_unique<Polyline>();
        pl->setNormal(plane.normal);
        pl->setElevation(m_elevation);
        for (size_t i = 0; i < m_points.size(); ++i) {
            const bool hasSegment = i < segments();
            // The last vertex carries the closing segment's bulge and widths when closed, else
            // zeros.
            const double bulge = hasSegment ? m_bulges[i] : closed ? closingBulge : 0;
            const auto widths = hasSegment ? m_widths[i] : closed ? closingWidths : std::pair(0.0, 0.0);
            pl->addVertexAt(unsigned(i), m_points[i], bulge, widths.first, widths.second);
        }
        pl->setClosed(closed);
        appendToModelSpace(db, std::move(pl));
    }

private:
    std::vector<Point2d> m_points;
    std::vector<double> m_bulges;
    std::vector<std::pair<double, double>> m_widths;
    double m_elevation = 0;
};

// Asks the two widths of the next segment ("half" asks half-widths); RTNORM or what ended it.
int askWidths(bool half, double& startWidth, double& endWidth)
{
    // Half-widths are shown and asked halved and stored doubled: a width of 4 is offered as 2, and
    // an answer of 3 stores 6.
    const double factor = half ? 0.5 : 1;
    const QString kind = half ? QStringLiteral("half-width") : QStringLiteral("width");
    double start = startWidth * factor;
    initGet(RSG_NONEG);
    int rc = getDist(nullptr, QStringLiteral("\nSpecify starting %1 <%2>: ").arg(kind, formatNumber(start)), &start);
    // RTNONE (an empty answer) keeps the offered value; any other result leaves both widths
    // untouched.
    if (rc != RTNORM && rc != RTNONE)
        return rc;
    // The ending value is offered as the starting value just given.
    double end = start;
    initGet(RSG_NONEG);
    rc = getDist(nullptr, QStringLiteral("\nSpecify ending %1 <%2>: ").arg(kind, formatNumber(end)), &end);
    if (rc != RTNORM && rc != RTNONE)
        return rc;
    startWidth = start / factor;
    endWidth = end / factor;
    return RTNORM;
}

}  // namespace

void plineCommand()
{
    Database* db = commandDatabase();
    if (!db)
        return;
    const Plane plane;
    Point3d start;
    if (getPoint(nullptr, QStringLiteral("\nSpecify start point: "), &start) != RTNORM)
        return;
    print(QStringLiteral("\nCurrent line-width is %1").arg(formatNumber(g_width)));
    const Point3d startOcs = plane.ocs(start);
    PolylineDraft draft(startOcs);
    // Both widths start at the remembered width until Width or Halfwidth changes them.
    double startWidth = g_width, endWidth = g_width;
    bool arcs = false;
    // Kept in UCS so getPoint can draw its rubber band from the last point.
    Point3d last = start;  // UCS, for the rubber band
    // A point of the polyline's plane (OCS, at its elevation) in the UCS.
    auto ucsOf = [&](const Point2d& p) { return worldToUcs(plane.world(Point3d(p.x, p.y, startOcs.z))); };
    // Projects the point onto the polyline's plane by dropping its OCS z and skips zero-length
    // segments. The next segment then starts with this one's ending width, so tapers chain.
    auto addTo = [&](const Point3d& ucs) {
        const Point3d o = plane.ocs(ucs);
        const Point2d to(o.x, o.y);
        if (to.distanceTo(draft.last()) <= 0)
            return;
        draft.add(to, arcs ? draft.tangentBulge(to) : 0, startWidth, endWidth);
        startWidth = endWidth;
        last = ucs;
    };
    for (;;) {
        // Closing an arc needs one segment and closing with a line needs two, so a line close
        // never just retraces a single line.
        const bool canClose = draft.segments() >= (arcs ? 1u : 2u);
        Point3d next;
        int rc;
        if (arcs) {
            initGet(0, canClose ? QStringLiteral("CLose Halfwidth Line Undo Width") : QStringLiteral("Halfwidth Line Undo Width"));
            rc = getPoint(&last,
                          canClose ? QStringLiteral("\nSpecify endpoint of arc or [CLose/Halfwidth/Line/Undo/Width]: ")
                                   : QStringLiteral("\nSpecify endpoint of arc or [Halfwidth/Line/Undo/Width]: "),
                          &next);
        } else {
            initGet(0, canClose ? QStringLiteral("Arc Close Halfwidth Length Undo Width")
                                : QStringLiteral("Arc Halfwidth Length Undo Width"));
            rc = getPoint(&last,
                          canClose ? QStringLiteral("\nSpecify next point or [Arc/Close/Halfwidth/Length/Undo/Width]: ")
                                   : QStringLiteral("\nSpecify next point or [Arc/Halfwidth/Length/Undo/Width]: "),
                          &next);
        }
        if (rc == RTNORM) {
            addTo(next);
            continue;
        }
        // Enter and a cancel both keep what was drawn, as an open polyline.
        if (rc != RTKWORD) {  // Enter ends the polyline, and so does a cancel
            draft.commit(*db, plane, false, 0, {});
            break;
        }
        const QString option = lastInput();
        if (option == u"Arc" || option == u"Line") {
            arcs = option == u"Arc";
        } else if (option == u"Close" || option == u"CLose") {
            const Point2d to = draft.first();
            // In arc mode the closing segment is the tangent arc back to the first point; it gets
            // the current widths.
            draft.commit(*db, plane, true, arcs ? draft.tangentBulge(to) : 0, {startWidth, endWidth});
            break;
        } else if (option == u"Width" || option == u"Halfwidth") {
            rc = askWidths(option == u"Halfwidth", startWidth, endWidth);
            // A failed width prompt ends the command but keeps the drawn segments.
            if (rc != RTNORM) {
                draft.commit(*db, plane, false, 0, {});
                break;
            }
            g_width = endWidth;
        } else if (option == u"Length") {
            double length = 0;
            initGet(RSG_NONEG);
            rc = getDist(&last, QStringLiteral("\nSpecify length of line: "), &length);
            if (rc != RTNORM) {
                draft.commit(*db, plane, false, 0, {});
                break;
            }
            // After an arc the line follows the arc's end tangent. Example: last point (1,1),
            // direction (0,2), length 3 gives (1,4). A length of 0 lands on the last point, and
            // addTo drops it.
            const Vector2d d = draft.direction();
            const double n = std::hypot(d.x, d.y);
            const Point2d to(draft.last().x + d.x / n * length, draft.last().y + d.y / n * length);
            // Arc mode is switched off for this one segment so it is straight, then restored.
            const bool wasArcs = std::exchange(arcs, false);
            addTo(ucsOf(to));
            arcs = wasArcs;
        } else if (option == u"Undo") {
            if (!draft.undo())
                print(QStringLiteral("\nAll segments already undone."));
            // The rubber band restarts from the new last point, taken back to UCS at the
            // elevation.
            last = ucsOf(draft.last());
        }
    }
}

void polyline3dCommand()
{
    Database* db = commandDatabase();
    if (!db)
        return;
    Point3d start;
    if (getPoint(nullptr, QStringLiteral("\nSpecify start point of polyline: "), &start) != RTNORM)
        return;
    // Points stay in UCS until the commit converts them to world coordinates.
    std::vector<Point3d> points{start};  // UCS
    bool closed = false;
    for (;;) {
        const bool canClose = points.size() >= 3;
        initGet(0, canClose ? QStringLiteral("Close Undo") : QStringLiteral("Undo"));
        Point3d next;
        const int rc = getPoint(&points.back(),
                                canClose ? QStringLiteral("\nSpecify endpoint of line or [Close/Undo]: ")
                                         : QStringLiteral("\nSpecify endpoint of line or [Undo]: "),
                                &next);
        if (rc == RTNORM) {
            points.push_back(next);
            continue;
        }
        // Undo never removes the start point.
        if (rc == RTKWORD && lastInput() == u"Undo") {
            if (points.size() > 1)
                points.pop_back();
            else
                print(QStringLiteral("\nAll segments already undone."));
            continue;
        }
        // Any keyword other than Undo is Close; Enter or a cancel leaves the polyline open.
        closed = rc == RTKWORD;  // Close
        break;
    }
    // A start point alone adds nothing.
    if (points.size() < 2)
        return;
    auto pl = std::make_unique<Polyline3d>();
    for (const Point3d& p : points)
        pl->appendVertex(ucsToWorld(p));
    pl->setClosed(closed);
    appendToModelSpace(*db, std::move(pl));
}

}  // namespace cad::detail
