#pragma once
// Where the groups of a .dwg of the host's layout lie: the tests that damage a record or the table
// of names find them by walking the groups, not by searching for bytes that may occur anywhere.
#include <QByteArray>

#include <cstdint>
#include <cstring>
#include <vector>

namespace dwgtest {

inline uint32_t U32At(const QByteArray& b, qsizetype at)
{
    uint32_t v = 0;
    if (at >= 0 && at + 4 <= b.size())
        std::memcpy(&v, b.constData() + at, 4);
    return v;
}

struct DrawingGroups {
    qsizetype names = -1;               // the table of names' payload (its count first)
    std::vector<qsizetype> recordGroups;  // where each direct record's group starts
    std::vector<qsizetype> records;       // and its record (the kind byte first)
    std::vector<qsizetype> packed;        // where each run of packed groups starts (its size before)
    std::vector<qsizetype> starts;        // where each group starts, and where the last ends
};

inline DrawingGroups DrawingGroupsOf(const QByteArray& file)
{
    DrawingGroups g;
    const qsizetype end = qsizetype(U32At(file, 17)) + qsizetype(U32At(file, 21));
    for (qsizetype at = U32At(file, 17); at + 5 <= end && end <= file.size();) {
        const qsizetype group = at;
        g.starts.push_back(group);
        const int kind = file.at(at + 4);
        at += 5;
        if (kind == 1 || kind == 2) {  // a real, an integer
            at += kind == 1 ? 8 : 4;
            continue;
        }
        if (kind == 3) {
            g.recordGroups.push_back(group);
            g.records.push_back(at + 4);
        } else if (kind == 4) {
            g.names = at + 4;
        } else if (kind == 5) {
            g.packed.push_back(at + 4);
        }
        at += 4 + qsizetype(U32At(file, at));
        if (at == end)
            g.starts.push_back(at);
    }
    return g;
}

}  // namespace dwgtest
