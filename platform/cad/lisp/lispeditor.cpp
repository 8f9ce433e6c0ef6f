// Lisp functions of the editor: point, distance and angle prompts, and selection sets.
#include "cad/editor.h"
#include "cad/lisp/lispinterpreter.h"

namespace cad {
namespace {

// Keeps the z that pointArg gives and drops the point's 3D flag.
Point3d pointOf(LispInterpreter& lisp, const LispValue& v)
{
    const LispPoint p = pointArg(lisp, v);
    return {p.x, p.y, p.z};
}

// Results are always 3D point lists.
LispValue listOf(const Point3d& p) { return pointValue({p.x, p.y, p.z, true}); }

// The optional point and message of (getpoint [pt] [msg]) and its kin.
struct PromptArgs {
    std::optional<Point3d> base;
    QString message;
};

// A first argument that is not a string is the base point, and nil there means none; the next
// argument is the message. So (getpoint "Pick"), (getpoint nil "Pick") and (getpoint '(0 0)
// "Pick") are all accepted.
PromptArgs promptArgs(LispInterpreter& lisp, const LispArgs& a)
{
    PromptArgs out;
    size_t i = 0;
    if (i < a.size() && !a[i].isString()) {
        if (!a[i].isNil())
            out.base = pointOf(lisp, a[i]);
        ++i;
    }
    if (i < a.size() && !a[i].isNil())
        out.message = QString::fromStdString(stringArg(lisp, a[i]));
    return out;
}

// What a prompt's result code gives to Lisp; `value` for RTNORM.
LispValue answer(LispInterpreter& lisp, int rc, LispValue value)
{
    // A keyword answer returns the entered text as a string; RTCAN fails the Lisp as cancelled;
    // any other code gives nil.
    switch (rc) {
    case RTNORM: return value;
    case RTKWORD: {
        QString text;
        getInput(&text);
        return LispValue::string(text);
    }
    // The case falls into the default, so if cancelled() ever returned, the result would be nil.
    case RTCAN: lisp.cancelled();
    default: return {};
    }
}

LispValue getpoint(LispInterpreter& lisp, LispArgs& a)
{
    const PromptArgs args = promptArgs(lisp, a);
    Point3d p;
    applyLispInitGet();
    const int rc = getPoint(args.base ? &*args.base : nullptr, args.message, &p);
    return answer(lisp, rc, listOf(p));
}

LispValue getcorner(LispInterpreter& lisp, LispArgs& a)
{
    // getcorner needs a base point; a missing or nil message means no message.
    const Point3d base = pointOf(lisp, a[0]);
    const QString message = a.size() > 1 && !a[1].isNil() ? QString::fromStdString(stringArg(lisp, a[1])) : QString();
    Point3d p;
    applyLispInitGet();
    const int rc = getCorner(base, message, &p);
    return answer(lisp, rc, listOf(p));
}

// getdist and getangle take the same arguments and both return a real; `angle` picks the prompt.
LispValue measured(LispInterpreter& lisp, LispArgs& a, bool angle)
{
    const PromptArgs args = promptArgs(lisp, a);
    double v = 0;
    const Point3d* base = args.base ? &*args.base : nullptr;
    applyLispInitGet();
    const int rc = angle ? getAngle(base, args.message, &v) : getDist(base, args.message, &v);
    return answer(lisp, rc, LispValue::real(v));
}
LispValue getdist(LispInterpreter& lisp, LispArgs& a) { return measured(lisp, a, false); }
LispValue getangle(LispInterpreter& lisp, LispArgs& a) { return measured(lisp, a, true); }

// ---- Selection sets -----------------------------------------------------------------------

SelectionSetName setArg(LispInterpreter& lisp, const LispValue& v)
{
    // Only a selection set is accepted; its id is its first word, since ssget stores 0 in the
    // second.
    if (v.type() != LispValue::Type::SelectionSet)
        lisp.fail(QStringLiteral("bad argument type: lselsetp %1").arg(v.print()));
    return {v.words().w0};
}

// (ssget [mode] [pt1 [pt2]] [filter]): the filter is a list of dotted pairs (0 . "LINE").
LispValue ssget(LispInterpreter& lisp, LispArgs& a)
{
    // The arguments are taken in order: an optional mode string, up to two points, then one filter
    // list. Anything left after that fails as too many arguments.
    size_t i = 0;
    QString mode;
    if (i < a.size() && a[i].isString())
        mode = a[i++].toQString();
    std::vector<Point3d> points;
    while (i < a.size() && isPointValue(a[i]) && points.size() < 2)
        points.push_back(pointOf(lisp, a[i++]));
    SelectionFilter filter;
    if (i < a.size()) {
        // Each filter item must be a dotted pair with an integer code. A string value is used as
        // its text and any other value in princ form, so (62 . 1) becomes code 62 with text "1".
        for (const LispValue& item : a[i++].items()) {
            if (!item.isCons() || !item.car().isInteger())
                lisp.fail(QStringLiteral("bad SSGET list value"));
            const LispValue& value = item.cdr();
            filter.items.emplace_back(item.car().toInt(), value.isString() ? value.toQString() : value.print(false));
        }
    }
    if (i < a.size())
        lisp.fail(QStringLiteral("too many arguments"));
    SelectionSetName set;
    const int rc = ssGet(mode, points.size() > 0 ? &points[0] : nullptr, points.size() > 1 ? &points[1] : nullptr,
                         &filter, &set);
    // RTREJ means the mode was refused; any other code apart from RTNORM gives nil.
    if (rc == RTREJ)
        lisp.fail(QStringLiteral("bad SSGET mode"));
    return rc == RTNORM ? LispValue::selectionSet({set.id, 0}) : LispValue();
}

LispValue sslength(LispInterpreter& lisp, LispArgs& a)
{
    int32_t n = 0;
    if (ssLength(setArg(lisp, a[0]), &n) != RTNORM)
        return {};
    return LispValue::integer(n);
}

LispValue ssname(LispInterpreter& lisp, LispArgs& a)
{
    ObjectId id;
    // The index comes from intArg; when ssName fails, the result is nil.
    if (ssName(setArg(lisp, a[0]), intArg(lisp, a[1]), &id) != RTNORM)
        return {};
    const auto [w0, w1] = id.entityName();
    return LispValue::entityName({w0, w1});
}

// Each entry gives the minimum and maximum argument counts; getcorner requires one argument and
// ssname two.
const LispBuiltin kEditorBuiltins[] = {
    {"getpoint", 0, 2, getpoint},
    {"getcorner", 1, 2, getcorner},
    {"getdist", 0, 2, getdist},
    {"getangle", 0, 2, getangle},
    {"ssget", 0, 4, ssget},
    {"sslength", 1, 1, sslength},
    {"ssname", 2, 2, ssname},
};

}  // namespace

std::span<const LispBuiltin> lispEditorBuiltins() { return kEditorBuiltins; }

}  // namespace cad
