// Prompts for numbers, points, distances and angles.
#include "cad/documents.h"
#include "cad/editor.h"
#include "cad/editor/osnap.h"
#include "cad/editor/promptcore.h"
#include "cad/inputstream.h"

#include <QStringList>
#include <cmath>

namespace cad {

using detail::Answer;
using detail::PromptSetup;

namespace {

// What a prompt kind makes of one answer.
struct Verdict {
    enum Kind { Taken, Refused, NotUnderstood, AskWith } kind = NotUnderstood;
    QString complaint;  // printed before the prompt asks again; for AskWith, what it asks with
};

// The loop every kind shares: cancel, empty answers and NONULL, keywords, RSG_OTHER, asking again.
int ask(const QString& prompt, const PromptSetup& setup, const std::function<Verdict(const Answer&)>& use)
{
    QString current = prompt;
    for (;;) {
        Answer answer;
        const int rc = detail::readAnswer(InputStream::Mode::Answer, current, &answer);
        if (rc == RTCAN)
            return RTCAN;
        if (rc == RTNONE) {
            if (setup.flags & RSG_NONULL)
                continue;
            return RTNONE;
        }
        if (answer.kind == Answer::Kind::Text) {
            const QString keyword = matchKeyword(setup.keywords, answer.text);
            if (!keyword.isEmpty()) {
                detail::setLastInput(keyword);
                return RTKWORD;
            }
        }
        const Verdict v = use(answer);
        if (v.kind == Verdict::Taken)
            return RTNORM;
        if (v.kind == Verdict::NotUnderstood && answer.kind == Answer::Kind::Text && (setup.flags & RSG_OTHER)) {
            detail::setLastInput(answer.text);
            return RTKWORD;
        }
        if (v.kind == Verdict::AskWith) {
            current = v.complaint;
            continue;
        }
        print(v.complaint);
        current = prompt;
    }
}

Verdict refuseNumber(double v, int flags)
{
    const bool zero = (flags & RSG_NOZERO) && v == 0;
    const bool negative = (flags & RSG_NONEG) && v < 0;
    if (!zero && !negative)
        return {Verdict::Taken, {}};
    if ((flags & RSG_NOZERO) && (flags & RSG_NONEG))
        return {Verdict::Refused, QStringLiteral("\nValue must be positive and nonzero.")};
    return {Verdict::Refused, zero ? QStringLiteral("\nValue must be nonzero.") : QStringLiteral("\nValue must be positive.")};
}

// "Requires numeric value." and the like, naming the keywords when there are some.
QString requirement(const QString& what, const PromptSetup& setup)
{
    return QStringLiteral("\nRequires %1%2.")
        .arg(what, setup.keywords.trimmed().isEmpty() ? QString() : QStringLiteral(" or option keyword"));
}

QString notAPoint(const PromptSetup& setup)
{
    return setup.keywords.isEmpty() ? QStringLiteral("\nInvalid point.")
                                    : QStringLiteral("\nPoint or option keyword required.");
}

// A point answer in the UCS: typed, or a click.
std::optional<Point3d> pointOf(const Answer& a)
{
    if (a.kind == Answer::Kind::Pick) {
        // A click lies on the UCS plane at the current elevation, as a typed x,y does.
        Point3d p = worldToUcs(a.pick);
        p.z = getVarReal(QStringLiteral("ELEVATION"));
        return p;
    }
    return parsePoint(a.text);
}

// Object snaps of one point prompt: an override typed at it ("end", "none") acts on the point
// it takes next; without one, the running snaps of OSMODE act on clicked points and on points
// that a script or a program gives, not on coordinates the person types.
class PointSnap {
public:
    explicit PointSnap(std::optional<Point3d> fromWorld) : m_from(std::move(fromWorld)) {}

    // True when the answer named an override (the prompt then asks with "of ").
    bool takeOverride(const Answer& a)
    {
        if (a.kind != Answer::Kind::Text)
            return false;
        const std::optional<int> modes = detail::snapOverrideOf(a.text);
        if (modes)
            m_override = modes;
        return modes.has_value();
    }
    // The answer's point (UCS), snapped; none when it is no point.
    std::optional<Point3d> point(const Answer& a) const
    {
        std::optional<Point3d> q = pointOf(a);
        if (!q)
            return q;
        const int modes = m_override ? *m_override : a.snaps ? getVarInt(QStringLiteral("OSMODE")) : 0;
        if (modes == 0)
            return q;
        const std::optional<Point3d> from = m_from ? m_from : std::optional(ucsToWorld(getVarPoint(QStringLiteral("LASTPOINT"))));
        return worldToUcs(detail::snapPoint(ucsToWorld(*q), modes, from));
    }

private:
    std::optional<Point3d> m_from;
    std::optional<int> m_override;
};

const Verdict kSnapOverridden{Verdict::AskWith, QStringLiteral("\nof ")};

void setLastPoint(const Point3d& p) { setVar(QStringLiteral("LASTPOINT"), SysVarPoint{p.x, p.y, p.z}); }

std::optional<Point3d> worldOf(const Point3d* ucs)
{
    if (!ucs)
        return std::nullopt;
    return ucsToWorld(*ucs);
}

double angleInUcs(const Point3d& from, const Point3d& to) { return normalizeAngle(std::atan2(to.y - from.y, to.x - from.x)); }

}  // namespace

std::optional<Point3d> parsePoint(const QString& input)
{
    QString text = input.trimmed();
    const bool relative = text.startsWith(u'@');
    if (relative)
        text.remove(0, 1);
    const Point3d last = getVarPoint(QStringLiteral("LASTPOINT"));
    if (relative && text.isEmpty())
        return last;
    const QStringList parts = text.split(u',');
    if (parts.size() < 2 || parts.size() > 3)
        return std::nullopt;
    double c[3] = {0, 0, 0};
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const std::optional<double> v = detail::parseNumber(parts[i]);
        if (!v || parts[i].trimmed().isEmpty())
            return std::nullopt;
        c[i] = *v;
    }
    if (relative)
        return Point3d(last.x + c[0], last.y + c[1], last.z + c[2]);
    if (parts.size() == 2)
        c[2] = getVarReal(QStringLiteral("ELEVATION"));
    return Point3d(c[0], c[1], c[2]);
}

int getReal(const QString& prompt, double* result)
{
    const PromptSetup setup = detail::takePromptSetup();
    return ask(prompt, setup, [&](const Answer& a) -> Verdict {
        const std::optional<double> v = a.kind == Answer::Kind::Text ? detail::parseNumber(a.text) : std::nullopt;
        if (!v)
            return {Verdict::NotUnderstood, requirement(QStringLiteral("numeric value"), setup)};
        Verdict verdict = refuseNumber(*v, setup.flags);
        if (verdict.kind == Verdict::Taken && result)
            *result = *v;
        return verdict;
    });
}

int getInt(const QString& prompt, int* result)
{
    const PromptSetup setup = detail::takePromptSetup();
    return ask(prompt, setup, [&](const Answer& a) -> Verdict {
        bool ok = false;
        const qlonglong v = a.kind == Answer::Kind::Text ? a.text.trimmed().toLongLong(&ok) : 0;
        if (!ok)
            return {Verdict::NotUnderstood, requirement(QStringLiteral("an integer value"), setup)};
        if (v < -32768 || v > 32767)
            return {Verdict::Refused, QStringLiteral("\nRequires an integer between -32768 and 32767.")};
        Verdict verdict = refuseNumber(double(v), setup.flags);
        if (verdict.kind == Verdict::Taken && result)
            *result = int(v);
        return verdict;
    });
}

namespace {

// What follows the cursor while a point is asked: entities and where they go for a cursor point.
struct DragPreview {
    std::vector<ObjectId> ids;
    std::function<Matrix3d(const Point3d& world)> placeAt;
};

// A point or a corner: the rubber band follows from `from` (world), or the preview's entities
// follow the cursor; the answer becomes LASTPOINT.
int askPoint(Tracking::Kind kind, const std::optional<Point3d>& from, const QString& prompt, Point3d* result,
             const DragPreview* preview = nullptr)
{
    const PromptSetup setup = detail::takePromptSetup();
    detail::TrackingScope* shown = nullptr;
    detail::TrackingScope scope(preview ? Tracking::Kind::Drag : kind, from, [&](const Point3d& world) {
        if (preview && shown)
            shown->setDrag(preview->ids, preview->placeAt(world));
    });
    shown = &scope;
    PointSnap snap(from);
    Point3d p;
    const int rc = ask(prompt, setup, [&](const Answer& a) -> Verdict {
        if (snap.takeOverride(a))
            return kSnapOverridden;
        const std::optional<Point3d> q = snap.point(a);
        if (!q)
            return {Verdict::NotUnderstood, notAPoint(setup)};
        p = *q;
        return {Verdict::Taken, {}};
    });
    if (rc == RTNORM) {
        setLastPoint(p);
        if (result)
            *result = p;
    }
    return rc;
}

}  // namespace

int getPoint(const Point3d* base, const QString& prompt, Point3d* result)
{
    return askPoint(Tracking::Kind::Point, worldOf(base), prompt, result);
}

namespace detail {
int getPointDragging(const QString& prompt, std::vector<ObjectId> ids,
                     std::function<Matrix3d(const Point3d& world)> placeAt, Point3d* result)
{
    const DragPreview preview{std::move(ids), std::move(placeAt)};
    return askPoint(Tracking::Kind::Point, std::nullopt, prompt, result, &preview);
}
}  // namespace detail

int getCorner(const Point3d& base, const QString& prompt, Point3d* result)
{
    return askPoint(Tracking::Kind::Corner, ucsToWorld(base), prompt, result);
}

namespace {

enum class Measure { Distance, Angle, SignedAngle };

// getDist and getAngle: a number, or a point measured from the base point (asked for when there
// is none).
int measuredPrompt(const Point3d* base, const QString& prompt, double* result, Measure measure)
{
    const bool angle = measure != Measure::Distance;
    const PromptSetup setup = detail::takePromptSetup();
    std::optional<Point3d> first;
    if (base)
        first = *base;
    double value = 0;
    bool secondPointNeeded = false;
    int rc;
    {
        const detail::TrackingScope scope(Tracking::Kind::Point, worldOf(base));
        PointSnap snap(worldOf(base));
        rc = ask(prompt, setup, [&](const Answer& a) -> Verdict {
            if (a.kind == Answer::Kind::Text) {
                if (const std::optional<double> v = detail::parseNumber(a.text)) {
                    if (angle) {
                        value = *v * kPi / 180.0;
                        if (measure == Measure::Angle)
                            value = normalizeAngle(value);
                        return refuseNumber(value, setup.flags & RSG_NOZERO);
                    }
                    value = *v;
                    return refuseNumber(value, setup.flags);
                }
            }
            if (snap.takeOverride(a))
                return kSnapOverridden;
            const std::optional<Point3d> q = snap.point(a);
            if (!q)
                return {Verdict::NotUnderstood,
                        angle ? QStringLiteral("\nRequires valid numeric angle or second point.")
                              : QStringLiteral("\nRequires numeric distance or two points.")};
            setLastPoint(*q);
            if (!first) {
                first = *q;
                secondPointNeeded = true;
                return {Verdict::Taken, {}};
            }
            value = angle ? angleInUcs(*first, *q) : first->distanceTo(*q);
            return refuseNumber(value, setup.flags & RSG_NOZERO);
        });
    }
    if (rc == RTNORM && secondPointNeeded) {
        // The first point was typed or picked: the second one completes the measure.
        for (;;) {
            Point3d second;
            initGet(RSG_NONULL);
            rc = getPoint(&*first, QStringLiteral("\nSpecify second point: "), &second);
            if (rc != RTNORM)
                break;
            value = angle ? angleInUcs(*first, second) : first->distanceTo(second);
            const Verdict v = refuseNumber(value, setup.flags & RSG_NOZERO);
            if (v.kind == Verdict::Taken)
                break;
            print(v.complaint);
        }
    }
    if (rc == RTNORM && result)
        *result = value;
    return rc;
}

}  // namespace

int getDist(const Point3d* base, const QString& prompt, double* result)
{
    return measuredPrompt(base, prompt, result, Measure::Distance);
}

int getAngle(const Point3d* base, const QString& prompt, double* result)
{
    return measuredPrompt(base, prompt, result, Measure::Angle);
}

int detail::getSignedAngle(const Point3d* base, const QString& prompt, double* result)
{
    return measuredPrompt(base, prompt, result, Measure::SignedAngle);
}

bool userBreak()
{
    InputStream& in = inputStream();
    const QString pending = in.pendingText();
    if (!pending.contains(QChar(kEscape)) && !pending.contains(QChar(kRecordSeparator))
        && !pending.contains(QChar(kFileSeparator)))
        return false;
    // A break drops what was typed before it.
    while (std::optional<InputStream::Entry> e = in.take(InputStream::Mode::AnswerWithBlanks, false))
        if (e->cancelled)
            break;
    return true;
}

}  // namespace cad
