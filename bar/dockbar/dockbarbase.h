#pragma once
// The base of the plug-in's dock bars on the host's control bar.
#include "cad/controlbar.h"

class CDockBarBase : public cad::ControlBar {
    Q_OBJECT
public:
    explicit CDockBarBase(QWidget* parent = nullptr);
    ~CDockBarBase() override;

    // Creates the bar window with the title and the rectangle below the parent (the host's main
    // window when null). False when the host's control bar refuses.
    virtual bool Create(const QString& title, const QRect& rect, QWidget* parent = nullptr);
};
