#pragma once
// The modal "Select Color" dialog: the host's colour index as swatches to click, and the
// By Layer and By Block buttons. The caller reads m_color after OK.
#include <QDialog>

class QLabel;
class QPainter;

class CSelectColorDlg : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 305 };
    // Controls; the anchors are never shown, they only say where the dialog paints.
    static constexpr int IDC_COLOR_NAME = 1002;
    static constexpr int IDC_BYLAYER = 1004;
    static constexpr int IDC_BYBLOCK = 1005;
    static constexpr int IDC_STANDARD_ANCHOR = 1007;
    static constexpr int IDC_GREY_ANCHOR = 1008;
    static constexpr int IDC_PALETTE_ANCHOR = 1010;
    static constexpr int IDC_PREVIEW_ANCHOR = 1011;

    explicit CSelectColorDlg(QWidget* parent = nullptr);
    ~CSelectColorDlg() override;

    // 1-255, 256 By Layer, 0 By Block, -1 nothing chosen.
    int m_color = -1;

    // An anchor's rectangle in the dialog's client pixels.
    QRect AnchorRect(int id) const;
    // The colour of the palette cell in row r (0-9), column c (0-23).
    static int PaletteCell(int row, int column);
    // The text shown beside "Color".
    QString ColorName() const;

    // Paints the colours of table positions first, first + step, ... below end (colour number =
    // position + 1) as width x height swatches gap pixels apart, from the anchor's top-left
    // corner moved down by offsetY; framed swatches get a black frame.
    void DrawSwatches(QPainter& p, int anchor, int width, int height, int gap, int offsetY, int first, int end,
                      int step, bool framed);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private slots:
    void OnByLayer();
    void OnByBlock();

private:
    friend class SwatchLayer;
    void PaintSwatches(QPainter& p);
    void ShowPreview(int colour);

    bool m_chineseTemplate = false;
    QLabel* m_name = nullptr;
    QWidget* m_swatches = nullptr;
    int m_previewOnce = 0;  // the colour the next painting of the preview shows; 0: colour 7
};
