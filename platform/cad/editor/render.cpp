#include "cad/render.h"

#include "ui/acipalette.h"

#include "cad/database/blockwalk.h"
#include "cad/database/databaseaccess.h"
#include "cad/drawingtext.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

namespace cad {

// ---------------------------------------------------------------------------------------------
// View

ViewTransform::ViewTransform(const Point2d& center, double height, const QSize& pixels)
    : m_center(center), m_height(height > 0 && std::isfinite(height) ? height : 10),
      m_size(pixels.isEmpty() ? QSize(1, 1) : pixels)
{
}

ViewTransform ViewTransform::zoomExtents(const Extents3d& box, const QSize& pixels, double margin)
{
    const QSize size = pixels.isEmpty() ? QSize(1, 1) : pixels;
    if (!box.isValid())
        return {{0, 0}, 10, size};
    const double w = box.maxPoint.x - box.minPoint.x, h = box.maxPoint.y - box.minPoint.y;
    const double usable = std::max(1e-3, 1 - 2 * margin);
    double height = std::max(h, w * size.height() / size.width()) / usable;
    if (height <= 0)
        height = 10;
    return {{(box.minPoint.x + box.maxPoint.x) / 2, (box.minPoint.y + box.maxPoint.y) / 2}, height, size};
}

double ViewTransform::pixelsPerUnit() const { return m_size.height() / m_height; }

ViewTransform ViewTransform::zoomed(double factor) const
{
    return {m_center, factor > 0 ? m_height / factor : m_height, m_size};
}

Extents3d ViewTransform::window() const
{
    const double hw = m_height * m_size.width() / m_size.height() / 2, hh = m_height / 2;
    return Extents3d(Point3d(m_center.x - hw, m_center.y - hh), Point3d(m_center.x + hw, m_center.y + hh));
}

QPointF ViewTransform::toPixel(const Point3d& w) const
{
    const double s = pixelsPerUnit();
    return {(w.x - m_center.x) * s + m_size.width() / 2.0, m_size.height() / 2.0 - (w.y - m_center.y) * s};
}

Point3d ViewTransform::toWorld(const QPointF& p) const
{
    const double s = pixelsPerUnit();
    return {(p.x() - m_size.width() / 2.0) / s + m_center.x, (m_size.height() / 2.0 - p.y()) / s + m_center.y, 0};
}

QTransform ViewTransform::toPixelTransform() const
{
    const double s = pixelsPerUnit();
    return QTransform(s, 0, 0, -s, m_size.width() / 2.0 - m_center.x * s, m_size.height() / 2.0 + m_center.y * s);
}

Point3d pixelToUcsPlane(const ViewTransform& view, const QPointF& pixel, const CoordSystem& ucs, const Vector3d& viewDir)
{
    const Point3d w = view.toWorld(pixel);
    const Vector3d n = ucs.zAxis();
    const double dn = viewDir.dotProduct(n);
    if (std::fabs(dn) < 1e-12 || viewDir.isZeroLength())
        return w;
    const double t = (ucs.origin - w).dotProduct(n) / dn;
    return w + viewDir * t;
}

// ---------------------------------------------------------------------------------------------
// Colours

QColor colorOfIndex(int c, const QColor& foreground)
{
    // 7 is white on a dark view and black on a light one: the view's foreground.
    if (c <= 0 || c == 7 || c > 255)
        return foreground;
    return QColor(ui::aciColor(c));
}

// ---------------------------------------------------------------------------------------------
// Painting

namespace {

QTransform planeTransform(const Matrix3d& m)
{
    // The plan view keeps X and Y of the world and drops Z.
    return QTransform(m(0, 0), m(1, 0), m(0, 1), m(1, 1), m(0, 3), m(1, 3));
}

class Painter {
public:
    Painter(QPainter& p, const Database& db, const ViewTransform& view, const PaintOptions& opt)
        : m_p(p), m_db(db), m_view(view), m_opt(opt), m_canText(qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    {
    }

    struct Inherited {
        QColor byBlock;
        std::string layer;  // what layer "0" stands for inside a block
        bool top = true;
    };

    // The entities of a block; those of the space drawn are not counted against the walk.
    void block(ObjectId id, const Matrix3d& m, const Inherited& in)
    {
        const auto* btr = dynamic_cast<const BlockTableRecord*>(DatabaseAccess::lookup(m_db, id));
        if (!btr || !m_walk.enter(id))
            return;
        for (ObjectId eid : btr->entityIds()) {
            const auto* e = dynamic_cast<const Entity*>(DatabaseAccess::lookup(m_db, eid));
            if (!e)
                continue;
            if (m_walk.depth() > 1 && !m_walk.visit())
                break;
            entity(*e, m, in);
        }
        m_walk.leave();
    }

private:
    bool resolve(const Entity& e, const Inherited& in, QColor& color, std::string& layerName)
    {
        layerName = e.layerBytes();
        if (!in.top && layerName == kLayerZero && !in.layer.empty())
            layerName = in.layer;
        const auto* layer = dynamic_cast<const LayerTableRecord*>(DatabaseAccess::lookup(m_db, m_db.layerIdBytes(layerName)));
        if (layer && (layer->isOff() || layer->isFrozen()))
            return false;
        if (m_opt.monochrome) {
            color = m_opt.foreground;
            return true;
        }
        int c = e.colorIndex();
        if (c == kColorByLayer)
            c = layer ? layer->colorIndex() : 7;
        if (c == kColorByBlock && !in.top)
            color = in.byBlock;
        else
            color = colorOfIndex(c, m_opt.foreground);
        return true;
    }

    QPen pen(const QColor& c, const Entity& e, double width = 0) const
    {
        QPen p(c);
        p.setCosmetic(true);
        p.setWidthF(std::max(1.0, width));
        p.setCapStyle(width > 1 ? Qt::FlatCap : Qt::SquareCap);
        if (e.isHighlighted())
            p.setStyle(Qt::DashLine);
        return p;
    }

    void entity(const Entity& e, const Matrix3d& m, const Inherited& in)
    {
        QColor color;
        std::string layer;
        if (!resolve(e, in, color, layer))
            return;
        if (auto* r = dynamic_cast<const BlockReference*>(&e)) {
            Inherited inner{color, layer, false};
            block(r->blockTableRecord(), m * r->blockTransform(), inner);
            for (ObjectId id : r->attributeIds()) {
                const auto* a = dynamic_cast<const Attribute*>(DatabaseAccess::lookup(m_db, id));
                if (!a || a->isErased() || a->isInvisible())
                    continue;
                QColor ac;
                std::string al;
                if (resolve(*a, inner, ac, al))
                    text(*a, m, ac);
            }
            return;
        }
        if (auto* ad = dynamic_cast<const AttributeDefinition*>(&e)) {
            if (in.top)  // inside a block the references' attributes show instead
                text(*ad, m, color, ad->tagBytes());
            return;
        }
        if (auto* t = dynamic_cast<const Text*>(&e)) {
            text(*t, m, color);
            return;
        }
        if (auto* mt = dynamic_cast<const MText*>(&e)) {
            mtext(*mt, m, color);
            return;
        }
        double width = 0;
        if (auto* pl = dynamic_cast<const Polyline*>(&e); pl && pl->constantWidth() > 0)
            width = pl->constantWidth() * m.scale() * m_view.pixelsPerUnit();
        else if (auto* p2 = dynamic_cast<const Polyline2d*>(&e); p2 && p2->constantWidth() > 0)
            width = p2->constantWidth() * m.scale() * m_view.pixelsPerUnit();
        m_p.setPen(pen(color, e, width));
        for (const CurvePiece& piece : e.curvePieces())
            curve(piece, m);
    }

    void curve(const CurvePiece& piece, const Matrix3d& m)
    {
        if (piece.kind == CurvePiece::Segment) {
            m_p.drawLine(m_view.toPixel(piece.seg.start.transformBy(m)), m_view.toPixel(piece.seg.end.transformBy(m)));
            return;
        }
        const EllipArc3d a = piece.arc.transformedBy(m);
        const double sweep = a.endParam - a.startParam;
        const double rpix = a.major.length() * m_view.pixelsPerUnit();
        const int n = std::clamp(int(sweep * std::sqrt(std::max(rpix, 1.0)) * 2), 8, 720);
        QPolygonF poly;
        for (int i = 0; i <= n; ++i)
            poly << m_view.toPixel(a.pointAt(a.startParam + sweep * i / n));
        m_p.drawPolyline(poly);
    }

    // Draws `s` in the box (0, 0)-(w, h) of the text coordinates that `place` maps to the world.
    void glyphs(const std::string& bytes, const Matrix3d& place, double w, double h, const QColor& color,
                bool highlighted)
    {
        if (bytes.empty() || h <= 0 || w <= 0)
            return;
        if (!m_canText) {
            // Without a GUI application there are no fonts: the baseline stands in for the text.
            m_p.setPen(QPen(color, 1));
            m_p.drawLine(m_view.toPixel(Point3d(0, 0).transformBy(place)), m_view.toPixel(Point3d(w, 0).transformBy(place)));
            return;
        }
        const QString s = hostText(&m_db, bytes);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(100);
        if (!m_opt.antialias)
            font.setStyleStrategy(QFont::NoAntialias);
        const QFontMetricsF fm(font);
        const double advance = fm.horizontalAdvance(s);
        double cap = fm.capHeight();
        if (cap <= 0)
            cap = fm.ascent() * 0.7;
        if (advance <= 0 || cap <= 0)
            return;
        const QTransform t = QTransform::fromScale(w / advance, -h / cap) * planeTransform(place) * m_view.toPixelTransform();
        m_p.save();
        m_p.setTransform(t);
        m_p.setFont(font);
        QPen p(color);
        if (highlighted)
            p.setStyle(Qt::DashLine);
        m_p.setPen(p);
        m_p.drawText(QPointF(0, 0), s);
        m_p.restore();
    }

    void text(const Text& t, const Matrix3d& m, const QColor& color, const std::string& shown = {})
    {
        Point2d ll, ur;
        t.textBox(ll, ur);
        double w = ur.x - ll.x;
        const std::string& s = shown.empty() ? t.textStringBytes() : shown;
        if (!shown.empty())
            w = textWidthInHeights(&m_db, shown) * t.height() * t.widthFactor();
        glyphs(s, m * t.textToWorld(), w, t.height(), color, t.isHighlighted());
    }

    void mtext(const MText& t, const Matrix3d& m, const QColor& color)
    {
        const std::vector<std::string> lines = t.plainLines();
        const double h = t.textHeight(), w = t.actualWidth();
        const int col = (int(t.attachment()) - 1) % 3;
        for (size_t k = 0; k < lines.size(); ++k) {
            const double lw = textWidthInHeights(&m_db, lines[k]) * h;
            const Matrix3d place = m * t.textToWorld() *
                                   Matrix3d::translation({(w - lw) * col / 2.0, -(h + k * h * 5.0 / 3.0), 0});
            glyphs(lines[k], place, lw, h, color, t.isHighlighted());
        }
    }

    QPainter& m_p;
    const Database& m_db;
    const ViewTransform& m_view;
    const PaintOptions& m_opt;
    const bool m_canText;
    detail::BlockWalk m_walk;
};

}  // namespace

void paintDatabase(QPainter& painter, const Database& db, const ViewTransform& view, const PaintOptions& options)
{
    painter.save();
    painter.resetTransform();
    painter.setRenderHint(QPainter::Antialiasing, options.antialias);
    painter.setRenderHint(QPainter::TextAntialiasing, options.antialias);
    if (options.fillBackground)
        painter.fillRect(QRect(QPoint(0, 0), view.size()), options.background);
    Painter p(painter, db, view, options);
    p.block(db.modelSpaceId(), Matrix3d{}, {options.foreground, {}, true});
    painter.restore();
}

}  // namespace cad
