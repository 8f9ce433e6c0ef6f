/*
 * Indexes a run of OBJECTS groups by handle, and writes such a run back with added dictionary
 * entries and reactors. The constructor walks the groups once, each 0 group closing one object and
 * opening the next; it keeps iterators and views into them, so the groups must stay unchanged.
 * addTo splits a run at its 0 groups and hands each object to write.
 */
#include "cad/database/keptobjects.h"

#include "cad/database.h"
#include "cad/database/dxfformat.h"

#include <algorithm>

namespace cad {

KeptObjects::KeptObjects(const Groups& objects)
{
    Object at;
    // any is false until the first 0 group, so groups ahead of it are skipped; braces marks the
    // inside of a 102 group such as {ACAD_REACTORS, whose 330s and 350/360s are neither owner nor
    // entries.
    bool any = false, braces = false, ownerRead = false;
    std::string_view name;
    const auto keep = [&](Groups::const_iterator end) {
        if (!any)
            return;
        at.end = end;
        // The first nonzero handle met becomes the root.
        if (m_root == 0)
            m_root = at.handle;
        // emplace keeps an existing key, so a handle listed twice maps to the first dictionary
        // that lists it.
        for (const auto& [name, h] : at.entries)
            m_listedIn.emplace(h, at.handle);
        if (at.handle != 0)
            m_objects.emplace(at.handle, std::move(at));  // (the first of a handle, as the reader keeps it)
        at = Object();
    };
    for (auto it = objects.begin(); it != objects.end(); ++it) {
        const auto [code, value] = *it;
        if (code == 0) {
            keep(it);
            any = true;
            at.type = value;
            at.begin = it;
            braces = ownerRead = false;
            name = {};
        } else if (!any) {
            continue;
        } else if (code == 5 && at.handle == 0) {
            at.handle = dxf::toHandle(value);
        } else if (code == 102) {
            // A 102 opening with '{' starts a brace group; any other, as the closing "}", ends it.
            braces = !value.empty() && value.front() == '{';
        } else if (code == 330 && !braces && !ownerRead) {
            at.owner = dxf::toHandle(value);
            ownerRead = true;
        } else if (code == 3 && !braces && isDictionary(at.type)) {
            name = value;
        } else if ((code == 350 || code == 360) && !braces && !name.empty()) {
            at.entries.emplace_back(name, dxf::toHandle(value));
            name = {};
        }
    }
    keep(objects.end());
}

const KeptObjects::Object* KeptObjects::find(uint64_t handle) const
{
    const auto it = m_objects.find(handle);
    return it == m_objects.end() ? nullptr : &it->second;
}

uint64_t KeptObjects::ownerOf(const Object& object) const
{
    // The root is never looked up among dictionary entries, even when its owner is 0.
    if (object.owner != 0 || object.handle == m_root)
        return object.owner;
    const auto it = m_listedIn.find(object.handle);
    return it == m_listedIn.end() ? 0 : it->second;
}

uint64_t KeptObjects::entry(const Object& dictionary, std::string_view name)
{
    for (const auto& [n, h] : dictionary.entries)
        if (sameName(n, name))
            return h;
    return 0;
}

std::string_view KeptObjects::nameOf(const Object& dictionary, uint64_t handle)
{
    for (const auto& [n, h] : dictionary.entries)
        if (h == handle)
            return n;
    return {};
}

template <class Range>
void KeptObjectAdditions::write(uint64_t handle, const Range& groups,
                                const std::function<void(int, std::string_view)>& out) const
{
    const auto e = entries.find(handle);
    const auto r = reactors.find(handle);
    const std::vector<std::pair<std::string, uint64_t>>* newEntries = e == entries.end() ? nullptr : &e->second;
    const std::vector<uint64_t>* newReactors = r == reactors.end() ? nullptr : &r->second;
    // Nothing is added for this handle, so the groups go out unchanged.
    if (!newEntries && !newReactors) {
        for (const auto& [code, value] : groups)
            out(code, value);
        return;
    }
    // Whether a reactors group exists to fill or must be made, and whether 280 is 1, the
    // hard-owner flag that makes new entries 360 groups instead of 350.
    bool hasReactors = false, hardOwner = false;
    for (const auto& [code, value] : groups) {
        hasReactors = hasReactors || (code == 102 && value == "{ACAD_REACTORS");
        hardOwner = hardOwner || (code == 280 && dxf::toLong(value) == 1);
    }
    std::vector<uint64_t> listed;  // the reactors it has: none twice
    const auto putReactors = [&] {
        for (uint64_t h : *newReactors)
            if (std::find(listed.begin(), listed.end(), h) == listed.end())
                out(330, dxf::hex(h));
    };
    const auto putEntries = [&] {
        for (const auto& [name, h] : *newEntries) {
            out(3, name);
            out(hardOwner ? 360 : 350, dxf::hex(h));
        }
    };
    bool inReactors = false, dictionaryPart = false, entriesPut = !newEntries;
    for (const auto& [code, value] : groups) {
        // At the 102 that closes the reactors group, the new reactors go in just ahead of it.
        if (newReactors && inReactors && code == 102) {
            putReactors();
            inReactors = false;
        }
        // The entries close the dictionary's own part, ahead of a subclass after it.
        if (!entriesPut && dictionaryPart && code == 100) {
            putEntries();
            entriesPut = true;
        }
        out(code, value);
        if (code == 100)
            dictionaryPart = value == "AcDbDictionary";
        else if (code == 102 && value == "{ACAD_REACTORS")
            inReactors = true;
        else if (inReactors && code == 330)
            listed.push_back(dxf::toHandle(value));
        else if (code == 5 && newReactors && !hasReactors) {
            out(102, "{ACAD_REACTORS");
            putReactors();
            out(102, "}");
        }
    }
    if (!entriesPut)
        putEntries();
}

void KeptObjectAdditions::addTo(OtherEntity::Groups& objects) const
{
    if (empty())
        return;
    OtherEntity::Groups out;
    const auto put = [&out](int code, std::string_view value) { out.push_back(code, value); };
    std::vector<std::pair<int, std::string_view>> object;
    uint64_t handle = 0;
    const auto flush = [&] {
        write(handle, object, put);
        object.clear();
        handle = 0;
    };
    for (const auto& [code, value] : objects) {
        // Each 0 group starts an object, so the one collected before it goes out first.
        if (code == 0 && !object.empty())
            flush();
        if (code == 5 && handle == 0)
            handle = dxf::toHandle(value);
        object.emplace_back(code, value);
    }
    flush();
    // The views in object point into objects, so the result is built apart and replaces them only
    // at the end.
    out.shrink_to_fit();
    objects = std::move(out);
}

template void KeptObjectAdditions::write<std::vector<std::pair<int, std::string_view>>>(
    uint64_t, const std::vector<std::pair<int, std::string_view>>&, const std::function<void(int, std::string_view)>&)
    const;

}  // namespace cad
