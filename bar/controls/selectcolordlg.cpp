/*
 * Builds the colour dialog at fixed positions, in dialog units of a font that depends on the
 * language, with taller layouts for Chinese. A transparent child layer on top paints every swatch
 * through PaintSwatches, placed from the anchor rectangles. The dialog itself takes the clicks:
 * mousePressEvent turns a point into a colour number using the same anchors and step sizes, sets
 * the name label and m_color, and repaints the preview. The By Layer and By Block buttons set 256
 * and 0 and preview colour 7.
 */
#include "bar/controls/selectcolordlg.h"

#include "ui/acipalette.h"
#include "ui/dialogunits.h"
#include "ui/translations.h"

#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

namespace {

// The first colour of each palette row, top to bottom: darker shades above the brightest row,
// pale ones below it.
constexpr int kRowStart[10] = {18, 16, 14, 12, 10, 11, 13, 15, 17, 19};

constexpr int kSwatchStep = 22;  // 18-pixel swatch and its 4-pixel gap
// Palette cells touch each other: 16 pixels wide with no gap.
constexpr int kCell = 16;

}  // namespace

// The swatches lie over the group boxes, as the dialog's own painting did; mouse clicks go
// through to the dialog.
class SwatchLayer : public QWidget {
public:
    explicit SwatchLayer(CSelectColorDlg* dialog) : QWidget(dialog), m_dialog(dialog)
    {
        // Clicks pass through to the dialog underneath, which hit-tests the swatches itself.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        m_dialog->PaintSwatches(p);
    }

private:
    CSelectColorDlg* m_dialog;
};

CSelectColorDlg::CSelectColorDlg(QWidget* parent) : QDialog(parent)
{
    // The template of the language in use: the Chinese ones are taller.
    const ui::UiLanguage language = ui::uiLanguage();
    // Every language other than English uses the taller layout.
    m_chineseTemplate = language != ui::UiLanguage::English;
    const bool zh = m_chineseTemplate;
    setWindowTitle(tr("Select Color"));
    if (language == ui::UiLanguage::Traditional)
        setFont(QFont(QStringLiteral("細明體"), 9));
    else if (language == ui::UiLanguage::Simplified)
        setFont(QFont(QStringLiteral("宋体"), 9));
    else
        setFont(QFont(QStringLiteral("Arial"), 8));
    // The template is laid out in dialog units of its font.
    const ui::DialogUnits du(font());
    setFixedSize(du.Size(274, zh ? 245 : 228));

    auto group = [this](const QString& title, QRect r) {
        auto* g = new QGroupBox(title, this);
        g->setGeometry(r);
        return g;
    };
    group(tr("Standard Colors"), du.Rect(3, 3, 143, 32));
    group(tr("Gray Shades"), du.Rect(3, 41, 98, 32));
    group(tr("Logical Colors"), du.Rect(111, 41, 143, 32));
    group(tr("Full Color Palette"), du.Rect(3, 77, 268, zh ? 123 : 111));

    auto* byLayer = new QPushButton(QStringLiteral("ByLayer"), this);
    byLayer->setGeometry(du.Rect(187, 53, 56, 15));
    // Not auto-default, so Enter still goes to OK.
    byLayer->setAutoDefault(false);
    auto* byBlock = new QPushButton(QStringLiteral("ByBlock"), this);
    byBlock->setGeometry(du.Rect(121, 53, 56, 15));
    byBlock->setAutoDefault(false);
    connect(byLayer, &QPushButton::clicked, this, &CSelectColorDlg::OnByLayer);
    connect(byBlock, &QPushButton::clicked, this, &CSelectColorDlg::OnByBlock);

    auto* label = new QLabel(tr("Color"), this);
    label->setGeometry(du.Rect(35, zh ? 207 : 193, 20, 11));
    m_name = new QLabel(this);
    m_name->setObjectName(QStringLiteral("name"));
    m_name->setGeometry(du.Rect(59, zh ? 205 : 191, 59, 14));

    auto* ok = new QPushButton(tr("OK"), this);
    ok->setGeometry(du.Rect(74, zh ? 226 : 209, 50, 14));
    ok->setDefault(true);
    auto* cancel = new QPushButton(tr("Cancel"), this);
    cancel->setGeometry(du.Rect(148, zh ? 226 : 209, 50, 14));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    m_swatches = new SwatchLayer(this);
    // The layer covers the whole client area and is raised above the group boxes so the swatches
    // show over them. Its geometry is set once because the dialog's size is fixed.
    m_swatches->setGeometry(rect());
    m_swatches->raise();
}

CSelectColorDlg::~CSelectColorDlg() = default;

QRect CSelectColorDlg::AnchorRect(int id) const
{
    const bool zh = m_chineseTemplate;
    const ui::DialogUnits du(font());
    switch (id) {
    case IDC_STANDARD_ANCHOR: return du.Rect(9, 17, 131, 14);
    case IDC_GREY_ANCHOR: return du.Rect(9, 55, 75, 14);
    case IDC_PALETTE_ANCHOR: return du.Rect(9, 89, 245, zh ? 104 : 93);
    case IDC_PREVIEW_ANCHOR: return du.Rect(125, zh ? 205 : 191, 21, 15);
    default: return {};
    }
}

int CSelectColorDlg::PaletteCell(int row, int column)
{
    // Rows step by 10 across columns. Row 0, column 2 gives 18 + 20 = 38, and row 4, column 0
    // gives 10. The 240 cells cover colours 10 to 249 once each.
    return kRowStart[row] + 10 * column;
}

QString CSelectColorDlg::ColorName() const
{
    return m_name->text();
}

void CSelectColorDlg::DrawSwatches(QPainter& p, int anchor, int width, int height, int gap, int offsetY, int first,
                                   int end, int step, bool framed)
{
    QPoint at = AnchorRect(anchor).topLeft() + QPoint(0, offsetY);
    for (int c = first; c < end; c += step) {
        if (framed) {
            p.setPen(Qt::black);
            p.setBrush(Qt::white);
            p.drawRect(QRect(at, QSize(width, height)).adjusted(0, 0, -1, -1));
        }
        // Each swatch is inset by one pixel on every side, inside its frame when it has one.
        p.fillRect(QRect(at + QPoint(1, 1), QSize(width - 2, height - 2)), QColor::fromRgb(ui::aciColor(c + 1)));
        at.rx() += width + gap;
    }
}

void CSelectColorDlg::PaintSwatches(QPainter& p)
{
    // Every swatch is painted whatever part of the dialog was uncovered.
    const int preview = m_previewOnce ? m_previewOnce : 7;
    // The value is cleared at once, so any later repaint of the layer shows colour 7 again in the
    // preview.
    m_previewOnce = 0;
    // A range from preview - 1 up to preview draws one swatch, of that colour.
    DrawSwatches(p, IDC_PREVIEW_ANCHOR, 20, 20, 0, 0, preview - 1, preview, 1, true);
    // Positions 0 to 8, which are colours 1 to 9.
    DrawSwatches(p, IDC_STANDARD_ANCHOR, 18, 18, 4, 0, 0, 9, 1, true);
    // Positions 249 to 254, which are colours 250 to 255.
    DrawSwatches(p, IDC_GREY_ANCHOR, 18, 18, 4, 0, 249, 255, 1, true);
    // Each palette row starts at position kRowStart[r] - 1 and steps by 10, which gives 24 cells
    // across and one row every 16 pixels down.
    for (int r = 0; r < 10; ++r)
        DrawSwatches(p, IDC_PALETTE_ANCHOR, kCell, kCell, 0, kCell * r, kRowStart[r] - 1, kRowStart[r] - 1 + 240, 10,
                     false);
}

void CSelectColorDlg::ShowPreview(int colour)
{
    m_previewOnce = colour;
    // A repaint, not an update, so the preview is painted now, while m_previewOnce still holds the
    // chosen colour.
    m_swatches->repaint(QRect(AnchorRect(IDC_PREVIEW_ANCHOR).topLeft(), QSize(20, 20)));
}

void CSelectColorDlg::mousePressEvent(QMouseEvent* event)
{
    const QPoint pt = event->position().toPoint();
    // Hit areas start at the anchors' top-left corners and match the drawn swatches: 9 standard
    // and 6 grey steps of 22 pixels, and 24 x 10 palette cells of 16.
    auto area = [this](int anchor, int w, int h) { return QRect(AnchorRect(anchor).topLeft(), QSize(w, h)); };
    const QRect standard = area(IDC_STANDARD_ANCHOR, 9 * kSwatchStep, 18);
    const QRect greys = area(IDC_GREY_ANCHOR, 6 * kSwatchStep, 18);
    const QRect palette = area(IDC_PALETTE_ANCHOR, 24 * kCell, 10 * kCell);

    // Cleared first, so a click outside every swatch leaves m_color at -1 and the name as it was.
    m_color = -1;
    int chosen = -1;
    if (standard.contains(pt))
        chosen = (pt.x() - standard.left()) / kSwatchStep + 1;
    if (greys.contains(pt))
        chosen = (pt.x() - greys.left()) / kSwatchStep + 250;
    if (palette.contains(pt))
        chosen = PaletteCell((pt.y() - palette.top()) / kCell, (pt.x() - palette.left()) / kCell);
    if (chosen != -1) {
        m_name->setText(QStringLiteral("Color %1").arg(chosen));
        m_color = chosen;
        ShowPreview(chosen);
    }
    QDialog::mousePressEvent(event);
}

void CSelectColorDlg::OnByLayer()
{
    m_name->setText(QStringLiteral("By Layer"));
    m_color = 256;
    ShowPreview(7);
}

void CSelectColorDlg::OnByBlock()
{
    m_name->setText(QStringLiteral("By Block"));
    m_color = 0;
    ShowPreview(7);
}
