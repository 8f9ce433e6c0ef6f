/*
 * Writes an entity's text groups as binary groups. binaryValueOf keeps a real or integer value as
 * a number only when writing that number back gives the very same text; any other value stays
 * text. packTextGroup writes one group by that choice, and packRuns cuts the groups into runs of
 * kBlocksPerRun blocks, each packed by its own PackedGroupWriter into its own bytes and summary.
 */
#include "cad/files/packedruns.h"

#include "cad/database/dxfformat.h"
#include "cad/entitylist.h"
#include "os/parallel.h"

#include <algorithm>
#include <charconv>

namespace cad {

namespace {

// Whether v is a decimal integer of at most nine digits as to_chars writes it (n: its value).
bool isPlainIntText(std::string_view v, int32_t& n)
{
    const bool negative = !v.empty() && v[0] == '-';
    const size_t digits = v.size() - size_t(negative);
    // to_chars never writes a leading zero or "-0", so "007" and "-0" fail here; the nine-digit
    // limit keeps m within int32 in the loop below.
    if (digits == 0 || digits > 9 || (digits > 1 && v[negative] == '0') || (negative && v[1] == '0'))
        return false;
    int32_t m = 0;
    for (size_t k = negative; k < v.size(); ++k) {
        if (v[k] < '0' || v[k] > '9')
            return false;
        m = m * 10 + (v[k] - '0');
    }
    n = negative ? -m : m;
    return true;
}

// Blocks of groups (of 64 KB, otherentity.cpp) that one run takes.
constexpr size_t kBlocksPerRun = 16;

struct PackedRun {
    std::string bytes;
    PackedRunSummary summary;
};

}  // namespace

BinaryValue binaryValueOf(int code, std::string_view v)
{
    BinaryValue out;
    const char* const end = v.data() + v.size();
    switch (groupKindOf(code)) {
    case GroupKind::Point:
    case GroupKind::Real: {
        double x = 0;
        // When the fast check fails, the value is parsed and written again with numTo, and it
        // stays text unless that gives back exactly v.
        if (!dxf::isPlainNumText(v, x)) {
            // numTo's texts all have a point or an exponent: "7" stays a text.
            if (std::none_of(v.begin(), v.end(), [](char c) { return c == '.' || c == 'e'; }))
                return out;
            const auto r = std::from_chars(v.data(), end, x);
            char text[dxf::kNumSize];
            if (r.ec != std::errc() || r.ptr != end || std::string_view(text, size_t(dxf::numTo(text, x) - text)) != v)
                return out;
        }
        out.kind = BinaryValue::Real;
        out.real = x;
        return out;
    }
    case GroupKind::Integer: {
        int32_t n = 0;
        // Ten-digit values take this path: "2147483647" parses and writes back the same, so it
        // becomes an integer, while "+5" fails in from_chars and stays text.
        if (!isPlainIntText(v, n)) {
            const auto r = std::from_chars(v.data(), end, n);
            char text[16];
            if (r.ec != std::errc() || r.ptr != end
                || std::string_view(text, size_t(std::to_chars(text, text + sizeof text, n).ptr - text)) != v)
                return out;
        }
        out.kind = BinaryValue::Integer;
        out.integer = n;
        return out;
    }
    default: return out;
    }
}

void packTextGroup(PackedGroupWriter& run, int code, std::string_view text)
{
    const BinaryValue v = binaryValueOf(code, text);
    switch (v.kind) {
    case BinaryValue::Real: run.real(code, v.real == 0 ? 0 : v.real); break;  // no -0: its text is "0.0"
    case BinaryValue::Integer: run.integer(code, v.integer); break;
    case BinaryValue::Text: run.text(code, text); break;
    }
}

bool packedInRuns(const OtherEntity::Groups& groups) { return groups.blockCount() > kBlocksPerRun; }

void packRuns(const OtherEntity::Groups& groups,
              const std::function<void(const std::string& run, PackedRunSummary& summary)>& take)
{
    // Rounds up: 33 blocks give 3 runs, the last holding only block 32.
    const size_t runs = (groups.blockCount() + kBlocksPerRun - 1) / kBlocksPerRun;
    os::makeInOrder(
        runs,
        [&groups](size_t k) {
            PackedRun run;
            PackedGroupWriter writer(run.bytes, &run.summary);
            // Clamped so the last run stops at the final block rather than a full kBlocksPerRun
            // past its start.
            const size_t last = std::min(groups.blockCount(), (k + 1) * kBlocksPerRun);
            for (auto it = groups.fromBlock(k * kBlocksPerRun), end = groups.fromBlock(last); it != end; ++it) {
                const auto [code, value] = *it;
                packTextGroup(writer, code, value);
            }
            return run;
        },
        [&take](PackedRun& run) { take(run.bytes, run.summary); });
}

}  // namespace cad
