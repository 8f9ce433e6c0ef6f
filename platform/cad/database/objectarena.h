#pragma once
// Room for the objects of a drawing that a file reader makes: taken a block at a time, the blocks
// given back whole when the database is cleared or deleted and kept for the next drawing. A
// drawing of a hundred thousand entities otherwise costs as many heap allocations, each with its
// header, and the first touch of every fresh page.
#include <cstddef>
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

private:
    std::vector<char*> m_blocks;
    char* m_next = nullptr;
    char* m_end = nullptr;
};

}  // namespace cad
