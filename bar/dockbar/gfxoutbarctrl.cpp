/*
 * Draws a stacked-folder bar. Each folder has a caption; the captions up to the open one sit at
 * the top, the rest sit at the bottom, and the open folder's window fills the space between them.
 * The control owns a COutBarFolder record per folder, holding its caption, its node and an
 * optional window that the node hands over and the control reparents. Opening a folder hides the
 * old window, places the new one and either shows it at once or runs a timer-driven slide made
 * from two pictures rendered in advance. Changes to the folder list and to the size end any slide
 * first. Mouse handling tracks a hovered caption, a held caption that opens its folder on release,
 * and a right-click command menu.
 */
#include "bar/dockbar/gfxoutbarctrl.h"

#include "bar/base/bitmapresource.h"
#include "bar/nodes/foldernode.h"
#include "bar/texts/messagetable.h"
#include "ui/draw3d.h"
#include "ui/modalrun.h"
#include "ui/syscolors.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace {

// The background of the bar, its lists and the selected page tab.
const QColor kBarBackground(253, 249, 198);
// The watermark bitmap and where it goes.
constexpr int kWatermarkBitmap = 311;
const QPoint kWatermarkAt(20, 20);
// The cream background reaches this far, whatever the control's size.
constexpr int kBackgroundExtent = 800;

// A rectangle given by its edges; right and bottom lie just outside.
QRect Edges(int left, int top, int right, int bottom)
{
    // QRect stores a width, so building the rectangle from right minus left keeps right and bottom
    // exclusive: Edges(0, 0, 10, 5) is 10 by 5.
    return QRect(left, top, right - left, bottom - top);
}
// Right and Bottom give the exclusive edges, one past QRect::right() and QRect::bottom().
int Right(const QRect& r) { return r.x() + r.width(); }
int Bottom(const QRect& r) { return r.y() + r.height(); }

// The line from (x1, y1) towards (x2, y2), the end point left out, as the window system draws it.
void Line(QPainter& p, int x1, int y1, int x2, int y2, const QColor& colour)
{
    // A zero-length line draws nothing, as no pixel comes before the end point.
    if (x1 == x2 && y1 == y2)
        return;
    const int dx = x2 > x1 ? 1 : x2 < x1 ? -1 : 0;
    const int dy = y2 > y1 ? 1 : y2 < y1 ? -1 : 0;
    p.setPen(QPen(colour, 0));
    // The end moves back one step towards the start: (0, 5) to (10, 5) covers x 0 to 9. A pen
    // width of 0 draws a cosmetic one-pixel line.
    p.drawLine(x1, y1, x2 - dx, y2 - dy);
}

QRect Deflated(const QRect& r) { return r.adjusted(1, 1, -1, -1); }

}  // namespace

CGfxOutBarCtrl::CGfxOutBarCtrl()
    : m_backgroundColour(ui::GetSysColor(ui::COLOR_BACKGROUND)),
      m_captionEdgeColour(ui::GetSysColor(ui::COLOR_BACKGROUND)),
      m_textColour(ui::GetSysColor(ui::COLOR_WINDOWTEXT)),
      m_faceColour(ui::GetSysColor(ui::COLOR_BTNFACE)),
      m_lightEdgeColour(ui::GetSysColor(ui::COLOR_3DLIGHT)),
      m_highlightEdgeColour(ui::GetSysColor(ui::COLOR_BTNHIGHLIGHT)),
      m_shadowEdgeColour(ui::GetSysColor(ui::COLOR_BTNSHADOW)),
      m_darkShadowEdgeColour(ui::GetSysColor(ui::COLOR_3DDKSHADOW))
{
    // The static edge around the client area.
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
    // Every pixel is painted: the background is never erased first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Mouse tracking delivers moves with no button held, which the caption hover needs.
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    // Read once: a group with many pages makes one control a page.
    static const QImage watermark = LoadBitmapResource(kWatermarkBitmap);
    m_watermark = QPixmap::fromImage(watermark);

    // The hover timer polls the cursor every 100 ms to notice when it has left the control.
    m_hoverTimer.setInterval(100);
    connect(&m_hoverTimer, &QTimer::timeout, this, [this] { OnHoverTimer(); });
    // No interval is set here; StartAnimation starts the timer with m_animationDelay.
    connect(&m_animationTimer, &QTimer::timeout, this, [this] {
        try {
            AnimationStep();
        } catch (...) {
            // A picture that cannot be made ends the slide; the folder shows at once.
            m_animationTimer.stop();
            m_animation = Animation();
            if (QWidget* window = FolderWindow(-1))
                window->show();
            update();
        }
    });
}

CGfxOutBarCtrl::~CGfxOutBarCtrl()
{
    m_hoverTimer.stop();
    m_animationTimer.stop();
    for (COutBarFolder* folder : m_folders) {
        // The window is the node's: it must not go down with the control.
        if (folder->m_window && folder->m_window->parentWidget() == this) {
            folder->m_window->hide();
            folder->m_window->setParent(nullptr);
        }
        delete folder;
    }
    m_folders.clear();
}

bool CGfxOutBarCtrl::Create(unsigned style, const QRect& rect, QWidget* parent, int id, uint32_t flags)
{
    // A null parent fails before any flag, id or geometry changes.
    if (!parent)
        return false;
    m_flags = flags;
    m_id = id;
    setParent(parent);
    setGeometry(rect);
    setVisible(style & WS_VISIBLE);
    return true;
}

// ---- Folders -----------------------------------------------------------------------------------

int CGfxOutBarCtrl::AppendFolder(const QString& caption, QWidget* window, int32_t extra)
{
    // A running slide holds pictures and indexes from the old list, so it is ended before the list
    // grows.
    FinishAnimation();
    if (window && window->parentWidget() != this)
        window->setParent(this);
    m_folders.append(new COutBarFolder(caption, window, extra));
    // The new folder goes last, so its index is the old count; the first folder gets 0.
    return int(m_folders.size()) - 1;
}

CFolderNode* CGfxOutBarCtrl::GetFolderNode(int index) const
{
    // A negative index stands for the open folder here and in SetFolderNode.
    if (index < 0)
        index = m_openFolder;
    if (index < 0 || index >= FolderCount())
        return nullptr;
    return m_folders[index]->m_node;
}

void CGfxOutBarCtrl::SetFolderNode(int index, CFolderNode* node)
{
    if (index < 0)
        index = m_openFolder;
    if (index >= 0 && index < FolderCount())
        m_folders[index]->m_node = node;
}

int CGfxOutBarCtrl::FolderIndexOf(const CFolderNode* node) const
{
    for (int i = 0; i < FolderCount(); ++i)
        if (m_folders[i]->m_node == node)
            return i;
    return -1;
}

void CGfxOutBarCtrl::AttachFolderWindow(const CFolderNode* node, QWidget* window)
{
    const int i = FolderIndexOf(node);
    if (i < 0)
        return;
    if (window && window->parentWidget() != this)
        window->setParent(this);  // hidden by the move
    m_folders[i]->m_window = window;
    // The window is shown only for the open folder of a visible control with no slide running;
    // otherwise OpenFolder, showEvent or FinishAnimation shows it later.
    if (window && i == m_openFolder && !isHidden() && !m_animation.active) {
        PlaceWindow(window);
        window->show();
    }
}

QWidget* CGfxOutBarCtrl::FolderWindow(int index)
{
    if (m_folders.isEmpty())
        return nullptr;
    if (index < 0)
        index = m_openFolder;
    // An index out of range takes the nearest folder: with 3 folders, 7 gives folder 2.
    index = std::clamp(index, 0, FolderCount() - 1);
    COutBarFolder* folder = m_folders[index];
    // The window is made lazily. The node is expected to hand it back through AttachFolderWindow,
    // and null is returned if it does not.
    if (!folder->m_window && folder->m_node)
        folder->m_node->ContentWindow();  // the node hands it over through AttachFolderWindow
    return folder->m_window;
}

QString CGfxOutBarCtrl::FolderCaption(int index) const
{
    return index >= 0 && index < FolderCount() ? m_folders[index]->m_caption : QString();
}

void CGfxOutBarCtrl::SetFolderCaption(int index, const QString& caption)
{
    if (index >= 0 && index < FolderCount())
        m_folders[index]->m_caption = caption;
}

void CGfxOutBarCtrl::RemoveFolder(int index)
{
    if (index < 0 || index >= FolderCount())
        return;
    FinishAnimation();
    delete m_folders.takeAt(index);
    // The open folder stays the same folder when it lay after the removed one; the removed open
    // folder hands over to the one before it.
    if (m_openFolder > index)
        --m_openFolder;
    else if (m_openFolder == index)
        m_openFolder = std::max(index - 1, 0);
    // Indexes after the removed folder shift down, so the hover and press state is dropped instead
    // of pointing at the wrong caption.
    m_highlighted = -1;
    m_pressedCaption = -1;
    m_pressedDrawn = false;
    update();
}

void CGfxOutBarCtrl::OpenFolder(int index)
{
    // An empty control has no folder 0 to open.
    if (index < 0 || index >= FolderCount())
        return;
    FinishAnimation();
    const int from = m_openFolder;
    const bool fromValid = from >= 0 && from < FolderCount();
    if (fromValid && m_folders[from]->m_window)
        m_folders[from]->m_window->hide();

    m_openFolder = index;
    // A hidden control leaves the window to be made when it is shown.
    QWidget* window = isHidden() ? m_folders[index]->m_window.data() : FolderWindow(index);
    if (window)
        PlaceWindow(window);
    // The slide needs a real previous folder that differs from the new one, the animation flag, a
    // nonnegative delay and a visible control; in every other case the window is shown straight
    // away.
    if (fromValid && from != index && (m_flags & fAnimation) && m_animationDelay >= 0 && isVisible())
        StartAnimation(from, index);  // the window shows when the animation ends
    else if (window)
        window->show();
    update();
}

// ---- Geometry ----------------------------------------------------------------------------------

QRect CGfxOutBarCtrl::ClientRect() const
{
    // Client coordinates start at the top left of the contents, inside the sunken frame, so the
    // frame's width never enters the layout.
    return QRect(QPoint(0, 0), contentsRect().size());
}

QPoint CGfxOutBarCtrl::ToClient(const QPoint& widgetPoint) const
{
    return widgetPoint - contentsRect().topLeft();
}

QRect CGfxOutBarCtrl::ToWidget(const QRect& clientRect) const
{
    return clientRect.translated(contentsRect().topLeft());
}

QRect CGfxOutBarCtrl::CaptionRectFor(int index, int openFolder) const
{
    const QRect c = ClientRect();
    const int n = FolderCount();
    const int h = m_captionHeight;
    // Example: with h 20, client height 200, 4 folders and folder 1 open, captions 0 and 1 span y
    // -1 to 19 and 19 to 39, and captions 2 and 3 span 160 to 180 and 180 to 200. The top run is
    // shifted up one pixel, so the first caption's top line falls just outside the clip.
    if (index <= openFolder)
        return Edges(c.left(), c.top() + index * h - 1, Right(c), c.top() + (index + 1) * h - 1);
    return Edges(c.left(), Bottom(c) - (n - index) * h, Right(c), Bottom(c) - (n - index - 1) * h);
}

bool CGfxOutBarCtrl::CaptionRect(int index, QRect& rect) const
{
    if (index < 0 || index >= FolderCount())
        return false;
    rect = CaptionRectFor(index, m_openFolder);
    return true;
}

void CGfxOutBarCtrl::ContentRect(QRect& rect) const
{
    const QRect c = ClientRect();
    const int n = FolderCount();
    // With no folders the content area is the whole client area.
    if (n == 0) {
        rect = c;
        return;
    }
    const int h = m_captionHeight;
    // In the same example the content spans y 39 to 160, from the open caption's exclusive bottom
    // to the first bottom caption's top, with no gap or overlap.
    rect = Edges(c.left(), c.top() + (m_openFolder + 1) * h - 1, Right(c), Bottom(c) - (n - m_openFolder - 1) * h);
}

int CGfxOutBarCtrl::HitTest(const QPoint& point, int& index) const
{
    for (int i = 0; i < FolderCount(); ++i) {
        // The first caption containing the point wins; on a miss, index is left untouched and
        // htNothing is returned.
        if (CaptionRectFor(i, m_openFolder).contains(point)) {
            index = i;
            return htFolder;
        }
    }
    return htNothing;
}

void CGfxOutBarCtrl::PlaceWindow(QWidget* window) const
{
    QRect content;
    ContentRect(content);
    window->setGeometry(ToWidget(content));
}

// ---- Painting ----------------------------------------------------------------------------------

QColor CGfxOutBarCtrl::CaptionFillColour(int index) const
{
    // A negative index maps to FolderCount(), which GetFolderNode rejects, so index -1 gets the
    // face colour and not the open folder's colour.
    const CFolderNode* node = GetFolderNode(index < 0 ? FolderCount() : index);
    if (!node)
        return m_faceColour;
    switch (node->GetType()) {
    case 3: return QColor(192, 192, 255);  // Block List
    case 4: return QColor(255, 224, 192);  // Command List
    case 5: return QColor(192, 255, 192);  // Command Tree
    case 6: return QColor(255, 192, 255);  // Software Tablet
    case 7: return QColor(192, 208, 255);  // Block Tree
    case 8: return QColor(255, 240, 192);  // Document Tree
    case 9: return QColor(255, 224, 255);  // Word Bank
    default: return m_faceColour;
    }
}

void CGfxOutBarCtrl::DrawCaption(QPainter& p, int index, QRect r, bool pressed) const
{
    const QColor fill = CaptionFillColour(index);
    // A raised caption gets one inner border. A pressed one gets an inverted border plus a second
    // inner ring, so its fill and text shrink one more pixel on each side.
    if (!pressed) {
        Line(p, r.left(), r.top(), Right(r), r.top(), m_captionEdgeColour);
        r.setTop(r.top() + 1);
        ui::Draw3dRect(p, r, m_highlightEdgeColour, m_captionEdgeColour);
        r = Deflated(r);
    } else {
        Line(p, r.left() + 1, r.top(), Right(r), r.top(), m_captionEdgeColour);
        r.setTop(r.top() + 1);
        ui::Draw3dRect(p, r, m_darkShadowEdgeColour, m_highlightEdgeColour);
        r = Deflated(r);
        ui::Draw3dRect(p, r, m_captionEdgeColour, fill);
        r = Deflated(r);
    }
    p.fillRect(r, fill);
    p.setPen(m_textColour);
    p.setFont(font());
    p.setBackgroundMode(Qt::TransparentMode);
    p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, FolderCaption(index));
}

void CGfxOutBarCtrl::DrawHighlight(QPainter& p, int index) const
{
    if (index < 0 || index >= FolderCount())
        return;
    const QRect r = CaptionRectFor(index, m_openFolder);
    const int l = r.left(), t = r.top(), rr = Right(r), b = Bottom(r);
    // Two shadow lines inside the caption's bottom and right edges make the hovered caption look
    // raised over the flat captions.
    Line(p, l, b - 1, rr - 1, b - 1, m_darkShadowEdgeColour);
    Line(p, rr - 1, b - 1, rr - 1, t, m_darkShadowEdgeColour);
    Line(p, l + 1, b - 2, rr - 2, b - 2, m_captionEdgeColour);
    Line(p, rr - 2, b - 2, rr - 2, t + 1, m_captionEdgeColour);
}

void CGfxOutBarCtrl::PaintClient(QPainter& p, int openFolder) const
{
    const QRect client = ClientRect();
    // Beyond the cream square the control shows its own background colour.
    p.fillRect(client, m_backgroundColour);
    // The cream square is a fixed 800 pixels from the client origin; a larger control shows the
    // plain background colour beyond it.
    p.fillRect(0, 0, kBackgroundExtent, kBackgroundExtent, kBarBackground);
    if (!m_watermark.isNull())
        p.drawPixmap(kWatermarkAt, m_watermark);
    if (m_folders.isEmpty()) {
        p.setFont(font());
        p.setPen(m_textColour);
        p.setBackgroundMode(Qt::OpaqueMode);
        p.setBackground(kBarBackground);
        const QFontMetrics fm(font());
        // An empty control shows message 114 on the cream background instead of captions.
        p.drawText(QPoint(10, 10 + fm.ascent()), g_messageTable.Get(114));
        p.setBackgroundMode(Qt::TransparentMode);
    }
    // Captions follow the layout of the openFolder argument, so the slide can paint the layout of
    // the folder it starts from.
    for (int i = 0; i < FolderCount(); ++i)
        DrawCaption(p, i, CaptionRectFor(i, openFolder), false);
}

void CGfxOutBarCtrl::paintEvent(QPaintEvent*)
{
    QPainter screen(this);
    screen.save();
    // The frame is drawn before the clip and translation, in widget coordinates; save and restore
    // keep the pen and brush it changes from reaching the client painting.
    drawFrame(&screen);
    screen.restore();

    const QRect client = ClientRect();
    if (client.isEmpty())
        return;
    // Straight onto the widget, which Qt buffers already, in client coordinates.
    screen.setClipRect(contentsRect());
    screen.translate(contentsRect().topLeft());
    if (m_animation.active) {
        PaintClient(screen, m_animation.from);
        const Animation& a = m_animation;
        const int width = client.width();
        // What the moving picture uncovers, down to its top edge; then the picture itself,
        // down to the captions that stay at the bottom.
        const QRect uncovered = Edges(0, a.behindTop, width, a.y);
        screen.save();
        screen.setClipRect(uncovered, Qt::IntersectClip);
        screen.fillRect(uncovered, kBarBackground);
        screen.drawPixmap(0, a.behindTop, a.behind);
        screen.restore();
        screen.save();
        // clipBottom keeps the moving picture off the captions that stay at the bottom.
        screen.setClipRect(Edges(0, a.y, width, Bottom(client) - a.clipBottom), Qt::IntersectClip);
        screen.drawPixmap(0, a.y, a.moving);
        screen.restore();
        // During a slide no hover or pressed caption is drawn; StartAnimation clears the
        // highlight.
        return;
    }
    screen.save();
    PaintClient(screen, m_openFolder);
    screen.restore();
    DrawHighlight(screen, m_highlighted);
    // The held caption is drawn sunken only while m_pressedDrawn says the cursor is over it.
    if (m_pressedCaption >= 0 && m_pressedDrawn && m_pressedCaption < FolderCount())
        DrawCaption(screen, m_pressedCaption, CaptionRectFor(m_pressedCaption, m_openFolder), true);
}

// ---- Animation ---------------------------------------------------------------------------------

QPixmap CGfxOutBarCtrl::RenderCaptionAndWindow(int captionIndex, QWidget* window, int height) const
{
    QRect content;
    ContentRect(content);
    const qreal ratio = devicePixelRatioF();
    // The pixmap is sized in device pixels and tagged with the ratio, so the pictures stay sharp
    // on high-density screens.
    QPixmap picture(QSize(content.width(), height) * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(kBarBackground);
    QPainter p(&picture);
    int top = 0;
    // A captionIndex of -1 renders the window alone, starting at the top.
    if (captionIndex >= 0) {
        DrawCaption(p, captionIndex, QRect(0, 0, content.width(), m_captionHeight), false);
        top = m_captionHeight;
    }
    // The painter is ended first, because render opens its own painter on the same pixmap.
    p.end();
    if (window) {
        // The window takes the content size before rendering, so the picture matches the layout it
        // ends up with.
        window->resize(content.size());
        window->render(&picture, QPoint(0, top), QRegion(), QWidget::DrawChildren);
    }
    return picture;
}

void CGfxOutBarCtrl::StartAnimation(int from, int to)
{
    QRect content;
    ContentRect(content);
    const int h = m_captionHeight;
    const int height = content.height() + 2 * h;
    const int n = FolderCount();

    Animation a;
    a.from = from;
    // Each tick moves the picture one caption height, upward (negative) when the target lies later
    // in the list.
    a.step = to > from ? -h : h;
    if (to > from) {
        // The new folder's caption, its window below it, rises to just below the old one's caption.
        a.moving = RenderCaptionAndWindow(to, m_folders[to]->m_window, height);
        a.behind = RenderCaptionAndWindow(-1, m_folders[from]->m_window, height);
        // Example with h 20, height 200, 4 folders, from 0 to 2: y starts at 160 and ends at 19.
        // It moves 140, 120 … 20, then is clamped to 19, and clipBottom 20 keeps caption 3 in
        // place.
        a.y = CaptionRectFor(to, from).top();
        a.end = Bottom(CaptionRectFor(from, from));
        a.behindTop = a.end;
        a.clipBottom = (n - to - 1) * h;
    } else {
        // The old folder's caption and window sink to the bottom, uncovering the new folder.
        a.moving = RenderCaptionAndWindow(from, m_folders[from]->m_window, height);
        a.behind = RenderCaptionAndWindow(-1, m_folders[to]->m_window, height);
        // Example, same sizes, from 2 to 0: y moves from 39 down to 160, behindTop is 19 and
        // clipBottom is 20.
        a.y = CaptionRectFor(from, from).top();
        a.end = CaptionRectFor(from, to).top();
        a.behindTop = Bottom(CaptionRectFor(to, to));
        a.clipBottom = (n - from - 1) * h;
    }
    if (a.y == a.end)
        return;  // nothing to move: the window shows at once
    a.active = true;
    m_animation = a;
    m_highlighted = -1;
    // The first step runs at once, so the first frame already shows movement.
    AnimationStep();
    m_animationTimer.start(m_animationDelay);
}

void CGfxOutBarCtrl::AnimationStep()
{
    if (!m_animation.active)
        return;
    // The end is checked before moving, so the final position stays on screen for one tick before
    // the slide finishes.
    if (m_animation.y == m_animation.end) {
        FinishAnimation();
        return;
    }
    if (m_animation.step < 0)
        m_animation.y = std::max(m_animation.y + m_animation.step, m_animation.end);
    else
        m_animation.y = std::min(m_animation.y + m_animation.step, m_animation.end);
    update();
}

void CGfxOutBarCtrl::FinishAnimation()
{
    if (!m_animation.active)
        return;
    m_animationTimer.stop();
    // Resetting to a default Animation drops both pictures; the open folder's window then takes
    // its real place.
    m_animation = Animation();
    if (m_openFolder >= 0 && m_openFolder < FolderCount()) {
        if (QWidget* window = m_folders[m_openFolder]->m_window) {
            PlaceWindow(window);
            window->show();
        }
    }
    update();
}

// ---- Hover and mouse ---------------------------------------------------------------------------

void CGfxOutBarCtrl::HighlightCaption(int index)
{
    // Typing in a folder's window leaves the captions alone.
    const QWidget* focus = QApplication::focusWidget();
    // A focus widget inside the control, such as an edit in a folder window, keeps the captions
    // from changing while it has focus.
    if (focus && focus != this && isAncestorOf(focus))
        return;
    if (index == m_highlighted)
        return;
    // Only the old and the new caption rectangles are repainted.
    QRect r;
    if (CaptionRect(m_highlighted, r))
        update(ToWidget(r));
    m_highlighted = index;
    if (CaptionRect(m_highlighted, r))
        update(ToWidget(r));
}

void CGfxOutBarCtrl::OnHoverTimer()
{
    // Move events stop arriving once the cursor has left the control with no button held, so the
    // poll clears the highlight and then stops itself.
    if (!ClientRect().contains(ToClient(mapFromGlobal(QCursor::pos())))) {
        HighlightCaption(-1);
        m_hoverTimer.stop();
    }
}

void CGfxOutBarCtrl::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = ToClient(event->position().toPoint());
    int index = -1;
    const bool onCaption = HitTest(point, index) == htFolder;
    setCursor(onCaption ? Qt::PointingHandCursor : Qt::ArrowCursor);

    // While a caption is held, hovering other captions changes nothing; only the held caption's
    // pressed look follows the cursor.
    if (m_pressedCaption >= 0) {
        // Held down: the caption looks pressed only while the mouse is over it.
        const bool inside = onCaption && index == m_pressedCaption;
        if (inside != m_pressedDrawn) {
            m_pressedDrawn = inside;
            QRect r;
            if (CaptionRect(m_pressedCaption, r))
                update(ToWidget(r));
        }
        return;
    }
    if (!onCaption) {
        if (m_highlighted >= 0)
            HighlightCaption(-1);
        return;
    }
    HighlightCaption(index);
    m_hoverTimer.start();
}

void CGfxOutBarCtrl::mousePressEvent(QMouseEvent* event)
{
    const QPoint point = ToClient(event->position().toPoint());
    if (event->button() == Qt::RightButton) {
        try {
            std::unique_ptr<QMenu> menu = BuildFolderMenu(point);
            const ui::ModalRun run;
            const QAction* chosen = menu->exec(QCursor::pos());
            // An action marked inert, or no choice at all, runs no command; otherwise the action's
            // integer data is the command.
            if (chosen && !chosen->property("inert").toBool())
                OnMenuCommand(chosen->data().toInt());
        } catch (...) {
            // A failed command leaves the bar as it is.
        }
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    // A left press takes focus, which routes keys to keyPressEvent while a caption is held.
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
    int index = -1;
    if (HitTest(point, index) != htFolder)
        return;
    QRect r;
    // A second press while one is held only repaints the first caption and keeps it held.
    if (m_pressedCaption >= 0) {
        if (CaptionRect(m_pressedCaption, r))
            update(ToWidget(r));
        return;
    }
    m_pressedCaption = index;
    m_pressedDrawn = true;
    if (CaptionRect(index, r))
        update(ToWidget(r));
}

void CGfxOutBarCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || m_pressedCaption < 0)
        return;
    // The press ends before opening, and the folder opened is whichever caption lies under the
    // release point, not necessarily the one pressed; releasing on the open folder's caption does
    // nothing.
    EndPress();
    int index = -1;
    try {
        if (HitTest(ToClient(event->position().toPoint()), index) == htFolder && index != m_openFolder)
            OpenFolder(index);
    } catch (...) {
        // A folder that cannot be drawn stays closed.
    }
}

void CGfxOutBarCtrl::EndPress()
{
    QRect r;
    if (CaptionRect(m_pressedCaption, r))
        update(ToWidget(r));
    m_pressedCaption = -1;
    m_pressedDrawn = false;
}

void CGfxOutBarCtrl::keyPressEvent(QKeyEvent* event)
{
    // While a caption is held down only Escape gets through; it does nothing here.
    if (m_pressedCaption >= 0 && event->key() != Qt::Key_Escape) {
        event->accept();
        return;
    }
    QFrame::keyPressEvent(event);
}

void CGfxOutBarCtrl::showEvent(QShowEvent* event)
{
    QFrame::showEvent(event);
    // While a slide runs, its end shows the window.
    if (m_animation.active)
        return;
    if (QWidget* window = FolderWindow(-1)) {
        PlaceWindow(window);
        window->show();
    }
}

void CGfxOutBarCtrl::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    // The slide's pictures were rendered at the old size, so it ends first; then every folder's
    // window, shown or hidden, is placed in the new content area.
    FinishAnimation();
    for (COutBarFolder* folder : m_folders)
        if (folder->m_window)
            PlaceWindow(folder->m_window);
}
