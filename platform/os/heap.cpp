#include "os/heap.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace os {

bool useHugePagesForHeap(size_t bytes)
{
#if defined(__GLIBC__) && defined(MADV_HUGEPAGE)
    constexpr uintptr_t kHuge = uintptr_t(1) << 21;
    constexpr int kLargestFromHeap = 32 << 20;
    if (bytes < 2 * kHuge || bytes > (size_t(1) << 30))
        return false;
    // Large blocks from the heap: each mapped on its own would be fresh 4 KB pages again.
    if (mallopt(M_MMAP_THRESHOLD, kLargestFromHeap) != 1 || mallopt(M_TOP_PAD, int(bytes)) != 1)
        return false;
    // The heap grows by `bytes` beyond a block larger than what its top holds, and keeps them once
    // the block is freed.
    const auto before = reinterpret_cast<uintptr_t>(sbrk(0));
    // (volatile: a block that nothing uses may otherwise be left unasked for)
    void* volatile block = std::malloc(size_t(kLargestFromHeap) / 2);
    std::free(block);
    const auto after = reinterpret_cast<uintptr_t>(sbrk(0));
    // The heap's new part, whole huge pages of it (another allocator does not use this heap).
    const uintptr_t from = (before + kHuge - 1) & ~(kHuge - 1), to = after & ~(kHuge - 1);
    if (before == uintptr_t(-1) || after == uintptr_t(-1) || to <= from || to - from < bytes / 2)
        return false;
    return madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE) == 0;
#else
    (void)bytes;
    return false;
#endif
}

void* allocateInHugePages(size_t bytes)
{
    if (bytes > SIZE_MAX - kHugePageBytes)
        return nullptr;
    const size_t rounded = (bytes + kHugePageBytes - 1) / kHugePageBytes * kHugePageBytes;
    void* p = std::aligned_alloc(kHugePageBytes, rounded);
#if defined(MADV_HUGEPAGE)
    if (p)
        madvise(p, rounded, MADV_HUGEPAGE);
#endif
    return p;
}

}  // namespace os
