#pragma once
// Links among the groups a drawing keeps: the groups that name another object by its handle
// (codes 330-369, 390-399, 480-481, and extended data's 1005), what kind of link each is, and the
// one rewrite of an object's links that a copy (each link translated) and a save (a link to what
// is gone taken out) both make.
#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

namespace cad {

// A soft link names what may go without its holder (a reactor, a hatch's boundary, extended
// data's 1005); a hard one what its holder needs (an image's definition, a multileader's style);
// an owner link what its holder owns (its extension dictionary, a dictionary's entries).
enum class Link { None, Soft, Hard, SoftOwner, HardOwner };

inline Link linkOf(int code)
{
    if ((code >= 330 && code <= 339) || code == 1005)
        return Link::Soft;
    if ((code >= 340 && code <= 349) || (code >= 390 && code <= 399) || code == 480 || code == 481)
        return Link::Hard;
    if (code >= 350 && code <= 359)
        return Link::SoftOwner;
    if (code >= 360 && code <= 369)
        return Link::HardOwner;
    return Link::None;
}

// The object an object's groups start with (its 0 group's type) decides where a link can go.
// kind: that type, or for an entity's kept groups the entity's.
//
// Each link goes to `out` naming the handle `to` gives for it (`to` gets the code and the handle,
// and answers the same handle to keep it; a link to 0 is none and is not asked about). A link `to`
// answers 0 for goes as the format allows: out of a list (a reactor or an extension dictionary,
// with its 102 group once that is empty; a dictionary's entry with its name; a group's member; a
// value of an XRECORD; a hatch's boundary, its path counting one fewer and the hatch no longer
// associative once it has none), else it stays as 0. Every other group goes as it is, in order.
using LinkTo = std::function<uint64_t(int code, uint64_t handle)>;
using GroupOut = std::function<void(int code, std::string_view value)>;
// Groups: OtherEntity::Groups, or a vector of (code, value) pairs.
template <class Groups>
void rewriteLinks(std::string_view kind, const Groups& groups, const LinkTo& to, const GroupOut& out);

// Whether a link names no object any drawing can hold (a value too long for a handle): it goes as
// a link `to` answers 0 for. Extended data's 1005 stay as they are, whatever they hold: they are
// the application's.
bool namesNoObject(int code, std::string_view value);

// Whether any group of a run is a link (packed groups know it: OtherEntity::Groups::holdsLinks).
bool holdsLinks(const std::vector<std::pair<int, std::string_view>>& groups);

}  // namespace cad
