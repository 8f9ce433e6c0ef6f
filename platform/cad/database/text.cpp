// Single-line texts, attribute definitions and attributes.
#include "cad/entities.h"

#include "cad/drawingtext.h"

namespace cad {

// The rotation is normalized as setRotation does it; the position is stored as given, and
// updatePosition is not run.
Text::Text(const Point3d& position, const std::string& text, double height, double rotation)
    : m_position(position), m_text(text), m_height(height), m_rotation(normalizeAngle(rotation))
{
}

// Each generated setter checks write access, stores the value and runs its after step. The style
// and oblique setters pass (void)0, so they leave the position as it is.
#define CAD_TEXT_SETTER(Name, Type, member, after) \
    ErrorStatus Text::Name(Type v)                 \
    {                                              \
        if (ErrorStatus es = assertWriteEnabled(); \
            es != ErrorStatus::eOk)                \
            return es;                             \
        member = v;                                \
        after;                                     \
        return ErrorStatus::eOk;                   \
    }

CAD_TEXT_SETTER(setPosition, const Point3d&, m_position, updatePosition())
CAD_TEXT_SETTER(setAlignmentPoint, const Point3d&, m_alignment, updatePosition())
CAD_TEXT_SETTER(setHorizontalMode, TextHorzMode, m_hmode, updatePosition())
CAD_TEXT_SETTER(setVerticalMode, TextVertMode, m_vmode, updatePosition())
CAD_TEXT_SETTER(setTextStyleBytes, const std::string&, m_style, (void)0)
CAD_TEXT_SETTER(setOblique, double, m_oblique, (void)0)
CAD_TEXT_SETTER(setGenerationFlags, int, m_genFlags, updatePosition())
#undef CAD_TEXT_SETTER

ErrorStatus Text::setPositionInPlane(const Point3d& p) { return setPointInPlane(m_position, m_positionInPlane, p); }

ErrorStatus Text::setAlignmentPointInPlane(const Point3d& p)
{
    return setPointInPlane(m_alignment, m_alignmentInPlane, p);
}

// Used by both in-plane setters: world receives what kept.keep makes of p with the current normal,
// and the position is then derived again.
ErrorStatus Text::setPointInPlane(Point3d& world, PlanePoint& kept, const Point3d& p)
{
    if (ErrorStatus es = assertWriteEnabled(); es != ErrorStatus::eOk)
        return es;
    world = kept.keep(p, m_normal);
    updatePosition();
    return ErrorStatus::eOk;
}

ErrorStatus Text::setTextStringBytes(std::string s)
{
    if (ErrorStatus es = assertWriteEnabled(); es != ErrorStatus::eOk)
        return es;
    m_text = std::move(s);
    updatePosition();
    return ErrorStatus::eOk;
}

ErrorStatus Text::setHeight(double h)
{
    if (h < 0)
        return ErrorStatus::eInvalidInput;
    if (ErrorStatus es = assertWriteEnabled(); es != ErrorStatus::eOk)
        return es;
    m_height = h;
    updatePosition();
    return ErrorStatus::eOk;
}

ErrorStatus Text::setRotation(double r)
{
    if (ErrorStatus es = assertWriteEnabled(); es != ErrorStatus::eOk)
        return es;
    m_rotation = normalizeAngle(r);
    updatePosition();
    return ErrorStatus::eOk;
}

ErrorStatus Text::setWidthFactor(double f)
{
    // Written as !(f > 0) so that NaN is rejected along with zero and negative factors.
    if (!(f > 0))
        return ErrorStatus::eInvalidInput;
    if (ErrorStatus es = assertWriteEnabled(); es != ErrorStatus::eOk)
        return es;
    m_widthFactor = f;
    updatePosition();
    return ErrorStatus::eOk;
}

ErrorStatus Text::setNormal(const Vector3d& n)
{
    if (n.isZeroLength())
        return ErrorStatus::eInvalidInput;
    if (ErrorStatus es = assertWriteEnabled(); es != ErrorStatus::eOk)
        return es;
    m_normal = n.normal();
    updatePosition();
    return ErrorStatus::eOk;
}

// The style name comes from the database's default, recoded from the drawing's text code page into
// this entity's byte code page.
void Text::setTextDefaults(const Database& db) { m_style = recodeText(db.textstyleBytes(), textCodePage(&db), bytesCodePage()); }

void Text::recodeTexts(int from, int to)
{
    Entity::recodeTexts(from, to);
    recodeEach(from, to, m_text, m_style);
}

void AttributeDefinition::recodeTexts(int from, int to)
{
    // Each class recodes its base's strings before its own. For an attribute definition that is
    // the entity's strings, then the text and style, then the tag, then the prompt.
    AttributeText::recodeTexts(from, to);
    recodeEach(from, to, m_prompt);
}

void AttributeText::recodeTexts(int from, int to)
{
    Text::recodeTexts(from, to);
    recodeEach(from, to, m_tag);
}

double Text::measuredWidth() const { return textWidthInHeights(bytesCodePage(), m_text) * m_height * m_widthFactor; }

Matrix3d Text::textToWorld() const
{
    const Matrix3d p2w = Matrix3d::planeToWorld(m_normal);
    Vector3d x = Vector3d(std::cos(m_rotation), std::sin(m_rotation), 0).transformBy(p2w);
    Vector3d y = Vector3d(-std::sin(m_rotation), std::cos(m_rotation), 0).transformBy(p2w);
    // Generation flag bits 2 and 4 mirror the text along its X and Y axes.
    if (m_genFlags & 2)
        x = -x;
    if (m_genFlags & 4)
        y = -y;
    return Matrix3d::coordSystem(m_position, x, y, m_normal);
}

void Text::updatePosition()
{
    // With the default alignment the position is the anchor itself, so nothing is derived from it.
    if (isDefaultAlignment())
        return;
    if (m_hmode == TextHorzMode::Aligned || m_hmode == TextHorzMode::Fit) {
        // The text runs from the position to the alignment point.
        const Vector3d d = (m_alignment - m_position).transformBy(Matrix3d::worldToPlane(m_normal));
        // When the two points coincide, the rotation keeps its previous value.
        if (std::hypot(d.x, d.y) > 0)
            m_rotation = normalizeAngle(std::atan2(d.y, d.x));
        return;
    }
    // Otherwise the alignment point is the anchor and the position is set back from it along the
    // text axes. Right with Top, at width 10 and height 2, gives position = alignment − 10·x −
    // 2·y.
    const double w = measuredWidth(), h = m_height;
    double dx = 0, dy = 0;
    switch (m_hmode) {
    case TextHorzMode::Center: dx = w / 2; break;
    case TextHorzMode::Right: dx = w; break;
    case TextHorzMode::Middle: dx = w / 2; break;
    default: break;
    }
    // Middle centres the text both ways and ignores the vertical mode.
    if (m_hmode == TextHorzMode::Middle) {
        dy = h / 2;
    } else {
        switch (m_vmode) {
        case TextVertMode::Middle: dy = h / 2; break;
        case TextVertMode::Top: dy = h; break;
        default: break;
        }
    }
    Matrix3d t = textToWorld();
    const Vector3d x = t.column(0), y = t.column(1);
    m_position = m_alignment - x * dx - y * dy;
}

void Text::textBox(Point2d& lowerLeft, Point2d& upperRight) const
{
    double w = measuredWidth();
    // Aligned and fit text spans exactly the distance between its two points, whatever its
    // measured width.
    if (m_hmode == TextHorzMode::Aligned || m_hmode == TextHorzMode::Fit)
        w = m_position.distanceTo(m_alignment);
    lowerLeft = {0, 0};
    upperRight = {w, m_height};
}

std::array<Point3d, 4> Text::boundingPoints() const
{
    Point2d a, b;
    textBox(a, b);
    const Matrix3d t = textToWorld();
    // The box corners, in the order lower left, lower right, upper right and upper left, carried
    // into world coordinates.
    return {Point3d(a.x, a.y).transformBy(t), Point3d(b.x, a.y).transformBy(t), Point3d(b.x, b.y).transformBy(t),
            Point3d(a.x, b.y).transformBy(t)};
}

ErrorStatus Text::getGeomExtents(Extents3d& ext) const
{
    ext = {};
    for (const Point3d& p : boundingPoints())
        ext.addPoint(p);
    return ErrorStatus::eOk;
}

ErrorStatus Text::transformBy(const Matrix3d& m)
{
    if (ErrorStatus es = assertWriteEnabled(); es != ErrorStatus::eOk)
        return es;
    // The current axes are carried through m. Y is reduced to its part square to X, so a shear
    // does not tilt the text.
    const Matrix3d t = textToWorld();
    const Vector3d x = t.column(0).transformBy(m), y = t.column(1).transformBy(m);
    const Vector3d yPerp = y - x.normal() * y.dotProduct(x.normal());
    if (x.isZeroLength() || yPerp.isZeroLength())
        return ErrorStatus::eDegenerateGeometry;
    // The text keeps its own axes: X along the image of its baseline, Y square to it; the
    // generation flags keep their meaning.
    Vector3d bx = x.normal(), by = yPerp.normal();
    // The mirror flags are taken back off the axes, because textToWorld applies them again.
    if (m_genFlags & 2)
        bx = -bx;
    if (m_genFlags & 4)
        by = -by;
    const Vector3d n = bx.crossProduct(by).normal();
    // The height scales by the stretch of Y's square part, and the width factor by X's stretch
    // relative to it. Scaling X alone by 3 keeps the height and triples the factor.
    m_height *= yPerp.length();
    m_widthFactor *= x.length() / yPerp.length();
    m_normal = n;
    // The rotation is measured in the plane of the new normal, from that plane's object-coordinate
    // X axis.
    m_rotation = ocsXAxis(n).angleTo(bx, n);
    m_position = m_position.transformBy(m);
    m_alignment = m_alignment.transformBy(m);
    // With a non-default alignment, the position is recomputed here from the moved alignment
    // point.
    updatePosition();
    return ErrorStatus::eOk;
}

// ---------------------------------------------------------------------------------------------

AttributeDefinition::AttributeDefinition(const Point3d& position, const std::string& defaultText,
                                         const std::string& tag, const std::string& prompt, double height)
    : AttributeText(position, defaultText, tag, height), m_prompt(prompt)
{
}

}  // namespace cad
