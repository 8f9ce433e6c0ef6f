#include "dialogunits.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>

#include <algorithm>
#include <cstdlib>

namespace ui {
namespace {

// a * b / c rounded half away from zero, as MulDiv does.
int MulDiv(int a, int b, int c)
{
    const long long n = static_cast<long long>(a) * b;
    const long long q = (std::llabs(n) * 2 + c) / (2LL * c);
    return static_cast<int>(n < 0 ? -q : q);
}

}  // namespace

DialogUnits::DialogUnits(const QFont& font)
{
    const QFontMetrics metrics(font);
    const int letters =
        metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    m_baseX = (letters / 26 + 1) / 2;
    m_baseY = metrics.height();
    if (m_baseX < 1)
        m_baseX = 1;
    if (m_baseY < 1)
        m_baseY = 1;
}

int DialogUnits::ScaledX(int pixels) const
{
    // The average character width of the platform's dialog font at its 8 points.
    constexpr int kPlatformBaseX = 6;
    return MulDiv(pixels, m_baseX, kPlatformBaseX);
}

int DialogUnits::X(int units) const { return MulDiv(units, m_baseX, 4); }

int DialogUnits::Y(int units) const { return MulDiv(units, m_baseY, 8); }

QRect DialogUnits::Rect(int x, int y, int width, int height) const
{
    const int left = X(x), top = Y(y);
    return QRect(left, top, X(x + width) - left, Y(y + height) - top);
}

int DialogUnits::ColumnWidth(QHeaderView& header, int column, int pixels) const
{
    // The style's hint, and the caption between the section's two margins with a gap of 2 pixels
    // either side, as the platform's header keeps a caption off the section's edges, in the font
    // the header shows (a header not shown yet gets it when it is polished).
    header.ensurePolished();
    const QString caption = header.model() ? header.model()->headerData(column, header.orientation()).toString() : QString();
    const int margins = 2 * (header.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header) + 2);
    return std::max({ScaledX(pixels), header.sectionSizeHint(column),
                     header.fontMetrics().horizontalAdvance(caption) + margins});
}

}  // namespace ui
