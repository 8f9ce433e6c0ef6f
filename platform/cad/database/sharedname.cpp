#include "cad/database.h"

#include <iterator>
#include <mutex>
#include <unordered_set>

namespace cad {

const std::string& SharedName::intern(const std::string& name)
{
    // Never emptied: the names of the drawings a process reads are few. Nodes do not move.
    static std::mutex lock;
    static std::unordered_set<std::string> names;
    // A reader gives the same few names (a layer, a linetype, a style) to entity after entity.
    thread_local const std::string* recent[4] = {};
    thread_local unsigned next = 0;
    for (const std::string* r : recent)
        if (r && *r == name)
            return *r;
    const std::lock_guard<std::mutex> guard(lock);
    const std::string* found = &*names.insert(name).first;
    recent[next++ % std::size(recent)] = found;
    return *found;
}

}  // namespace cad
