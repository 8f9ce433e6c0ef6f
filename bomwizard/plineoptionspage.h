#pragma once
// The PLine page: a 2D polyline with start and end widths, or a 3D polyline, and the snap list.
#include "optionspage.h"

class QButtonGroup;

class CPLineOptionsPage : public COptionsPage {
    Q_OBJECT
public:
    enum { IDD = 221 };
    explicit CPLineOptionsPage(QWidget* parent = nullptr);

    int Mode() const { return m_mode; }
    // Stores the mode (0 2D, 1 3D) and enables the widths only for 2D.
    void SetMode(int mode);
    // Clears the "2D Poly" button (the data-map reader, before it sets a mode).
    void ClearStartButton();
    float StartWidth() const;
    float EndWidth() const;
    void SetStartWidth(float width);
    void SetEndWidth(float width);

private:
    int m_mode = 0;
    QButtonGroup* m_modes;
    NumberInput m_start;
    NumberInput m_end;
};
