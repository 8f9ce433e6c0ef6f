#pragma once
// Telling a list of reactors of an event. A reactor may add or remove reactors while it is told:
// a copy is walked and the ones removed meanwhile are skipped. A reactor's failure stops neither
// the others nor the caller.
#include <algorithm>
#include <vector>

namespace cad::detail {

template <class Reactor, class Fn>
void notifyReactors(const std::vector<Reactor*>& reactors, Fn fn)
{
    const std::vector<Reactor*> now = reactors;
    for (Reactor* r : now) {
        if (std::find(reactors.begin(), reactors.end(), r) == reactors.end())
            continue;
        try {
            fn(r);
        } catch (...) {
            // A reactor's failure stays in the reactor.
        }
    }
}

}  // namespace cad::detail
