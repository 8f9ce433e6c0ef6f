#include "cad/database.h"
#include "cad/database/nameindex.h"

#include <deque>
#include <iterator>
#include <mutex>
#include <string_view>

namespace cad {

namespace {

// The names, never emptied (the names of the drawings a process reads are few) and never moved,
// found through an index of their hashes: a drawing of many layers adds its names without a node
// each, and a probe compares a name only when the hashes agree.
class SharedNameStore {
public:
    const std::string* intern(std::string_view name)
    {
        // (The index folds case: names that differ in case only are candidates, told apart here.)
        const uint32_t known = m_index.find(name, [&](uint32_t k) { return m_names[k - 1] == name; });
        if (known != 0)
            return &m_names[known - 1];
        m_names.emplace_back(name);
        m_index.insert(name, uint32_t(m_names.size()));
        return &m_names.back();
    }

private:
    std::deque<std::string> m_names;
    NameIndex m_index;  // the place of each in m_names, counted from 1
};

}  // namespace

const std::string& SharedName::intern(const std::string& name)
{
    static std::mutex lock;
    static SharedNameStore names;
    // A reader gives the same few names (a layer, a linetype, a style) to entity after entity.
    thread_local const std::string* recent[4] = {};
    thread_local unsigned next = 0;
    for (const std::string* r : recent)
        if (r && *r == name)
            return *r;
    const std::lock_guard<std::mutex> guard(lock);
    const std::string* found = names.intern(name);
    recent[next++ % std::size(recent)] = found;
    return *found;
}

}  // namespace cad
