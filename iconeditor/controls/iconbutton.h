#pragma once
// CIconButton: the push buttons of the editor's main dialog. Each paints itself: an icon at the
// left and the caption centred beside it, flat until the pointer is over it, then with a raised
// frame, and sunken while pressed (icon and caption one pixel right and down). A disabled button
// draws icon and caption embossed. There is no focus rectangle.
#include <QPixmap>
#include <QPushButton>

class CIconButton : public QPushButton {
    Q_OBJECT
public:
    static constexpr int kIconLeft = 0;  // the one layout: icon at the left, caption beside it

    explicit CIconButton(QWidget* parent = nullptr);
    CIconButton(const QString& caption, QWidget* parent = nullptr);

    // Icons by resource id (resources/Pixmerl/icons/<id>.png): the hover icon shows while the
    // pointer is over the button or it is pressed, the normal one otherwise (0: the hover icon).
    void SetIcon(int hoverId, int normalId = 0);
    void SetIcon(const QPixmap& hover, const QPixmap& normal = {});
    void SetAlign(int layout);
    bool IsMouseOver() const { return m_mouseOver; }

    // Where the icon and the caption go, for the state given.
    QPoint IconPosition(bool pressed) const;
    QRect CaptionRect(bool pressed) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void SetMouseOver(bool over);

    int m_align = kIconLeft;
    bool m_mouseOver = false;
    QPixmap m_hoverIcon;
    QPixmap m_normalIcon;
};
