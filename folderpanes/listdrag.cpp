/*
 * Turns a press-and-drag on a list widget, and on any view passed to Watch, into a drop on the
 * drawing view. An event filter watches the mouse: a left press records the point, and a move
 * beyond the start-drag distance calls Begin. Begin asks the begin handler for a picture, floats
 * it in a label and grabs the mouse. Later moves slide the label, and the release calls End. End
 * gives the drop handler the release point in drawing-view pixels, run as a command named DROP,
 * unless the release falls back on the list.
 */
#include "folderpanes/listdrag.h"

#include "cad/commands.h"
#include "cad/editor.h"
#include "cad/inputstream.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

CListDrag::CListDrag(QWidget* list, BeginHandler begin, DropHandler drop)
    : QObject(list), m_list(list), m_begin(std::move(begin)), m_drop(std::move(drop))
{
    // The object has the list as its parent, so it lives only as long as the list does.
    list->installEventFilter(this);
}

CListDrag::~CListDrag()
{
    Cancel();
}

void CListDrag::Watch(QWidget* view)
{
    view->installEventFilter(this);
}

QPixmap CListDrag::Picture(const QPixmap& picture, const QString& name, const QFont& font)
{
    const QFontMetrics metrics(font);
    const QSize text = metrics.size(Qt::TextSingleLine, name);
    const int height = std::max(picture.height(), text.height());
    // The width is the picture, a 4-pixel gap, the text and 2 more pixels: a 16-pixel picture with
    // 50 pixels of text gives 72.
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

void CListDrag::Begin(const QPoint& pressPoint)
{
    Cancel();
    const QPixmap picture = m_begin ? m_begin(pressPoint) : QPixmap();
    // A null picture means the handler declined; no label is made and the mouse is not grabbed.
    if (picture.isNull())
        return;
    m_image = new QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
    m_image->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_image->setWindowOpacity(0.7);
    m_image->setPixmap(picture);
    m_image->adjustSize();
    m_image->move(m_list->mapToGlobal(pressPoint));
    m_image->show();
    // An escape ends whatever the command line is asking, so the drop can go in.
    cad::postCommand(QString(QChar(cad::kEscape)));
    // With the grab, moves and the release keep coming to the list even when the cursor is outside
    // it.
    m_list->grabMouse();
}

void CListDrag::Move(const QPoint& globalPos)
{
    if (m_image)
        m_image->move(globalPos);
}

void CListDrag::Cancel()
{
    if (QWidget::mouseGrabber() == m_list)
        m_list->releaseMouse();
    delete m_image;
    m_image = nullptr;
}

void CListDrag::End(const QPoint& globalPos)
{
    if (!m_image)
        return;
    Cancel();
    // A release over the list itself cancels the drop.
    if (m_list->rect().contains(m_list->mapFromGlobal(globalPos)))
        return;
    QPoint pixel = globalPos;
    // Without a drawing view, the screen position is passed on as it is.
    if (QWidget* view = cad::acadDwgView())
        pixel = view->mapFromGlobal(globalPos);
    // The drop is a command of its own (one undo group), as the command it stands for would be.
    // It may run for long and take the list down with it: nothing here is used after it.
    if (m_drop)
        cad::commandProcessor().runAsCommand(QStringLiteral("DROP"), [drop = m_drop, pixel] { drop(pixel); });
}

bool CListDrag::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return QObject::eventFilter(watched, event);
    auto* widget = static_cast<QWidget*>(watched);
    auto* mouse = static_cast<QMouseEvent*>(event);
    // Points from watched views are mapped into list coordinates, so the press point and the drag
    // distance are measured in one space.
    const QPoint point = widget == m_list ? mouse->position().toPoint()
                                          : widget->mapTo(m_list, mouse->position().toPoint());
    const QPoint global = mouse->globalPosition().toPoint();
    switch (type) {
    case QEvent::MouseButtonPress:
        if (mouse->button() == Qt::LeftButton) {
            m_pressPoint = point;
            m_pressed = true;
        }
        break;
    case QEvent::MouseMove:
        if (m_image) {
            Move(global);
            return true;
        }
        if (m_pressed && (mouse->buttons() & Qt::LeftButton)
            && (point - m_pressPoint).manhattanLength() >= QApplication::startDragDistance()) {
            // m_pressed is cleared before Begin, so a drag the handler declines is not tried again
            // on every move of the same press.
            m_pressed = false;
            Begin(m_pressPoint);
            if (m_image) {
                Move(global);
                return true;
            }
        }
        break;
    case QEvent::MouseButtonRelease:
        m_pressed = false;
        if (mouse->button() == Qt::LeftButton && m_image) {
            End(global);
            return true;
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
