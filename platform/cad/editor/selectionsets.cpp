// Selection sets: selecting entities by picks, windows and filters, and the sets the host keeps.
#include "cad/database/entityshapes.h"
#include "cad/documents.h"
#include "cad/editor.h"
#include "cad/editor/promptcore.h"
#include "cad/entities.h"
#include "cad/inputstream.h"

#include <QRegularExpression>
#include <QWidget>
#include <algorithm>
#include <map>

namespace cad {

using detail::Shape2d;

namespace {

// Live selection sets by numeric name. lastId only grows, so a freed name is not handed out again
// and stays invalid.
struct Sets {
    std::map<int32_t, std::vector<ObjectId>> sets;
    int32_t lastId = 0;
};

// Created on first use and shared by every selection function in this file.
Sets& sets()
{
    static Sets s;
    return s;
}

// Takes the next id; the set may be empty, as ssAdd creates one for a null entity.
SelectionSetName newSet(std::vector<ObjectId> ids)
{
    const int32_t id = ++sets().lastId;
    sets().sets[id] = std::move(ids);
    return {id};
}

std::vector<ObjectId>* setOf(SelectionSetName name)
{
    auto it = sets().sets.find(name.id);
    return it == sets().sets.end() ? nullptr : &it->second;
}

// The pattern is a comma-separated list of wildcard alternatives, each trimmed and matched
// case-insensitively against the whole value. Example: "LINE, ARC" matches "arc" but not "ARCS".
bool matchesPattern(const QString& pattern, const QString& value)
{
    for (const QString& alt : pattern.split(u',')) {
        const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(alt.trimmed()),
                                    QRegularExpression::CaseInsensitiveOption);
        if (re.match(value).hasMatch())
            return true;
    }
    return false;
}

// The model space entities of the current document, in drawing order.
std::vector<ObjectId> modelSpaceIds()
{
    const Document* doc = curDoc();
    if (!doc)
        return {};
    // Empty when model space cannot be opened.
    ObjectPtr<BlockTableRecord> ms(doc->database()->modelSpaceId(), OpenMode::ForRead);
    return ms ? ms->entityIds() : std::vector<ObjectId>{};
}

// Without filter items every id passes. With them, an entity that fails to open is rejected.
bool passes(ObjectId id, const SelectionFilter* filter)
{
    if (!filter || filter->items.empty())
        return true;
    ObjectPtr<Entity> e(id, OpenMode::ForRead);
    return e && filter->matches(*e);
}

// Which entities a window (or crossing) of two UCS corners selects.
std::vector<ObjectId> inWindow(const Point3d& c1, const Point3d& c2, bool crossing, const SelectionFilter* filter)
{
    // Corners may come in any order.
    const QRectF rect = QRectF(QPointF(c1.x, c1.y), QPointF(c2.x, c2.y)).normalized();
    // Shapes are taken into UCS coordinates because the corners are UCS points.
    const Matrix3d toUcs = currentUcs().fromWorld();
    std::vector<ObjectId> found;
    for (ObjectId id : modelSpaceIds()) {
        ObjectPtr<Entity> e(id, OpenMode::ForRead);
        if (!e || (filter && !filter->matches(*e)))
            continue;
        const std::vector<Shape2d> shapes = detail::shapesOf(*e, toUcs);
        // A crossing takes any shape touching the rectangle; a window only takes shapes wholly
        // inside it.
        if (crossing ? detail::touchesRect(shapes, rect) : detail::insideRect(shapes, rect))
            found.push_back(id);
    }
    return found;
}

// The pick radius in drawing units: a few pixels of the view (of a usual view without one).
double pickRadius()
{
    const Document* doc = curDoc();
    if (!doc)
        return 0;
    QWidget* view = acadDwgView();
    // Example: at 60 pixels per unit the radius is 5/60 ≈ 0.083 units.
    const QSize size = view && !view->size().isEmpty() ? view->size() : QSize(800, 600);
    return 5.0 / viewOf(*doc->database(), size).pixelsPerUnit();
}

// The topmost entity under a UCS point, or null.
ObjectId entityAt(const Point3d& p, const SelectionFilter* filter)
{
    const Matrix3d toUcs = currentUcs().fromWorld();
    const double radius = pickRadius();
    const std::vector<ObjectId> ids = modelSpaceIds();
    // Walked backwards because entities drawn later lie on top.
    for (auto it = ids.rbegin(); it != ids.rend(); ++it) {
        ObjectPtr<Entity> e(*it, OpenMode::ForRead);
        if (e && (!filter || filter->matches(*e)) && detail::hitsPoint(detail::shapesOf(*e, toUcs), QPointF(p.x, p.y), radius))
            return *it;
    }
    return {};
}

void setHighlight(const std::vector<ObjectId>& ids, bool on)
{
    for (ObjectId id : ids) {
        ObjectPtr<Entity> e(id, OpenMode::ForRead);
        if (!e)
            continue;
        if (on)
            e->highlight();
        else
            e->unhighlight();
    }
    // One notification after the whole batch rather than one per entity.
    emit editorSignals().lookChanged();
    emit editorSignals().displayChanged();
}

// The person's selection: picks, windows and keywords until an empty answer.
int selectInteractively(const SelectionFilter* filter, std::vector<ObjectId>& chosen)
{
    const QString keywords = QStringLiteral("Window Crossing Last ALL");
    // Clears the highlight on every way out, cancel included, so highlighting lasts only while the
    // prompt runs.
    struct Unhighlight {
        std::vector<ObjectId>& ids;
        ~Unhighlight() { setHighlight(ids, false); }
    } unhighlight{chosen};
    for (;;) {
        detail::Answer answer;
        int rc;
        {
            // The scope closes before the answer is handled, so selection tracking does not
            // overlap the corner prompts below.
            const detail::TrackingScope scope(Tracking::Kind::Select, std::nullopt);
            rc = detail::readAnswer(InputStream::Mode::Answer, QStringLiteral("\nSelect objects: "), &answer);
        }
        // On cancel, `chosen` keeps what was gathered, but ssGet returns without creating a set.
        if (rc == RTCAN)
            return RTCAN;
        if (rc == RTNONE)
            return RTNORM;
        std::vector<ObjectId> found;
        std::optional<Point3d> point;
        // Only text answers are matched against keywords. Text that is not a keyword is tried as a
        // typed point.
        const QString keyword = answer.kind == detail::Answer::Kind::Text ? matchKeyword(keywords, answer.text) : QString();
        if (answer.kind == detail::Answer::Kind::Pick)
            point = worldToUcs(answer.pick);
        else if (keyword.isEmpty())
            point = parsePoint(answer.text);
        // Both corners are required; failing either prompt cancels the whole selection.
        if (keyword == u"Window" || keyword == u"Crossing") {
            Point3d c1, c2;
            initGet(RSG_NONULL);
            if (getPoint(nullptr, QStringLiteral("\nSpecify first corner: "), &c1) != RTNORM)
                return RTCAN;
            initGet(RSG_NONULL);
            if (getCorner(c1, QStringLiteral("\nSpecify opposite corner: "), &c2) != RTNORM)
                return RTCAN;
            found = inWindow(c1, c2, keyword == u"Crossing", filter);
        } else if (keyword == u"Last") {
            const std::vector<ObjectId> ids = modelSpaceIds();
            if (!ids.empty() && passes(ids.back(), filter))
                found.push_back(ids.back());
        } else if (keyword == u"ALL") {
            for (ObjectId id : modelSpaceIds())
                if (passes(id, filter))
                    found.push_back(id);
        } else if (point) {
            if (ObjectId id = entityAt(*point, filter); !id.isNull()) {
                found.push_back(id);
            } else {
                // Beside every entity: a window to the right, a crossing to the left.
                Point3d corner;
                initGet(RSG_NONULL);
                if (getCorner(*point, QStringLiteral("\nSpecify opposite corner: "), &corner) != RTNORM)
                    return RTCAN;
                // Dragging left of the first point makes a crossing and dragging right makes a
                // window.
                found = inWindow(*point, corner, corner.x < point->x, filter);
            }
        } else {
            // Neither a keyword nor a parsable point: the person is prompted again.
            print(QStringLiteral("\n*Invalid selection*\nExpects a point or Window/Last/Crossing/ALL"));
            continue;
        }
        // Appended in order of finding, skipping ids already chosen; the count below still
        // includes those.
        for (ObjectId id : found)
            if (std::find(chosen.begin(), chosen.end(), id) == chosen.end())
                chosen.push_back(id);
        setHighlight(chosen, true);
        const QString line = QStringLiteral("%1 found").arg(found.size());
        // After a pick the count joins the prompt's line; otherwise it starts a new one.
        print(answer.kind == detail::Answer::Kind::Pick ? line : u'\n' + line);
    }
}

}  // namespace

// Every item must match (AND). Code 0 tests the DXF name, 8 the layer and 2 the block name. Any
// code-2 item rejects entities that are not block references. With no items every entity matches.
bool SelectionFilter::matches(const Entity& entity) const
{
    for (const auto& [code, pattern] : items) {
        QString value;
        switch (code) {
        case 0: value = QString::fromLatin1(entity.dxfName()); break;
        case 8: value = QString::fromUtf8(entity.layer()); break;
        case 2: {
            const auto* ref = dynamic_cast<const BlockReference*>(&entity);
            if (!ref)
                return false;
            ObjectPtr<BlockTableRecord> block(ref->blockTableRecord(), OpenMode::ForRead);
            if (!block)
                return false;
            value = QString::fromUtf8(block->getName());
            break;
        }
        default: continue;  // codes the host's filter does not look at
        }
        if (!matchesPattern(pattern, value))
            return false;
    }
    return true;
}

int ssGet(const QString& modeText, const Point3d* p1, const Point3d* p2, const SelectionFilter* filter,
          SelectionSetName* result)
{
    // Cleared first, so every failure leaves a null name.
    if (result)
        *result = {};
    // Example: " _w " becomes "W".
    QString mode = modeText.trimmed().toUpper();
    if (mode.startsWith(u'_'))
        mode.remove(0, 1);
    if (!curDoc())
        return RTERROR;
    std::vector<ObjectId> ids;
    if (mode.isEmpty()) {
        const int rc = selectInteractively(filter, ids);
        if (rc != RTNORM)
            return rc;
    } else if (mode == u"W" || mode == u"C") {
        if (!p1 || !p2)
            return RTREJ;
        ids = inWindow(*p1, *p2, mode == u"C", filter);
    } else if (mode == u"L") {
        const std::vector<ObjectId> all = modelSpaceIds();
        if (!all.empty() && passes(all.back(), filter))
            ids.push_back(all.back());
    } else if (mode == u"X") {
        for (ObjectId id : modelSpaceIds())
            if (passes(id, filter))
                ids.push_back(id);
    } else {
        return RTREJ;
    }
    // An empty result creates no set and returns RTERROR.
    if (ids.empty())
        return RTERROR;
    const SelectionSetName name = newSet(std::move(ids));
    if (result)
        *result = name;
    return RTNORM;
}

// A null set makes a new one, empty if the id is null too. Adding to an existing set ignores
// duplicates but still returns RTNORM; a null id or unknown set gives RTERROR.
int ssAdd(ObjectId id, SelectionSetName set, SelectionSetName* result)
{
    if (set.isNull()) {
        const SelectionSetName name = newSet(id.isNull() ? std::vector<ObjectId>{} : std::vector<ObjectId>{id});
        if (result)
            *result = name;
        return RTNORM;
    }
    std::vector<ObjectId>* ids = setOf(set);
    if (!ids || id.isNull())
        return RTERROR;
    if (std::find(ids->begin(), ids->end(), id) == ids->end())
        ids->push_back(id);
    if (result)
        *result = set;
    return RTNORM;
}

int ssDel(ObjectId id, SelectionSetName set)
{
    std::vector<ObjectId>* ids = setOf(set);
    if (!ids)
        return RTERROR;
    auto it = std::find(ids->begin(), ids->end(), id);
    // An id not in the set is an error, not a no-op.
    if (it == ids->end())
        return RTERROR;
    ids->erase(it);
    return RTNORM;
}

int ssFree(SelectionSetName set) { return sets().sets.erase(set.id) ? RTNORM : RTERROR; }

int ssLength(SelectionSetName set, int32_t* length)
{
    const std::vector<ObjectId>* ids = setOf(set);
    if (!ids)
        return RTERROR;
    if (length)
        *length = int32_t(ids->size());
    return RTNORM;
}

int ssName(SelectionSetName set, int32_t index, ObjectId* id)
{
    const std::vector<ObjectId>* ids = setOf(set);
    // The index must lie in [0, size).
    if (!ids || index < 0 || size_t(index) >= ids->size())
        return RTERROR;
    if (id)
        *id = (*ids)[size_t(index)];
    return RTNORM;
}

int ssMemb(ObjectId id, SelectionSetName set)
{
    const std::vector<ObjectId>* ids = setOf(set);
    return ids && std::find(ids->begin(), ids->end(), id) != ids->end() ? RTNORM : RTERROR;
}

// A copy; an unknown set gives an empty vector.
std::vector<ObjectId> selectionSetIds(SelectionSetName set)
{
    const std::vector<ObjectId>* ids = setOf(set);
    return ids ? *ids : std::vector<ObjectId>{};
}

// lastId is kept, so names from before remain invalid.
void freeAllSelectionSets() { sets().sets.clear(); }

}  // namespace cad
