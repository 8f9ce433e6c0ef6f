// Dragging a block out of the list: the picture follows the cursor, and a release anywhere
// outside the list inserts the block into the drawing at that point.
#include "blockfolders/blocklistctrl.h"

#include "blockfolders/blockinsertion.h"
#include "cad/editor.h"
#include "cad/inputstream.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

namespace {

// The item's picture with its name beside it, as the list draws the item.
QPixmap DragPicture(const QPixmap& picture, const QString& name, const QFont& font)
{
    const QFontMetrics metrics(font);
    const QSize text = metrics.size(Qt::TextSingleLine, name);
    const int height = std::max(picture.height(), text.height());
    QPixmap image(picture.width() + 4 + text.width() + 2, height);
    image.fill(Qt::white);
    QPainter painter(&image);
    if (!picture.isNull())
        painter.drawPixmap(0, (height - picture.height()) / 2, picture);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRect(picture.width() + 4, 0, text.width() + 2, height), Qt::AlignLeft | Qt::AlignVCenter, name);
    return image;
}

}  // namespace

void CBlockListCtrl::OnBeginDrag(const QPoint& actionPoint)
{
    // The insertion of the last drop still waits for input on the command line.
    if (m_inserting)
        return;
    delete m_dragImage;
    m_dragImage = nullptr;
    m_dragItem = HitTest(actionPoint);
    if (m_dragItem < 0)
        return;
    const ui::ImageList& images = m_smallIcon ? m_smallImages : m_largeImages;
    m_dragImage = new QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
    m_dragImage->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_dragImage->setWindowOpacity(0.7);
    m_dragImage->setPixmap(DragPicture(images.Pixmap(GetItemImage(m_dragItem)), GetItemText(m_dragItem), font()));
    m_dragImage->adjustSize();
    m_dragImage->move(mapToGlobal(actionPoint));
    m_dragImage->show();
    // An escape ends whatever the command line is asking, so the drop can insert.
    cad::postCommand(QString(QChar(cad::kEscape)));
    grabMouse();
}

void CBlockListCtrl::OnDragMove(const QPoint& globalPos)
{
    if (m_dragImage)
        m_dragImage->move(globalPos);
}

void CBlockListCtrl::OnLButtonUp(const QPoint& globalPos)
{
    if (!m_dragImage)
        return;
    if (QWidget::mouseGrabber() == this)
        releaseMouse();
    delete m_dragImage;
    m_dragImage = nullptr;
    // A drop on the list itself does nothing.
    if (rect().contains(mapFromGlobal(globalPos)))
        return;
    if (m_dragItem < 0)
        return;
    const QString name = GetItemText(m_dragItem);
    const QString bidPath = FolderFile(name + QStringLiteral(".bid"));
    QPoint pixel = globalPos;
    if (QWidget* view = cad::acadDwgView())
        pixel = view->mapFromGlobal(globalPos);
    // The insertion waits for input and lets events run: the list may be gone when it returns.
    QPointer<CBlockListCtrl> self(this);
    m_inserting = true;
    try {
        InsertDroppedBlock(pixel.x(), pixel.y(), bidPath, m_drawingFolder, name);
    } catch (...) {
    }
    if (!self)
        return;
    m_inserting = false;
    m_dragItem = -1;
}

void CBlockListCtrl::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragImage)
        OnDragMove(event->globalPosition().toPoint());
    QWidget::mouseMoveEvent(event);
}

void CBlockListCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_dragImage) {
        OnLButtonUp(event->globalPosition().toPoint());
        return;
    }
    QWidget::mouseReleaseEvent(event);
}
