#pragma once
// The objects of a database by handle, owned. A file's handles mostly run one after the other
// from 1: those that lie densely enough are the index of an object in an array (no allocation
// and no hashing per object, and objects read in order sit side by side); the others are kept
// in a flat table of slots probed from the handle's hash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace cad {

class DbObject;

class ObjectTable {
public:
    ObjectTable() = default;
    ~ObjectTable() { clear(); }
    ObjectTable(const ObjectTable&) = delete;
    ObjectTable& operator=(const ObjectTable&) = delete;

    // The object of a handle (never 0); null when there is none.
    DbObject* find(uint64_t handle) const
    {
        if (handle < m_direct.size() && m_direct[handle])
            return m_direct[handle];
        return m_hashedSize > 0 ? findHashed(handle) : nullptr;
    }
    bool contains(uint64_t handle) const { return find(handle) != nullptr; }
    // Adds obj under a free handle; false (obj still the caller's) when the handle is taken.
    bool insert(uint64_t handle, std::unique_ptr<DbObject>& obj);
    // Puts obj under handle; gives back the object it replaces, if any.
    std::unique_ptr<DbObject> put(uint64_t handle, std::unique_ptr<DbObject> obj);
    // Takes the object of a handle out.
    std::unique_ptr<DbObject> take(uint64_t handle);
    // Room for n objects in all (of handles that run on) without growing.
    void reserve(size_t n);
    size_t size() const { return m_size; }
    // Calls fn with every object, in no particular order; fn must not add or take objects.
    template <class Fn>
    void forEach(Fn&& fn) const
    {
        for (DbObject* o : m_direct)
            if (o)
                fn(*o);
        for (size_t k = 0; m_slots && k <= m_mask; ++k)
            if (m_slots[k].handle != 0)
                fn(*m_slots[k].object);
    }
    // Deletes every object.
    void clear();

private:
    struct Slot {
        uint64_t handle;  // 0: free
        DbObject* object;
    };
    struct Free {
        void operator()(Slot* p) const { std::free(p); }
    };
    DbObject* findHashed(uint64_t handle) const;
    void insertHashed(uint64_t handle, DbObject* obj);
    std::unique_ptr<DbObject> takeHashed(uint64_t handle);
    size_t room() const;  // hashed objects the slots hold before they grow
    size_t home(uint64_t handle) const;
    size_t slotOf(uint64_t handle) const;  // its slot, or the free slot that ends its probe
    void grow(size_t capacity);

    std::vector<DbObject*> m_direct;  // by handle: at most about two entries an object
    std::unique_ptr<Slot[], Free> m_slots;
    size_t m_mask = 0;  // capacity - 1 (a power of two), 0 without slots
    int m_shift = 64;   // 64 - log2(capacity)
    size_t m_hashedSize = 0;
    size_t m_size = 0;
};

}  // namespace cad
