#pragma once
// The Arc page: the ten ways of giving an arc, and the snap list.
#include "optionspage.h"

class QButtonGroup;

class CArcOptionsPage : public COptionsPage {
    Q_OBJECT
public:
    enum { IDD = 220 };
    explicit CArcOptionsPage(QWidget* parent = nullptr);

    int Mode() const { return m_mode; }
    // Stores the mode and ticks its button (none for a mode outside 0 to 9).
    void SetMode(int mode);
    // Clears the "3Point" button (the data-map reader, before it sets a mode).
    void ClearStartButton();

private:
    int m_mode = 0;
    QButtonGroup* m_modes;
};
