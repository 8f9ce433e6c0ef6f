/*
 * Keeps one mouse-transparent label as the drag picture, reused across drags while the parent
 * stays the same.
 */
#include "bar/controls/dragimage.h"

#include <QLabel>

CDragImage::~CDragImage()
{
    delete m_label;
}

void CDragImage::Begin(QWidget* parent, const QPixmap& picture, const QPoint& hotSpot, const QPoint& point)
{
    if (m_label && m_label->parentWidget() != parent)
        delete m_label;
    if (!m_label) {
        m_label = new QLabel(parent);
        m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    m_hotSpot = hotSpot;
    m_label->setPixmap(picture);
    m_label->resize(picture.size());
    // The label's corner sits one hot spot before the point: hot spot (8, 8) at (100, 40) places
    // it at (92, 32).
    m_label->move(point - m_hotSpot);
    m_label->show();
    m_label->raise();
}

void CDragImage::Move(const QPoint& point)
{
    if (!IsShown())
        return;
    m_label->move(point - m_hotSpot);
    m_label->update();
}

void CDragImage::End()
{
    if (m_label)
        m_label->hide();
}

bool CDragImage::IsShown() const
{
    return m_label && m_label->isVisible();
}
