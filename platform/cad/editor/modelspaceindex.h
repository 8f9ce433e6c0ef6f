#pragma once
// The boxes and colours of a drawing's model space entities as a paint found them (PaintCache),
// kept until the drawing tells of a change: a repaint passes over what lies outside the view and
// shows what is too small to see as a dot without opening those entities.
#include "cad/database.h"

#include <QRgb>

#include <cstdint>
#include <vector>

namespace cad::detail {

class ModelSpaceIndex : public DatabaseReactor {
public:
    struct Entry {
        uint64_t handle;
        float x0, y0, x1, y1;  // world, rounded outwards: the box holds the entity's
        QRgb color;
    };
    // The world box (x0, y0)-(x1, y1) as an entry keeps it.
    static Entry entry(uint64_t handle, double x0, double y0, double x1, double y1, QRgb color);
    // What the entries depend on beyond the drawing itself.
    struct Look {
        QRgb foreground = 0;
        bool monochrome = false;
        bool operator==(const Look&) const = default;
    };

    ModelSpaceIndex() = default;
    ~ModelSpaceIndex() override;
    ModelSpaceIndex(const ModelSpaceIndex&) = delete;
    ModelSpaceIndex& operator=(const ModelSpaceIndex&) = delete;

    // The entries of db's model space painted so, when they are kept; null when they are to be found.
    const std::vector<Entry>* entries(const Database& db, const Look& look) const;
    // Keeps what a paint found, and listens to the drawing for changes.
    void keep(const Database& db, const Look& look, std::vector<Entry>&& entries);
    void clear();
    uint64_t finds() const { return m_finds; }

    void objectAppended(const Database*, const DbObject*) override { m_valid = false; }
    void objectModified(const Database*, const DbObject*) override { m_valid = false; }
    void objectErased(const Database*, const DbObject*, bool) override { m_valid = false; }

private:
    bool isFor(const Database& db) const;
    void detach();

    const Database* m_db = nullptr;
    int32_t m_serial = 0;
    int m_codePage = 0;
    Look m_look;
    bool m_valid = false;
    std::vector<Entry> m_entries;
    uint64_t m_finds = 0;
};

}  // namespace cad::detail
