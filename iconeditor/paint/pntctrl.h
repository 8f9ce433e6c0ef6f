#pragma once
// CPntCtrl: the editing surface of the icon editor. It holds the image being edited, shows it
// magnified with a pixel grid inside scroll bars, keeps five steps of undo, and turns mouse and
// keys into drawing with the current tool: the pen, eraser, airbrush, flood fill, colour sampler,
// line and six shapes, the selection (lifted, moved, copied, cut and pasted) and the text tool.
//
// The owner hears of changes through four signals (image changed, zoom changed, colour sampled,
// mode changed). A drag with the tracker (selecting, moving a selection, placing text) is a
// state machine in the mouse events: it ends at the release, or at Escape.
#include "iconeditor/image/dibsection.h"
#include "iconeditor/paint/logfont.h"
#include "iconeditor/paint/pnttracker.h"

#include <QAbstractScrollArea>
#include <QCursor>
#include <QList>
#include <QPointer>
#include <QTimer>

#include <memory>
#include <optional>
#include <vector>

class CPntTextFmtBar;

class CPntCtrl : public QAbstractScrollArea {
    Q_OBJECT
public:
    // Tool modes.
    enum Mode {
        ModeNone = 0,
        ModeSelect = 1,
        ModeMove = 2,  // only while a selection is dragged
        ModeFloodFill = 4,
        ModePen = 5,
        ModeEraser = 6,
        ModeSampler = 7,
        ModeLine = 8,
        ModeText = 9,
        ModeAirbrush = 10,
        ModeRectangle = 11,
        ModeRoundRect = 12,
        ModeEllipse = 13,
        ModeFilledRect = 14,
        ModeFilledRoundRect = 15,
        ModeFilledEllipse = 16,
    };
    // Client pixels around the image, and the size of the tracker's handles.
    static constexpr int kMargin = 5;
    static constexpr int kUndoDepth = 5;
    static constexpr int kAirbrushInterval = 1;  // ms
    static constexpr int kSpreadFactor = 4;
    static constexpr int kDotsPerTick = 10;
    // Cursor resources.
    static constexpr int kCursorShape = 28145, kCursorSampler = 28146, kCursorPen = 28147, kCursorAirbrush = 28149,
                         kCursorFill = 28150, kCursorEraser = 28151;
    // Text format flags at start: word break and no prefix, aligned left.
    static constexpr unsigned kTextFormat = DT_WORDBREAK | DT_NOPREFIX;

    explicit CPntCtrl(QWidget* parent = nullptr);
    ~CPntCtrl() override;

    // Hooks, in the order the control's users may override them.
    virtual void InitControl();
    virtual void OnInitControl() {}
    virtual QString GetModeStatusText(int mode) const;
    virtual void OnBeginTrack() {}
    virtual void OnTrackMoved() {}
    virtual void OnEndTrack() {}
    virtual void OnContextMenuAt(int x, int y) {}
    // Shows the text in the status bar of a main window around the control, if there is one.
    virtual void SetStatusText(const QString& text);
    virtual void ShowIdleStatus();
    virtual void OnBeforeDrawImage(QPainter& painter) {}
    virtual void OnAfterDrawImage(QPainter& painter);  // the grid
    virtual bool SaveUndoState();
    virtual void OnImageChanged();
    virtual void OnZoomChanged();
    virtual void OnColourSampled();

    // The image.
    bool LoadImageFile(const QString& path);
    bool SaveImageFile(const QString& path);
    bool CreateImage(int width, int height, int planes, int bits, QByteArrayView data = {},
                     const QList<QRgb>* palette = nullptr);
    void ResetView();
    const CDIBSection& GetImage() const { return m_image; }
    CDIBSection& Image() { return m_image; }

    // Settings.
    void SetMode(int mode);
    int GetMode() const { return m_mode; }
    int GetPreviousMode() const { return m_previousMode; }
    void SetPenColour(COLORREF colour);
    COLORREF GetPenColour() const { return m_penColour; }
    void SetFillColour(COLORREF colour) { m_fillColour = colour; }
    COLORREF GetFillColour() const { return m_fillColour; }
    void SetTransparentColour(COLORREF colour);
    COLORREF GetTransparentColour() const { return m_transparentColour; }
    void SetPenWidth(int pixels) { m_penWidth = pixels; }
    int GetPenWidth() const { return m_penWidth; }
    void SetEraserWidth(int pixels) { m_eraserWidth = pixels; }
    int GetEraserWidth() const { return m_eraserWidth; }
    void SetTransparencyDisplay(bool on);
    bool GetTransparencyDisplay() const { return m_transparencyDisplay; }
    void SetGrid(bool on, int minimumZoomPercent);
    void SetZoomPercent(int percent);
    int GetZoomPercent() const { return int(m_zoom * 100); }
    void SetCentred(bool on);
    void SetSelectionVisible(bool visible);
    bool IsSelectionVisible() const { return m_selectionVisible; }
    void SelectAll();
    QRect GetSelectionRect() const { return m_selection; }
    void SetSelectionRect(const QRect& rect, bool replaceLiveItem);
    void SetModified(bool modified);
    bool IsModified() const { return m_modified; }

    // Undo and redo: five steps.
    bool CanUndo() const;
    bool CanRedo() const;
    bool Undo();
    bool Redo();
    void ClearUndo();

    // Coordinates: client pixels of the viewport and image pixels.
    QPoint ImageToClient(QPoint p) const;
    QPoint ClientToImage(QPoint p) const;
    QRect ImageToClient(const QRect& r) const;
    QRect ClientToImage(const QRect& r) const;
    QPoint ImageOrigin() const { return m_origin; }
    QSize ContentSize() const;

    // Drawing tools, selection and clipboard.
    bool DrawTool(int x1, int y1, int x2, int y2);
    void Spray(QPoint point, int radius);
    bool BeginShape();
    bool RestoreShape(bool drop);
    bool LiftSelection(const QRect& rect);
    void DrawFloating(const QRect& rect);
    void MoveLiveItem(const QRect& rect);
    bool Cut();
    bool Copy();
    bool Paste();
    bool CanPaste() const;
    bool ClearSelection(const QRect* rect, bool withUndo);

    // The text tool.
    void SetTextFont(const LOGFONT& font);
    const LOGFONT& GetTextFont() const { return m_textFont; }
    void SetTextFormat(unsigned flags);
    unsigned GetTextFormat() const { return m_textFormat; }
    void OnTextChanged(const QString& text);
    QString GetText() const { return m_text; }
    CPntTextFmtBar* GetTextBar() const { return m_textBar; }
    bool IsLiveItem() const { return m_liveItem; }

signals:
    void imageChanged();
    void zoomChanged();
    void colourSampled();
    void modeChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    friend class CPntTracker;

    // A tracker drag in progress, and what its end needs to know.
    struct Track {
        Track(CPntCtrl& control, QPoint client) : tracker(control, client) {}
        CPntTracker tracker;
        bool text = false;           // placing text, else the selection
        int savedMode = ModeNone;    // a move runs in ModeMove
        bool undidLiveItem = false;  // the live item's last placement was taken back for the drag
        bool withText = false;       // text was drawn for the drag
    };
    void StartTrack(QPoint client, Qt::KeyboardModifiers modifiers);
    void EndTrack(bool accepted);
    // Each finish answers the new selection, or none when the drag failed.
    void BeginTrackSelection(Track& track, Qt::KeyboardModifiers modifiers);
    std::optional<QRect> FinishTrackSelection(Track& track, bool accepted);
    void BeginTrackText(Track& track);
    std::optional<QRect> FinishTrackText(Track& track, bool accepted);

    void OnLeftDown(QPoint client, Qt::KeyboardModifiers modifiers);
    void OnDrag(QPoint client);
    void OnLeftUp(QPoint client);
    void OnEscape();
    void OnAirbrushTick();
    void RenderText(const QString& text);
    void DrawTextAt(const QRect& rect);
    bool UndoStep(bool keepSelection);
    void UpdateScrollBars();
    void ApplyCentring();
    QPoint ScrollOffset() const;
    bool GridShown() const;
    void UpdateCursor(QPoint client);
    QCursor CursorFor(int resourceId) const;
    bool DragMode() const;
    // The platform's pseudo-random generator, never seeded: the same dots every run.
    int Random();

    CDIBSection m_image;
    CDIBSection m_floating;
    QRect m_floatingRect;  // where the floating pixels came from (a move clears it)
    std::unique_ptr<CDIBSection> m_shapeBackup;
    std::vector<std::unique_ptr<CDIBSection>> m_undo;
    int m_redo = -1;  // position in the undo list, -1 for none

    int m_mode = ModeNone;
    int m_previousMode = ModeNone;
    COLORREF m_penColour = RGB(0, 0, 0);
    COLORREF m_fillColour = RGB(0, 0, 0);
    COLORREF m_transparentColour = kNoColour;
    int m_eraserWidth = 4;
    int m_penWidth = 1;
    QRect m_selection;
    bool m_selectionVisible = false;
    bool m_savedSelectionVisible = false;
    bool m_transparencyDisplay = false;
    double m_zoom = 1.0;
    QPoint m_origin{kMargin, kMargin};
    bool m_centred = false;
    int m_hRange = 0;
    int m_vRange = 0;
    bool m_updatingScrollBars = false;
    QPoint m_start;
    QPoint m_last;
    QPoint m_lastMouse;  // client position of the last mouse message
    bool m_buttonDown = false;
    bool m_cancel = false;
    bool m_liveItem = false;
    bool m_cutMove = false;
    bool m_modified = false;
    bool m_grid = true;
    int m_gridMinimum = 600;
    bool m_gridWholeOnly = true;
    bool m_pasteAdoptsPalette = true;
    QTimer m_airbrush;
    uint32_t m_randomState = 1;
    QString m_text;
    LOGFONT m_textFont;
    unsigned m_textFormat = kTextFormat;
    CPntTextFmtBar* m_textBar = nullptr;
    QString m_cropPrompt;
    QList<QCursor> m_cursors;
    std::unique_ptr<Track> m_track;
};
