// Dragging a selection set into place, and the temporary vectors drawn over the views.
#include "cad/editor.h"
#include "cad/editor/promptcore.h"
#include "cad/inputstream.h"

namespace cad {

int dragGen(SelectionSetName set, const QString& prompt, DragCallback callback, Point3d* result, const Point3d* base)
{
    const std::vector<ObjectId> ids = selectionSetIds(set);
    if (ids.empty() || !callback)
        return RTERROR;
    // The flags and keywords of initGet are taken once, before the loop, so that each repeated ask
    // uses the same ones.
    const detail::PromptSetup setup = detail::takePromptSetup();

    // The pointer stays null until dragScope exists, so follow() shows nothing if the cursor
    // callback runs before then.
    detail::TrackingScope* scope = nullptr;
    // Runs the caller's callback for a cursor point (UCS) and shows its transformation.
    auto follow = [&](const Point3d& cursor) {
        Matrix3d xform;
        int rc = RTERROR;
        try {
            rc = callback(cursor, xform);
        } catch (...) {
            rc = RTERROR;  // a callback's failure keeps what is shown
        }
        if (rc == RTNORM && scope)
            scope->setDrag(ids, xform);
    };
    // The tracking state holds world points, while the caller gives its base in the UCS.
    const std::optional<Point3d> baseWorld = base ? std::optional<Point3d>(ucsToWorld(*base)) : std::nullopt;
    detail::TrackingScope dragScope(Tracking::Kind::Drag, baseWorld,
                                    [&](const Point3d& world) { follow(worldToUcs(world)); });
    scope = &dragScope;
    // The identity matrix shows the entities where they are until the first cursor point arrives.
    dragScope.setDrag(ids, Matrix3d());

    for (;;) {
        detail::Answer answer;
        const int rc = detail::readAnswer(InputStream::Mode::Answer, prompt, &answer);
        if (rc == RTCAN)
            return RTCAN;
        if (rc == RTNONE) {
            // Under RSG_NONULL an empty answer is refused and the prompt asks again.
            if (setup.flags & RSG_NONULL)
                continue;
            return RTNONE;
        }
        std::optional<Point3d> point;
        if (answer.kind == detail::Answer::Kind::Pick) {
            point = worldToUcs(answer.pick);
        } else {
            // Keywords are tried before the text is read as a point, so a typed keyword wins even
            // if it would also parse.
            const QString keyword = matchKeyword(setup.keywords, answer.text);
            if (!keyword.isEmpty()) {
                detail::setLastInput(keyword);
                return RTKWORD;
            }
            point = parsePoint(answer.text);
            // RSG_OTHER takes only text that is neither a keyword nor a point.
            if (!point && (setup.flags & RSG_OTHER)) {
                detail::setLastInput(answer.text);
                return RTSTR;
            }
        }
        if (!point) {
            print(QStringLiteral("\nInvalid point."));
            continue;
        }
        follow(*point);  // the place where the drag ends is shown too
        // Sets LASTPOINT as the point prompts do, so that a following "@dx,dy" counts from where
        // the drag ended.
        setVar(QStringLiteral("LASTPOINT"), SysVarPoint{point->x, point->y, point->z});
        if (result)
            *result = *point;
        return RTNORM;
    }
}

// ---- Temporary vectors ---------------------------------------------------------------------

namespace {
std::vector<TemporaryVector>& vectors()
{
    static std::vector<TemporaryVector> list;
    return list;
}

bool sameVector(const TemporaryVector& v, const Point3d& a, const Point3d& b)
{
    // Either direction matches, within 1e-9 on each coordinate.
    return (v.from.isEqualTo(a, 1e-9) && v.to.isEqualTo(b, 1e-9)) || (v.from.isEqualTo(b, 1e-9) && v.to.isEqualTo(a, 1e-9));
}
}  // namespace

int grDraw(const Point3d& from, const Point3d& to, int color, int highlight)
{
    const Point3d a = ucsToWorld(from), b = ucsToWorld(to);
    auto& list = vectors();
    // Only a complement-colour vector erases, and only the first match; other colours are always
    // appended, so the same vector drawn twice in colour 7 is kept twice.
    if (color == -1) {
        // The complement colour: a second stroke over the same vector takes it away.
        auto it = std::find_if(list.begin(), list.end(),
                               [&](const TemporaryVector& v) { return v.color == -1 && sameVector(v, a, b); });
        if (it != list.end()) {
            list.erase(it);
            emit editorSignals().displayChanged();
            return RTNORM;
        }
    }
    list.push_back({a, b, color, highlight != 0});
    emit editorSignals().displayChanged();
    return RTNORM;
}

void clearTemporaryVectors()
{
    vectors().clear();
    emit editorSignals().displayChanged();
}

// A copy is returned, so later grDraw calls do not change what a view already holds.
std::vector<TemporaryVector> temporaryVectors() { return vectors(); }

}  // namespace cad
