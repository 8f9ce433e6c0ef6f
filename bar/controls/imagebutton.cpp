/*
 * Paints a push button by hand in four layers: the style's bevel, then an optional image, then a
 * caption, then a dotted focus frame. The Set functions fill the normal and disabled pixmaps and
 * the image size. ImageOrigin and CaptionOrigin read those together with the placement mode.
 * Automatic placement puts the image at the left margin beside a caption, or centres it when there
 * is none. SetImagePos and SetTextPos fix positions and turn automatic placement off. Every setter
 * calls update(), so the next paint uses the new state.
 */
#include "bar/controls/imagebutton.h"

#include "bar/base/bitmapresource.h"
#include "bar/texts/messagetable.h"
#include "ui/draw3d.h"
#include "ui/syscolors.h"

#include <QPainter>
#include <QStyleOptionButton>

namespace {

// Only the RGB bits are compared, so alpha in either colour does not matter. Converting to RGB32
// first makes each pixel one 32-bit QRgb, so a scan line can be walked as an array.
QImage mapColour(QImage image, QRgb from, QRgb to)
{
    image = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((line[x] & 0xFFFFFF) == (from & 0xFFFFFF))
                line[x] = to;
    }
    return image;
}

// A null source, or a zero or negative size, gives a null pixmap, which the callers treat as
// failure. The aspect ratio is ignored, so the result is exactly width x height.
QPixmap scaled(const QPixmap& source, int width, int height)
{
    if (source.isNull() || width <= 0 || height <= 0)
        return {};
    return source.scaled(width, height, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

}  // namespace

CImageButton::CImageButton(QWidget* parent) : QPushButton(parent) {}

CImageButton::CImageButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {}

CImageButton::~CImageButton() = default;

bool CImageButton::SetBitmap(const QPixmap& bitmap, int width, int height)
{
    QPixmap copy = scaled(bitmap, width, height);
    if (copy.isNull())
        return false;
    m_bitmap = copy;
    // The earlier disabled image is dropped, so a disabled button is derived from the new normal
    // image and not from an older resource.
    m_disabledBitmap = QPixmap();
    m_imageSize = QSize(width, height);
    update();
    return true;
}

void CImageButton::ClearBitmap()
{
    m_bitmap = QPixmap();
    m_disabledBitmap = QPixmap();
    m_imageSize = QSize();
    update();
}

bool CImageButton::SetMappedBitmap(int id, int width, int height, const QColor& colour, bool map)
{
    const QImage resource = LoadBitmapResource(id);
    if (resource.isNull())
        return false;
    const QImage normal = map ? mapColour(resource, colour.rgb(), ui::GetSysColor(ui::COLOR_BTNFACE).rgb()) : resource;
    const QImage disabled = map ? mapColour(resource, colour.rgb(), qRgb(255, 255, 255)) : resource;
    QPixmap first = scaled(QPixmap::fromImage(normal), width, height);
    QPixmap second = scaled(QPixmap::fromImage(disabled), width, height);
    // If either scaling fails nothing is stored, and the button keeps its earlier images.
    if (first.isNull() || second.isNull())
        return false;
    m_bitmap = first;
    m_disabledBitmap = second;
    m_imageSize = QSize(width, height);
    update();
    return true;
}

bool CImageButton::SetBitmapResource(int id, int width, int height)
{
    // The empty colour is never read, because map is false.
    return SetMappedBitmap(id, width, height, QColor(), false);
}

QPoint CImageButton::SetImagePos(int x, int y)
{
    const QPoint previous = m_imagePos;
    m_imagePos = QPoint(x, y);
    m_autoPlace = false;
    update();
    return previous;
}

QPoint CImageButton::SetTextPos(int x, int y)
{
    const QPoint previous = m_textPos;
    m_textPos = QPoint(x, y);
    m_autoPlace = false;
    update();
    return previous;
}

QPoint CImageButton::ImageOrigin() const
{
    // The shift halves the spare space: a 40-wide button with a 16-wide image gives cx 12.
    const int cx = (width() - m_imageSize.width()) >> 1;
    const int cy = (height() - m_imageSize.height()) >> 1;
    // With automatic placement the image is centred when there is no caption, and otherwise sits
    // at the left margin so the caption can follow it. It is centred vertically either way.
    QPoint at;
    if (m_autoPlace)
        at = QPoint(text().isEmpty() ? cx : m_leftMargin, cy);
    else
        at = QPoint(m_imagePos.x() == -1 ? cx : m_imagePos.x(), m_imagePos.y() == -1 ? cy : m_imagePos.y());
    return isDown() ? at + QPoint(1, 1) : at;
}

QRect CImageButton::FocusRect() const
{
    const int side = std::min(width(), height());
    // Small buttons scale the inset. A 12-pixel side gives 3, the same as the fixed inset, and an
    // 8-pixel side gives 2.
    const int inset = side < 16 ? side / 4 : 3;
    return rect().adjusted(inset, inset, -inset, -inset);
}

QFont CImageButton::CaptionFont() const
{
    // The face name comes from message 1 of the table. A table without a font height gives an
    // 11-pixel font.
    QFont f(g_messageTable.Get(1));
    f.setPixelSize(g_messageTable.FontHeight() > 0 ? g_messageTable.FontHeight() : 11);
    return f;
}

QPoint CImageButton::CaptionOrigin(const QFontMetrics& fm) const
{
    const int tw = fm.horizontalAdvance(text());
    const int th = fm.height();
    const int cx = (width() - tw) >> 1;
    const int cy = ((height() - th) >> 1) - 1;  // a centred caption sits one pixel higher
    QPoint at;
    if (m_autoPlace && HasImage()) {
        // With an image, the whole block of second margin, image, left margin and caption is
        // centred. For example: width 100, margins 8 and 4, a 16-wide image and a 40-wide caption
        // leave 32 spare, so the caption starts at 8 + 16 + 16 + 4 = 44.
        const int spare = std::max(0, width() - (m_secondMargin + m_imageSize.width() + m_leftMargin + tw));
        at = QPoint(m_secondMargin + spare / 2 + m_imageSize.width() + m_leftMargin, cy);
    } else if (m_autoPlace) {
        at = QPoint(cx, cy);
    } else {
        at = QPoint(m_textPos.x() == -1 ? cx : m_textPos.x(), m_textPos.y() == -1 ? cy : m_textPos.y());
    }
    return isDown() ? at + QPoint(1, 1) : at;
}

void CImageButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const bool enabled = isEnabled();

    QStyleOptionButton face;
    face.initFrom(this);
    face.state |= isDown() ? QStyle::State_Sunken : QStyle::State_Raised;
    // Focus is removed from the bevel's state because the dotted rectangle at the end is drawn by
    // hand.
    face.state &= ~QStyle::State_HasFocus;
    style()->drawControl(QStyle::CE_PushButtonBevel, &face, &p, this);

    if (HasImage()) {
        // Without a mapped disabled image the normal one is used. Either way the style then greys
        // it for the disabled state.
        QPixmap image = enabled || m_disabledBitmap.isNull() ? m_bitmap : m_disabledBitmap;
        if (!enabled) {
            QStyleOption o;
            o.initFrom(this);
            image = style()->generatedIconPixmap(QIcon::Disabled, image, &o);
        }
        p.drawPixmap(ImageOrigin(), image);
    }

    if (!text().isEmpty()) {
        p.setFont(CaptionFont());
        const QFontMetrics fm(p.font());
        const QRect box(CaptionOrigin(fm), QSize(fm.horizontalAdvance(text()), fm.height()));
        if (enabled) {
            p.setPen(ui::GetSysColor(ui::COLOR_BTNTEXT));
            p.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text());
        } else {
            // A disabled caption is drawn embossed: the callback draws the text once for each
            // offset and colour that DrawEmbossed supplies.
            ui::DrawEmbossed([&](QPoint offset, const QColor& colour) {
                p.setPen(colour);
                p.drawText(box.translated(offset), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text());
            });
        }
    }

    if (enabled && hasFocus()) {
        QPen dotted(ui::GetSysColor(ui::COLOR_BTNTEXT), 1, Qt::DotLine);
        p.setPen(dotted);
        p.setBrush(Qt::NoBrush);
        // The rectangle is shrunk by one so the outline drawn with the 1-pixel pen stays within
        // FocusRect.
        p.drawRect(FocusRect().adjusted(0, 0, -1, -1));
    }
}
