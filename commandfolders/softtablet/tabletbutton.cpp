/*
 * Drives one tablet button: ShowItem puts the linked item's name and image on it, and the mouse
 * handlers tell a click from a drag. A left press grabs the mouse and arms m_pressed. The
 * kDragMoves-th move starts the drag image and later moves carry it along. The release then either
 * drops the button through the pane's MoveSelectedTo or runs the item. A right press selects the
 * button and asks the pane for the menu.
 */
#include "commandfolders/softtablet/tabletbutton.h"

#include "bar/base/loadbmpfile.h"
#include "bar/drawing/runners.h"
#include "commandfolders/items/tabletitem.h"
#include "commandfolders/softtablet/tabletpane.h"

#include <QBitmap>
#include <QMouseEvent>

CTabletButton::CTabletButton(const QString& caption, CTabletPane* pane) : CImageButton(caption, pane), m_pane(pane)
{
    setFocusPolicy(Qt::NoFocus);
}

CTabletButton::~CTabletButton() = default;

void CTabletButton::ShowItem()
{
    if (!m_item)
        return;
    setText(m_item->GetName());
    QPixmap bitmap;
    const QString path = m_item->FilePath(m_item->GetImage());
    // An empty path or an image that fails to load clears the bitmap, leaving only the caption.
    if (!path.isEmpty() && LoadBmpFile(path, bitmap))
        SetBitmap(bitmap, bitmap.width(), bitmap.height());
    else
        ClearBitmap();
    SetImagePos(-1, m_pane->BmpPos());
    SetTextPos(-1, m_pane->TextPos());
    update();
}

void CTabletButton::Run()
{
    // Without an item, running does nothing.
    if (m_item)
        RunItemCommand(m_item->ProgramPath(), m_item->GetGroupFolder(), m_item->GetFolder(), m_item->GetCommand());
}

void CTabletButton::BeginDrag(const QPoint& panePoint)
{
    // The drag image: the button's face on white, black left out, held by its centre.
    QPixmap face(size());
    face.fill(Qt::white);
    render(&face);
    // The black pixels of the face become transparent in the drag image.
    face.setMask(face.createMaskFromColor(Qt::black));
    m_dragImage.Begin(m_pane, face, QPoint(face.width() / 2, face.height() / 2), panePoint);
}

void CTabletButton::mousePressEvent(QMouseEvent* event)
{
    // Selecting on every press makes a right click, and the menu commands after it, act on this
    // button.
    m_pane->SelectButton(m_index);
    if (event->button() == Qt::RightButton) {
        emit m_pane->menuRequested(mapTo(m_pane, event->position().toPoint()));
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    m_moves = 0;
    // The grab makes the moves and the release reach this button even when the pointer leaves it.
    grabMouse();
    m_pressed = true;
    setDown(true);
}

void CTabletButton::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressed)
        return;
    const QPoint panePoint = mapTo(m_pane, event->position().toPoint());
    ++m_moves;
    // With kDragMoves 5, moves 1 to 4 do nothing, move 5 begins the drag and moves from 6 on carry
    // the image; a release after 4 moves runs the item.
    if (m_moves == kDragMoves)
        BeginDrag(panePoint);
    else if (m_moves > kDragMoves)
        m_dragImage.Move(panePoint);
}

void CTabletButton::mouseReleaseEvent(QMouseEvent* event)
{
    // A release of another button, or one without an armed press, is ignored.
    if (!m_pressed || event->button() != Qt::LeftButton)
        return;
    const QPoint panePoint = mapTo(m_pane, event->position().toPoint());
    // The result is taken before m_moves is reset.
    const bool dragged = m_moves >= kDragMoves;
    m_moves = 0;
    m_pressed = false;
    setDown(false);
    releaseMouse();
    // Nothing may leave an event handler: a failure is reported where it happens.
    try {
        // The selection is set again so that MoveSelectedTo moves this button.
        m_pane->SelectButton(m_index);
        if (dragged) {
            m_dragImage.End();
            m_pane->MoveSelectedTo(panePoint);
        } else {
            Run();
        }
    } catch (...) {
    }
}

void CTabletButton::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The first click of a double click ran the item; the second press arms nothing, so that its
    // release does not run it again.
    if (event->button() == Qt::LeftButton)
        return;
    CImageButton::mouseDoubleClickEvent(event);
}
