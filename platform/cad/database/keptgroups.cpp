// What refers to a record by its name, among the groups a drawing keeps, and a rename of it.
#include "cad/database/keptgroups.h"

#include "cad/database.h"

#include <algorithm>
#include <initializer_list>

namespace cad {

namespace {

bool oneOf(std::string_view kind, std::initializer_list<std::string_view> kinds)
{
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

}  // namespace

const char* namedTable(GroupHolder holder, std::string_view kind, int code)
{
    switch (holder) {
    case GroupHolder::Header:
        if (code == 8 && kind == "$CLAYER")
            return "LAYER";
        if (code == 6 && oneOf(kind, {"$CELTYPE", "$DIMLTYPE", "$DIMLTEX1", "$DIMLTEX2"}))
            return "LTYPE";
        if (code == 7 && oneOf(kind, {"$TEXTSTYLE", "$DIMTXSTY"}))
            return "STYLE";
        if (code == 2 && kind == "$DIMSTYLE")
            return "DIMSTYLE";
        if (code == 1 && oneOf(kind, {"$DIMBLK", "$DIMBLK1", "$DIMBLK2", "$DIMLDRBLK"}))
            return "BLOCK";
        return nullptr;
    case GroupHolder::Record:
        if (kind == "LAYER" && code == 6)
            return "LTYPE";
        // The arrow blocks of a dimension style of R12 (later ones give their handles).
        if (kind == "DIMSTYLE" && (code == 5 || code == 6 || code == 7))
            return "BLOCK";
        return nullptr;
    case GroupHolder::Entity:
        if (code == 8)
            return "LAYER";
        if (code == 6)
            return "LTYPE";
        if (code == 7 && oneOf(kind, {"TEXT", "ATTRIB", "ATTDEF", "MTEXT", "RTEXT", "ARCALIGNEDTEXT"}))
            return "STYLE";
        if (code == 2 && oneOf(kind, {"INSERT", "DIMENSION"}))
            return "BLOCK";
        if (code == 3 && oneOf(kind, {"DIMENSION", "LEADER", "TOLERANCE"}))
            return "DIMSTYLE";
        return nullptr;
    case GroupHolder::Object:
        if (code == 6 && kind == "MLINESTYLE")
            return "LTYPE";
        if (code == 8 && oneOf(kind, {"LAYER_FILTER", "LAYER_INDEX"}))
            return "LAYER";
        return nullptr;
    }
    return nullptr;
}

bool renameGroups(OtherEntity::Groups& groups, GroupHolder holder, std::string_view kind, const NameChange& change)
{
    // The kind each group is of, and whether it is one of an embedded object's (which names
    // nothing here).
    const int kindCode = holder == GroupHolder::Header ? 9 : 0;
    const auto walk = [&](auto&& each) {
        std::string_view k = kind;
        bool embedded = false;
        for (const auto& [code, value] : groups) {
            if (code == kindCode && holder != GroupHolder::Entity) {
                k = value;
                embedded = false;
            } else if (code == 101) {
                embedded = true;
            }
            const char* table = embedded ? nullptr : namedTable(holder, k, code);
            each(code, value, table && change.renames(table, value));
        }
    };
    bool any = false;
    walk([&any](int, std::string_view, bool renamed) { any = any || renamed; });
    if (!any)
        return false;
    OtherEntity::Groups renamed;
    walk([&](int code, std::string_view value, bool rename) { renamed.push_back(code, rename ? change.to : value); });
    renamed.shrink_to_fit();
    groups = std::move(renamed);
    return true;
}

void KeptGroups::rename(const NameChange& change,
                        const std::function<std::pair<GroupHolder, std::string>(uint64_t)>& holderOf)
{
    renameGroups(header, GroupHolder::Header, {}, change);
    renameGroups(objects, GroupHolder::Object, {}, change);
    for (auto& [name, groups] : tables)
        renameGroups(groups, GroupHolder::Record, {}, change);
    for (auto& [handle, groups] : extras) {
        const auto [holder, kind] = holderOf(handle);
        renameGroups(groups, holder, kind, change);
    }
}

}  // namespace cad
