#pragma once
// CCoolComboPopup: the palette that drops down from a combo's arrow (CCoolCombo). From the top:
// an optional bar for tearing it off, an optional default entry ("Automatic", "None"), a grid of
// items (pictures here, colours in CColourPickerPopup) and optional extra entries below a
// separator line ("More Colors..."). It is picked from with the mouse or the keys and reports to
// its owner with ComboNotify (the popup's sender id is 1).
//
// Dropped down it is a Qt::Popup that holds the mouse: a release inside chooses the hot item, a
// click outside, Escape or losing the window cancels, and either way the popup goes. Dragged off
// by its bar it becomes a tool window with a caption and a close box that stays open after each
// choice. The object deletes itself when its window goes (CCN_CLOSEUP tells the owner first).
//
// Items are numbered as the combos number them: 0 to count - 1 the grid, kDefault the default
// entry, kFirstExtra + k the extra entry k, kNone nothing (kIndeterminate marks nothing).
#include "iconeditor/controls/combonotify.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

class CCoolComboPopup : public QWidget {
    Q_OBJECT
public:
    static constexpr int kNone = -1;
    static constexpr int kDefault = -2;
    static constexpr int kIndeterminate = -3;
    static constexpr int kFirstExtra = 1000;
    static inline const QString kTearOffTip = QStringLiteral("Drag to make this menu float");

    // What the combo hands its popup.
    struct Setup {
        int count = 0;
        int current = kNone;
        int columns = 8;
        bool tearOff = true;
        QString defaultText;      // empty: no default entry
        QStringList extras;       // the extra entries' texts
        QList<QImage> pictures;   // the grid's pictures (their number becomes the count)
        QStringList names;        // the grid items' tool tips
        QString title;            // the floating palette's caption
        bool placeAbove = false;  // open above the owner when there is no room below
    };

    CCoolComboPopup();
    ~CCoolComboPopup() override;

    // Lays the popup out with its top-left corner at `at` (screen), kept on the work area, shows
    // it and sends CCN_DROPDOWN.
    virtual bool Create(QPoint at, QWidget* owner, unsigned id, const Setup& setup);

    // Closes the window: CCN_CLOSEUP to the owner, then the object deletes itself.
    void DestroyWindow();

    void SetCurrent(int index);
    int GetCurrent() const { return m_current; }
    int GetHotItem() const { return m_hot; }
    void SetHotItem(int index);
    bool IsFloating() const { return m_floating; }
    bool IsCreated() const { return m_created; }

    // Geometry (client coordinates), for the owner and for tests.
    int Rows() const { return m_rows; }
    int Columns() const { return m_columns; }
    int Count() const { return m_count; }
    QSize CellSize() const { return m_cell; }
    QRect TearOffRect() const { return m_tearOffRect; }
    QRect DefaultRect() const { return m_defaultRect; }
    QRect GridRect() const { return m_gridRect; }
    QRect SeparatorRect() const { return m_separatorRect; }
    QRect ExtraRect(int k) const;
    QRect CellRect(int index) const;
    // The item under a client point (kNone for none).
    int ItemAt(QPoint point) const;
    // The tool tip text for a client point; empty for none.
    QString ToolTipAt(QPoint point) const;

protected:
    // Hooks: each base sends its notification.
    virtual void OnShown();
    virtual void OnClosed();
    virtual void ChooseDefault();
    virtual void ChooseExtra(int k);
    virtual void ChooseItem(int index);
    virtual void OnCancelled();
    virtual void OnHotItem(int index);
    virtual QSize GetItemSize() const { return m_pictureSize; }
    virtual void DrawItemContent(QPainter& p, int index, const QRect& r);
    // True while something of the popup's own (a dialog) keeps a closing from cancelling.
    virtual bool KeepsOpen() const { return false; }

    qintptr Notify(int code, int32_t value);
    void Layout();
    void SetupToolTips();
    void TearOff();
    void EndSelection(int code);
    void RedrawItem(int index);

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

    QPointer<QWidget> m_owner;
    unsigned m_id = kPopupId;
    int m_count = 0;
    int m_columns = 8;
    int m_rows = 0;
    QSize m_cell;
    int m_cx;  // edge sizes
    int m_cy;
    int m_hot = kNone;
    int m_current = kNone;
    bool m_tearOff = false;
    bool m_tearOffPressed = false;
    QString m_defaultText;
    QStringList m_extras;
    QStringList m_names;
    QList<QImage> m_pictures;
    QSize m_pictureSize;
    QString m_title;
    bool m_placeAbove = false;

    bool m_created = false;
    bool m_recreating = false;
    bool m_ending = false;
    bool m_floating = false;
    bool m_destroyed = false;
    bool m_sawPress = false;  // a press since the popup was shown (the opening one went to the combo)

    QRect m_tearOffRect;
    QRect m_defaultRect;
    QRect m_gridRect;
    QRect m_separatorRect;
    QRect m_extraRect;
    int m_lineHeight = 0;

    struct Tip {
        QRect rect;
        QString text;
    };
    QList<Tip> m_tips;

private:
    void DrawItem(QPainter& p, int index);
    int NextHot(int key) const;
    int ItemAt(int row, int column) const;
};
