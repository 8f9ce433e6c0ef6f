#pragma once
// The title strip of the manage dialogs: a button that paints its text in white over a gradient
// from purple on the left to green on the right. A text "title\tnote" shows the note in the
// normal font at the right edge and the title in bold at the left.
#include <QColor>
#include <QFont>
#include <QPushButton>

class CColorTextButton : public QPushButton {
    Q_OBJECT
public:
    explicit CColorTextButton(QWidget* parent = nullptr);
    ~CColorTextButton() override;

    QColor LeftColour() const { return m_leftColour; }
    QColor RightColour() const { return m_rightColour; }
    QColor TextColour() const { return m_textColour; }
    const QFont& BoldFont() const { return m_boldFont; }
    const QFont& NormalFont() const { return m_normalFont; }

    // Paints the strip into `rect`: the gradient and the text, or the button face when the
    // text is empty.
    void DrawItem(QPainter& painter, const QRect& rect) const;
    // Room for the whole text as DrawItem paints it: a dialog's layout never cuts it.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_leftColour{128, 0, 255};
    QColor m_rightColour{0, 128, 64};
    QColor m_textColour{255, 255, 255};
    QFont m_boldFont;
    QFont m_normalFont;
};
