// CDIBSection: the clipboard. A copy puts a picture on the clipboard (Indexed8 with the colour
// table for palette images); a paste draws the clipboard's picture into the image, each of its
// colours matched to the image's colour table, after that table has taken the picture's own
// palette when the paste adopts it.
#include "iconeditor/image/dibsection.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHash>
#include <QMimeData>

namespace {

QClipboard* Clipboard()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
}

QImage ClipboardImage()
{
    QClipboard* clipboard = Clipboard();
    return clipboard ? clipboard->image() : QImage();
}

}  // namespace

bool CDIBSection::IsPasteAvailable()
{
    QClipboard* clipboard = Clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    return data && data->hasImage();
}

QSize CDIBSection::GetClipboardSize()
{
    const QImage picture = ClipboardImage();
    return picture.isNull() ? QSize(0, 0) : picture.size();
}

bool CDIBSection::CopyToClipboard(const QRect* rect) const
{
    QClipboard* clipboard = Clipboard();
    if (IsEmpty() || !clipboard)
        return false;
    const QRect part = (rect ? rect->normalized() : GetRect()) & GetRect();
    if (part.isEmpty())
        return false;
    QImage picture = ToImage().copy(part);
    if (!m_colourCount)
        picture = picture.convertToFormat(QImage::Format_RGB32);
    clipboard->setImage(picture);
    return true;
}

// Draws the picture at the clip rectangle's top-left corner with its own size, clipped to that
// rectangle and to the image, each colour matched once.
bool CDIBSection::PasteImage(const QImage& picture, const QRect& clip)
{
    const QRect area = QRect(clip.topLeft(), picture.size()) & clip & GetRect();
    QHash<QRgb, uint32_t> matched;
    for (int y = area.top(); y <= area.bottom() && !area.isEmpty(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb c = picture.pixel(x - clip.left(), y - clip.top()) | 0xFF000000;
            auto it = matched.constFind(c);
            if (it == matched.cend())
                it = matched.insert(c, MapColour(RGB(qRed(c), qGreen(c), qBlue(c))));
            SetPixelValue(x, y, *it);
        }
    Changed();
    return true;
}

bool CDIBSection::AdoptPalette(const QImage& picture)
{
    const QList<QRgb> own = picture.colorTable();
    if (!m_colourCount || own.isEmpty())
        return false;
    QList<QRgb> table = GetColourTableRgb();
    for (qsizetype i = 0; i < table.size() && i < own.size(); ++i)
        table[i] = own[i] | 0xFF000000;
    return SetPalette(table);
}

bool CDIBSection::PasteBitmap(const QRect* rect, bool adoptPalette)
{
    if (IsEmpty())
        return false;
    const QImage picture = ClipboardImage();
    if (picture.isNull())
        return false;
    if (adoptPalette)
        AdoptPalette(picture);
    return PasteImage(picture, rect ? rect->normalized() : GetRect());
}

bool CDIBSection::PasteTransparent(const QRect* rect, COLORREF colour, bool adoptPalette)
{
    if (IsEmpty())
        return false;
    const QRect clip = rect ? rect->normalized() : GetRect();
    CDIBSection temporary;
    const QList<QRgb> table = GetColourTableRgb();
    if (!temporary.Create(clip.width(), clip.height(), 1, GetBitCount(), {}, m_colourCount ? &table : nullptr))
        return false;
    // The palette is adopted before the fill, so that the left-out colour is one of the table
    // that the picture is drawn with.
    if (adoptPalette)
        temporary.AdoptPalette(ClipboardImage());
    temporary.FillAll(colour);
    const QRect whole = temporary.GetRect();
    if (!temporary.PasteBitmap(&whole, false))
        return false;
    if (adoptPalette && m_colourCount && temporary.GetColourTableRgb() != GetColourTableRgb()) {
        // The pixels already here keep their colours, as near as the adopted table has them.
        CDIBSection before;
        before.CopyFrom(*this);
        SetPalette(temporary.GetColourTableRgb());
        CopyRect(before, before.GetRect(), QPoint(0, 0));
    }
    return CopyRect(temporary, whole, clip.topLeft(), colour);
}
