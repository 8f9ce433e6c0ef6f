#pragma once
// The process's heap in huge pages where the system gives them on request. A large drawing
// fills tens of megabytes of fresh heap as it is read and first painted; a page fault for each
// 4 KB of it costs more than the work itself on some systems (virtual machines above all), one
// for each 2 MB does not.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>

namespace os {

// Asks for huge pages for the next `bytes` of the heap, and has large blocks (up to 32 MB) taken
// from the heap rather than mapped each on its own; free memory at the heap's top is kept up to
// `bytes`. Call it once, early in main, before threads start. False where it could not be done
// (another allocator, no heap that grows): the heap stays as it was.
bool useHugePagesForHeap(size_t bytes);

constexpr size_t kHugePageBytes = size_t(1) << 21;

// Room for one large block in huge pages where the system gives them (beyond what the heap
// serves, a block is mapped on its own in 4 KB pages otherwise), its size rounded up to whole huge
// pages; freed with std::free. Null when there is no room.
void* allocateInHugePages(size_t bytes);

// The allocator of arrays that may grow to tens of megabytes (the vertices of a polyline read
// from a file): those of a huge page or more in huge pages, smaller ones as usual.
template <class T>
struct HugePageAllocator {
    using value_type = T;
    HugePageAllocator() = default;
    template <class U>
    HugePageAllocator(const HugePageAllocator<U>&)
    {
    }
    T* allocate(size_t n)
    {
        if (n < kHugePageBytes / sizeof(T))
            return std::allocator<T>().allocate(n);
        if (n > SIZE_MAX / sizeof(T))
            throw std::bad_array_new_length();
        void* p = allocateInHugePages(n * sizeof(T));
        if (!p)
            throw std::bad_alloc();
        return static_cast<T*>(p);
    }
    void deallocate(T* p, size_t n)
    {
        if (n < kHugePageBytes / sizeof(T))
            std::allocator<T>().deallocate(p, n);
        else
            std::free(p);
    }
    template <class U>
    bool operator==(const HugePageAllocator<U>&) const
    {
        return true;
    }
};

}  // namespace os
