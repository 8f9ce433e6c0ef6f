#include "cad/files/keptlinks.h"

#include "cad/database.h"
#include "cad/database/databaseaccess.h"
#include "cad/database/dxfformat.h"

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

std::vector<std::pair<size_t, size_t>> KeptLinks::objectSpans(const std::vector<Group>& groups)
{
    std::vector<std::pair<size_t, size_t>> spans;
    for (size_t k = 0; k < groups.size(); ++k)
        if (groups[k].first == 0 || spans.empty())
            spans.emplace_back(k, k + 1);
        else
            spans.back().second = k + 1;
    return spans;
}

KeptLinks::KeptLinks(const Database& db, const KeptGroups* kept) : m_db(db), m_kept(kept)
{
    if (!kept || kept->objects.empty())
        return;
    // Each object's handle and owner (its first 330 outside a 102 group).
    std::vector<std::pair<uint64_t, uint64_t>> owned;
    uint64_t handle = 0, owner = 0;
    bool section = false, ownerRead = false, any = false;
    for (const auto& [code, v] : kept->objects) {
        if (code == 0) {
            if (any)
                owned.emplace_back(handle, owner);
            handle = owner = 0;
            section = ownerRead = false;
            any = true;
        } else if (code == 102) {
            section = opens(v);
        } else if (code == 5 && handle == 0) {
            handle = handleOf(v);
        } else if (code == 330 && !section && !ownerRead) {
            owner = handleOf(v);
            ownerRead = true;
        }
    }
    if (any)
        owned.emplace_back(handle, owner);
    // An object goes with its owner, when the host erased that or it goes itself (in whatever
    // order the file gave them).
    for (bool more = true; more;) {
        more = false;
        for (const auto& [h, o] : owned) {
            if (o == 0 || m_dropped.count(h))
                continue;
            const ObjectId ownerId = db.objectIdOfHandle(o);
            if (m_dropped.count(o) || (!ownerId.isNull() && !live(db, ownerId))) {
                m_dropped.insert(h);
                more = true;
            }
        }
    }
}

bool KeptLinks::gone(uint64_t handle) const
{
    if (handle == 0)
        return false;
    if (m_dropped.count(handle))
        return true;
    const ObjectId id = m_db.objectIdOfHandle(handle);
    if (!id.isNull())
        return !live(m_db, id);
    return !m_kept || !m_kept->uses(handle);
}

void KeptLinks::prune(std::vector<Group>& groups, bool dictionary) const
{
    // (Most runs hold no links: they are left as they are, unasked.)
    if (!dictionary && std::none_of(groups.begin(), groups.end(), [](const Group& x) { return x.first == 102; }))
        return;
    std::vector<Group> out;
    out.reserve(groups.size());
    size_t open = 0;  // where the open 102 group starts in out, plus one; 0 for none
    bool pruned = false;
    for (size_t k = 0; k < groups.size(); ++k) {
        const auto& [code, v] = groups[k];
        if (code == 102) {
            if (opens(v)) {
                open = out.size() + 1;
                pruned = false;
            } else if (open != 0 && pruned && out.size() == open) {
                out.resize(open - 1);  // a group of links all gone
                open = 0;
                continue;
            } else {
                open = 0;
            }
        } else if (open != 0 && (code == 330 || code == 360) && gone(handleOf(v))) {
            pruned = true;
            continue;
        } else if (dictionary && open == 0 && code == 3 && k + 1 < groups.size() &&
                   (groups[k + 1].first == 350 || groups[k + 1].first == 360) && gone(handleOf(groups[k + 1].second))) {
            ++k;  // the entry's name and its object
            continue;
        }
        out.push_back(groups[k]);
    }
    groups.swap(out);
}

}  // namespace cad
