/*
 * Builds the window that holds the BOM tree list, and the row and sort-mark pictures cut from
 * bitmap strips. The header's font and height come from the message table, and a dragged sideways
 * scroll thumb comes to rest on multiples of 6 pixels. MakeBomFrame gives a frame its row pictures
 * and eight columns; RecalcLayout keeps the tree filling the frame on construction and on each
 * resize.
 */
#include "bom/tree/columntreeframe.h"

#include "bar/base/bitmapresource.h"
#include "bar/texts/messagetable.h"
#include "bom/tree/columntree.h"
#include "bom/tree/sortheaderctrl.h"
#include "ui/imagelist.h"

#include <QFont>
#include <QFontMetrics>
#include <QIcon>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

namespace {

// Cuts the strip into 16-pixel-wide images from the left, each as tall as the strip; a remainder
// narrower than 16 is dropped, so a 40-pixel strip gives two images.
ui::ImageList StripImages(int bitmap, QRgb mask)
{
    ui::ImageList list(16, 16, ui::ILC_COLOR24 | ui::ILC_MASK, 10);
    const QImage strip = LoadBitmapResource(bitmap);
    for (int x = 0; x + 16 <= strip.width(); x += 16)
        list.Add(strip.copy(x, 0, 16, strip.height()), mask);
    return list;
}

}  // namespace

QList<QIcon> BomRowImages()
{
    const ui::ImageList list = StripImages(302, qRgb(255, 255, 255));
    QList<QIcon> icons;
    for (int i = 0; i < list.GetImageCount(); ++i)
        icons << QIcon(list.Pixmap(i));
    return icons;
}

CColumnTreeFrame::CColumnTreeFrame(QWidget* parent) : QWidget(parent)
{
    m_tree = new CColumnTree(this);
    // The titles in the message table's small font.
    QFont font(g_messageTable.Get(1));
    font.setPixelSize(g_messageTable.FontHeight());
    m_tree->Header()->setFont(font);
    m_tree->Header()->setFixedHeight(QFontMetrics(font).height() + 4);
    // The sort marks (bitmap 300), black transparent.
    const ui::ImageList marks = StripImages(300, qRgb(0, 0, 0));
    // The two marks sit side by side in one 32-pixel strip; with fewer than two, the header gets
    // no sort images.
    if (marks.GetImageCount() >= 2) {
        QPixmap strip(32, marks.ImageSize().height());
        strip.fill(Qt::transparent);
        QPainter painter(&strip);
        painter.drawPixmap(0, 0, marks.Pixmap(0));
        painter.drawPixmap(16, 0, marks.Pixmap(1));
        painter.end();
        m_tree->Header()->SetSortImageList(strip);
    }
    QScrollBar* bar = m_tree->horizontalScrollBar();
    bar->setSingleStep(6);
    // Only a dragged thumb is snapped. The limit passed is maximum + 1, so the thumb can still
    // reach the maximum.
    connect(bar, &QAbstractSlider::actionTriggered, this, [bar](int action) {
        if (action == QAbstractSlider::SliderMove)
            bar->setSliderPosition(ThumbPosition(bar->sliderPosition(), bar->maximum() + 1));
    });
    RecalcLayout();
}

int CColumnTreeFrame::NextMultiple(int value, int step)
{
    // For 7 and step 6, 7 / 6 + 1 = 2 gives 12; a value of 12 moves on to 18, and -7 gives (-1 +
    // 1) * 6 = 0.
    if (value == 0 || step <= 0)
        return value;
    return (value / step + 1) * step;
}

int CColumnTreeFrame::ThumbPosition(int position, int limit)
{
    // With maximum 100, a drag to 97 snaps to 102 and is clamped to 100.
    return std::clamp(NextMultiple(position, 6), 0, std::max(0, limit - 1));
}

void CColumnTreeFrame::RecalcLayout()
{
    m_tree->setGeometry(rect());
}

void CColumnTreeFrame::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    RecalcLayout();
}

CColumnTreeFrame* CColumnTreeFrame::MakeBomFrame(QWidget* parent, int32_t pageIndex, int generalBom)
{
    auto* frame = new CColumnTreeFrame(parent);
    frame->setObjectName(QStringLiteral("BomTreeFrame%1").arg(6500 + pageIndex));
    CColumnTree* tree = frame->Tree();
    tree->SetRowImages(BomRowImages());
    static constexpr int kWidths[] = {60, 60, 50, 50, 50, 50, 50, 50};
    for (int i = 0; i < 8; ++i)
        tree->InsertColumn(i, g_messageTable.Get(175 + i), 0, kWidths[i]);
    // The widths scale with the Latin letters of the font in use, and a Chinese font's Han
    // characters can be wider against them than the platform's were: the titles of the columns
    // the rows fill still show whole.
    for (int i = 0; i < 5; ++i)
        tree->setColumnWidth(i, std::max(tree->GetColumnWidth(i), tree->Header()->TitleWidth(i)));
    frame->m_generalBom = generalBom;
    return frame;
}
