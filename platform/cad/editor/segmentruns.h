#pragma once
// The segments of a path, each starting where the one before ended, joined into runs that stray
// no further than a tolerance (a fraction of a device pixel) from one straight line, so that a
// run is drawn as one segment: a polyline of millions of vertices seen from afar, or a long
// straight stretch of short segments, costs the pen as many segments as it shows. Every point of
// a run lies within the tolerance of the segment drawn for it, so the pixels lit are those of the
// path drawn segment by segment, give or take one at an edge.
#include <QPointF>

#include <algorithm>
#include <cmath>

namespace cad::detail {

class SegmentRuns {
public:
    explicit SegmentRuns(double tolerance = 0.25) : m_tolerance(tolerance) {}

    // Takes the segment a-b; `draw(from, to)` is called for each run that it ends.
    template <class Draw>
    void add(const QPointF& a, const QPointF& b, Draw&& draw)
    {
        // Exactly where the last ended (QPointF's == allows for rounding, and costs more).
        if (!m_open || a.x() != m_last.x() || a.y() != m_last.y()) {
            end(draw);
            start(a);
        }
        extend(b, draw);
    }

    // Draws the run being gathered, if any.
    template <class Draw>
    void end(Draw&& draw)
    {
        if (!m_open)
            return;
        m_open = false;
        if (!m_aimed)
            draw(m_origin, m_last);
        else
            draw(m_origin + m_direction * m_back, m_origin + m_direction * m_forth);
    }

private:
    void start(const QPointF& a)
    {
        m_open = true;
        m_aimed = false;
        m_origin = m_last = a;
        m_back = m_forth = 0;
    }

    template <class Draw>
    void extend(const QPointF& q, Draw&& draw)
    {
        const QPointF v = q - m_origin;
        if (!m_aimed) {
            // Until a point leaves the tolerance about the origin the run has no direction.
            const double length = std::hypot(v.x(), v.y());
            m_last = q;
            if (length > m_tolerance) {
                m_aimed = true;
                m_direction = v / length;
                m_forth = length;
            }
            return;
        }
        const double along = v.x() * m_direction.x() + v.y() * m_direction.y();
        const double off = v.x() * m_direction.y() - v.y() * m_direction.x();
        if (std::fabs(off) <= m_tolerance) {
            m_forth = std::max(m_forth, along);
            m_back = std::min(m_back, along);
            m_last = q;
            return;
        }
        // The point turns away: the run ends where the path last was, and the next starts there.
        const QPointF from = m_last;
        end(draw);
        start(from);
        extend(q, draw);
    }

    double m_tolerance;
    bool m_open = false, m_aimed = false;
    QPointF m_origin, m_last, m_direction;
    double m_back = 0, m_forth = 0;
};

}  // namespace cad::detail
