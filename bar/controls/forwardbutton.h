#pragma once
// An image button that hands right clicks on to its parent (the bar's menu button: a right
// click on it acts as one on the bar).
#include "bar/controls/imagebutton.h"

class CForwardButton : public CImageButton {
    Q_OBJECT
public:
    using CImageButton::CImageButton;

protected:
    void mousePressEvent(QMouseEvent* event) override;
};
