// Where the kept groups of an object stand among its own, and the handles the file gave what the
// host keeps no object for.
#include "cad/database/keptgroups.h"

#include "cad/database/dxfformat.h"

#include <algorithm>

namespace cad {

void KeptGroups::interleave(const DxfGroups& own, const Groups* extras,
                            const std::function<void(int code, std::string_view value)>& out)
{
    if (!extras) {
        for (const DxfGroup& x : own)
            out(x.code, x.value);
        return;
    }
    // The runs of kept groups, each with the group it stood after.
    struct Run {
        int code = 0, n = 0;
        std::vector<std::pair<int, std::string_view>> groups;
        bool written = false;
    };
    std::vector<Run> runs;
    for (const auto& [code, value] : *extras) {
        if (code == kPlace) {
            Run& run = runs.emplace_back();
            const size_t blank = value.find(' ');
            run.code = int(dxf::toLong(std::string(value.substr(0, blank))));
            run.n = blank == std::string_view::npos ? 0 : int(dxf::toLong(std::string(value.substr(blank + 1))));
        } else if (!runs.empty()) {
            runs.back().groups.emplace_back(code, value);
        }
    }
    const auto write = [&out](Run& run) {
        for (const auto& [code, value] : run.groups)
            out(code, value);
        run.written = true;
    };
    std::vector<std::pair<int, int>> seen;
    for (const DxfGroup& x : own) {
        out(x.code, x.value);
        auto it = std::find_if(seen.begin(), seen.end(), [&](const auto& s) { return s.first == x.code; });
        if (it == seen.end())
            it = seen.insert(seen.end(), {x.code, 0});
        ++it->second;
        for (Run& run : runs)
            if (!run.written && run.code == x.code && run.n == it->second)
                write(run);
    }
    for (Run& run : runs)
        if (!run.written)
            write(run);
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
