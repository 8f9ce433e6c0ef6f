#pragma once
// CToolBarEx: a flat tool bar that paints itself. It holds its buttons as the window system's
// tool bar control holds them (command id, image, style, state; separators with a width, which
// may carry a child control) and arranges them in rows; it paints them flat, raises the button
// under the mouse (hot tracking, cleared by a 250-ms timer once the mouse has left), sinks the
// checked ones and embosses the disabled ones, and turns clicks into commands.
//
// The command-state update (OnUpdateCmdUI) asks UpdateCommandUI for each button's enabled and
// checked state and repaints the buttons whose state changed. The custom-draw stages are offered
// to OnCustomDraw, which answers nothing here.
#include <QBasicTimer>
#include <QColor>
#include <QImage>
#include <QList>
#include <QRect>
#include <QWidget>

#include <cstdint>

// Button states and styles.
inline constexpr uint8_t TBSTATE_CHECKED = 0x01;
inline constexpr uint8_t TBSTATE_PRESSED = 0x02;
inline constexpr uint8_t TBSTATE_ENABLED = 0x04;
inline constexpr uint8_t TBSTATE_HIDDEN = 0x08;
inline constexpr uint8_t TBSTATE_WRAP = 0x20;
inline constexpr uint8_t TBSTYLE_BUTTON = 0x00;
inline constexpr uint8_t TBSTYLE_SEP = 0x01;

// Custom-draw stages, answers and item states.
inline constexpr unsigned CDDS_PREPAINT = 0x00001;
inline constexpr unsigned CDDS_POSTPAINT = 0x00002;
inline constexpr unsigned CDDS_ITEMPREPAINT = 0x10001;
inline constexpr unsigned CDDS_ITEMPOSTPAINT = 0x10002;
inline constexpr unsigned CDRF_DODEFAULT = 0x00;
inline constexpr unsigned CDRF_SKIPDEFAULT = 0x04;
inline constexpr unsigned CDRF_NOTIFYPOSTPAINT = 0x10;
inline constexpr unsigned CDRF_NOTIFYITEMDRAW = 0x20;
inline constexpr unsigned CDIS_DISABLED = 0x04;
inline constexpr unsigned CDIS_CHECKED = 0x08;

class QPainter;

class CToolBarEx : public QWidget {
    Q_OBJECT
public:
    // Pixels the client area lies below the window's top (the bar has no orientation style).
    static constexpr int kClientTop = 6;
    static constexpr int kSeparatorWidth = 8;
    static constexpr int kHotTimerMs = 250;

    struct Button {
        unsigned id = 0;
        int image = -1;  // separators: none
        uint8_t style = TBSTYLE_SEP;
        uint8_t state = TBSTATE_ENABLED;
        int width = kSeparatorWidth;  // separators only
    };
    // One custom-draw notification.
    struct CustomDraw {
        unsigned stage = 0;
        QPainter* painter = nullptr;
        QRect rect;
        unsigned id = 0;
        unsigned itemState = 0;
    };
    // What the command-state update asks of each button.
    struct CommandState {
        bool enabled = false;
        bool checked = false;
    };

    explicit CToolBarEx(QWidget* parent = nullptr);

    // Makes the bar a visible child of `parent` with its id.
    bool Create(QWidget* parent, unsigned id);

    // Buttons.
    // `count` blank buttons (separators without ids).
    void SetButtons(int count);
    void SetButtonInfo(int index, unsigned id, uint8_t style, int imageOrWidth);
    bool DeleteButton(int index);
    int GetButtonCount() const { return int(m_buttons.size()); }
    const Button& GetButton(int index) const { return m_buttons[index]; }
    // The index of the first button with the id; -1 for none.
    int CommandToIndex(unsigned id) const;
    QRect GetItemRect(int index) const;
    void SetButtonState(int index, uint8_t state);
    // The button size (its images' size plus 7 by 7) and the images' size.
    QSize GetButtonSize() const { return m_buttonSize; }
    QSize GetImageSize() const { return m_imageSize; }
    void SetSizes(QSize button, QSize image);
    // The images: cells of the image width of the editor's bitmap `id` (light grey shows the face).
    bool LoadBitmap(int id);
    // Wraps the buttons into at most `rows` rows, in the narrowest bar that allows it.
    void SetRows(int rows);
    int GetRows() const;
    // The bar's size for its rows.
    QSize sizeHint() const override;

    bool IsFlat() const { return m_flat; }
    virtual void SetFlat(bool flat);
    int GetHotItem() const { return m_hot; }

    // The command-state update: every button gets the state UpdateCommandUI gives its id.
    virtual void OnUpdateCmdUI();

protected:
    virtual CommandState UpdateCommandUI(unsigned id) { return {}; }
    virtual void OnCommand(unsigned id) {}
    virtual unsigned OnCustomDraw(const CustomDraw& draw) { return CDRF_DODEFAULT; }
    // The bar's buttons moved (rows changed, buttons added or deleted).
    virtual void OnButtonsMoved() {}
    // The tool tip for a point of the bar; false for none.
    virtual bool ToolTipAt(QPoint point, QString* text) { return false; }

    int ButtonAt(QPoint point) const;

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

    unsigned m_id = 0;

private:
    void ReadColours();
    void LayOut();
    void DrawButton(QPainter& p, int index, QPoint cursor, unsigned prePaint);
    void DrawSeparator(QPainter& p, int index);
    // A plain separator (not one that carries a control): where it wraps, a band between rows.
    static bool IsBand(const Button& b);
    // The rows `buttons` take in a bar `width` pixels wide, with their wrap marks.
    static int Wrap(QList<Button>& buttons, int width, QSize buttonSize);

    bool m_flat = true;
    int m_imageOffsetX = 0;
    int m_imageOffsetY = 0;
    QColor m_faceColour, m_highlightColour, m_shadowColour, m_lightColour;
    int m_hot = -1;
    QBasicTimer m_hotTimer;
    QList<Button> m_buttons;
    QList<QRect> m_rects;
    QList<QImage> m_images;
    QSize m_buttonSize{23, 22};
    QSize m_imageSize{16, 15};
    int m_pressed = -1;  // the button the mouse went down on
    int m_rows = 1;
};
