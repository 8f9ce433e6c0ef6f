#pragma once
// A static text whose text colour can be set at run time (the image-size text of the preview
// file dialogs), shown on the button-face colour.
#include <QColor>
#include <QLabel>

class CBlinkStatic : public QLabel {
    Q_OBJECT
public:
    explicit CBlinkStatic(QWidget* parent = nullptr);
    CBlinkStatic(const QString& text, QWidget* parent = nullptr);
    ~CBlinkStatic() override;

    // An invalid colour stands for the system's button-text colour.
    void SetTextColor(const QColor& colour);
    QColor TextColor() const { return m_textColour; }

private:
    void ApplyColours();

    bool m_systemTextColour = true;
    QColor m_textColour;
};
