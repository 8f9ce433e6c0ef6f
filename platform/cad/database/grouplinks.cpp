/*
 * Rewrites the handle links among one object's groups and writes every group that stays, in order,
 * through a callback, for either group container. One pass holds back groups whose fate depends on
 * what follows: a 102 section until its closing group, a dictionary entry's name until its 350 or
 * 360 object, and a hatch path's 97 count with its 330 boundaries until the last one. For a hatch,
 * an earlier pass decides whether its 71 flag must read 0 before any path is seen. relink turns
 * the caller's answer for each handle into keep, replace or drop.
 */
#include "cad/database/grouplinks.h"

#include "cad/database/dxfformat.h"
#include "cad/entities.h"

#include <string>
#include <vector>

namespace cad {

namespace {

// A group held back until what follows says whether it goes: its value, rewritten or as it was.
struct Held {
    int code = 0;
    std::string_view value;
    std::string own;
    bool rewritten = false;
    std::string_view text() const { return rewritten ? std::string_view(own) : value; }
};

// What becomes of a link: kept as it is, given another handle (in `text`), or gone.
enum class Fate { Same, Other, Gone };

// A handle of 0 is never passed to `to`; such a link goes only when namesNoObject says its value
// can name no object. An answer equal to h keeps the link, 0 drops it, and any other handle is
// written as hex into text.
Fate relink(const LinkTo& to, int code, std::string_view value, std::string& text)
{
    const uint64_t h = dxf::toHandle(value);
    if (h == 0)
        return namesNoObject(code, value) ? Fate::Gone : Fate::Same;
    const uint64_t n = to(code, h);
    if (n == h)
        return Fate::Same;
    if (n == 0)
        return Fate::Gone;
    text = dxf::hex(n);
    return Fate::Other;
}

}  // namespace

template <class Groups>
void rewriteLinks(std::string_view kind, const Groups& groups, const LinkTo& to, const GroupOut& out)
{
    const bool dictionary = kind == "DICTIONARY" || kind == "ACDBDICTIONARYWDFLT";
    const bool members = kind == "GROUP";
    const bool xrecord = kind == "XRECORD";
    const bool hatch = kind == "HATCH";
    std::string text;
    // A hatch whose boundaries all go is no longer associative: known ahead of its flag (71),
    // which comes before the paths.
    bool dissociate = false;
    if (hatch) {
        size_t kept = 0, gone = 0;
        bool inBraces = false;  // (a reactor is no boundary)
        // Only 330 groups outside a 102 section count as boundaries. Here relink only classifies,
        // using text as scratch: three boundaries all answered 0 give gone 3 and kept 0, so the
        // flag becomes 0.
        for (const auto& [code, value] : groups)
            if (code == 102)
                inBraces = !value.empty() && value.front() == '{';
            else if (code == 330 && !inBraces)
                ++(relink(to, code, value, text) == Fate::Gone ? gone : kept);
        dissociate = gone > 0 && kept == 0;
    }
    // Returns false, storing nothing, when the link goes; the caller records the loss.
    const auto hold = [&](std::vector<Held>& into, int code, std::string_view value) -> bool {
        Held h{code, value, {}, false};
        if (linkOf(code) != Link::None) {
            const Fate fate = relink(to, code, value, h.own);
            if (fate == Fate::Gone)
                return false;
            h.rewritten = fate == Fate::Other;
        }
        into.push_back(std::move(h));
        return true;
    };
    const auto flush = [&](std::vector<Held>& held) {
        for (const Held& h : held)
            out(h.code, h.text());
        held.clear();
    };
    std::vector<Held> braces;  // a 102 group being read, from its opening group on
    bool bracesLost = false;
    std::vector<Held> name;    // a dictionary entry's name, until its object says whether it stays
    std::vector<Held> path;    // a hatch path's count (97) and its boundaries, until the last
    long pathLeft = 0, pathLost = 0, pathCount = 0;
    bool xrecordData = false;
    // With pathCount 3 and one boundary lost, the held 97 group is rewritten to "2" before the
    // path is written.
    const auto endPath = [&] {
        if (pathLost != 0) {
            path.front().own = std::to_string(pathCount - pathLost);
            path.front().rewritten = true;
        }
        flush(path);
        pathLeft = pathLost = 0;
    };
    bool associativity = true;  // the hatch's flag is still ahead
    for (const auto& [code, value] : groups) {
        if (!path.empty()) {
            if (code == 330 && pathLeft > 0) {
                if (!hold(path, code, value))
                    ++pathLost;
                if (--pathLeft == 0)
                    endPath();
                continue;
            }
            // Any other group, or a boundary beyond the count, ends the path early and is then
            // handled as usual.
            endPath();
        }
        if (!braces.empty()) {
            if (code == 102) {
                // Only the opening group is left and a link went, so the whole section, its
                // closing group too, is dropped; a section that lost nothing is written even when
                // empty.
                if (bracesLost && braces.size() == 1) {
                    braces.clear();  // a group whose links all went
                    continue;
                }
                flush(braces);
                out(code, value);
                continue;
            }
            if (!hold(braces, code, value))
                bracesLost = true;
            continue;
        }
        if (!name.empty()) {
            if (code == 350 || code == 360) {
                // If the entry's object goes, its name goes with it.
                if (hold(name, code, value))
                    flush(name);
                name.clear();
                continue;
            }
            // A name followed by anything but its object is written unchanged.
            flush(name);
        }
        if (code == 102 && !value.empty() && value.front() == '{') {
            braces.push_back({code, value, {}, false});
            bracesLost = false;
            continue;
        }
        if (dictionary && code == 3) {
            name.push_back({code, value, {}, false});
            continue;
        }
        if (hatch && code == 97) {
            pathCount = pathLeft = dxf::toLong(value);
            // A count of 0 or less is not held and is written as it is.
            if (pathLeft > 0) {
                path.push_back({code, value, {}, false});
                continue;
            }
        }
        // Only the first 71 of a hatch is taken as its associativity flag.
        if (hatch && code == 71 && associativity) {
            associativity = false;
            out(code, dissociate ? std::string_view("0") : value);
            continue;
        }
        if (xrecord && code == 100)
            xrecordData = value == "AcDbXrecord";
        if (linkOf(code) == Link::None) {
            out(code, value);
            continue;
        }
        switch (relink(to, code, value, text)) {
        case Fate::Same:
            out(code, value);
            break;
        case Fate::Other:
            out(code, text);
            break;
        case Fate::Gone:
            // A lost group member or a link after the AcDbXrecord marker leaves the list; any
            // other lost link stays as "0".
            if (!(members && code == 340) && !xrecordData)
                out(code, "0");
            break;
        }
    }
    // Groups still held when the run ends are written as they stand.
    if (!path.empty())
        endPath();
    flush(braces);
    flush(name);
}

// A 1005 value is never taken to name no object.
bool namesNoObject(int code, std::string_view value) { return code != 1005 && dxf::namesNoHandle(value); }

bool holdsLinks(const std::vector<std::pair<int, std::string_view>>& groups)
{
    for (const auto& [code, value] : groups)
        if (linkOf(code) != Link::None)
            return true;
    return false;
}

using GroupPairs = std::vector<std::pair<int, std::string_view>>;
// The two containers rewriteLinks is built for.
template void rewriteLinks<OtherEntity::Groups>(std::string_view, const OtherEntity::Groups&, const LinkTo&,
                                                const GroupOut&);
template void rewriteLinks<GroupPairs>(std::string_view, const GroupPairs&, const LinkTo&, const GroupOut&);

}  // namespace cad
