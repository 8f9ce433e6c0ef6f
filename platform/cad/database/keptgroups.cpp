// What refers to a record by its name, among the groups a drawing keeps, and a rename of it;
// where the kept groups of an object stand among its own; the handles the file gave what the
// host keeps no object for.
#include "cad/database/keptgroups.h"

#include "cad/database.h"
#include "cad/database/dxfformat.h"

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
    // Of extended data, whoever holds it: a layer's name, and the application's whose data it is.
    if (code == 1003)
        return "LAYER";
    if (code == 1001)
        return "APPID";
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
        // (Kinds kept as groups among them: a dimension of an arc or a large radius, a table.)
        if (code == 2 && oneOf(kind, {"INSERT", "DIMENSION", "ARC_DIMENSION", "LARGE_RADIAL_DIMENSION", "ACAD_TABLE"}))
            return "BLOCK";
        if (code == 3 && oneOf(kind, {"DIMENSION", "LEADER", "TOLERANCE", "ARC_DIMENSION", "LARGE_RADIAL_DIMENSION"}))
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

void KeptGroups::interleave(const DxfGroups& own, const Groups* extras,
                            const std::function<void(int code, std::string_view value)>& out,
                            const std::function<void(Run& run)>& each)
{
    if (!extras) {
        for (const DxfGroup& x : own)
            out(x.code, x.value);
        return;
    }
    // The runs of kept groups, each with the group it stood after.
    struct Placed {
        int code = 0, n = 0;
        Run groups;
        bool written = false;
    };
    std::vector<Placed> runs;
    for (const auto& [code, value] : *extras) {
        if (code == kFlags)
            continue;  // (written with the record's own flags)
        if (code == kPlace) {
            Placed& run = runs.emplace_back();
            const size_t blank = value.find(' ');
            run.code = int(dxf::toLong(std::string(value.substr(0, blank))));
            run.n = blank == std::string_view::npos ? 0 : int(dxf::toLong(std::string(value.substr(blank + 1))));
        } else if (!runs.empty()) {
            runs.back().groups.emplace_back(code, value);
        }
    }
    // A 102 section that the run opens and the file never closed is closed after it: read again,
    // it would take the groups that follow, which are the object's own.
    const auto write = [&](Placed& run) {
        if (each)
            each(run.groups);
        bool open = false;
        for (const auto& [code, value] : run.groups) {
            if (code == 102)
                open = !value.empty() && value.front() == '{';
            out(code, value);
        }
        if (open)
            out(102, "}");
        run.written = true;
    };
    std::vector<std::pair<int, int>> seen;
    for (const DxfGroup& x : own) {
        out(x.code, x.value);
        auto it = std::find_if(seen.begin(), seen.end(), [&](const auto& s) { return s.first == x.code; });
        if (it == seen.end())
            it = seen.insert(seen.end(), {x.code, 0});
        ++it->second;
        for (Placed& run : runs)
            if (!run.written && run.code == x.code && run.n == it->second)
                write(run);
    }
    for (Placed& run : runs)
        if (!run.written)
            write(run);
}

bool KeptGroups::isWrittenSection(std::string_view name)
{
    return name == "HEADER" || name == "CLASSES" || name == "TABLES" || name == "BLOCKS" || name == "ENTITIES" ||
           name == "OBJECTS";
}

const KeptGroups::Groups* KeptGroups::extrasOf(uint64_t handle) const
{
    const auto it = extras.find(handle);
    return it == extras.end() ? nullptr : &it->second;
}

uint64_t KeptGroups::sequenceHandle(uint64_t owner, int index) const
{
    // The last handle is the sequence end's; those before it the vertices'.
    const auto it = sequences.find(owner);
    if (it == sequences.end() || it->second.empty())
        return 0;
    const std::vector<uint64_t>& handles = it->second;
    if (index < 0)
        return handles.back();
    return size_t(index) + 1 < handles.size() ? handles[size_t(index)] : 0;
}

bool KeptGroups::sequenceOf(uint64_t handle, uint64_t& owner, int& index) const
{
    if (m_sequencesIndexed != sequences.size()) {
        m_sequenceOf.clear();
        for (const auto& [o, handles] : sequences)
            for (size_t k = 0; k < handles.size(); ++k)
                if (handles[k] != 0)
                    m_sequenceOf[handles[k]] = {o, k + 1 < handles.size() ? int(k) : -1};
        m_sequencesIndexed = sequences.size();
    }
    const auto it = m_sequenceOf.find(handle);
    if (it == m_sequenceOf.end())
        return false;
    owner = it->second.first;
    index = it->second.second;
    return true;
}

}  // namespace cad
