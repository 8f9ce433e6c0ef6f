#pragma once
// The Outlook-style folder bar of an out-bar page: a stack of folder captions, one per function
// folder, with the open folder's content window between the captions above and below it. A
// click on a caption opens that folder with a sliding animation; the right button offers the
// folder menu. The bar has no items of its own.
//
// A folder may be added without its window: the control asks the folder's node for it when it
// first needs it, that is when it opens the folder while shown, when it is shown with the folder
// open, or when FolderWindow is asked for it. A hidden control makes no folder window.
//
// Geometry is in client coordinates: the client rectangle lies inside the control's static edge
// and starts at (0, 0). Rectangles follow the window system's convention where the right and
// bottom edges lie just outside (a QRect of width right - left and height bottom - top).
#include "bar/dockbar/outbarfolder.h"

#include <QColor>
#include <QFrame>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <cstdint>
#include <memory>

class COutBarPage;
class QMenu;
class QPainter;

class CGfxOutBarCtrl : public QFrame {
    Q_OBJECT
public:
    static constexpr unsigned WS_VISIBLE = 0x10000000;
    // Creation flag that turns the opening animation on.
    static constexpr uint32_t fAnimation = 0x100;
    // HitTest results.
    static constexpr int htNothing = -1;
    static constexpr int htFolder = 0;

    // Commands of the folder menu.
    static constexpr int ID_NEW_FOLDER = 32780;
    static constexpr int ID_DELETE_FOLDER = 32788;
    static constexpr int ID_MODIFY_FOLDER = 32779;
    static constexpr int ID_MANAGE_FOLDERS = 32781;
    static constexpr int ID_COPY_FOLDER = 32876;
    static constexpr int ID_PASTE_FOLDER = 32877;
    static constexpr int ID_FOLDER_CANCEL = 32830;

    CGfxOutBarCtrl();
    // Deletes the folder records. The folders' windows belong to the function folder nodes: they
    // are taken out of the control first, so that they outlive it until their nodes delete them.
    ~CGfxOutBarCtrl() override;

    // Makes the control a child of `parent` over `rect`, visible when the style holds WS_VISIBLE.
    bool Create(unsigned style, const QRect& rect, QWidget* parent, int id, uint32_t flags);
    int ControlId() const { return m_id; }
    uint32_t Flags() const { return m_flags; }

    // Adds a folder at the end; answers its index. A window that is no child of the control
    // becomes one; without a window, the folder's node makes it when it is needed.
    int AppendFolder(const QString& caption, QWidget* window, int32_t extra);
    // The node made the window of its folder: it becomes the folder's, a child of the control,
    // hidden unless its folder is open in a shown control.
    void AttachFolderWindow(const CFolderNode* node, QWidget* window);
    int FolderCount() const { return int(m_folders.size()); }
    // A negative index means the open folder; null outside the folders.
    CFolderNode* GetFolderNode(int index) const;
    // The index of the folder of `node`; -1 when it has none here.
    int FolderIndexOf(const CFolderNode* node) const;
    void SetFolderNode(int index, CFolderNode* node);
    // Null when there is no folder; a negative index means the open folder, one beyond the last
    // the last. A window not made yet is made now.
    QWidget* FolderWindow(int index);
    QString FolderCaption(int index) const;
    void SetFolderCaption(int index, const QString& caption);
    // Deletes the folder record; the folder's window is left to its owner.
    void RemoveFolder(int index);
    // Opens a folder; an index outside the folders is ignored.
    void OpenFolder(int index);
    int GetOpenFolder() const { return m_openFolder; }

    QRect ClientRect() const;
    // False for an index outside the folders.
    bool CaptionRect(int index, QRect& rect) const;
    void ContentRect(QRect& rect) const;
    // htFolder with `index` set on a caption, htNothing elsewhere (client coordinates).
    int HitTest(const QPoint& point, int& index) const;

    // Moves the hover highlight; -1 takes it away.
    void HighlightCaption(int index);
    int GetHighlighted() const { return m_highlighted; }
    void DrawCaption(QPainter& painter, int index, QRect rect, bool pressed) const;
    // The fill colour of a caption, by the TYPE of the folder's node.
    QColor CaptionFillColour(int index) const;

    // Milliseconds per animation step; a negative delay turns the animation off.
    int GetAnimationDelay() const { return m_animationDelay; }
    void SetAnimationDelay(int delay) { m_animationDelay = delay; }
    bool IsAnimating() const { return m_animation.active; }
    // Ends a running animation at once: the open folder's window is placed and shown.
    void FinishAnimation();

    COutBarPage* GetPage() const { return m_page; }
    void SetPage(COutBarPage* page) { m_page = page; }
    QWidget* GetOwnerWindow() const { return m_owner; }
    void SetOwnerWindow(QWidget* owner) { m_owner = owner; }

    // ---- Folder menu ---------------------------------------------------------------------------
    // Keeps the click point (client coordinates) and the folder there, and builds the menu with
    // its items' states. Items that are disabled without being greyed carry the property
    // "inert": they look enabled and do nothing.
    std::unique_ptr<QMenu> BuildFolderMenu(const QPoint& point);
    void OnMenuCommand(int id);
    // The folder the commands act on: the one at the last right click, else the open folder.
    int TargetFolder() const;

    void OnNewFolder();
    void OnDeleteFolder();
    void OnModifyFolder();
    void OnManageFolders();
    void OnCopyFolder();
    void OnPasteFolder();

    // The part of Delete Folder that the control does: opens the folder before the deleted one,
    // removes the record and, when the deleted folder was open, opens the first folder.
    void RemoveFolderAndReopen(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Animation {
        bool active = false;
        QPixmap moving;  // the caption and window that move
        QPixmap behind;  // what they uncover
        int from = 0;    // the folder open before
        int y = 0;       // the moving picture's top now
        int end = 0;     // and where it stops
        int step = 0;    // signed: one caption height per step
        int behindTop = 0;
        int clipBottom = 0;  // the height of the captions that stay at the bottom
    };

    QPoint ToClient(const QPoint& widgetPoint) const;
    QRect ToWidget(const QRect& clientRect) const;
    QRect CaptionRectFor(int index, int openFolder) const;
    void PlaceWindow(QWidget* window) const;
    void PaintClient(QPainter& painter, int openFolder) const;
    void DrawHighlight(QPainter& painter, int index) const;
    void StartAnimation(int from, int to);
    void AnimationStep();
    // A picture as wide as the content: a caption (none for -1) with the window below it.
    QPixmap RenderCaptionAndWindow(int captionIndex, QWidget* window, int height) const;
    void OnHoverTimer();
    void EndPress();

    // Colours, from the system colours at construction.
    QColor m_backgroundColour;
    QColor m_captionEdgeColour;
    QColor m_textColour;
    QColor m_faceColour;
    QColor m_lightEdgeColour;
    QColor m_highlightEdgeColour;
    QColor m_shadowEdgeColour;
    QColor m_darkShadowEdgeColour;

    int32_t m_captionHeight = 22;
    uint32_t m_flags = 0;
    QList<COutBarFolder*> m_folders;
    int32_t m_openFolder = 0;
    int32_t m_highlighted = -1;
    int32_t m_animationDelay = 10;
    COutBarPage* m_page = nullptr;
    QPoint m_rightClickPoint;
    int32_t m_rightClickHit = htNothing;
    int32_t m_rightClickFolder = -1;
    QPointer<QWidget> m_owner;

    int m_id = 0;
    QPixmap m_watermark;
    QTimer m_hoverTimer;
    QTimer m_animationTimer;
    Animation m_animation;
    // The caption held down by the left button, -1 when none, and whether it is drawn pressed.
    int m_pressedCaption = -1;
    bool m_pressedDrawn = false;
};
