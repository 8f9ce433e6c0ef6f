#pragma once
// The Circle page: the way the circle is given (Center Radius, Center Diameter, 2 Points,
// 3 Points, Tan Tan Radius), a fixed radius or diameter used when "Assign Radius:" is ticked,
// and the snap list. The value always means what the check box says: switching between radius
// and diameter halves or doubles it.
#include "optionspage.h"

class QButtonGroup;
class QCheckBox;

class CCircleOptionsPage : public COptionsPage {
    Q_OBJECT
public:
    enum { IDD = 215 };
    explicit CCircleOptionsPage(QWidget* parent = nullptr);

    int Mode() const { return m_mode; }
    // Stores the mode, ticks its button and updates the value input and its label.
    void SetMode(int mode);
    // Clears the "Center, Radius" button (the data-map reader, before it sets a mode).
    void ClearStartButton();
    bool RadiusFixed() const;
    void SetRadiusFixed(bool fixed);
    float Radius() const;
    void SetRadius(float value);
    // True while the value is a radius, false while it is a diameter.
    bool IsRadius() const { return m_isRadius; }

private:
    void UpdateValueInput();

    int m_mode = -1;
    bool m_isRadius = true;
    QButtonGroup* m_modes;
    QCheckBox* m_fixed;
    NumberInput m_value;
};
