#pragma once
// The two buttons at the top of a browser page: the menu button ("S", bitmap 321), which opens
// menu 239 as soon as it is pressed, and the go button (bitmap 241), which opens the address
// shown in the address box as soon as it is pressed.
#include "bar/controls/imagebutton.h"

class CBrowserPage;
class QMenu;

class CBrowserMenuButton : public CImageButton {
    Q_OBJECT
public:
    explicit CBrowserMenuButton(CBrowserPage* page, QWidget* parent = nullptr);

    // Menu 239 as the button shows it.
    QMenu* CreateMenu();

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    CBrowserPage* m_page = nullptr;
};

class CBrowserGoButton : public CImageButton {
    Q_OBJECT
public:
    explicit CBrowserGoButton(CBrowserPage* page, QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    CBrowserPage* m_page = nullptr;
};
