#pragma once
// The painter behind paintDatabase (render.h): model space with its blocks expanded, drawing only
// what the view shows at a size that shows. Each entity is first taken by a box that holds what
// it draws: outside the view it is skipped, smaller than two pixels each way it is a dot. Inside
// an entity the work follows what the pixels can show: a path's runs of segments that keep to
// one line are one segment (segmentruns.h), an array's copies closer than half a pixel are drawn
// a few to the pixel, and lines of a text less than a pixel apart are one stroke a pixel. With a
// PaintCache the boxes of model space's entities are kept from one paint to the next, and the
// shaped texts too. Strokes of one pen go to the QPainter together.
#include "cad/database/blockwalk.h"
#include "cad/editor/dotstamps.h"
#include "cad/editor/modelspaceindex.h"
#include "cad/editor/segmentruns.h"
#include "cad/editor/textshapes.h"
#include "cad/render.h"

#include <QFont>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QRectF>
#include <QRgb>

#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace cad::detail {

class DrawingPainter {
public:
    DrawingPainter(QPainter& painter, const Database& db, const ViewTransform& view, const PaintOptions& options);
    ~DrawingPainter();
    void paintModelSpace();

private:
    // World (or block) coordinates to pixels: the view's plan projection after a matrix.
    struct Projection {
        double r[2][4];
        QPointF map(const Point3d& p) const
        {
            return {r[0][0] * p.x + r[0][1] * p.y + r[0][2] * p.z + r[0][3],
                    r[1][0] * p.x + r[1][1] * p.y + r[1][2] * p.z + r[1][3]};
        }
        // A vector's length in pixels.
        double length(const Vector3d& v) const;
        // The projection of what m places.
        Projection after(const Matrix3d& m) const;
    };
    struct Inherited {
        QRgb byBlock;
        const std::string* layer;  // what layer "0" stands for inside a block; null at the top
        bool top;
    };
    struct LayerLook {
        bool shown = true;
        int color = 7;
    };
    // A block's entities and the box of what they draw in its coordinates, found once a paint.
    struct Block {
        std::vector<const Entity*> entities;
        Point3d origin;
        Extents3d box;
        double reach = 0;  // how far the box reaches from the origin
        enum State { Listed, Measuring, Measured } state = Listed;
    };
    struct Stroke {
        QRgb color = 0;
        double width = 1;
        bool dashed = false;
        bool operator==(const Stroke&) const = default;
    };

    Projection projection(const Matrix3d& m) const;
    const Entity* asEntity(const DbObject* o);
    Block* block(ObjectId id);
    const Block* measuredBlock(ObjectId id);
    bool ownBox(const Entity& e, Extents3d& box);
    QRectF pixelRect(const Extents3d& box, const Projection& p) const;
    bool inView(const QRectF& r) const;
    static bool isDot(const QRectF& r);

    std::vector<ModelSpaceIndex::Entry> paintFindingModelSpace();
    void paintEntries(const std::vector<ModelSpaceIndex::Entry>& entries);
    // An entry of model space in view, its entity opened when it is not given.
    void paintEntry(const ModelSpaceIndex::Entry& entry, const Entity* e);
    void paintBlock(ObjectId id, const Matrix3d& m, const Inherited& in);
    bool resolve(const Entity& e, const Inherited& in, QRgb& color, const std::string*& layer);
    const LayerLook& layerLook(const std::string& name);
    QRgb colorOf(int index);
    void entity(const Entity& e, const Matrix3d& m, const Projection& p, const Inherited& in);
    // What an entity draws, once it is found shown, in view and larger than a dot.
    void shape(const Entity& e, const Matrix3d& m, const Projection& p, const Inherited& in, QRgb color,
               const std::string* layer);
    // p: the projection of m (the block the reference lies in).
    void reference(const BlockReference& r, const Matrix3d& m, const Projection& p, bool top, QRgb color,
                   const std::string* layer);
    // The copies of an array that the view shows, as many as the pixels tell apart.
    void array(const BlockReference& r, const Matrix3d& m, const Projection& p, bool top, QRgb color,
               const std::string* layer);
    void curves(const Entity& e, const Projection& p, QRgb color);
    // m places the block the text lies in; `top`: the text lies in model space, where m is the
    // world's own.
    void text(const Text& t, const Matrix3d& m, bool top, QRgb color, const std::string* shown = nullptr);
    void mtext(const MText& t, const Matrix3d& m, bool top, QRgb color);
    void textLine(const std::string& bytes, const Matrix3d& place, double h, double unit, double width, double fit,
                  QRgb color, bool highlighted);
    void glyphs(std::string_view bytes, const Matrix3d& place, double w, double h, QRgb color, bool highlighted);

    // The pen strokes gathered until the pen changes or something else is painted.
    void use(const Stroke& s);
    void line(const QPointF& a, const QPointF& b);
    // A segment into the path, which is drawn once it holds a good many.
    void pathLine(const QPointF& a, const QPointF& b);
    QPen pen() const;
    void dot(const QPointF& p, QRgb color);
    void flush();

    QPainter& m_p;
    const Database& m_db;
    const ViewTransform& m_view;
    const PaintOptions& m_opt;
    const bool m_canText;
    const int m_codePage;
    const QRectF m_pixels;
    const double m_devicePixel;  // a device pixel, in pixels of the view
    Projection m_world;
    BlockWalk m_walk, m_measureWalk;
    std::unordered_map<uint64_t, Block> m_blocks;  // by handle
    std::unordered_map<std::string, LayerLook> m_layers;
    const std::string* m_lastLayerName = nullptr;
    const LayerLook* m_lastLayer = nullptr;
    std::vector<std::pair<const std::type_info*, bool>> m_entityTypes;  // whether objects of a type are entities
    std::vector<std::optional<QRgb>> m_palette;
    std::optional<TextShapes> m_ownTexts;  // without a cache: for this paint
    TextShapes* m_texts = nullptr;
    std::optional<QFont> m_font;
    double m_capHeight = 0;
    Stroke m_stroke;
    SegmentRuns m_runs;
    QPainterPath m_path;
    QPolygonF m_polygon;
    std::vector<QPointF> m_dots;
    std::optional<DotStamps> m_ownDotStamps;  // without a cache: for this paint
    DotStamps* m_dotStamps = nullptr;        // while dots of one opaque colour gather
};

}  // namespace cad::detail
