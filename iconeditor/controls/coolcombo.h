#pragma once
// CCoolCombo: a flat drop-down button of the paint tool bar (the eraser and pen widths). Its
// face shows a picture; its arrow part, at the right, drops down a palette of pictures
// (CCoolComboPopup). A click on the face steps to the next item. Every change goes to the owner
// (or the parent) as a ComboNotify with the control's id.
//
// Items: 0 to count - 1; kNone none; kDefault the default entry; kIndeterminate no common value
// (drawn dithered); kFirstExtra + k the extra entry k.
#include "iconeditor/controls/combonotify.h"
#include "iconeditor/controls/coolcombopopup.h"
#include "iconeditor/image/colorref.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class CCoolCombo : public QWidget, public CComboNotifyTarget {
    Q_OBJECT
public:
    static constexpr int kNone = CCoolComboPopup::kNone;
    static constexpr int kDefault = CCoolComboPopup::kDefault;
    static constexpr int kIndeterminate = CCoolComboPopup::kIndeterminate;
    static constexpr int kFirstExtra = CCoolComboPopup::kFirstExtra;

    explicit CCoolCombo(QWidget* parent = nullptr);
    ~CCoolCombo() override;

    // Makes the control a visible child of `parent` on the rectangle, with its id.
    bool Create(QWidget* parent, const QRect& rect, unsigned id);
    unsigned GetId() const { return m_id; }
    // The window that hears the notifications; the parent when none is set.
    void SetOwner(QWidget* owner) { m_owner = owner; }
    QWidget* GetOwner() const;

    void SetItemCount(int count) { m_count = count; }
    int GetItemCount() const { return m_count; }
    void SetColumns(int columns) { m_columns = columns; }
    void SetTearOff(bool on) { m_tearOff = on; }
    void SetShowCurrentPicture(bool on) { m_showCurrentPicture = on; }
    void SetDefaultText(const QString& text) { m_defaultText = text; }
    QString GetDefaultText() const { return m_defaultText; }
    void SetExtraEntries(const QStringList& entries) { m_extras = entries; }
    QStringList GetExtraEntries() const { return m_extras; }
    void SetTitle(const QString& title) { m_title = title; }
    QString GetTitle() const { return m_title; }

    // The face picture: cell `index` of bitmap `id` cut in cells of `cellWidth`; false when the
    // bitmap or the cell does not exist (the face then shows no picture).
    bool SetFaceImage(int id, int cellWidth, int index, COLORREF mask);
    // The items' pictures: every cell of the bitmap; the item count becomes their number.
    void SetItemImages(int id, int cellWidth, COLORREF mask);
    const QList<QImage>& GetItemImages() const { return m_pictures; }

    void SetCurSel(int index);
    int GetCurSel() const { return m_current; }
    void SetFlat(bool flat);
    bool GetFlat() const { return m_flat; }

    QRect FaceRect() const { return m_faceRect; }
    QRect ArrowRect() const { return m_arrowRect; }
    bool IsDropped() const { return m_dropped; }
    bool IsHot() const { return m_hot; }
    CCoolComboPopup* GetPopup() const { return m_popup; }

    // Sends a notification with the control's id to the owner; its answer.
    qintptr Notify(int code, int32_t value);
    qintptr OnComboNotify(const ComboNotify& notify) override;

    virtual void ClosePopup();
    virtual void DropDown();
    virtual void OnFaceClick();

protected:
    virtual void DrawFace(QPainter& p, const QRect& r, bool disabled);
    virtual void DrawCombo(QPainter& p);
    virtual void OnPopupShown(int32_t value);
    virtual void OnPopupClosed();
    virtual void OnPopupChoose(int32_t value);
    virtual void OnPopupDefault();
    virtual void OnPopupExtra(int k);
    virtual void OnPopupCancel();
    virtual void OnPopupHotItem(int32_t value);
    virtual void OnPopupTornOff();

    // The popup's place: the control's bottom-left corner on the screen.
    QPoint PopupPosition() const;
    // What the popup gets of the control, placed above it when there is no room below.
    CCoolComboPopup::Setup PopupSetup() const;
    // Draws a picture centred in the rectangle, embossed when disabled.
    static void DrawPicture(QPainter& p, const QRect& r, const QImage& picture, bool disabled);
    // Every pixel whose x + y is odd in the light 3-D colour: the look of "no common value".
    static void Dither(QPainter& p, const QRect& r);

    void LayOut();
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

    unsigned m_id = 0;
    QPointer<QWidget> m_owner;
    int m_current = kIndeterminate;
    bool m_tearOff = true;
    QString m_defaultText;
    QStringList m_extras;
    int m_count = 20;
    int m_columns = 8;
    bool m_hot = false;
    bool m_facePressed = false;
    bool m_pressedInside = false;
    bool m_dropped = false;
    QRect m_arrowRect;
    QRect m_faceRect;
    QList<QImage> m_pictures;
    QImage m_faceImage;
    QString m_title;
    bool m_flat = true;
    bool m_showCurrentPicture = false;
    bool m_closeOnRelease = false;
    QPointer<CCoolComboPopup> m_popup;
};
