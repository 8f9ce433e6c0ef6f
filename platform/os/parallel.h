#pragma once
// Work split in parts made side by side on threads of their own and taken in order.
#include <algorithm>
#include <cstddef>
#include <deque>
#include <future>
#include <system_error>
#include <thread>

namespace os {

// Makes the parts 0 to count - 1 (make(k)), a few at a time (as many as there are processors),
// each on a thread of its own, and gives each to take in their order on the caller's thread; so
// what waits to be taken stays small. A part is made on the caller's thread when no other thread
// can be had. What make or take throws is thrown here, once the parts being made are done.
template <class Make, class Take>
void makeInOrder(size_t count, Make make, Take take)
{
    using Part = decltype(make(size_t(0)));
    const size_t window = std::max(1u, std::thread::hardware_concurrency());
    std::deque<std::future<Part>> making;
    size_t next = 0;
    const auto start = [&] {
        const size_t k = next++;
        try {
            making.push_back(std::async(std::launch::async, make, k));
        } catch (const std::system_error&) {
            making.push_back(std::async(std::launch::deferred, make, k));
        }
    };
    while (next < count && making.size() < window)
        start();
    while (!making.empty()) {
        Part part = making.front().get();
        making.pop_front();
        if (next < count)
            start();
        take(part);
    }
}

}  // namespace os
