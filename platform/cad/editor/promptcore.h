#pragma once
// Inside the editor: what every prompt kind shares. Reading one answer (typed, or a click in a
// view), the initGet setup of the next prompt, and the tracking state the views paint.
#include "cad/editor.h"
#include "cad/inputstream.h"

#include <functional>

namespace cad::detail {

struct PromptSetup {
    int flags = 0;
    QString keywords;
};
// The setup of the running prompt; the next one starts without.
PromptSetup takePromptSetup();
void setLastInput(const QString& text);

struct Answer {
    enum class Kind { Text, Pick };
    Kind kind = Kind::Text;
    QString text;  // a typed answer, as typed
    Point3d pick;  // a click: world, on the UCS plane
    bool snaps = false;  // running object snaps act on it (a click, a script's or a program's point)
};

// Prints the prompt and reads one answer: a typed entry of `mode`, or a click in a view while a
// tracking scope asks for points. RTNORM, RTNONE (an empty typed answer) or RTCAN (escape, or no
// one left to answer; "*Cancel*" is printed, and the running command ends cancelled). An answer
// "'name" of a transparent command runs it, and the prompt asks again.
int readAnswer(InputStream::Mode mode, const QString& prompt, Answer* answer);

// While one lives, prompts and the answers they get are not printed: the commands that Lisp's
// command function runs while CMDECHO is 0. Scopes nest.
class QuietPrompts {
public:
    explicit QuietPrompts(bool quiet);
    ~QuietPrompts();
    QuietPrompts(const QuietPrompts&) = delete;
    QuietPrompts& operator=(const QuietPrompts&) = delete;

private:
    bool m_outer;
};

// While it lives, the views take clicks as answers and show the kind's rubber band from `base`
// (world). Scopes nest: the outer one comes back when an inner one ends.
class TrackingScope {
public:
    TrackingScope(Tracking::Kind kind, std::optional<Point3d> base,
                  std::function<void(const Point3d& world)> onCursor = {});
    ~TrackingScope();
    TrackingScope(const TrackingScope&) = delete;
    TrackingScope& operator=(const TrackingScope&) = delete;
    // For a drag: the entities and the transformation the views show.
    void setDrag(std::vector<ObjectId> ids, const Matrix3d& xform);

private:
    Tracking m_outer;
    std::function<void(const Point3d&)> m_outerCursor;
};

// getPoint while entities (of a drawing or of a block's record) follow the cursor where
// `placeAt` puts them for a cursor point (world): the views show what the point will place.
int getPointDragging(const QString& prompt, std::vector<ObjectId> ids,
                     std::function<Matrix3d(const Point3d& world)> placeAt, Point3d* result);

// An angle that keeps its sign: a typed number of degrees as it stands (negative: clockwise), or
// a point's direction from the base point as getAngle measures it. For the arcs' included angle.
int getSignedAngle(const Point3d* base, const QString& prompt, double* result);

// The number an answer spells, when it spells one (finite; C locale).
std::optional<double> parseNumber(const QString& text);

}  // namespace cad::detail
