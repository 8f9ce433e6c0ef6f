#pragma once
// Room for the objects of a drawing that a file reader makes: taken a block at a time, the blocks
// given back whole when the database is cleared or deleted and kept for the next drawing. A
// drawing of a hundred thousand entities otherwise costs as many heap allocations, each with its
// header, and the first touch of every fresh page.
#include "cad/database/byteviewset.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

namespace cad {

class ObjectArena {
public:
    ObjectArena() = default;
    ~ObjectArena();
    ObjectArena(const ObjectArena&) = delete;
    ObjectArena& operator=(const ObjectArena&) = delete;

    // size bytes aligned for any object; null when no memory is left.
    void* allocate(size_t size);
    // Gives every block back (nothing allocated from it may be in use).
    void reset();

    // Whether p lies in a block of an arena: such memory is never freed one object at a time.
    static bool owns(const void* p);

    // While a scope is open, what this thread allocates through allocateInScope comes from the
    // arena given.
    class Scope {
    public:
        explicit Scope(ObjectArena& arena);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        ObjectArena* m_previous;
    };
    // From the open scope's arena; null without one or for a size beyond small objects.
    static void* allocateInScope(size_t size);
    // A copy of bytes that objects only read (a packed block of extended data) in the open scope's
    // arena: one copy for equal bytes, as many objects of a drawing carry the same. Null as
    // allocateInScope.
    static const char* shareInScope(std::string_view bytes);

    // Makes blocks ready for about `bytes` of objects in another thread while the caller does other
    // work (a reader's first pass), and then, while the arena takes them, keeps a few more ready
    // until it ends: the first touch of a fresh page is what a read drawing's objects cost most.
    // The blocks the arena has not taken when it ends go back to the pool.
    class Prefault {
    public:
        Prefault(ObjectArena& arena, size_t bytes);
        ~Prefault();
        Prefault(const Prefault&) = delete;
        Prefault& operator=(const Prefault&) = delete;

    private:
        ObjectArena& m_arena;
        std::atomic<bool> m_stop{false};
        std::thread m_thread;
    };

private:
    char* takeBlock();
    const char* share(std::string_view bytes);

    std::vector<char*> m_blocks;
    std::mutex m_readyLock;
    std::vector<char*> m_ready;  // blocks a prefault made ready
    std::condition_variable m_taken;  // told when the arena takes one of them
    char* m_next = nullptr;
    char* m_end = nullptr;
    ByteViewSet m_shared;  // the shared copies
};

}  // namespace cad
