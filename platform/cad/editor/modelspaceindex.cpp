#include "cad/editor/modelspaceindex.h"

#include "cad/drawingtext.h"

#include <cmath>
#include <limits>

namespace cad::detail {

namespace {

constexpr float kLargest = std::numeric_limits<float>::max();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// The largest float at or below v, and the smallest at or above it (beyond the floats' range:
// the infinity on that side, or the largest float).
float floatAtOrBelow(double v)
{
    if (!(v > -double(kLargest)))
        return -kInfinity;
    if (v >= double(kLargest))
        return kLargest;
    const float f = float(v);
    return double(f) > v ? std::nextafter(f, -kInfinity) : f;
}

float floatAtOrAbove(double v)
{
    if (!(v < double(kLargest)))
        return kInfinity;
    if (v <= -double(kLargest))
        return -kLargest;
    const float f = float(v);
    return double(f) < v ? std::nextafter(f, kInfinity) : f;
}

}  // namespace

ModelSpaceIndex::Entry ModelSpaceIndex::entry(uint64_t handle, double x0, double y0, double x1, double y1, QRgb color)
{
    return {handle, floatAtOrBelow(x0), floatAtOrBelow(y0), floatAtOrAbove(x1), floatAtOrAbove(y1), color};
}

ModelSpaceIndex::~ModelSpaceIndex() { detach(); }

bool ModelSpaceIndex::isFor(const Database& db) const
{
    // A database made where a closed one was has another serial.
    return m_db == &db && m_serial == db.serial();
}

const std::vector<ModelSpaceIndex::Entry>* ModelSpaceIndex::entries(const Database& db, const Look& look) const
{
    // Texts are measured in the drawing's code page, which changes without telling.
    return m_valid && isFor(db) && m_look == look && m_codePage == textCodePage(&db) ? &m_entries : nullptr;
}

void ModelSpaceIndex::keep(const Database& db, const Look& look, std::vector<Entry>&& entries)
{
    if (!isFor(db)) {
        detach();
        m_db = &db;
        m_serial = db.serial();
        const_cast<Database&>(db).addReactor(this);  // it only listens
    }
    m_codePage = textCodePage(&db);
    m_look = look;
    m_entries = std::move(entries);
    m_valid = true;
    ++m_finds;
}

void ModelSpaceIndex::clear()
{
    detach();
    m_entries = {};
}

void ModelSpaceIndex::detach()
{
    // The database may be gone: then so is its list of reactors.
    if (m_db && Database::fromSerial(m_serial) == m_db)
        const_cast<Database*>(m_db)->removeReactor(this);
    m_db = nullptr;
    m_serial = 0;
    m_valid = false;
}

}  // namespace cad::detail
