#pragma once
// A push button drawn by itself with an icon beside its text: the wizard's OK and Cancel.
// Raised 3D border, a sunken frame while pressed, a black frame when it has the focus or is the
// default button, the icon three pixels from the left (centred without text).
#include <QIcon>
#include <QPushButton>

class CIconPushButton : public QPushButton {
    Q_OBJECT
public:
    enum Align { IconLeft = 0 };

    explicit CIconPushButton(QWidget* parent = nullptr);
    CIconPushButton(const QString& text, QWidget* parent = nullptr);

    // The icon for the normal state and one for the pressed state (the same when none).
    void SetIcon(const QIcon& normal, const QIcon& pressed = QIcon(), const QSize& size = QSize(16, 16));
    void SetFlat(bool flat);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QIcon m_normal;
    QIcon m_pressed;
    QSize m_iconSize{16, 16};
    int m_align = IconLeft;
    bool m_flat = false;
};
