#include "cad/database/dxfformat.h"
#include "cad/drawingtext.h"
#include "cad/entities.h"
#include "cad/database/grouplinks.h"
#include "cad/database/keptgroups.h"
#include "cad/database/xdatapacker.h"
#include "os/parallel.h"

#include <algorithm>
#include <cstring>

namespace cad {

namespace {

// Blocks of packed groups (entities.h) are filled up to this size (a larger group has a block of
// its own).
constexpr size_t kGroupBlock = size_t(1) << 16;

}  // namespace

OtherEntity::Groups::Groups(std::initializer_list<std::pair<int, std::string>> groups)
{
    for (const auto& [code, value] : groups)
        push_back(code, value);
}

void OtherEntity::Groups::push_back(int code, std::string_view value)
{
    const bool longCode = code < 0 || code >= kLongCode, longValue = value.size() >= kLongValue;
    const size_t size = (longCode ? 6 : 2) + (longValue ? 5 : 1) + value.size();
    // The first block grows by doubling up to its size, so that the few groups of most entities
    // take little room; the blocks of many groups after it take that size at once.
    if (m_blocks.empty() || (!m_blocks.back().empty() && m_blocks.back().size() + size > kGroupBlock)) {
        m_blocks.emplace_back();
        if (m_blocks.size() > 1)
            m_blocks.back().reserve(std::max(kGroupBlock, size));
    }
    std::string& b = m_blocks.back();
    if (b.size() + size > b.capacity())
        b.reserve(std::max(b.size() + size, std::min(kGroupBlock, 2 * b.capacity())));
    const auto put = [&b](const auto& v) { b.append(reinterpret_cast<const char*>(&v), sizeof v); };
    put(longCode ? kLongCode : uint16_t(code));
    if (longCode)
        put(int32_t(code));
    put(longValue ? kLongValue : uint8_t(value.size()));
    if (longValue)
        put(uint32_t(value.size()));
    b += value;
    ++m_count;
    if (code >= 0 && code < 128)
        m_lowCodes[code >> 6] |= uint64_t(1) << (code & 63);
    else
        m_links = m_links || linkOf(code) != Link::None;
}

bool OtherEntity::Groups::holds(int code) const
{
    if (code >= 0 && code < 128)
        return m_lowCodes[code >> 6] >> (code & 63) & 1;
    return std::any_of(begin(), end(), [code](const value_type& g) { return g.first == code; });
}

void OtherEntity::Groups::shrink_to_fit()
{
    if (!m_blocks.empty())
        m_blocks.back().shrink_to_fit();
    m_blocks.shrink_to_fit();
}

bool OtherEntity::Groups::operator==(const Groups& o) const
{
    if (m_count != o.m_count)
        return false;
    for (auto a = begin(), b = o.begin(); a != end(); ++a, ++b)
        if (*a != *b)
            return false;
    return true;
}

namespace {

// The points that start among the groups [from, to) added to ext: points are groups 10 to 18,
// their Y 10 codes later and their Z 20 codes later; a point's X waits for its Y, then for its Z,
// read on past `to` (up to end) where they lie.
void addPoints(OtherEntity::Groups::const_iterator from, OtherEntity::Groups::const_iterator to,
               OtherEntity::Groups::const_iterator end, Extents3d& ext)
{
    const auto number = [](std::string_view s) { return dxf::toDouble(s); };
    int start = 0;  // the code of the X that waits, 0 for none
    std::string_view x, y;
    bool hasY = false, past = false;
    for (auto it = from; it != end; ++it) {
        past = past || it == to;
        if (past && start == 0)
            break;
        const auto [code, value] = *it;
        if (start != 0 && hasY) {
            const bool z = code == start + 20;
            ext.addPoint(Point3d(number(x), number(y), z ? number(value) : 0));
            start = 0;
            if (z)
                continue;
        } else if (start != 0) {
            if (code == start + 10) {
                y = value;
                hasY = true;
                continue;
            }
            start = 0;
        }
        if (code >= 10 && code <= 18 && !past) {
            start = code;
            x = value;
            hasY = false;
        }
    }
    if (start != 0 && hasY)
        ext.addPoint(Point3d(number(x), number(y), 0));
}

// Blocks of groups (of kGroupBlock) whose points are measured on a thread of their own.
constexpr size_t kBlocksMeasuredApart = 16;

}  // namespace

ErrorStatus OtherEntity::getGeomExtents(Extents3d& ext) const
{
    ext = {};
    const size_t blocks = m_groups.blockCount();
    if (blocks <= kBlocksMeasuredApart) {
        addPoints(m_groups.begin(), m_groups.end(), m_groups.end(), ext);
    } else {
        // A hatch of millions of points is measured a part at a time, side by side. (Its numbers
        // read as finite ones: a part's box is that of its points, or empty.)
        os::makeInOrder(
            (blocks + kBlocksMeasuredApart - 1) / kBlocksMeasuredApart,
            [this, blocks](size_t k) {
                Extents3d part;
                addPoints(m_groups.fromBlock(k * kBlocksMeasuredApart),
                          m_groups.fromBlock(std::min(blocks, (k + 1) * kBlocksMeasuredApart)), m_groups.end(), part);
                return part;
            },
            [&ext](const Extents3d& part) { ext.addExt(part); });
    }
    return ext.isValid() ? ErrorStatus::eOk : ErrorStatus::eInvalidInput;
}

ErrorStatus OtherEntity::setGroups(Groups groups)
{
    if (ErrorStatus es = assertWriteEnabled(); es != ErrorStatus::eOk)
        return es;
    m_groups = std::move(groups);
    m_groups.shrink_to_fit();
    return ErrorStatus::eOk;
}

ErrorStatus OtherEntity::transformBy(const Matrix3d& m)
{
    // Only where nothing moves (a block exploded at its base point, unturned and unscaled).
    return m == Matrix3d() ? ErrorStatus::eOk : ErrorStatus::eNotApplicable;
}

bool isTextGroup(int code)
{
    return (code >= 1 && code <= 9) || (code >= 300 && code <= 309) || (code >= 410 && code <= 419) ||
           (code >= 430 && code <= 439) || (code >= 470 && code <= 479) || code == 999;
}

void OtherEntity::recodeTexts(int from, int to)
{
    Entity::recodeTexts(from, to);
    recodeGroups(m_groups, from, to);
}

void recodeGroups(OtherEntity::Groups& groups, int from, int to)
{
    OtherEntity::Groups recoded;
    for (const auto& [code, value] : groups)
        recoded.push_back(code, isTextGroup(code) ? recodeText(std::string(value), from, to) : std::string(value));
    groups = std::move(recoded);
}

void KeptGroups::recode(int from, int to)
{
    // (A 9 group names a header variable: no text of the drawing's.)
    for (Groups* groups : {&header, &classes, &objects})
        recodeGroups(*groups, from, to);
    for (auto& [name, groups] : tables)
        recodeGroups(groups, from, to);
    for (auto& [handle, groups] : extras)
        recodeGroups(groups, from, to);
}

}  // namespace cad
