#pragma once
// Entities of the drawing database: common properties (layer, colour number, linetype, extended
// data), extents, transformation by a matrix, intersections of curves, splitting a curve at points,
// and explode of a block reference.
//
// Points are world coordinates unless a name says otherwise. Angles are radians. Arcs, circles,
// texts, polylines and block references lie in the plane of their normal; their angles are
// measured in that plane from the arbitrary-axis X direction of the normal (ocsXAxis).
//
// A copy (clone, or the copy constructor) is a new entity outside any database with the same
// properties and extended data. Texts are given and taken as UTF-8 (database.h); the ...Bytes()
// accessors are the bytes as kept.
#include "cad/database.h"
#include "cad/geometry.h"
#include "os/heap.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cad {

class Curve;

// Which operands of an intersection count beyond their ends.
enum class Intersect { OnBothOperands, ExtendThis, ExtendArgument, ExtendBoth };

// The classes of entities, for code that tells them apart at every entity of a drawing: one
// call instead of a chain of casts.
enum class EntityType {
    Line, Circle, Arc, Ellipse, Polyline, Polyline2d, Polyline3d, Text, AttributeDefinition, Attribute, MText,
    BlockReference, Dimension, Other
};

class Entity : public DbObject {
public:
    ~Entity() override;

    virtual EntityType entityType() const = 0;
    const Entity* asEntity() const final { return this; }

    // Layer, linetype and text style are kept by name.
    std::string layer() const { return textOf(m_layer); }
    ErrorStatus setLayer(const std::string& name) { return setLayerBytes(bytesOf(name)); }
    const std::string& layerBytes() const { return m_layer.str(); }
    ErrorStatus setLayerBytes(const std::string& name);
    ObjectId layerId() const;
    int colorIndex() const { return m_color; }  // 0 ByBlock, 1..255, 256 ByLayer
    ErrorStatus setColorIndex(int color);
    std::string linetype() const { return textOf(m_linetype); }
    ErrorStatus setLinetype(const std::string& name) { return setLinetypeBytes(bytesOf(name)); }
    const std::string& linetypeBytes() const { return m_linetype.str(); }
    ErrorStatus setLinetypeBytes(const std::string& name);
    // The height the entity is drawn with along its normal (DXF group 39): lines, circles, arcs,
    // texts and polylines carry one; other kinds keep 0.
    double thickness() const { return m_thickness; }
    ErrorStatus setThickness(double thickness);
    virtual bool hasThickness() const { return false; }
    // Layer, colour and linetype of another entity.
    ErrorStatus setPropertiesFrom(const Entity& other);
    // The current layer, colour, linetype (and text style for texts) of db, or of the entity's own
    // database when db is null.
    ErrorStatus setDatabaseDefaults(const Database* db = nullptr);

    // Highlighting is a display state (no change of the drawing).
    void highlight() const { m_highlighted = true; }
    void unhighlight() const { m_highlighted = false; }
    bool isHighlighted() const { return m_highlighted; }

    virtual ErrorStatus getGeomExtents(Extents3d& ext) const = 0;
    virtual ErrorStatus transformBy(const Matrix3d& m) = 0;
    // A transformed copy; unlike transformBy it can turn arcs and circles into ellipses when the
    // matrix scales unevenly.
    virtual ErrorStatus getTransformedCopy(const Matrix3d& m, std::unique_ptr<Entity>& out) const;
    // Simpler entities that together look like this one.
    virtual ErrorStatus explode(std::vector<std::unique_ptr<Entity>>& out) const;
    std::unique_ptr<Entity> clone() const { return std::unique_ptr<Entity>(cloneEntity()); }

    // Points where this entity meets another one (curves and block references; texts meet nothing).
    ErrorStatus intersectWith(const Entity& other, Intersect type, std::vector<Point3d>& points) const;
    // The segments and arcs the entity is made of, in world coordinates.
    virtual std::vector<CurvePiece> curvePieces() const { return {}; }

protected:
    Entity() = default;
    Entity(const Entity& o);
    virtual Entity* cloneEntity() const = 0;
    virtual void setTextDefaults(const Database&) {}
    void recodeTexts(int from, int to) override;
    void renameReferences(const NameChange& change) override;
    // A setter of a normal: not of zero length, kept at unit length.
    ErrorStatus setNormalMember(Vector3d& member, const Vector3d& n)
    {
        return n.isZeroLength() ? ErrorStatus::eInvalidInput : setMember(member, n.normal());
    }

private:
    SharedName m_layer = SharedName::constant<kLayerZero>();
    SharedName m_linetype = SharedName::constant<kByLayer>();
    double m_thickness = 0;
    int m_color = kColorByLayer;
    mutable bool m_highlighted = false;
};

// Curves: parameterised from startParam to endParam.
class Curve : public Entity {
public:
    virtual bool isClosed() const = 0;
    virtual double startParam() const = 0;
    virtual double endParam() const = 0;
    virtual Point3d pointAtParam(double param) const = 0;
    // eInvalidInput when the point is not on the curve.
    virtual ErrorStatus getParamAtPoint(const Point3d& p, double& param) const = 0;
    virtual double distAtParam(double param) const = 0;
    Point3d startPoint() const { return pointAtParam(startParam()); }
    Point3d endPoint() const { return pointAtParam(endParam()); }
    double length() const { return distAtParam(endParam()); }

    // The pieces of the curve between the given points (points at the ends are ignored). A closed
    // curve needs two or more points, and its pieces run from each point to the next one around;
    // a closed polyline also splits at one point. eInvalidInput when a point is off the curve.
    ErrorStatus getSplitCurves(const std::vector<Point3d>& points, std::vector<std::unique_ptr<Curve>>& out) const;
    ErrorStatus getSplitCurvesAtParams(std::vector<double> params, std::vector<std::unique_ptr<Curve>>& out) const;

protected:
    Curve() = default;
    Curve(const Curve&) = default;
    // One piece from param a to param b (a < b, both within the curve; for closed curves b may
    // pass the end and wrap around).
    virtual std::unique_ptr<Curve> subCurve(double a, double b) const = 0;
    // The parameter a closed curve wraps at (its period).
    virtual double period() const { return endParam() - startParam(); }
};

class Line : public Curve {
public:
    Line() = default;
    bool hasThickness() const override { return true; }
    Line(const Point3d& start, const Point3d& end) : m_start(start), m_end(end) {}
    const char* dxfName() const override { return "LINE"; }
    EntityType entityType() const override { return EntityType::Line; }

    ErrorStatus setStartPoint(const Point3d& p);
    ErrorStatus setEndPoint(const Point3d& p);
    Vector3d normal() const { return m_normal; }
    ErrorStatus setNormal(const Vector3d& n);

    bool isClosed() const override { return false; }
    double startParam() const override { return 0; }
    double endParam() const override { return m_start.distanceTo(m_end); }
    Point3d pointAtParam(double param) const override;
    ErrorStatus getParamAtPoint(const Point3d& p, double& param) const override;
    double distAtParam(double param) const override { return param; }

    ErrorStatus getGeomExtents(Extents3d& ext) const override;
    ErrorStatus transformBy(const Matrix3d& m) override;
    std::vector<CurvePiece> curvePieces() const override;

protected:
    Entity* cloneEntity() const override { return new Line(*this); }
    std::unique_ptr<Curve> subCurve(double a, double b) const override;

private:
    Point3d m_start, m_end;
    Vector3d m_normal = Vector3d::kZAxis;
};

// What circles and arcs share: a centre, a normal and a radius, and the shape's extents,
// transformation and pieces.
class CircularCurve : public Curve {
public:
    bool hasThickness() const override { return true; }
    Point3d center() const { return m_center; }
    ErrorStatus setCenter(const Point3d& p);
    // The centre in the plane of the normal, as drawing files give it (PlanePoint).
    Point3d centerInPlane() const { return m_centerInPlane.of(m_center, m_normal); }
    ErrorStatus setCenterInPlane(const Point3d& p);
    double radius() const { return m_radius; }
    ErrorStatus setRadius(double r);
    Vector3d normal() const { return m_normal; }
    ErrorStatus setNormal(const Vector3d& n);
    // The shape as a circular arc (a circle's goes all the way round).
    virtual CircArc3d geometry() const = 0;

    ErrorStatus getGeomExtents(Extents3d& ext) const override;
    // Only a matrix that keeps the curve round (eCannotScaleNonUniformly otherwise).
    ErrorStatus transformBy(const Matrix3d& m) override;
    ErrorStatus getTransformedCopy(const Matrix3d& m, std::unique_ptr<Entity>& out) const override;
    std::vector<CurvePiece> curvePieces() const override;

protected:
    CircularCurve() = default;
    CircularCurve(const Point3d& center, const Vector3d& normal, double radius);
    CircularCurve(const CircularCurve&) = default;
    // An arc takes its angles from a transformation; a circle has none.
    virtual void setTransformedAngles(double, double) {}

    Point3d m_center;
    PlanePoint m_centerInPlane;
    Vector3d m_normal = Vector3d::kZAxis;
    double m_radius = 0;
};

class Circle : public CircularCurve {
public:
    Circle() = default;
    Circle(const Point3d& center, const Vector3d& normal, double radius);
    const char* dxfName() const override { return "CIRCLE"; }
    EntityType entityType() const override { return EntityType::Circle; }

    bool isClosed() const override { return true; }
    double startParam() const override { return 0; }
    double endParam() const override { return kTwoPi; }
    Point3d pointAtParam(double param) const override;
    ErrorStatus getParamAtPoint(const Point3d& p, double& param) const override;
    double distAtParam(double param) const override { return param * m_radius; }
    CircArc3d geometry() const override;

protected:
    Entity* cloneEntity() const override { return new Circle(*this); }
    std::unique_ptr<Curve> subCurve(double a, double b) const override;
};

class Arc : public CircularCurve {
public:
    Arc() = default;
    Arc(const Point3d& center, double radius, double startAngle, double endAngle);
    Arc(const Point3d& center, const Vector3d& normal, double radius, double startAngle, double endAngle);
    const char* dxfName() const override { return "ARC"; }
    EntityType entityType() const override { return EntityType::Arc; }

    double startAngle() const { return m_start; }
    ErrorStatus setStartAngle(double a);  // normalised to 0 .. 2 pi
    double endAngle() const { return m_end; }
    ErrorStatus setEndAngle(double a);
    double totalAngle() const;

    bool isClosed() const override { return false; }
    double startParam() const override { return m_start; }
    double endParam() const override { return m_start + totalAngle(); }
    Point3d pointAtParam(double param) const override;
    ErrorStatus getParamAtPoint(const Point3d& p, double& param) const override;
    double distAtParam(double param) const override { return (param - m_start) * m_radius; }
    CircArc3d geometry() const override;

protected:
    Entity* cloneEntity() const override { return new Arc(*this); }
    std::unique_ptr<Curve> subCurve(double a, double b) const override;
    void setTransformedAngles(double start, double end) override;

private:
    double m_start = 0, m_end = 0;
};

class Ellipse : public Curve {
public:
    Ellipse() = default;
    Ellipse(const Point3d& center, const Vector3d& normal, const Vector3d& majorAxis, double radiusRatio,
            double startAngle = 0, double endAngle = kTwoPi);
    const char* dxfName() const override { return "ELLIPSE"; }
    EntityType entityType() const override { return EntityType::Ellipse; }

    Point3d center() const { return m_center; }
    ErrorStatus setCenter(const Point3d& p);
    Vector3d normal() const { return m_normal; }
    Vector3d majorAxis() const { return m_major; }
    Vector3d minorAxis() const;
    double radiusRatio() const { return m_ratio; }
    ErrorStatus set(const Point3d& center, const Vector3d& normal, const Vector3d& majorAxis, double radiusRatio,
                    double startAngle = 0, double endAngle = kTwoPi);
    ErrorStatus setStartParam(double t);
    ErrorStatus setEndParam(double t);
    double startAngle() const;
    double endAngle() const;
    ErrorStatus setStartAngle(double a);
    ErrorStatus setEndAngle(double a);
    double paramAtAngle(double angle) const;
    double angleAtParam(double param) const;

    bool isClosed() const override;
    double startParam() const override { return m_startParam; }
    double endParam() const override;
    Point3d pointAtParam(double param) const override;
    ErrorStatus getParamAtPoint(const Point3d& p, double& param) const override;
    double distAtParam(double param) const override;

    ErrorStatus getGeomExtents(Extents3d& ext) const override;
    ErrorStatus transformBy(const Matrix3d& m) override;
    std::vector<CurvePiece> curvePieces() const override;
    EllipArc3d geometry() const;
    ErrorStatus setGeometry(const EllipArc3d& e);

protected:
    Entity* cloneEntity() const override { return new Ellipse(*this); }
    std::unique_ptr<Curve> subCurve(double a, double b) const override;

private:
    Point3d m_center;
    Vector3d m_normal = Vector3d::kZAxis;
    Vector3d m_major{1, 0, 0};
    double m_ratio = 1;
    double m_startParam = 0, m_endParam = kTwoPi;
};

// The lightweight polyline: 2D vertices in the plane of its normal at its elevation, each with a
// bulge (tan of a quarter of the arc's sweep to the next vertex, negative clockwise) and widths.
// Parameter i is vertex i; a segment's parameters run linearly in its length (lines) or sweep (arcs).
class Polyline : public Curve {
public:
    enum class SegType { Line, Arc, Coincident, Point, Empty };
    struct Vertex {
        Point2d point;
        double bulge = 0, startWidth = 0, endWidth = 0;
        bool operator==(const Vertex&) const = default;
    };
    // The vertices as a list of Vertex values. A point takes 16 bytes; bulges and widths take room
    // only once one of them is not 0 (a polyline of millions of straight, thin segments is common).
    class Vertices {
    public:
        class const_iterator {
        public:
            using iterator_category = std::forward_iterator_tag;
            using value_type = Vertex;
            using difference_type = std::ptrdiff_t;
            using pointer = void;
            using reference = Vertex;
            const_iterator() = default;
            const_iterator(const Vertices* list, size_t i) : m_list(list), m_i(i) {}
            Vertex operator*() const { return (*m_list)[m_i]; }
            const_iterator& operator++()
            {
                ++m_i;
                return *this;
            }
            const_iterator operator++(int)
            {
                const_iterator old = *this;
                ++m_i;
                return old;
            }
            bool operator==(const const_iterator& o) const { return m_i == o.m_i; }

        private:
            const Vertices* m_list = nullptr;
            size_t m_i = 0;
        };
        using iterator = const_iterator;
        using value_type = Vertex;

        size_t size() const { return m_points.size(); }
        bool empty() const { return m_points.empty(); }
        Vertex operator[](size_t i) const { return {m_points[i], bulge(i), startWidth(i), endWidth(i)}; }
        Vertex front() const { return (*this)[0]; }
        Vertex back() const { return (*this)[size() - 1]; }
        const_iterator begin() const { return {this, 0}; }
        const_iterator end() const { return {this, size()}; }
        const Point2d& point(size_t i) const { return m_points[i]; }
        double bulge(size_t i) const { return m_bulges.empty() ? 0 : m_bulges[i]; }
        double startWidth(size_t i) const { return m_widths.empty() ? 0 : m_widths[i][0]; }
        double endWidth(size_t i) const { return m_widths.empty() ? 0 : m_widths[i][1]; }
        // The corners of the smallest box in the plane holding the points, a coordinate of no
        // number passed over; false when there is none.
        bool bounds(Point2d& low, Point2d& high) const;
        // Whether any bulge or width may be other than 0.
        bool anyBulge() const { return !m_bulges.empty(); }
        bool anyWidth() const { return !m_widths.empty(); }

        void setPoint(size_t i, const Point2d& p) { m_points[i] = p; }
        void setBulge(size_t i, double bulge);
        void setWidths(size_t i, double startWidth, double endWidth);
        void insert(size_t i, const Vertex& v);
        void push_back(const Vertex& v) { insert(size(), v); }
        void erase(size_t i);
        void clear();
        void reserve(size_t n) { m_points.reserve(n); }
        void shrink_to_fit();
        bool operator==(const Vertices& o) const;

    private:
        // Millions of them read from a file take room in huge pages, not a page fault each 4 KB.
        template <class T>
        using Room = std::vector<T, os::HugePageAllocator<T>>;
        Room<Point2d> m_points;
        Room<double> m_bulges;                 // empty: every bulge 0
        Room<std::array<double, 2>> m_widths;  // start and end; empty: every width 0
    };

    Polyline() = default;
    bool hasThickness() const override { return true; }
    const char* dxfName() const override { return "LWPOLYLINE"; }
    EntityType entityType() const override { return EntityType::Polyline; }

    unsigned numVerts() const { return static_cast<unsigned>(m_verts.size()); }
    const Vertices& vertices() const { return m_verts; }
    ErrorStatus addVertexAt(unsigned index, const Point2d& pt, double bulge = 0, double startWidth = -1,
                            double endWidth = -1);
    ErrorStatus removeVertexAt(unsigned index);
    ErrorStatus getPointAt(unsigned index, Point2d& pt) const;
    ErrorStatus getPointAt(unsigned index, Point3d& pt) const;  // world
    ErrorStatus setPointAt(unsigned index, const Point2d& pt);
    ErrorStatus getBulgeAt(unsigned index, double& bulge) const;
    ErrorStatus setBulgeAt(unsigned index, double bulge);
    ErrorStatus getWidthsAt(unsigned index, double& startWidth, double& endWidth) const;
    ErrorStatus setWidthsAt(unsigned index, double startWidth, double endWidth);
    ErrorStatus setClosed(bool closed);
    double elevation() const { return m_elevation; }
    ErrorStatus setElevation(double e);
    Vector3d normal() const { return m_normal; }
    ErrorStatus setNormal(const Vector3d& n);
    // The width of every segment, or -1 when the segments differ.
    double constantWidth() const;
    ErrorStatus setConstantWidth(double w);
    unsigned numSegments() const;
    SegType segType(unsigned index) const;
    ErrorStatus getLineSegAt(unsigned index, LineSeg3d& seg) const;
    // The arc of a segment; a clockwise segment (negative bulge) gives the arc about the opposite
    // normal, so that the arc always runs from the segment's start to its end.
    ErrorStatus getArcSegAt(unsigned index, CircArc3d& arc) const;

    bool isClosed() const override { return m_closed; }
    double startParam() const override { return 0; }
    double endParam() const override { return numSegments(); }
    Point3d pointAtParam(double param) const override;
    ErrorStatus getParamAtPoint(const Point3d& p, double& param) const override;
    double distAtParam(double param) const override;

    ErrorStatus getGeomExtents(Extents3d& ext) const override;
    ErrorStatus transformBy(const Matrix3d& m) override;
    ErrorStatus getTransformedCopy(const Matrix3d& m, std::unique_ptr<Entity>& out) const override;
    ErrorStatus explode(std::vector<std::unique_ptr<Entity>>& out) const override;
    std::vector<CurvePiece> curvePieces() const override;

protected:
    Entity* cloneEntity() const override { return new Polyline(*this); }
    std::unique_ptr<Curve> subCurve(double a, double b) const override;

private:
    friend class Polyline2d;  // holds its geometry in one of ours
    friend class DatabaseAccess;
    Point3d toWorld(const Point2d& p) const;
    double segmentLength(unsigned i) const;
    Vertices m_verts;
    bool m_closed = false;
    double m_elevation = 0;
    Vector3d m_normal = Vector3d::kZAxis;
};

// The 2D polyline: the older, heavy form of the polyline, whose vertices drawing files keep as
// entities of their own (POLYLINE, VERTEX ..., SEQEND). Its geometry is the lightweight
// polyline's: vertices in the plane of its normal at its elevation, bulges, widths, and the same
// parameters; its pieces after a split are 2D polylines too.
class Polyline2d : public Curve {
public:
    using Vertex = Polyline::Vertex;

    Polyline2d() = default;
    bool hasThickness() const override { return true; }
    const char* dxfName() const override { return "POLYLINE"; }
    EntityType entityType() const override { return EntityType::Polyline2d; }

    unsigned numVerts() const { return m_shape.numVerts(); }
    const Polyline::Vertices& vertices() const { return m_shape.vertices(); }
    ErrorStatus appendVertex(const Point2d& pt, double bulge = 0, double startWidth = 0, double endWidth = 0);
    ErrorStatus removeVertexAt(unsigned index);
    ErrorStatus getPointAt(unsigned index, Point3d& pt) const { return m_shape.getPointAt(index, pt); }  // world
    ErrorStatus setClosed(bool closed);
    double elevation() const { return m_shape.elevation(); }
    ErrorStatus setElevation(double e);
    Vector3d normal() const { return m_shape.normal(); }
    ErrorStatus setNormal(const Vector3d& n);
    double constantWidth() const { return m_shape.constantWidth(); }

    // A new lightweight polyline (outside any database) with the same vertices, bulges, widths,
    // closure, plane, layer, colour and linetype; this polyline stays as it is. eDegenerateGeometry
    // for a polyline without vertices.
    ErrorStatus convertToLightweight(std::unique_ptr<Polyline>& out) const;

    bool isClosed() const override { return m_shape.isClosed(); }
    double startParam() const override { return 0; }
    double endParam() const override { return m_shape.endParam(); }
    Point3d pointAtParam(double param) const override { return m_shape.pointAtParam(param); }
    ErrorStatus getParamAtPoint(const Point3d& p, double& param) const override;
    double distAtParam(double param) const override { return m_shape.distAtParam(param); }

    ErrorStatus getGeomExtents(Extents3d& ext) const override { return m_shape.getGeomExtents(ext); }
    ErrorStatus transformBy(const Matrix3d& m) override;
    ErrorStatus explode(std::vector<std::unique_ptr<Entity>>& out) const override;
    std::vector<CurvePiece> curvePieces() const override { return m_shape.curvePieces(); }

protected:
    Entity* cloneEntity() const override { return new Polyline2d(*this); }
    std::unique_ptr<Curve> subCurve(double a, double b) const override;

private:
    Polyline m_shape;  // outside any database: write checks are ours
};

// The 3D polyline: straight segments through vertices anywhere in space (world coordinates),
// kept in drawing files as POLYLINE (flag 8) with VERTEX records (flag 32) and SEQEND. Parameter
// i is vertex i; a segment's parameters run linearly in its length. A closed polyline has a last
// segment back to its first vertex.
class Polyline3d : public Curve {
public:
    Polyline3d() = default;
    explicit Polyline3d(const std::vector<Point3d>& vertices, bool closed = false)
        : m_verts(vertices), m_closed(closed)
    {
    }
    const char* dxfName() const override { return "POLYLINE"; }
    EntityType entityType() const override { return EntityType::Polyline3d; }

    unsigned numVerts() const { return static_cast<unsigned>(m_verts.size()); }
    const std::vector<Point3d>& vertices() const { return m_verts; }
    ErrorStatus appendVertex(const Point3d& pt);
    ErrorStatus removeVertexAt(unsigned index);
    ErrorStatus getPointAt(unsigned index, Point3d& pt) const;
    ErrorStatus setPointAt(unsigned index, const Point3d& pt);
    ErrorStatus setClosed(bool closed);
    unsigned numSegments() const;

    bool isClosed() const override { return m_closed; }
    double startParam() const override { return 0; }
    double endParam() const override { return numSegments(); }
    Point3d pointAtParam(double param) const override;
    ErrorStatus getParamAtPoint(const Point3d& p, double& param) const override;
    double distAtParam(double param) const override;

    ErrorStatus getGeomExtents(Extents3d& ext) const override;
    ErrorStatus transformBy(const Matrix3d& m) override;
    // One line per segment of non-zero length.
    ErrorStatus explode(std::vector<std::unique_ptr<Entity>>& out) const override;
    std::vector<CurvePiece> curvePieces() const override;

protected:
    Entity* cloneEntity() const override { return new Polyline3d(*this); }
    std::unique_ptr<Curve> subCurve(double a, double b) const override;

private:
    LineSeg3d segment(unsigned i) const;
    std::vector<Point3d> m_verts;
    bool m_closed = false;
};

enum class TextHorzMode { Left = 0, Center = 1, Right = 2, Aligned = 3, Middle = 4, Fit = 5 };
enum class TextVertMode { Base = 0, Bottom = 1, Middle = 2, Top = 3 };

// A single-line text. With the modes Left and Base the position places it; with any other modes
// the alignment point does and the position follows (Aligned and Fit use both points).
class Text : public Entity {
public:
    Text() = default;
    bool hasThickness() const override { return true; }
    Text(const Point3d& position, const std::string& text, double height = 0, double rotation = 0);
    const char* dxfName() const override { return "TEXT"; }
    EntityType entityType() const override { return EntityType::Text; }

    Point3d position() const { return m_position; }
    ErrorStatus setPosition(const Point3d& p);
    Point3d alignmentPoint() const { return m_alignment; }
    ErrorStatus setAlignmentPoint(const Point3d& p);
    // Both points in the plane of the normal, as drawing files give them (PlanePoint).
    Point3d positionInPlane() const { return m_positionInPlane.of(m_position, m_normal); }
    ErrorStatus setPositionInPlane(const Point3d& p);
    Point3d alignmentPointInPlane() const { return m_alignmentInPlane.of(m_alignment, m_normal); }
    ErrorStatus setAlignmentPointInPlane(const Point3d& p);
    bool isDefaultAlignment() const { return m_hmode == TextHorzMode::Left && m_vmode == TextVertMode::Base; }
    std::string textString() const { return textOf(m_text); }
    ErrorStatus setTextString(const std::string& s) { return setTextStringBytes(bytesOf(s)); }
    const std::string& textStringBytes() const { return m_text; }
    ErrorStatus setTextStringBytes(std::string s);  // a text read from a file is moved in, not copied
    double height() const { return m_height; }
    ErrorStatus setHeight(double h);
    double rotation() const { return m_rotation; }
    ErrorStatus setRotation(double r);
    double widthFactor() const { return m_widthFactor; }
    ErrorStatus setWidthFactor(double f);
    double oblique() const { return m_oblique; }
    ErrorStatus setOblique(double a);
    Vector3d normal() const { return m_normal; }
    ErrorStatus setNormal(const Vector3d& n);
    std::string textStyle() const { return textOf(m_style); }
    ErrorStatus setTextStyle(const std::string& name) { return setTextStyleBytes(bytesOf(name)); }
    const std::string& textStyleBytes() const { return m_style.str(); }
    ErrorStatus setTextStyleBytes(const std::string& name);
    TextHorzMode horizontalMode() const { return m_hmode; }
    ErrorStatus setHorizontalMode(TextHorzMode m);
    TextVertMode verticalMode() const { return m_vmode; }
    ErrorStatus setVerticalMode(TextVertMode m);
    // Generation flags of drawing files: 2 mirrored in X, 4 upside down.
    int generationFlags() const { return m_genFlags; }
    ErrorStatus setGenerationFlags(int f);

    // The text's box relative to its position, along its own axes (unrotated): lower left and
    // upper right. Widths are the host's simple measure: 0.6 height a narrow character, 1.0 height
    // a wide (East Asian) one, times the width factor; the box is one height tall.
    void textBox(Point2d& lowerLeft, Point2d& upperRight) const;
    // The four corners of the box in world coordinates (lower left, lower right, upper right, upper left).
    std::array<Point3d, 4> boundingPoints() const;
    // The world matrix of the text's own axes at its position (X along the baseline, one unit one unit).
    Matrix3d textToWorld() const;

    ErrorStatus getGeomExtents(Extents3d& ext) const override;
    ErrorStatus transformBy(const Matrix3d& m) override;

protected:
    Entity* cloneEntity() const override { return new Text(*this); }
    void setTextDefaults(const Database& db) override;
    void recodeTexts(int from, int to) override;
    void renameReferences(const NameChange& change) override;
    void updatePosition();
    ErrorStatus setPointInPlane(Point3d& world, PlanePoint& kept, const Point3d& p);
    double measuredWidth() const;

private:
    Point3d m_position, m_alignment;
    PlanePoint m_positionInPlane, m_alignmentInPlane;
    std::string m_text;
    double m_height = 0, m_rotation = 0, m_widthFactor = 1, m_oblique = 0;
    Vector3d m_normal = Vector3d::kZAxis;
    SharedName m_style = SharedName::constant<kStandardStyle>();
    TextHorzMode m_hmode = TextHorzMode::Left;
    TextVertMode m_vmode = TextVertMode::Base;
    int m_genFlags = 0;
};

// Flags of attributes and attribute definitions.
inline constexpr int kAttInvisible = 1, kAttConstant = 2, kAttVerify = 4, kAttPreset = 8;

// What attribute definitions and attributes share: a tag, flags and a field length.
class AttributeText : public Text {
public:
    std::string tag() const { return textOf(m_tag); }
    ErrorStatus setTag(const std::string& t) { return setTagBytes(bytesOf(t)); }
    const std::string& tagBytes() const { return m_tag; }
    ErrorStatus setTagBytes(const std::string& t) { return setMember(m_tag, t); }
    int flags() const { return m_flags; }
    ErrorStatus setFlags(int f) { return setMember(m_flags, f); }
    bool isInvisible() const { return m_flags & kAttInvisible; }
    ErrorStatus setInvisible(bool v) { return setFlag(kAttInvisible, v); }
    bool isConstant() const { return m_flags & kAttConstant; }
    ErrorStatus setConstant(bool v) { return setFlag(kAttConstant, v); }
    int fieldLength() const { return m_fieldLength; }
    ErrorStatus setFieldLength(int n) { return setMember(m_fieldLength, n); }

protected:
    AttributeText() = default;
    AttributeText(const Point3d& position, const std::string& text, const std::string& tag, double height)
        : Text(position, text, height), m_tag(tag)
    {
    }
    void recodeTexts(int from, int to) override;
    ErrorStatus setFlag(int bit, bool v) { return setMember(m_flags, v ? (m_flags | bit) : (m_flags & ~bit)); }

private:
    std::string m_tag;
    int m_flags = 0, m_fieldLength = 0;
};

// An attribute definition of a block; its text string is the default value.
class AttributeDefinition : public AttributeText {
public:
    AttributeDefinition() = default;
    AttributeDefinition(const Point3d& position, const std::string& defaultText, const std::string& tag,
                        const std::string& prompt, double height = 0);
    const char* dxfName() const override { return "ATTDEF"; }
    EntityType entityType() const override { return EntityType::AttributeDefinition; }

    std::string prompt() const { return textOf(m_prompt); }
    ErrorStatus setPrompt(const std::string& p) { return setPromptBytes(bytesOf(p)); }
    const std::string& promptBytes() const { return m_prompt; }
    ErrorStatus setPromptBytes(const std::string& p) { return setMember(m_prompt, p); }
    bool isVerifiable() const { return flags() & kAttVerify; }
    ErrorStatus setVerifiable(bool v) { return setFlag(kAttVerify, v); }
    bool isPreset() const { return flags() & kAttPreset; }
    ErrorStatus setPreset(bool v) { return setFlag(kAttPreset, v); }

protected:
    Entity* cloneEntity() const override { return new AttributeDefinition(*this); }
    void recodeTexts(int from, int to) override;

private:
    std::string m_prompt;
};

// An attribute of a block reference; owned by the reference.
class Attribute : public AttributeText {
public:
    Attribute() = default;
    Attribute(const Point3d& position, const std::string& text, const std::string& tag, double height = 0)
        : AttributeText(position, text, tag, height)
    {
    }
    const char* dxfName() const override { return "ATTRIB"; }
    EntityType entityType() const override { return EntityType::Attribute; }

protected:
    Entity* cloneEntity() const override { return new Attribute(*this); }
};

// A multiline text. Contents keep their format codes (\P a new paragraph, {...}, \U+XXXX decoded
// by the file reader).
class MText : public Entity {
public:
    enum Attachment { TopLeft = 1, TopCenter, TopRight, MiddleLeft, MiddleCenter, MiddleRight, BottomLeft,
                      BottomCenter, BottomRight };
    MText() = default;
    const char* dxfName() const override { return "MTEXT"; }
    EntityType entityType() const override { return EntityType::MText; }

    Point3d location() const { return m_location; }
    ErrorStatus setLocation(const Point3d& p);
    Vector3d normal() const { return m_normal; }
    ErrorStatus setNormal(const Vector3d& n);
    Vector3d direction() const { return m_direction; }  // the text's X direction, in world
    ErrorStatus setDirection(const Vector3d& d);
    double rotation() const;  // of the direction in the plane of the normal
    ErrorStatus setRotation(double r);
    double width() const { return m_width; }  // 0: no wrapping width
    ErrorStatus setWidth(double w);
    double textHeight() const { return m_height; }
    ErrorStatus setTextHeight(double h);
    Attachment attachment() const { return m_attachment; }
    ErrorStatus setAttachment(Attachment a);
    // The drawing direction as the file gives it (1 left to right, 3 top to bottom, 5 by the
    // style); the host lays the text out left to right whatever it says.
    int drawingDirection() const { return m_drawingDirection; }
    ErrorStatus setDrawingDirection(int d);
    std::string contents() const { return textOf(m_contents); }
    ErrorStatus setContents(const std::string& s) { return setContentsBytes(bytesOf(s)); }
    const std::string& contentsBytes() const { return m_contents; }
    ErrorStatus setContentsBytes(std::string s);
    std::string textStyle() const { return textOf(m_style); }
    ErrorStatus setTextStyle(const std::string& name) { return setTextStyleBytes(bytesOf(name)); }
    const std::string& textStyleBytes() const { return m_style.str(); }
    ErrorStatus setTextStyleBytes(const std::string& name);
    // The paragraphs as plain text (format codes removed), as bytes of the entity's code page.
    std::vector<std::string> plainLines() const;
    // The same, given one after the other to `line` in one buffer: a text of millions of
    // paragraphs is walked without a string for each.
    void forEachPlainLine(const std::function<void(const std::string&)>& line) const;
    // Size of the laid-out text (the host's simple measure, lines 5/3 of the height apart).
    double actualWidth() const;
    double actualHeight() const;
    // The world matrix of the text's own axes at its upper left corner.
    Matrix3d textToWorld() const;

    ErrorStatus getGeomExtents(Extents3d& ext) const override;
    ErrorStatus transformBy(const Matrix3d& m) override;
    ErrorStatus explode(std::vector<std::unique_ptr<Entity>>& out) const override;

protected:
    Entity* cloneEntity() const override { return new MText(*this); }
    void setTextDefaults(const Database& db) override;
    void recodeTexts(int from, int to) override;
    void renameReferences(const NameChange& change) override;

private:
    Point3d m_location;
    Vector3d m_normal = Vector3d::kZAxis;
    Vector3d m_direction = Vector3d::kXAxis;
    double m_width = 0, m_height = 0;
    Attachment m_attachment = TopLeft;
    int16_t m_drawingDirection = 1;
    std::string m_contents;
    SharedName m_style = SharedName::constant<kStandardStyle>();
};

struct Scale3d {
    double sx = 1, sy = 1, sz = 1;
    bool operator==(const Scale3d&) const = default;
};

// A reference to a block definition, with attributes of its own.
class BlockReference : public Entity {
public:
    BlockReference() = default;
    BlockReference(const Point3d& position, ObjectId block) : m_position(position), m_block(block) {}
    BlockReference(const BlockReference& o);
    const char* dxfName() const override { return "INSERT"; }
    EntityType entityType() const override { return EntityType::BlockReference; }

    ObjectId blockTableRecord() const { return m_block; }
    ErrorStatus setBlockTableRecord(ObjectId id);
    Point3d position() const { return m_position; }
    ErrorStatus setPosition(const Point3d& p);
    // The position in the plane of the normal, as drawing files give it (PlanePoint).
    Point3d positionInPlane() const { return m_positionInPlane.of(m_position, m_normal); }
    ErrorStatus setPositionInPlane(const Point3d& p);
    Scale3d scaleFactors() const { return m_scale; }
    ErrorStatus setScaleFactors(const Scale3d& s);
    double rotation() const { return m_rotation; }
    ErrorStatus setRotation(double r);
    Vector3d normal() const { return m_normal; }
    ErrorStatus setNormal(const Vector3d& n);
    // Block coordinates to world: the origin of the block goes to the position.
    Matrix3d blockTransform() const;
    // Takes position, rotation, scale and normal from a matrix (right angles kept).
    ErrorStatus setBlockTransform(const Matrix3d& m);

    // An array of copies of the block (an INSERT with columns and rows, DXF groups 70, 71, 44
    // and 45): the copy in column c and row r lies c column spacings along the reference's X
    // axis and r row spacings along its Y axis, as the reference turns it but unscaled. One
    // column and one row (the default) is a single copy.
    int columns() const { return m_columns; }
    int rows() const { return m_rows; }
    double columnSpacing() const { return m_columnSpacing; }
    double rowSpacing() const { return m_rowSpacing; }
    // At least one column and one row, at most kMaxArraySide (what the file's 16-bit groups hold, read unsigned).
    static constexpr int kMaxArraySide = 65535;
    ErrorStatus setColumns(int n);
    ErrorStatus setRows(int n);
    ErrorStatus setColumnSpacing(double d);
    ErrorStatus setRowSpacing(double d);
    long copies() const { return long(m_columns) * m_rows; }
    // Where the copy in column c and row r lies from the first one, in world coordinates.
    Vector3d copyOffset(int column, int row) const;
    // A box holding every copy of the array, of the box of its first copy (m: what places the
    // reference). The copies lie on a grid: the grid's corners reach furthest.
    Extents3d arrayExtents(const Extents3d& first, const Matrix3d& m = Matrix3d::kIdentity) const;

    // Attributes: the reference must be in a database and open for write to append one.
    ErrorStatus appendAttribute(ObjectId& id, Attribute* attribute);
    ErrorStatus appendAttribute(Attribute* attribute);
    const std::vector<ObjectId>& attributeIds() const { return m_attributes; }

    ErrorStatus getGeomExtents(Extents3d& ext) const override;
    ErrorStatus transformBy(const Matrix3d& m) override;  // the attributes go along
    // The entities of the block definition transformed into place. Attribute definitions come out
    // as attribute definitions (showing their tags, as the host does) and the reference's own
    // attributes are left out. An array of copies does not explode (eNotApplicable).
    ErrorStatus explode(std::vector<std::unique_ptr<Entity>>& out) const override;
    // The same pieces added to the block that holds the reference, as Database::copyEntities
    // copies (with what each owns, its links translated); ids: theirs.
    ErrorStatus explodeToOwnerSpace(std::vector<ObjectId>* ids = nullptr) const;
    std::vector<CurvePiece> curvePieces() const override;

protected:
    Entity* cloneEntity() const override { return new BlockReference(*this); }

private:
    friend class DatabaseAccess;
    Point3d m_position;
    PlanePoint m_positionInPlane;
    ObjectId m_block;
    Scale3d m_scale;
    double m_rotation = 0;
    Vector3d m_normal = Vector3d::kZAxis;
    int m_columns = 1, m_rows = 1;
    double m_columnSpacing = 0, m_rowSpacing = 0;
    std::vector<ObjectId> m_attributes;
};

// A dimension. What it shows is its block (group 2, an anonymous "*D" block drawn in world
// coordinates), which the host draws, explodes and measures as a reference at the origin; the
// host does not measure or draw dimensions itself. The text (group 1) replaces the measured text
// when it is not empty ("<>" in it stands for the measurement). Its kind and flags (70), its
// dimension style by name (3) and its defining points are kept as a file gives them.
class Dimension : public BlockReference {
public:
    // The kind: the low bits of the flags.
    enum Kind { Rotated = 0, Aligned = 1, Angular = 2, Diameter = 3, Radius = 4, Angular3Point = 5, Ordinate = 6 };

    Dimension() = default;
    const char* dxfName() const override { return "DIMENSION"; }
    EntityType entityType() const override { return EntityType::Dimension; }

    std::string dimensionText() const { return textOf(m_text); }
    ErrorStatus setDimensionText(const std::string& text) { return setDimensionTextBytes(bytesOf(text)); }
    const std::string& dimensionTextBytes() const { return m_text; }
    ErrorStatus setDimensionTextBytes(const std::string& text);
    ObjectId dimBlockId() const { return blockTableRecord(); }
    ErrorStatus setDimBlockId(ObjectId id) { return setBlockTableRecord(id); }
    std::string dimensionStyleName() const { return textOf(m_style); }
    ErrorStatus setDimensionStyleName(const std::string& name) { return setDimensionStyleNameBytes(bytesOf(name)); }
    const std::string& dimensionStyleNameBytes() const { return m_style; }
    ErrorStatus setDimensionStyleNameBytes(const std::string& name);
    int flags() const { return m_flags; }
    ErrorStatus setFlags(int flags);
    Kind kind() const { return Kind(m_flags & 0x0F); }

    // The defining points by their group codes: 10 (definition point), 11 (text middle), 13 to 16,
    // in world coordinates; absent ones are the origin.
    Point3d definingPoint(int code) const;
    bool hasDefiningPoint(int code) const { return m_points.count(code) != 0; }
    ErrorStatus setDefiningPoint(int code, const Point3d& p);
    // Points 11, 12 and 16 lie in the dimension's plane: those in that plane, as drawing files give
    // them (PlanePoint); the other points as they are.
    static bool isPlanePoint(int code) { return code == 11 || code == 12 || code == 16; }
    Point3d definingPointInPlane(int code) const;
    ErrorStatus setDefiningPointInPlane(int code, const Point3d& p);
    // The angle of a rotated dimension (50) and the leader length of radius and diameter (40).
    double dimensionAngle() const { return m_angle; }
    ErrorStatus setDimensionAngle(double angle);
    double leaderLength() const { return m_leaderLength; }
    ErrorStatus setLeaderLength(double length);
    // The normal of the dimension's plane (210); the block itself is shown as it is.
    Vector3d dimensionNormal() const { return m_dimNormal; }
    ErrorStatus setDimensionNormal(const Vector3d& n);

    // The defining points and what the block holds move; the block stays shown at the origin.
    ErrorStatus transformBy(const Matrix3d& m) override;

protected:
    Entity* cloneEntity() const override { return new Dimension(*this); }
    void recodeTexts(int from, int to) override;

private:
    std::string m_text;
    std::string m_style = kStandardStyle;
    int m_flags = 0;
    std::map<int, Point3d> m_points;
    std::map<int, PlanePoint> m_pointsInPlane;
    double m_angle = 0;
    double m_leaderLength = 0;
    Vector3d m_dimNormal = Vector3d::kZAxis;
};

// An entity of a kind the host does not model (a hatch, a point, a solid, ...), kept as read from
// a drawing file: its type, its layer, colour and linetype, its extended data, and the groups of
// its own data, which a file written again holds as they were. Its extents are the points its
// groups give; it cannot be moved (a transform that moves nothing leaves it as it is).
class OtherEntity : public Entity {
public:
    // The groups, packed one after the other in blocks: a hatch of millions of points takes
    // little more than its values' bytes, and grows without moving what it holds. Each is given
    // as its code and its value's bytes (valid as long as the groups are).
    class Groups {
    public:
        using value_type = std::pair<int, std::string_view>;
        class const_iterator {
        public:
            using iterator_category = std::forward_iterator_tag;
            using value_type = Groups::value_type;
            using difference_type = std::ptrdiff_t;
            using pointer = void;
            using reference = value_type;
            const_iterator() = default;
            const_iterator(const Groups* groups, size_t block, size_t at) : m_groups(groups), m_block(block), m_at(at)
            {
                settle();
            }
            value_type operator*() const
            {
                int code = 0;
                size_t size = 0;
                const char* const value = readHead(m_groups->m_blocks[m_block].data() + m_at, code, size);
                return {code, std::string_view(value, size)};
            }
            const_iterator& operator++()
            {
                const char* const start = m_groups->m_blocks[m_block].data() + m_at;
                int code = 0;
                size_t size = 0;
                m_at += size_t(readHead(start, code, size) - start) + size;
                settle();
                return *this;
            }
            const_iterator operator++(int)
            {
                const_iterator old = *this;
                ++*this;
                return old;
            }
            bool operator==(const const_iterator& o) const { return m_block == o.m_block && m_at == o.m_at; }

        private:
            // (Inline: a hatch of millions of points is walked a group at a time.)
            void settle()  // past the end of a block: at the next block's start
            {
                while (m_block < m_groups->m_blocks.size() && m_at >= m_groups->m_blocks[m_block].size()) {
                    ++m_block;
                    m_at = 0;
                }
            }
            const Groups* m_groups = nullptr;
            size_t m_block = 0, m_at = 0;
        };
        using iterator = const_iterator;

        Groups() = default;
        Groups(std::initializer_list<std::pair<int, std::string>> groups);
        void push_back(int code, std::string_view value);
        size_t size() const { return m_count; }
        bool empty() const { return m_count == 0; }
        const_iterator begin() const { return {this, 0, 0}; }
        const_iterator end() const { return {this, m_blocks.size(), 0}; }
        // The groups lie in blocks, each group whole in one: a walk over a part of them goes from
        // the start of one block to that of another (blockCount() for the end).
        size_t blockCount() const { return m_blocks.size(); }
        const_iterator fromBlock(size_t k) const { return {this, k, 0}; }
        // Whether a group of the code is among them; whether a link to another object is
        // (database/grouplinks.h).
        bool holds(int code) const;
        bool holdsLinks() const { return m_links; }
        bool operator==(const Groups& o) const;
        // Gives back the room of the last block that no group took.
        void shrink_to_fit();

    private:
        // A packed group: its code (u16, or 0xFFFF and an i32), its value's length (u8, or 0xFF and
        // a u32), then the value's bytes.
        static constexpr uint16_t kLongCode = 0xFFFF;
        static constexpr uint8_t kLongValue = 0xFF;
        // The group at p: its code, where its value starts and how long it is.
        static const char* readHead(const char* p, int& code, size_t& size)
        {
            code = int(readEscaped<uint16_t, int32_t>(p, kLongCode));
            size = size_t(readEscaped<uint8_t, uint32_t>(p, kLongValue));
            return p;
        }
        // A short value at p, or the long one after it when the short one is the escape.
        template <class Short, class Long>
        static int64_t readEscaped(const char*& p, Short escape)
        {
            Short s;
            std::memcpy(&s, p, sizeof s);
            p += sizeof s;
            if (s != escape)
                return s;
            Long l;
            std::memcpy(&l, p, sizeof l);
            p += sizeof l;
            return l;
        }
        std::vector<std::string> m_blocks;
        size_t m_count = 0;
        uint64_t m_lowCodes[2] = {0, 0};  // which codes below 128 are held: no walk to know
        bool m_links = false;
    };
    OtherEntity(std::string type, Groups groups) : m_type(std::move(type)), m_groups(std::move(groups))
    {
        m_groups.shrink_to_fit();
    }
    const char* dxfName() const override { return m_type.c_str(); }
    // The type whole, as the file gave it (a NUL in it ends dxfName()).
    const std::string& typeName() const { return m_type; }
    EntityType entityType() const override { return EntityType::Other; }
    // The groups after the common entity data (from the first subclass marker past AcDbEntity).
    const Groups& groups() const { return m_groups; }
    ErrorStatus setGroups(Groups groups);

    ErrorStatus getGeomExtents(Extents3d& ext) const override;
    ErrorStatus transformBy(const Matrix3d& m) override;
    void recodeTexts(int from, int to) override;
    void renameReferences(const NameChange& change) override;

protected:
    Entity* cloneEntity() const override { return new OtherEntity(*this); }

private:
    friend class DatabaseAccess;
    std::string m_type;
    Groups m_groups;
};

// The width of a text of the drawing in heights, by the simple measure of Text::textBox: a wide
// (East Asian) character one height, any other 0.6. The text is bytes of the code page given
// (drawingtext.h's numbers) or of db's.
double textWidthInHeights(int codePage, const std::string& s);
double textWidthInHeights(const Database* db, const std::string& s);

}  // namespace cad
