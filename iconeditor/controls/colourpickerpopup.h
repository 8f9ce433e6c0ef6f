#pragma once
// CColourPickerPopup: the popup of a colour picker. Its grid cells are colours (16 x 16 swatches,
// eight columns), named by their tool tips; the default entry means "automatic" (-1); the extra
// entry "More Colors..." opens the colour dialog with the custom colours the owner lends it
// (CPN_CUSTOMCOLOURS). It reports colours, not indices.
#include "iconeditor/controls/coolcombopopup.h"
#include "iconeditor/image/colorref.h"

class CColourPickerPopup : public CCoolComboPopup {
    Q_OBJECT
public:
    CColourPickerPopup();

    // As the base, with the grid's colours in place of pictures: the current item is the current
    // colour's place (FindColour).
    bool Create(QPoint at, QWidget* owner, unsigned id, const QList<COLORREF>& colours, COLORREF current,
                const Setup& setup, COLORREF* customColours);

    // The place of a colour: -1 (automatic) is the default entry; a colour of the table its first
    // index; any other the first extra entry when there are extra entries, else none.
    int FindColour(COLORREF colour) const;
    void SetColour(COLORREF colour);
    COLORREF GetColour() const { return m_colour; }
    bool IsColourDialogOpen() const { return m_colourDialogOpen; }

protected:
    void ChooseDefault() override;
    void ChooseExtra(int k) override;
    void ChooseItem(int index) override;
    void OnHotItem(int index) override;
    QSize GetItemSize() const override { return {16, 16}; }
    void DrawItemContent(QPainter& p, int index, const QRect& r) override;
    bool KeepsOpen() const override { return m_colourDialogOpen; }

private:
    QList<COLORREF> m_colours;
    COLORREF* m_customColours = nullptr;  // 16 entries, not owned
    COLORREF m_colour = kNoColour;
    bool m_colourDialogOpen = false;
};
