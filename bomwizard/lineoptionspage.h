#pragma once
// The Line page: a fixed segment length (used only when "Assign Length:" is ticked) and the
// snap list.
#include "optionspage.h"

class QCheckBox;

class CLineOptionsPage : public COptionsPage {
    Q_OBJECT
public:
    enum { IDD = 211 };
    explicit CLineOptionsPage(QWidget* parent = nullptr);

    bool LengthFixed() const;
    // Ticks or clears "Assign Length:"; the length input is enabled only while it is ticked.
    void SetLengthFixed(bool fixed);
    float Length() const;
    void SetLength(float length);

private:
    QCheckBox* m_fixed;
    NumberInput m_length;
};
