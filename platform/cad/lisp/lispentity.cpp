// Lisp functions of entity lists and symbol tables: entget, entmake, entmod, entupd, entdel,
// entnext, entlast, handent, tblsearch and regapp, on the host's entity-list service.
#include "cad/entitylist.h"
#include "cad/lisp/lispinterpreter.h"

namespace cad {
namespace {

// Only an entity-name value is accepted; anything else raises a "lentityp" type error through
// fail, which throws, so the return runs only for entity names. The two words of the name rebuild
// the ObjectId, the reverse of nameValue.
ObjectId nameArg(LispInterpreter& lisp, const LispValue& v)
{
    if (v.type() != LispValue::Type::EntityName)
        lisp.typeError("lentityp", v);
    return ObjectId::fromEntityName(v.words().w0, v.words().w1);
}

LispValue nameValue(ObjectId id)
{
    // A null id becomes nil, which is how entnext, entlast and handent report that there is no
    // entity.
    if (id.isNull())
        return {};
    const auto [w0, w1] = id.entityName();
    return LispValue::entityName({w0, w1});
}

// Builds the dotted pair (code . value) from whichever alternative the group's variant holds.
LispValue groupValue(const EntityGroup& g)
{
    const LispValue code = LispValue::integer(g.code);
    if (const auto* p = std::get_if<Point3d>(&g.value))
        return LispValue::cons(code, pointValue({p->x, p->y, p->z, !g.point2d}));
    if (const auto* s = std::get_if<std::string>(&g.value))
        return LispValue::cons(code, LispValue::string(*s));
    if (const auto* d = std::get_if<double>(&g.value))
        return LispValue::cons(code, LispValue::real(*d));
    if (const auto* i = std::get_if<int32_t>(&g.value))
        return LispValue::cons(code, LispValue::integer(*i));
    if (const auto* id = std::get_if<ObjectId>(&g.value))
        return LispValue::cons(code, nameValue(*id));
    // A variant holding none of the five checked types gives (code), whose cdr is nil.
    return LispValue::cons(code, {});
}

// The list as Lisp has it: extended data as (-3 ("APP" (1000 . "a") ...) ...).
LispValue listValue(const EntityList& list)
{
    std::vector<LispValue> items;
    // i is shared by both loops. The first loop copies the plain groups and stops on the first -3
    // marker, so i is left pointing at it.
    size_t i = 0;
    for (; i < list.size() && list[i].code != -3; ++i)
        items.push_back(groupValue(list[i]));
    // Only a list with a -3 marker gets the extended-data item, and every group after that marker
    // belongs to it.
    if (i < list.size()) {
        std::vector<LispValue> apps;
        std::vector<LispValue> app;
        // An app list always starts with its name string, so an empty app means no 1001 group has
        // been seen since the last flush.
        auto flush = [&] {
            if (!app.empty())
                apps.push_back(LispValue::list(std::move(app)));
            app.clear();
        };
        // ++i skips the -3 marker. For example, groups 0, 8, -3, 1001 "A", 1000 "a", 1001 "B",
        // 1070 5 give (... (-3 ("A" (1000 . "a")) ("B" (1070 . 5)))).
        for (++i; i < list.size(); ++i) {
            if (list[i].code == 1001) {
                flush();
                // A 1001 group with no string value gives an app named by the empty string.
                app.push_back(LispValue::string(list[i].string() ? *list[i].string() : std::string()));
            } else if (!app.empty()) {
                app.push_back(groupValue(list[i]));
            }
        }
        flush();
        // A cons of -3 and the app list, which prints as (-3 ("A" ...) ...).
        items.push_back(LispValue::cons(LispValue::integer(-3), LispValue::list(std::move(apps))));
    }
    return LispValue::list(std::move(items));
}

[[noreturn]] void badGroup(LispInterpreter& lisp, const LispValue& item)
{
    // fail always throws, so callers of badGroup never continue.
    lisp.fail(QStringLiteral("bad DXF group: ") + item.print());
}

// groupKindOf decides which Lisp type the cdr must have. Any mismatch, or a car that is not an
// integer, is reported as "bad DXF group" with the whole item.
EntityGroup groupOf(LispInterpreter& lisp, const LispValue& item)
{
    if (!item.isCons() || !item.car().isInteger())
        badGroup(lisp, item);
    const int code = item.car().toInt();
    const LispValue& v = item.cdr();
    switch (groupKindOf(code)) {
    case GroupKind::Point:
        if (!isPointValue(v))
            badGroup(lisp, item);
        {
            const LispPoint p = pointArg(lisp, v);
            return EntityGroup(code, Point3d(p.x, p.y, p.z), !p.is3d);
        }
    case GroupKind::Real:
        // A real group accepts any number, so (40 . 1) is stored as the real 1.0.
        if (!v.isNumber())
            badGroup(lisp, item);
        return EntityGroup(code, v.toReal());
    case GroupKind::Integer:
        if (!v.isInteger())
            badGroup(lisp, item);
        return EntityGroup(code, v.toInt());
    case GroupKind::Name:
        if (v.type() != LispValue::Type::EntityName)
            badGroup(lisp, item);
        return EntityGroup(code, ObjectId::fromEntityName(v.words().w0, v.words().w1));
    case GroupKind::String:
        if (!v.isString())
            badGroup(lisp, item);
        return EntityGroup(code, v.bytes());
    // An XDataStart code reaching groupOf, for example one inside an app's own group list, leaves
    // the switch and ends in badGroup.
    case GroupKind::XDataStart: break;
    }
    badGroup(lisp, item);
}

// The reverse of listValue. Each (-3 ("APP" groups...) ...) item is flattened back into a -3
// marker, then a 1001 group holding each app name, followed by that app's groups.
EntityList listOf(LispInterpreter& lisp, const LispValue& list)
{
    if (!list.isList())
        lisp.typeError("listp", list);
    EntityList out;
    for (const LispValue& item : list.items()) {
        if (item.isCons() && item.car().isInteger() && item.car().toInt() == -3) {
            out.emplace_back(-3, std::string());
            for (const LispValue& app : item.cdr().items()) {
                // Each app entry must be a list headed by a string. The error shows the whole -3
                // item, not just the bad entry.
                if (!app.isCons() || !app.car().isString())
                    badGroup(lisp, item);
                out.emplace_back(1001, app.car().bytes());
                for (const LispValue& g : app.cdr().items())
                    out.push_back(groupOf(lisp, g));
            }
            continue;
        }
        out.push_back(groupOf(lisp, item));
    }
    return out;
}

// ---- The functions ------------------------------------------------------------------------------

LispValue entget(LispInterpreter& lisp, LispArgs& a)
{
    // The optional second argument must be a list of strings, which are passed to entGet as app
    // names. Any status other than eOk gives nil.
    const ObjectId id = nameArg(lisp, a[0]);
    std::vector<std::string> apps;
    if (a.size() > 1) {
        if (!a[1].isList())
            lisp.typeError("listp", a[1]);
        for (const LispValue& app : a[1].items())
            apps.push_back(stringArg(lisp, app));
    }
    EntityList list;
    return entGet(id, list, apps) == Es::eOk ? listValue(list) : LispValue();
}

LispValue entmake(LispInterpreter& lisp, LispArgs& a)
{
    // With no argument or nil, entMake is never called and the result is nil. On success the
    // caller's own list is returned, not a list read back from the host.
    if (a.empty() || a[0].isNil())
        return {};
    return entMake(listOf(lisp, a[0])) == Es::eOk ? a[0] : LispValue();
}

LispValue entmod(LispInterpreter& lisp, LispArgs& a)
{
    return entMod(listOf(lisp, a[0])) == Es::eOk ? a[0] : LispValue();
}

LispValue entupd(LispInterpreter& lisp, LispArgs& a)
{
    return entUpd(nameArg(lisp, a[0])) == Es::eOk ? a[0] : LispValue();
}

LispValue entdel(LispInterpreter& lisp, LispArgs& a)
{
    return entDel(nameArg(lisp, a[0])) == Es::eOk ? a[0] : LispValue();
}

LispValue entnext(LispInterpreter& lisp, LispArgs& a)
{
    // No argument, or nil, passes a null id to entNext. A null result comes back as nil through
    // nameValue.
    return nameValue(entNext(a.empty() || a[0].isNil() ? ObjectId{} : nameArg(lisp, a[0])));
}

LispValue entlast(LispInterpreter&, LispArgs&) { return nameValue(entLast()); }

LispValue handent(LispInterpreter& lisp, LispArgs& a) { return nameValue(handEnt(stringArg(lisp, a[0]))); }

LispValue tblsearch(LispInterpreter& lisp, LispArgs& a)
{
    EntityList list;
    return tblSearch(stringArg(lisp, a[0]), stringArg(lisp, a[1]), list) == Es::eOk ? listValue(list) : LispValue();
}

LispValue regapp(LispInterpreter& lisp, LispArgs& a) { return regApp(stringArg(lisp, a[0])) == Es::eOk ? a[0] : LispValue(); }

// Each entry gives a name, the minimum and maximum argument counts that apply checks before the
// call, and the function to call.
const LispBuiltin kEntityBuiltins[] = {
    {"entget", 1, 2, entget},     {"entmake", 0, 1, entmake}, {"entmod", 1, 1, entmod},
    {"entupd", 1, 1, entupd},     {"entdel", 1, 1, entdel},   {"entnext", 0, 1, entnext},
    {"entlast", 0, 0, entlast},   {"handent", 1, 1, handent}, {"tblsearch", 2, 3, tblsearch},
    {"regapp", 1, 1, regapp},
};

}  // namespace

// The LispInterpreter constructor reads this table together with the others.
std::span<const LispBuiltin> lispEntityBuiltins() { return kEntityBuiltins; }

}  // namespace cad
