#include "cad/database.h"

#include <mutex>
#include <unordered_set>

namespace cad {

const std::string& SharedName::intern(const std::string& name)
{
    // Never emptied: the names of the drawings a process reads are few. Nodes do not move.
    static std::mutex lock;
    static std::unordered_set<std::string> names;
    // A reader gives the same name to entity after entity.
    thread_local const std::string* last = nullptr;
    if (last && *last == name)
        return *last;
    const std::lock_guard<std::mutex> guard(lock);
    last = &*names.insert(name).first;
    return *last;
}

}  // namespace cad
