#include "cad/database/objectarena.h"

#include "os/addresssanitizer.h"

#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <system_error>

namespace cad {

namespace {

// Blocks are as large as the system's huge pages and aligned to them: a block is then one page
// to fault in where the system gives huge pages, and the block of an address is its high bits.
constexpr size_t kBlockShift = 21;
constexpr size_t kBlock = size_t(1) << kBlockShift;
constexpr size_t kLargest = 4096;   // larger objects are the heap's
constexpr size_t kAlign = 16;
constexpr size_t kPoolMax = 256;     // free blocks kept for the next drawing (512 MB)
constexpr size_t kAhead = 2;         // blocks a prefault keeps ready beyond those asked for

// Which blocks of the address space are mapped as arena blocks, a bit each: every object that is
// deleted asks whether it lies in one, so the question is answered without a lock. Bits change
// under the blocks' lock; a part of the map, once made, stays.
class BlockMap {
public:
    // Whether a block's number has a bit (addresses below 2^48).
    static bool fits(uintptr_t number) { return number < kParts * kPartBits; }
    bool test(uintptr_t number) const
    {
        if (!fits(number))
            return false;
        const std::atomic<uint64_t>* part = m_parts[number / kPartBits].load(std::memory_order_acquire);
        return part && (part[number % kPartBits / 64].load(std::memory_order_relaxed) >> (number % 64) & 1);
    }
    // False when no memory is left for the part of the map.
    bool set(uintptr_t number)
    {
        std::atomic<std::atomic<uint64_t>*>& slot = m_parts[number / kPartBits];
        std::atomic<uint64_t>* part = slot.load(std::memory_order_relaxed);
        if (!part) {
            part = new (std::nothrow) std::atomic<uint64_t>[kPartBits / 64]();
            if (!part)
                return false;
            slot.store(part, std::memory_order_release);
        }
        part[number % kPartBits / 64].fetch_or(uint64_t(1) << (number % 64), std::memory_order_relaxed);
        return true;
    }
    void clear(uintptr_t number)
    {
        if (std::atomic<uint64_t>* part = m_parts[number / kPartBits].load(std::memory_order_relaxed))
            part[number % kPartBits / 64].fetch_and(~(uint64_t(1) << (number % 64)), std::memory_order_relaxed);
    }

private:
    static constexpr uintptr_t kPartBits = uintptr_t(1) << 15;  // 64 GB of addresses a part
    static constexpr uintptr_t kParts = uintptr_t(1) << (48 - kBlockShift - 15);
    std::atomic<std::atomic<uint64_t>*> m_parts[kParts] = {};
};

struct Blocks {
    std::mutex lock;
    BlockMap all;  // every block mapped, by its number
    std::vector<char*> free;
};

Blocks& blocks()
{
    static Blocks* b = new Blocks;  // outlives every database, even static ones
    return *b;
}

thread_local ObjectArena* t_currentArena = nullptr;

// A block of its own mapping, aligned to its size. Under a leak checker it comes from the heap
// instead, so that what the objects in it hold is seen; elsewhere the heap's pages around an
// aligned block would be touched for the heap's own bookkeeping, a huge page each where the heap
// has them.
char* mapBlock()
{
    if (os::kAddressSanitizer)
        return static_cast<char*>(std::aligned_alloc(kBlock, kBlock));
    void* m = mmap(nullptr, 2 * kBlock, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (m == MAP_FAILED)
        return nullptr;
    const auto from = reinterpret_cast<uintptr_t>(m), end = from + 2 * kBlock;
    const uintptr_t at = (from + kBlock - 1) & ~(kBlock - 1);
    if (at > from)
        munmap(m, at - from);
    if (end > at + kBlock)
        munmap(reinterpret_cast<void*>(at + kBlock), end - (at + kBlock));
    return reinterpret_cast<char*>(at);
}

void unmapBlock(char* p)
{
    if (os::kAddressSanitizer)
        std::free(p);
    else
        munmap(p, kBlock);
}

char* newBlock()
{
    Blocks& b = blocks();
    {
        const std::lock_guard<std::mutex> guard(b.lock);
        if (!b.free.empty()) {
            char* p = b.free.back();
            b.free.pop_back();
            return p;
        }
    }
    char* p = mapBlock();
    if (!p)
        return nullptr;
    const uintptr_t number = reinterpret_cast<uintptr_t>(p) >> kBlockShift;
    {
        const std::lock_guard<std::mutex> guard(b.lock);
        if (!BlockMap::fits(number) || !b.all.set(number)) {
            // Objects then come from the heap.
            unmapBlock(p);
            return nullptr;
        }
    }
    madvise(p, kBlock, MADV_HUGEPAGE);
    // Its pages at once: faulting them in one at a time as objects fill the block costs several
    // times as much.
    madvise(p, kBlock, MADV_POPULATE_WRITE);
    return p;
}

void freeBlock(char* p)
{
    Blocks& b = blocks();
    const std::lock_guard<std::mutex> guard(b.lock);
    if (b.free.size() < kPoolMax) {
        // Kept for the next drawing; the system may take the pages back when memory runs short.
        madvise(p, kBlock, MADV_FREE);
        b.free.push_back(p);
        return;
    }
    b.all.clear(reinterpret_cast<uintptr_t>(p) >> kBlockShift);
    unmapBlock(p);
}

}  // namespace

ObjectArena::~ObjectArena() { reset(); }

char* ObjectArena::takeBlock()
{
    char* p = nullptr;
    {
        const std::lock_guard<std::mutex> guard(m_readyLock);
        if (!m_ready.empty()) {
            p = m_ready.back();
            m_ready.pop_back();
        }
    }
    if (!p)
        return newBlock();
    m_taken.notify_one();
    return p;
}

ObjectArena::Prefault::Prefault(ObjectArena& arena, size_t bytes) : m_arena(arena)
{
    const size_t blocks = std::min(bytes / kBlock, kPoolMax);
    if (blocks == 0)
        return;
    try {
        m_thread = std::thread([this, blocks] {
            // The blocks for the bytes given, then as many as the arena takes, a few ahead of it.
            for (size_t made = 0; made < kPoolMax; ++made) {
                {
                    std::unique_lock<std::mutex> lock(m_arena.m_readyLock);
                    m_arena.m_taken.wait(lock,
                                         [&] { return m_stop || made < blocks || m_arena.m_ready.size() < kAhead; });
                    if (m_stop)
                        return;
                }
                char* p = newBlock();
                if (!p)
                    return;
                const std::lock_guard<std::mutex> guard(m_arena.m_readyLock);
                m_arena.m_ready.push_back(p);
            }
        });
    } catch (const std::system_error&) {
        // No thread: the blocks are made as they are needed.
    }
}

ObjectArena::Prefault::~Prefault()
{
    {
        const std::lock_guard<std::mutex> guard(m_arena.m_readyLock);
        m_stop = true;
    }
    m_arena.m_taken.notify_all();
    if (m_thread.joinable())
        m_thread.join();
    const std::lock_guard<std::mutex> guard(m_arena.m_readyLock);
    for (char* p : m_arena.m_ready)
        freeBlock(p);
    m_arena.m_ready.clear();
}

void* ObjectArena::allocate(size_t size)
{
    size = (size + kAlign - 1) & ~(kAlign - 1);
    if (size > kLargest)
        return nullptr;
    if (size_t(m_end - m_next) < size) {
        char* block = takeBlock();
        if (!block)
            return nullptr;
        m_blocks.push_back(block);
        m_next = block;
        m_end = block + kBlock;
    }
    void* p = m_next;
    m_next += size;
    return p;
}

const char* ObjectArena::share(std::string_view bytes)
{
    if (const char* kept = m_shared.find(bytes))
        return kept;
    char* p = static_cast<char*>(allocate(bytes.size()));
    if (!p)
        return nullptr;
    std::memcpy(p, bytes.data(), bytes.size());
    m_shared.add({p, bytes.size()});
    return p;
}

void ObjectArena::reset()
{
    m_shared.clear();
    for (char* block : m_blocks)
        freeBlock(block);
    m_blocks.clear();
    m_next = m_end = nullptr;
}

bool ObjectArena::owns(const void* p) { return blocks().all.test(reinterpret_cast<uintptr_t>(p) >> kBlockShift); }

ObjectArena::Scope::Scope(ObjectArena& arena) : m_previous(t_currentArena) { t_currentArena = &arena; }

ObjectArena::Scope::~Scope() { t_currentArena = m_previous; }

void* ObjectArena::allocateInScope(size_t size) { return t_currentArena ? t_currentArena->allocate(size) : nullptr; }

const char* ObjectArena::shareInScope(std::string_view bytes) { return t_currentArena ? t_currentArena->share(bytes) : nullptr; }

}  // namespace cad
