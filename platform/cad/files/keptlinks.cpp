#include "cad/files/keptlinks.h"

#include "cad/database.h"
#include "cad/database/databaseaccess.h"
#include "cad/database/dxfformat.h"
#include "cad/database/grouplinks.h"

#include <algorithm>

namespace cad {

namespace {

uint64_t handleOf(std::string_view v) { return dxf::toHandle(std::string(v)); }

bool opens(std::string_view v) { return !v.empty() && v.front() == '{'; }

// Whether the drawing holds the object and it is not erased.
bool live(const Database& db, ObjectId id)
{
    const DbObject* o = DatabaseAccess::lookup(db, id);
    return o && !o->isErased();
}

}  // namespace

KeptLinks::KeptLinks(const Database& db, const KeptGroups* kept) : m_db(db), m_kept(kept)
{
    if (!kept)
        return;
    // The handles the tables and the blocks' ends give.
    for (const auto& [name, groups] : kept->tables)
        for (const auto& [code, v] : groups)
            if (code == 5 || code == 105)
                m_others.insert(handleOf(v));
    for (const auto& [block, ends] : kept->blockEnds)
        m_others.insert({ends.first, ends.second});
    // Each object (from its 0 group, the first from the first group): its place, its owner (its
    // first 330 outside a 102 group), and every handle it gives (some give more than their own,
    // and a file may give one twice).
    struct Object {
        uint64_t owner = 0;
        std::vector<uint64_t> given;
    };
    std::vector<Object> objects;
    bool section = false, ownerRead = false;
    size_t k = 0;
    for (const auto& [code, v] : kept->objects) {
        if (code == 0 || objects.empty()) {
            objects.emplace_back();
            m_spans.emplace_back(k, k);
            section = ownerRead = false;
        }
        m_spans.back().second = ++k;
        if (code == 102) {
            section = opens(v);
        } else if (code == 5 || code == 105) {
            objects.back().given.push_back(handleOf(v));
        } else if (code == 330 && !section && !ownerRead) {
            objects.back().owner = handleOf(v);
            ownerRead = true;
        }
    }
    for (const Object& o : objects)
        for (uint64_t h : o.given)
            ++m_written[h];
    // An object goes with its owner, when the host erased that or it goes itself (in whatever
    // order the file gave them), or when its owner is nothing the drawing holds; but the first,
    // which readers take for the dictionary of named objects whatever it names.
    m_dropped.assign(objects.size(), false);
    for (bool more = true; more;) {
        more = false;
        for (size_t o = 1; o < objects.size(); ++o)
            if (!m_dropped[o] && objects[o].owner != 0 && gone(objects[o].owner)) {
                m_dropped[o] = true;
                more = true;
                for (uint64_t h : objects[o].given)
                    --m_written[h];
            }
    }
}

bool KeptLinks::gone(uint64_t handle) const
{
    if (handle == 0)
        return false;
    // What the host holds goes by its own state, whatever a kept object of its handle does; a
    // handle only objects the save leaves out give goes with them.
    const ObjectId id = m_db.objectIdOfHandle(handle);
    if (!id.isNull())
        return !live(m_db, id);
    if (const auto it = m_written.find(handle); it != m_written.end())
        return it->second == 0;
    uint64_t owner = 0;
    int index = 0;
    return !m_others.count(handle) && !(m_kept && m_kept->sequenceOf(handle, owner, index));
}

template <class Groups>
bool KeptLinks::anyGone(const Groups& groups) const
{
    for (const auto& [code, value] : groups)
        if (linkOf(code) != Link::None)
            if (const uint64_t h = handleOf(value); linkTo(code, h) != h || (h == 0 && namesNoObject(code, value)))
                return true;
    return false;
}

void KeptLinks::prune(std::vector<Group>& groups, std::string_view kind) const
{
    // (Most hold no link to what is gone: they are left as they are.)
    m_values.clear();
    if (!anyGone(groups))
        return;
    std::vector<Group> out;
    rewriteLinks(
        kind, groups, [this](int code, uint64_t h) { return linkTo(code, h); },
        [&](int code, std::string_view value) { out.emplace_back(code, m_values.emplace_back(value)); });
    groups.swap(out);
}

std::optional<OtherEntity::Groups> KeptLinks::pruned(const OtherEntity& e) const
{
    if (!e.groups().holdsLinks() || !anyGone(e.groups()))
        return std::nullopt;
    OtherEntity::Groups out;
    rewriteLinks(
        e.typeName(), e.groups(), [this](int code, uint64_t h) { return linkTo(code, h); },
        [&out](int code, std::string_view value) { out.push_back(code, value); });
    out.shrink_to_fit();
    return out;
}

}  // namespace cad
