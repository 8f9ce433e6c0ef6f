#pragma once
// The Text page: the text (at most 256 characters, never left empty), its height and rotation
// in degrees, the justification (nine buttons around a picture of the base point) and the snap
// list.
#include "optionspage.h"

class QButtonGroup;
class QLineEdit;

class CTextOptionsPage : public COptionsPage {
    Q_OBJECT
public:
    enum { IDD = 222 };
    explicit CTextOptionsPage(QWidget* parent = nullptr);

    int Justification() const { return m_justify; }
    // Stores it (0 top left .. 8 bottom right, row by row) and ticks its button.
    void SetJustification(int justify);
    // Clears the bottom-left button (the data-map reader, before it sets a justification).
    void ClearStartButton();
    QString Text() const;
    // Shown whole, a text longer than typing may make it too (a routine's).
    void SetText(const QString& text);
    float Height() const;
    void SetHeight(float height);
    float Angle() const;
    void SetAngle(float angle);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int m_justify = 6;
    QLineEdit* m_text;
    NumberInput m_height;
    NumberInput m_angle;
    QButtonGroup* m_buttons;
};
