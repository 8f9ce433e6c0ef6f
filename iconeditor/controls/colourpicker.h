#pragma once
// CColourPicker: a CCoolCombo whose items are colours (the foreground and transparency colours
// of the paint tool bar). Its popup is a CColourPickerPopup; it reports colours: CCN_CHOOSE with
// the colour, CCN_DEFAULT with -1 (automatic, drawn in the face colour). The colour shows as a
// swatch in the face: inside the face picture (through its masked part) or as a bar below it.
#include "iconeditor/controls/colourpickerpopup.h"
#include "iconeditor/controls/coolcombo.h"

class CColourPicker : public CCoolCombo {
    Q_OBJECT
public:
    struct ColourRecord {
        COLORREF colour;
        QString name;  // the cell's tool tip
    };
    // The 40 colours of a new picker, five rows of eight.
    static const QList<ColourRecord>& DefaultColours();

    explicit CColourPicker(QWidget* parent = nullptr);

    // The first `count` records of the table, or the 40 default ones for none.
    bool SetColours(const ColourRecord* table, int count);
    const QList<ColourRecord>& GetColours() const { return m_colours; }

    // Shows the colour (item 0, a colour is shown); an open colour popup marks it too.
    void SetColour(COLORREF colour);
    COLORREF GetColour() const { return m_colour; }
    COLORREF GetLastChosenColour() const { return m_lastChosen; }
    void SetColourInFaceImage(bool on) { m_colourInFaceImage = on; }
    // 16 colours lent to the colour dialog; not owned.
    void SetCustomColours(COLORREF* colours) { m_customColours = colours; }

    void DropDown() override;
    // A click on the face only shows the pressed look.
    void OnFaceClick() override {}
    qintptr OnComboNotify(const ComboNotify& notify) override;

protected:
    virtual void DrawSwatch(QPainter& p, const QRect& r, bool disabled);
    // The popup asks for custom colours: the owner answers (value 0).
    virtual qintptr OnCustomColours();

    void DrawFace(QPainter& p, const QRect& r, bool disabled) override;
    void OnPopupChoose(int32_t value) override;
    void OnPopupDefault() override;

private:
    COLORREF m_colour = kNoColour;
    COLORREF m_lastChosen = kNoColour;
    COLORREF* m_customColours = nullptr;
    QList<ColourRecord> m_colours;
    bool m_colourInFaceImage = false;
};
