#pragma once
// Which pixels of a picture a paint's dots have lit in the colour being drawn, so that a dot on a
// pixel lit already is left out: a view of a large drawing from afar holds many entities to a
// pixel. A dot lands on the pixel that its point rounds to, and is opaque: leaving it out paints
// the same picture. A paint gives each colour's run a stamp of its own; the stamps need no
// clearing between runs or paints.
#include <QPointF>
#include <QSize>

#include <cmath>
#include <cstdint>
#include <vector>

namespace cad::detail {

class DotStamps {
public:
    // A new run of dots of one colour on a picture of `pixels` (device pixels, `ratio` of them to
    // a pixel of the view).
    void begin(const QSize& pixels, double ratio)
    {
        const size_t size = size_t(std::max(0, pixels.width())) * size_t(std::max(0, pixels.height()));
        if (m_pixels != pixels || m_stamps.size() != size) {
            m_pixels = pixels;
            m_stamps.assign(size, 0);
            m_stamp = 0;
        }
        m_ratio = ratio;
        if (++m_stamp == 0) {
            std::fill(m_stamps.begin(), m_stamps.end(), 0);
            m_stamp = 1;
        }
    }
    // True when the dot lights a pixel not lit in this run yet (or lies off the picture: it is
    // for the painter to clip).
    bool isNew(const QPointF& p)
    {
        const double x = std::floor(p.x() * m_ratio + 0.5), y = std::floor(p.y() * m_ratio + 0.5);
        if (!(x >= 0 && y >= 0 && x < m_pixels.width() && y < m_pixels.height()))
            return true;
        uint8_t& stamp = m_stamps[size_t(y) * size_t(m_pixels.width()) + size_t(x)];
        if (stamp == m_stamp)
            return false;
        stamp = m_stamp;
        return true;
    }

private:
    QSize m_pixels;
    double m_ratio = 1;
    std::vector<uint8_t> m_stamps;
    uint8_t m_stamp = 0;
};

}  // namespace cad::detail
