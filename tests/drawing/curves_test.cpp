// Intersections of the curve kinds with each other and splitting curves at points.
#include "cad/entities.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace cad;
using ES = ErrorStatus;

namespace {

using Make = std::function<std::unique_ptr<Entity>()>;

// The constructor arguments are stored by value in the lambda, so each call of the Make builds a
// fresh entity; a case can build its two operands independently.
template <class T, class... A>
Make mk(A... a)
{
    return [=] { return std::unique_ptr<Entity>(new T(a...)); };
}

Make ellipse(Point3d c, Vector3d major, double ratio, double s = 0, double e = kTwoPi)
{
    return [=] { return std::unique_ptr<Entity>(new Ellipse(c, Vector3d::kZAxis, major, ratio, s, e)); };
}

// Each vertex's bulge shapes the segment to the next vertex. A bulge of 1 is a counter-clockwise
// half circle, so (0,0) to (4,0) with bulge 1 dips to (2,-2). Vertices are inserted at increasing
// indices, keeping the given order.
Make polyline(std::vector<Polyline::Vertex> v, bool closed = false)
{
    return [=] {
        auto p = std::make_unique<Polyline>();
        for (unsigned i = 0; i < v.size(); ++i)
            p->addVertexAt(i, v[i].point, v[i].bulge);
        p->setClosed(closed);
        return std::unique_ptr<Entity>(std::move(p));
    };
}

// Builds the same shape as polyline but as a Polyline2d, whose vertices are appended rather than
// inserted by index.
Make polyline2d(std::vector<Polyline::Vertex> v, bool closed = false)
{
    return [=] {
        auto p = std::make_unique<Polyline2d>();
        for (const Polyline::Vertex& x : v)
            p->appendVertex(x.point, x.bulge);
        p->setClosed(closed);
        return std::unique_ptr<Entity>(std::move(p));
    };
}

Make polyline3d(std::vector<Point3d> v, bool closed = false)
{
    return [=] { return std::unique_ptr<Entity>(new Polyline3d(v, closed)); };
}

// Both lists hold the same points, in any order.
::testing::AssertionResult samePoints(std::vector<Point3d> got, std::vector<Point3d> want, double tol = 1e-7)
{
    auto show = [](const std::vector<Point3d>& v) {
        std::string s;
        for (const Point3d& p : v)
            s += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + "," + std::to_string(p.z) + ") ";
        return s;
    };
    // Sizes are compared first, so extra or missing points fail even if every wanted point is
    // found.
    if (got.size() != want.size())
        return ::testing::AssertionFailure() << "got " << show(got) << " want " << show(want);
    // Each match is erased from got, so one got point cannot satisfy two wanted points; for
    // example, two wanted (2,0) need two found (2,0).
    for (const Point3d& w : want) {
        auto it = std::find_if(got.begin(), got.end(), [&](const Point3d& g) { return g.isEqualTo(w, tol); });
        if (it == got.end())
            return ::testing::AssertionFailure() << "got " << show(got) << " want " << show(want);
        got.erase(it);
    }
    return ::testing::AssertionSuccess();
}

const double r3 = std::sqrt(3.0);
const double r2 = std::sqrt(2.0);

}  // namespace

TEST(Curves, IntersectionsOfEveryKindWithEachOther)
{
    // The two ellipses x²/4 + y² = 1 and x² + y²/4 = 1 are mirror images, so they meet where x² =
    // y² = 4/5, that is at ±2/√5.
    const double ce = 2 / std::sqrt(5.0);
    // The circle x² + y² = 9 and the ellipse x²/16 + y²/4 = 1 give x² = 20/3 and y² = 9 - 20/3 =
    // 7/3.
    const double cx = std::sqrt(20.0 / 3), cy = std::sqrt(7.0 / 3);
    struct Case {
        const char* name;
        Make a, b;
        Intersect type;
        std::vector<Point3d> points;
    };
    // For example, the line x = 2 meets the ellipse with semi-axes 4 and 2 where 4/16 + y²/4 = 1,
    // so y = ±√3. The closed triangle touches the radius-2 circle at (0,-2) and (2,0) and crosses
    // it on y = x at ±(√2, √2).
    const Case cases[] = {
        {"crossing lines", mk<Line>(Point3d(0, 0), Point3d(10, 10)), mk<Line>(Point3d(0, 10), Point3d(10, 0)),
         Intersect::OnBothOperands, {{5, 5}}},
        {"parallel lines", mk<Line>(Point3d(0, 0), Point3d(10, 0)), mk<Line>(Point3d(0, 1), Point3d(10, 1)),
         Intersect::OnBothOperands, {}},
        {"lines apart", mk<Line>(Point3d(0, 0), Point3d(1, 0)), mk<Line>(Point3d(5, -1), Point3d(5, 1)),
         Intersect::OnBothOperands, {}},
        {"lines apart, this one extended", mk<Line>(Point3d(0, 0), Point3d(1, 0)),
         mk<Line>(Point3d(5, -1), Point3d(5, 1)), Intersect::ExtendThis, {{5, 0}}},
        {"lines apart, the other one extended", mk<Line>(Point3d(0, 0), Point3d(1, 0)),
         mk<Line>(Point3d(5, -1), Point3d(5, 1)), Intersect::ExtendArgument, {}},
        {"line ending on a line", mk<Line>(Point3d(0, 0), Point3d(5, 0)), mk<Line>(Point3d(5, -1), Point3d(5, 1)),
         Intersect::OnBothOperands, {{5, 0}}},
        {"skew lines in space", mk<Line>(Point3d(0, 0, 0), Point3d(1, 0, 0)),
         mk<Line>(Point3d(0.5, -1, 1), Point3d(0.5, 1, 1)), Intersect::ExtendBoth, {}},
        {"line through circle", mk<Line>(Point3d(-5, 0), Point3d(5, 0)), mk<Circle>(Point3d(0, 0), Vector3d::kZAxis, 2.0),
         Intersect::OnBothOperands, {{-2, 0}, {2, 0}}},
        {"line touching circle", mk<Line>(Point3d(-5, 2), Point3d(5, 2)), mk<Circle>(Point3d(0, 0), Vector3d::kZAxis, 2.0),
         Intersect::OnBothOperands, {{0, 2}}},
        {"line ending inside circle", mk<Line>(Point3d(0, 0), Point3d(5, 0)),
         mk<Circle>(Point3d(0, 0), Vector3d::kZAxis, 2.0), Intersect::OnBothOperands, {{2, 0}}},
        {"line and arc", mk<Line>(Point3d(-5, 0), Point3d(5, 0)), mk<Arc>(Point3d(0, 0), 2.0, kPi / 4, kPi),
         Intersect::OnBothOperands, {{-2, 0}}},
        {"line and arc extended to its circle", mk<Line>(Point3d(-5, 0), Point3d(5, 0)),
         mk<Arc>(Point3d(0, 0), 2.0, kPi / 4, kPi), Intersect::ExtendArgument, {{-2, 0}, {2, 0}}},
        {"arc across zero degrees", mk<Line>(Point3d(-5, 0), Point3d(5, 0)),
         mk<Arc>(Point3d(0, 0), 2.0, 1.5 * kPi, 0.5 * kPi), Intersect::OnBothOperands, {{2, 0}}},
        {"crossing circles", mk<Circle>(Point3d(0, 0), Vector3d::kZAxis, 5.0),
         mk<Circle>(Point3d(8, 0), Vector3d::kZAxis, 5.0), Intersect::OnBothOperands, {{4, 3}, {4, -3}}},
        {"touching circles", mk<Circle>(Point3d(0, 0), Vector3d::kZAxis, 2.0),
         mk<Circle>(Point3d(5, 0), Vector3d::kZAxis, 3.0), Intersect::OnBothOperands, {{2, 0}}},
        {"circle inside circle", mk<Circle>(Point3d(0, 0), Vector3d::kZAxis, 5.0),
         mk<Circle>(Point3d(1, 0), Vector3d::kZAxis, 1.0), Intersect::OnBothOperands, {}},
        {"arc and circle", mk<Arc>(Point3d(0, 0), 5.0, 0.0, kPi / 2), mk<Circle>(Point3d(8, 0), Vector3d::kZAxis, 5.0),
         Intersect::OnBothOperands, {{4, 3}}},
        {"line and ellipse", mk<Line>(Point3d(2, -5), Point3d(2, 5)), ellipse({0, 0}, {4, 0, 0}, 0.5),
         Intersect::OnBothOperands, {{2, r3}, {2, -r3}}},
        {"line and half ellipse", mk<Line>(Point3d(2, -5), Point3d(2, 5)), ellipse({0, 0}, {4, 0, 0}, 0.5, 0, kPi),
         Intersect::OnBothOperands, {{2, r3}}},
        {"circle and ellipse", mk<Circle>(Point3d(0, 0), Vector3d::kZAxis, 3.0), ellipse({0, 0}, {4, 0, 0}, 0.5),
         Intersect::OnBothOperands, {{cx, cy}, {cx, -cy}, {-cx, cy}, {-cx, -cy}}},
        {"ellipse and ellipse", ellipse({0, 0}, {2, 0, 0}, 0.5), ellipse({0, 0}, {0, 2, 0}, 0.5),
         Intersect::OnBothOperands, {{ce, ce}, {ce, -ce}, {-ce, ce}, {-ce, -ce}}},
        {"ellipses touching", ellipse({0, 0}, {2, 0, 0}, 0.5), ellipse({4, 0}, {2, 0, 0}, 0.5),
         Intersect::OnBothOperands, {{2, 0}}},
        {"polyline arc and line", polyline({{{0, 0}, 1}, {{4, 0}, 0}, {{4, 4}, 0}}), mk<Line>(Point3d(2, -5), Point3d(2, 5)),
         Intersect::OnBothOperands, {{2, -2}}},
        {"polyline clockwise arc", polyline({{{0, 0}, -1}, {{4, 0}, 0}}), mk<Line>(Point3d(2, -5), Point3d(2, 5)),
         Intersect::OnBothOperands, {{2, 2}}},
        {"polyline through its vertex", polyline({{{0, 0}, 0}, {{4, 0}, 0}, {{4, 4}, 0}}),
         mk<Line>(Point3d(2, -2), Point3d(6, 2)), Intersect::OnBothOperands, {{4, 0}}},
        {"closed polyline and circle", polyline({{{-2, -2}, 0}, {{2, -2}, 0}, {{2, 2}, 0}, {{-2, 2}, 0}}, true),
         mk<Circle>(Point3d(-2, 0), Vector3d::kZAxis, 1.0), Intersect::OnBothOperands, {{-2, 1}, {-2, -1}}},
        {"2D polyline arc and line", polyline2d({{{0, 0}, 1}, {{4, 0}, 0}, {{4, 4}, 0}}),
         mk<Line>(Point3d(2, -5), Point3d(2, 5)), Intersect::OnBothOperands, {{2, -2}}},
        {"closed 2D polyline and circle", polyline2d({{{-2, -2}, 0}, {{2, -2}, 0}, {{2, 2}, 0}}, true),
         mk<Circle>(Point3d(0, 0), Vector3d::kZAxis, 2.0), Intersect::OnBothOperands, {{0, -2}, {2, 0}, {r2, r2}, {-r2, -r2}}},
        {"polyline and ellipse", polyline({{{-5, 1}, 0}, {{5, 1}, 0}}), ellipse({0, 0}, {4, 0, 0}, 0.5),
         Intersect::OnBothOperands, {{2 * r3, 1}, {-2 * r3, 1}}},
        {"line piercing a circle's plane", mk<Line>(Point3d(1, 0, -1), Point3d(1, 0, 1)),
         mk<Circle>(Point3d(0, 0), Vector3d::kZAxis, 1.0), Intersect::OnBothOperands, {{1, 0, 0}}},
        {"line piercing inside the circle", mk<Line>(Point3d(0.5, 0, -1), Point3d(0.5, 0, 1)),
         mk<Circle>(Point3d(0, 0), Vector3d::kZAxis, 1.0), Intersect::OnBothOperands, {}},
        {"circles in crossing planes", mk<Circle>(Point3d(0, 0), Vector3d::kZAxis, 1.0),
         mk<Circle>(Point3d(0, 0), Vector3d::kYAxis, 1.0), Intersect::OnBothOperands, {{1, 0, 0}, {-1, 0, 0}}},
        {"text meets nothing", mk<Text>(Point3d(0, 0), std::string("abc"), 1.0, 0.0),
         mk<Line>(Point3d(0, 0), Point3d(5, 5)), Intersect::OnBothOperands, {}},
    };
    for (const Case& c : cases) {
        const auto a = c.a(), b = c.b();
        std::vector<Point3d> pts;
        // ASSERT ends the whole test at the first case whose call fails, naming that case.
        ASSERT_EQ(a->intersectWith(*b, c.type, pts), ES::eOk) << c.name;
        EXPECT_TRUE(samePoints(pts, c.points)) << c.name;
        // The other way round gives the same points (with the extension flags swapped).
        if (c.type == Intersect::OnBothOperands) {
            std::vector<Point3d> back;
            // The swapped call's status is not checked; only its points are compared.
            b->intersectWith(*a, c.type, back);
            EXPECT_TRUE(samePoints(back, c.points)) << c.name << " (swapped)";
        }
    }
}

TEST(Curves, SplittingAtPoints)
{
    struct Piece {
        const char* kind;
        Point3d start, end;
    };
    struct Case {
        const char* name;
        Make curve;
        std::vector<Point3d> at;
        ErrorStatus status;
        std::vector<Piece> pieces;
    };
    // h is sin 45° = cos 45°, the middle of the unit quarter arc.
    const double h = std::sqrt(0.5);
    // For example, pieces come out in curve order whatever order the points are given in. A closed
    // curve cut once becomes one piece that starts and ends at the cut, and a circle needs two
    // distinct points.
    const Case cases[] = {
        {"line at two points in any order", mk<Line>(Point3d(0, 0), Point3d(10, 0)), {{7, 0}, {3, 0}}, ES::eOk,
         {{"LINE", {0, 0}, {3, 0}}, {"LINE", {3, 0}, {7, 0}}, {"LINE", {7, 0}, {10, 0}}}},
        {"line at its end", mk<Line>(Point3d(0, 0), Point3d(10, 0)), {{10, 0}}, ES::eOk, {{"LINE", {0, 0}, {10, 0}}}},
        {"line at a point off it", mk<Line>(Point3d(0, 0), Point3d(10, 0)), {{5, 1}}, ES::eInvalidInput, {}},
        {"arc", mk<Arc>(Point3d(0, 0), 1.0, 0.0, kPi), {{0, 1}}, ES::eOk,
         {{"ARC", {1, 0}, {0, 1}}, {"ARC", {0, 1}, {-1, 0}}}},
        {"arc across zero degrees", mk<Arc>(Point3d(0, 0), 1.0, 1.5 * kPi, 0.5 * kPi), {{0, 1}, {1, 0}}, ES::eOk,
         {{"ARC", {0, -1}, {1, 0}}, {"ARC", {1, 0}, {0, 1}}}},
        {"circle at two points gives arcs", mk<Circle>(Point3d(0, 0), Vector3d::kZAxis, 1.0), {{0, 1}, {1, 0}}, ES::eOk,
         {{"ARC", {1, 0}, {0, 1}}, {"ARC", {0, 1}, {1, 0}}}},
        {"circle at three points", mk<Circle>(Point3d(0, 0), Vector3d::kZAxis, 1.0), {{-1, 0}, {0, 1}, {0, -1}},
         ES::eOk, {{"ARC", {0, 1}, {-1, 0}}, {"ARC", {-1, 0}, {0, -1}}, {"ARC", {0, -1}, {0, 1}}}},
        {"circle at one point", mk<Circle>(Point3d(0, 0), Vector3d::kZAxis, 1.0), {{0, 1}}, ES::eInvalidInput, {}},
        {"circle at one point twice", mk<Circle>(Point3d(0, 0), Vector3d::kZAxis, 1.0), {{0, 1}, {0, 1}},
         ES::eInvalidInput, {}},
        {"elliptical arc", ellipse({0, 0}, {2, 0, 0}, 0.5, 0, kPi), {{0, 1}}, ES::eOk,
         {{"ELLIPSE", {2, 0}, {0, 1}}, {"ELLIPSE", {0, 1}, {-2, 0}}}},
        {"closed ellipse", ellipse({0, 0}, {2, 0, 0}, 0.5), {{-2, 0}, {2, 0}}, ES::eOk,
         {{"ELLIPSE", {2, 0}, {-2, 0}}, {"ELLIPSE", {-2, 0}, {2, 0}}}},
        {"polyline across an arc segment", polyline({{{0, 0}, 1}, {{4, 0}, 0}, {{4, 4}, 0}}), {{2, -2}, {4, 2}},
         ES::eOk,
         {{"LWPOLYLINE", {0, 0}, {2, -2}}, {"LWPOLYLINE", {2, -2}, {4, 2}}, {"LWPOLYLINE", {4, 2}, {4, 4}}}},
        {"closed polyline at one point", polyline({{{0, 0}, 0}, {{4, 0}, 0}, {{4, 4}, 0}, {{0, 4}, 0}}, true),
         {{2, 0}}, ES::eOk, {{"LWPOLYLINE", {2, 0}, {2, 0}}}},
        {"closed polyline at two points", polyline({{{0, 0}, 0}, {{4, 0}, 0}, {{4, 4}, 0}, {{0, 4}, 0}}, true),
         {{0, 2}, {2, 0}}, ES::eOk, {{"LWPOLYLINE", {2, 0}, {0, 2}}, {"LWPOLYLINE", {0, 2}, {2, 0}}}},
        {"2D polyline across an arc segment", polyline2d({{{0, 0}, 1}, {{4, 0}, 0}, {{4, 4}, 0}}), {{2, -2}, {4, 2}},
         ES::eOk, {{"POLYLINE", {0, 0}, {2, -2}}, {"POLYLINE", {2, -2}, {4, 2}}, {"POLYLINE", {4, 2}, {4, 4}}}},
        {"closed 2D polyline at one point", polyline2d({{{0, 0}, 0}, {{4, 0}, 0}, {{4, 4}, 0}, {{0, 4}, 0}}, true),
         {{2, 0}}, ES::eOk, {{"POLYLINE", {2, 0}, {2, 0}}}},
        {"3D polyline at a vertex and inside a segment", polyline3d({{0, 0, 0}, {4, 0, 3}, {4, 4, 3}}),
         {{4, 2, 3}, {2, 0, 1.5}}, ES::eOk,
         {{"POLYLINE", {0, 0, 0}, {2, 0, 1.5}}, {"POLYLINE", {2, 0, 1.5}, {4, 2, 3}}, {"POLYLINE", {4, 2, 3}, {4, 4, 3}}}},
        {"closed 3D polyline at one point", polyline3d({{0, 0, 0}, {4, 0, 0}, {4, 4, 4}}, true), {{2, 0, 0}}, ES::eOk,
         {{"POLYLINE", {2, 0, 0}, {2, 0, 0}}}},
        {"arc of a quarter", mk<Arc>(Point3d(0, 0), 1.0, 0.0, kPi / 2), {{h, h}}, ES::eOk,
         {{"ARC", {1, 0}, {h, h}}, {"ARC", {h, h}, {0, 1}}}},
    };
    for (const Case& c : cases) {
        const auto e = c.curve();
        // Every case builds a curve kind, so the cast is expected to succeed.
        const auto* curve = dynamic_cast<const Curve*>(e.get());
        std::vector<std::unique_ptr<Curve>> out;
        // ASSERT stops the test on a wrong status; cases expecting failure list no pieces, so the
        // size check that follows needs out to stay empty.
        ASSERT_EQ(curve->getSplitCurves(c.at, out), c.status) << c.name;
        ASSERT_EQ(out.size(), c.pieces.size()) << c.name;
        double total = 0;
        for (size_t i = 0; i < out.size(); ++i) {
            EXPECT_STREQ(out[i]->dxfName(), c.pieces[i].kind) << c.name << " piece " << i;
            EXPECT_TRUE(out[i]->startPoint().isEqualTo(c.pieces[i].start, 1e-9)) << c.name << " piece " << i;
            EXPECT_TRUE(out[i]->endPoint().isEqualTo(c.pieces[i].end, 1e-9)) << c.name << " piece " << i;
            total += out[i]->length();
        }
        // The pieces must add back to the whole. The line cut at 3 and 7 gives 3 + 4 + 3 = 10;
        // failing cases have no pieces and skip this check.
        if (!out.empty()) {
            EXPECT_NEAR(total, curve->length(), 1e-9) << c.name;
        }
    }
}

TEST(Curves, LengthAtTheEndParameterOfEveryKind)
{
    // An ellipse's arc length between two parameters by a fine midpoint sum of its speed. (The
    // ellipses below are made from angles: an angle a has the parameter atan(tan(a) / ratio).)
    const auto ellipseArc = [](double a, double b, double t0, double t1) {
        // Two million midpoint steps keep the sum's error well under the test's tolerance for
        // these smooth, small ellipses.
        const int n = 2000000;
        double sum = 0;
        for (int i = 0; i < n; ++i) {
            const double t = t0 + (i + 0.5) * (t1 - t0) / n;
            // The speed of (a cos t, b sin t) is the length of its derivative (-a sin t, b cos t).
            sum += std::hypot(a * std::sin(t), b * std::cos(t));
        }
        // The sum of speeds times the step width (t1 - t0) / n approximates the integral.
        return sum * (t1 - t0) / n;
    };
    // For example, the bulge-1 segment is a half circle of radius 2 (2π) and the straight segment
    // adds 4. The clockwise quarter from (4,0) to (8,4) has radius 4 (length 2π) and closes back
    // with hypot(8, 4). The 3D polyline adds 5 and 12 to make 17.
    const struct {
        const char* name;
        Make curve;
        double length;
    } cases[] = {
        {"line", mk<Line>(Point3d(1, 1, 1), Point3d(4, 5, 1)), 5},
        {"circle", mk<Circle>(Point3d(0, 0), Vector3d::kZAxis, 2.0), 4 * kPi},
        {"arc across zero degrees", mk<Arc>(Point3d(0, 0), 2.0, 1.5 * kPi, 0.5 * kPi), 2 * kPi},
        {"ellipse", ellipse({0, 0}, {3, 0, 0}, 0.5), ellipseArc(3, 1.5, 0, kTwoPi)},
        {"elliptical arc", ellipse({0, 0}, {3, 0, 0}, 0.25, 0.3, kPi / 2), ellipseArc(3, 0.75, std::atan(std::tan(0.3) / 0.25), kPi / 2)},
        {"polyline with a half-circle bulge", polyline({{{0, 0}, 1}, {{4, 0}, 0}, {{4, 4}, 0}}), 2 * kPi + 4},
        {"closed polyline with a clockwise quarter", polyline({{{0, 0}, 0}, {{4, 0}, -std::tan(kPi / 8)}, {{8, 4}, 0}}, true),
         4 + 2 * kPi + std::hypot(8, 4)},
        {"2D polyline with a bulge", polyline2d({{{0, 0}, -1}, {{2, 0}, 0}}), kPi},
        {"3D polyline", polyline3d({{0, 0, 0}, {3, 4, 0}, {3, 4, 12}}), 17},
        {"closed 3D polyline", polyline3d({{0, 0, 0}, {3, 0, 0}, {3, 0, 4}}, true), 12},
    };
    for (const auto& c : cases) {
        const auto e = c.curve();
        const auto* curve = dynamic_cast<const Curve*>(e.get());
        // The tolerance scales with length, for example 1.7e-8 for the 17-long polyline and 1e-9
        // for anything under 1.
        EXPECT_NEAR(curve->distAtParam(curve->endParam()), c.length, 1e-9 * std::max(1.0, c.length)) << c.name;
    }
}

TEST(Curves, SplitPolylineArcKeepsItsShape)
{
    // A semicircle cut at its middle gives two quarter arcs (bulge tan(pi/8)) on the same circle.
    Polyline p;
    // Bulge 1 with start width 0.5 and end width 1.5.
    p.addVertexAt(0, {0, 0}, 1, 0.5, 1.5);
    p.addVertexAt(1, {4, 0});
    std::vector<std::unique_ptr<Curve>> out;
    // (2, -2) is the bottom of the half circle, halfway along the single arc segment.
    ASSERT_EQ(p.getSplitCurves({{2, -2}}, out), ES::eOk);
    ASSERT_EQ(out.size(), 2u);
    for (auto& c : out) {
        auto* piece = static_cast<Polyline*>(c.get());
        ASSERT_EQ(piece->numVerts(), 2u);
        double b = 0;
        piece->getBulgeAt(0, b);
        EXPECT_NEAR(b, std::tan(kPi / 8), 1e-12);
        // The middle of each piece lies on the original circle, centre (2,0) and radius 2.
        EXPECT_NEAR(piece->pointAtParam(0.5).distanceTo({2, 0}), 2, 1e-9);
    }
    // The width runs on across the cut.
    double s = 0, e = 0;
    // The width is interpolated at the cut: 0.5 + (1.5 - 0.5) × 0.5 = 1.0 ends the first piece.
    static_cast<Polyline*>(out[0].get())->getWidthsAt(0, s, e);
    EXPECT_DOUBLE_EQ(s, 0.5);
    EXPECT_DOUBLE_EQ(e, 1.0);
}

TEST(Curves, Polyline2dConvertsToANewLightweightPolyline)
{
    Database db;
    ObjectId id;
    {
        auto* p = new Polyline2d;
        // Bulge 0.5 with widths 0.2 and 0.4; the last vertex's bulge of -1 shapes the closing
        // segment back to (0,0).
        p->appendVertex({0, 0}, 0.5, 0.2, 0.4);
        p->appendVertex({10, 0}, 0, 0.4, 0.4);
        p->appendVertex({10, 5}, -1);
        p->setClosed(true);
        p->setElevation(2);
        p->setNormal({0, 0, -1});
        p->setLayer("0");
        p->setColorIndex(3);
        p->setLinetype(kByBlock);
        ObjectPtr<BlockTableRecord> ms(db.modelSpaceId(), OpenMode::ForWrite);
        ASSERT_EQ(ms->appendAcDbEntity(id, p), ES::eOk);
        p->close();
    }
    ObjectPtr<Polyline2d> p(id, OpenMode::ForRead);
    std::unique_ptr<Polyline> lw;
    ASSERT_EQ(p->convertToLightweight(lw), ES::eOk);
    ASSERT_TRUE(lw);
    // A new entity of its own: the 2D polyline keeps its place in the drawing.
    EXPECT_EQ(lw->database(), nullptr);
    EXPECT_FALSE(p->isErased());
    EXPECT_EQ(lw->vertices(), p->vertices());
    EXPECT_TRUE(lw->isClosed());
    EXPECT_EQ(lw->elevation(), 2);
    EXPECT_EQ(lw->normal(), Vector3d(0, 0, -1));
    EXPECT_EQ(lw->colorIndex(), 3);
    EXPECT_EQ(lw->linetype(), kByBlock);
    // Same shape: same points along both.
    for (double t : {0.0, 0.5, 1.25, 2.5, 3.0})
        EXPECT_TRUE(lw->pointAtParam(t).isEqualTo(p->pointAtParam(t), 1e-12)) << t;
    EXPECT_NEAR(lw->length(), p->length(), 1e-12);

    // Exploded, its lines and arcs take its properties.
    std::vector<std::unique_ptr<Entity>> parts;
    ASSERT_EQ(p->explode(parts), ES::eOk);
    // Three segments give three parts: bulge 0.5 makes an arc and bulge 0 a line.
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_STREQ(parts[0]->dxfName(), "ARC");
    EXPECT_STREQ(parts[1]->dxfName(), "LINE");
    for (const auto& part : parts)
        EXPECT_EQ(part->colorIndex(), 3);

    // With no vertices, conversion fails and lw, which still holds the earlier result, must be
    // reset to empty.
    Polyline2d empty;
    EXPECT_EQ(empty.convertToLightweight(lw), ES::eDegenerateGeometry);
    EXPECT_FALSE(lw);
}

// A polyline's bounds are those of its points taken in order, whatever the order they are
// measured in: the 0 or -0 met first, points that are no number left out.
TEST(Curves, PolylineBoundsAreThoseOfItsPointsInOrder)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        std::vector<Point2d> points;
        Point2d low, high;
    };
    // For example, in the third case -0.0 is met before 0, so the low x keeps the minus sign. In
    // the last case the NaN coordinates are skipped, leaving x from {2, -1, 7, 3} and y from {2,
    // 5, -2}.
    const Case cases[] = {
        {{{-0.0, 1}, {0, 2}, {0, 3}, {0, 4}, {-0.0, 5}}, {-0.0, 1}, {-0.0, 5}},
        {{{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, -0.0}, {6, 0}}, {1, 0}, {6, 0}},
        {{{5, 1}, {-0.0, 1}, {7, 1}, {8, 1}, {0, 1}, {9, 1}, {9, 1}, {9, 1}}, {-0.0, 1}, {9, 1}},
        {{{-5, 1}, {-0.0, 1}, {-7, 1}, {-8, 1}, {0, 1}, {-9, 1}, {-9, 1}, {-9, 1}}, {-9, 1}, {-0.0, 1}},
        {{{3, 1}, {2, 7}, {8, -0.0}, {9, 0}, {-4, 2}, {5, 0}, {1, -1}}, {-4, -1}, {9, 7}},
        {{{2, 2}, {nan, nan}, {-1, 5}, {7, nan}, {3, -2}}, {-1, -2}, {7, 5}},
    };
    for (const Case& c : cases) {
        Polyline pl;
        for (unsigned i = 0; i < c.points.size(); ++i)
            ASSERT_EQ(pl.addVertexAt(i, c.points[i]), ES::eOk);
        Point2d low, high;
        ASSERT_TRUE(pl.vertices().bounds(low, high));
        // -0.0 compares equal to 0.0, so the sign bits are checked as well to tell which zero was
        // kept.
        for (auto [got, want] : {std::pair{low.x, c.low.x}, {low.y, c.low.y}, {high.x, c.high.x}, {high.y, c.high.y}}) {
            EXPECT_EQ(got, want);
            EXPECT_EQ(std::signbit(got), std::signbit(want));
        }
    }
}
