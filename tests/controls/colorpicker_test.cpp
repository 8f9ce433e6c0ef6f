// The Select Color dialog (swatches, clicks, logical colours) and the colour list that opens it.
#include "bar/controls/acicolorcombo.h"
#include "bar/controls/selectcolordlg.h"
#include "bar/texts/messagetable.h"
#include "ui/acipalette.h"
#include "ui/dialogunits.h"
#include "ui/translations.h"

#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Turns an offset from an anchor's top-left corner into a point in the dialog, so every click and
// pixel check in the file follows the anchors' layout rather than fixed coordinates.
QPoint at(const CSelectColorDlg& d, int anchor, int dx, int dy)
{
    return d.AnchorRect(anchor).topLeft() + QPoint(dx, dy);
}

// What the dialog shows on the screen now (not a fresh painting of it).
QImage onScreen(const QWidget& w)
{
    // Pending paint events are flushed first, so the grab shows what was last painted; unlike
    // QWidget::grab, it does not make a new painting of the widget.
    QApplication::processEvents();
    const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    // Cuts the widget's rectangle, in global coordinates, out of the whole primary screen, so the
    // dialog must lie on that screen.
    return screen.copy(QRect(w.mapToGlobal(QPoint(0, 0)), w.size()));
}

QPushButton* button(const QWidget& w, const QString& text)
{
    // Matches the whole button text and returns the first match, or nullptr when no button carries
    // that text.
    for (QPushButton* b : w.findChildren<QPushButton*>())
        if (b->text() == text)
            return b;
    return nullptr;
}

}  // namespace

TEST(CSelectColorDlg, ClicksChooseTheColourUnderThem)
{
    CSelectColorDlg d;
    d.show();
    using D = CSelectColorDlg;
    // Standard and grey swatches step by 22 pixels and palette cells by 16 pixels, and the offset
    // is divided by the step. For example, dx 19 gives 19 / 22 = 0, still swatch 1, and dx 197
    // gives 8, the ninth swatch. On the grey row, dx 131 gives 5, so 250 + 5 = 255. In the
    // palette, (383, 159) gives column 23 and row 9, the last cell, and (53, 53) gives row 3,
    // column 3, which is colour 42.
    const struct { int anchor, dx, dy, colour; } cases[] = {
        {D::IDC_STANDARD_ANCHOR, 0, 0, 1},
        {D::IDC_STANDARD_ANCHOR, 19, 9, 1},    // the gap belongs to the swatch on its left
        {D::IDC_STANDARD_ANCHOR, 22, 9, 2},
        {D::IDC_STANDARD_ANCHOR, 197, 17, 9},  // right of the ninth swatch, within 198 pixels
        {D::IDC_GREY_ANCHOR, 0, 0, 250},
        {D::IDC_GREY_ANCHOR, 131, 17, 255},
        {D::IDC_PALETTE_ANCHOR, 0, 0, 18},       // top-left cell
        {D::IDC_PALETTE_ANCHOR, 383, 159, 249},  // bottom-right cell
        {D::IDC_PALETTE_ANCHOR, 0, 64, 10},      // the middle row starts with the brightest red
        {D::IDC_PALETTE_ANCHOR, 368, 64, 240},
        {D::IDC_PALETTE_ANCHOR, 5, 80, 11},
        {D::IDC_PALETTE_ANCHOR, 53, 53, 42},
    };
    for (const auto& c : cases) {
        QTest::mouseClick(&d, Qt::LeftButton, {}, at(d, c.anchor, c.dx, c.dy));
        // Each click on a swatch sets both the chosen number and the "Color n" text.
        EXPECT_EQ(d.m_color, c.colour) << c.anchor << " " << c.dx << "," << c.dy;
        EXPECT_EQ(d.ColorName(), QString("Color %1").arg(c.colour));
    }

    // Outside every area: nothing chosen, while the text keeps the last choice.
    QTest::mouseClick(&d, Qt::LeftButton, {}, at(d, D::IDC_STANDARD_ANCHOR, 198, 5));
    EXPECT_EQ(d.m_color, -1);
    // The text is not reset on a miss, so this expectation relies on colour 42 being the last case
    // in the table.
    EXPECT_EQ(d.ColorName(), "Color 42");
}

TEST(CSelectColorDlg, LogicalColourButtons)
{
    CSelectColorDlg d;
    d.show();
    // Before any choice the dialog holds -1.
    EXPECT_EQ(d.m_color, -1);
    button(d, "ByLayer")->click();
    EXPECT_EQ(d.m_color, 256);
    EXPECT_EQ(d.ColorName(), "By Layer");
    // ByLayer stands for 256 and ByBlock for 0, outside the 1 to 255 range of the swatches.
    button(d, "ByBlock")->click();
    EXPECT_EQ(d.m_color, 0);
    EXPECT_EQ(d.ColorName(), "By Block");
}

TEST(CSelectColorDlg, PaintsEverySwatchAndTheChoiceOnlyUntilTheNextPainting)
{
    CSelectColorDlg d;
    d.show();
    using D = CSelectColorDlg;
    // grab() renders afresh, which is what the later checks against onScreen are contrasted with.
    const QImage shown = d.grab().toImage();
    auto pixel = [&](const QImage& img, int anchor, int dx, int dy) {
        const QPoint p = at(d, anchor, dx, dy);
        return img.pixel(p);
    };
    // The anchor's top-left pixel is the black frame, and the swatch fill starts one pixel in.
    EXPECT_EQ(pixel(shown, D::IDC_STANDARD_ANCHOR, 0, 0), qRgb(0, 0, 0));  // frame
    EXPECT_EQ(pixel(shown, D::IDC_STANDARD_ANCHOR, 1, 1), ui::aciColor(1));
    EXPECT_EQ(pixel(shown, D::IDC_STANDARD_ANCHOR, 8 * 22 + 9, 9), ui::aciColor(9));
    EXPECT_EQ(pixel(shown, D::IDC_GREY_ANCHOR, 5 * 22 + 9, 9), ui::aciColor(255));
    EXPECT_EQ(pixel(shown, D::IDC_PALETTE_ANCHOR, 1, 1), ui::aciColor(18));
    // 23 * 16 + 14 and 9 * 16 + 14 fall inside the last palette cell, near its far corner.
    EXPECT_EQ(pixel(shown, D::IDC_PALETTE_ANCHOR, 23 * 16 + 14, 9 * 16 + 14), ui::aciColor(249));
    EXPECT_EQ(pixel(shown, D::IDC_PALETTE_ANCHOR, 1, 4 * 16 + 1), ui::aciColor(10));
    // Cell 18's fill starts at 1, 1, so the pixel at 0, 0 is background.
    EXPECT_NE(pixel(shown, D::IDC_PALETTE_ANCHOR, 0, 0), ui::aciColor(18));  // a pixel of background around it
    EXPECT_EQ(pixel(shown, D::IDC_PREVIEW_ANCHOR, 10, 10), ui::aciColor(7));

    QTest::mouseClick(&d, Qt::LeftButton, {}, at(d, D::IDC_STANDARD_ANCHOR, 5, 5));  // red
    // Right after the click, the screen shows red in the preview although no full repaint has run.
    EXPECT_EQ(pixel(onScreen(d), D::IDC_PREVIEW_ANCHOR, 10, 10), ui::aciColor(1));
    // A full repaint brings the preview back to colour 7, while the chosen colour and its text
    // stay at 1.
    d.repaint();
    EXPECT_EQ(pixel(onScreen(d), D::IDC_PREVIEW_ANCHOR, 10, 10), ui::aciColor(7));
    EXPECT_EQ(d.m_color, 1);
    EXPECT_EQ(d.ColorName(), "Color 1");
}

namespace {

// Runs one choice in the dialog that the combo's "Other..." opens.
void chooseOther(CAciColorCombo& combo, const std::function<void(CSelectColorDlg&)>& act, bool ok = true)
{
    // The action is queued with a zero timer so that it runs inside the modal loop the combo
    // starts. By then the dialog is the active modal widget.
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<CSelectColorDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        act(*d);
        // The choice of accept or reject decides whether the combo takes the dialog's colour.
        ok ? d->accept() : d->reject();
    });
    combo.setCurrentIndex(CAciColorCombo::kOtherItem);
    // setCurrentIndex alone emits currentIndexChanged, not activated, so activated is emitted by
    // hand. This call returns only after the queued action has closed the dialog.
    emit combo.activated(CAciColorCombo::kOtherItem);
}

void clickColour(CSelectColorDlg& d, int row, int column)
{
    // Adding 5 puts the click inside the 16-pixel cell. Row 3, column 3 lands on (53, 53), which
    // is colour 42.
    QTest::mouseClick(&d, Qt::LeftButton, {},
                      at(d, CSelectColorDlg::IDC_PALETTE_ANCHOR, column * 16 + 5, row * 16 + 5));
}

}  // namespace

TEST(CAciColorCombo, FixedItemsAndPlainSelection)
{
    CAciColorCombo combo;
    EXPECT_EQ(combo.count(), 0);
    // Before Fill the list is empty and the colour is 0.
    EXPECT_EQ(combo.m_color, 0);
    combo.Fill();
    // Fill adds nine colour items, with the item data checked below, plus a tenth item at index 9.
    ASSERT_EQ(combo.count(), 10);
    const int data[] = {0, 256, 1, 2, 3, 4, 5, 6, 7};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(combo.itemData(i).toInt(), data[i]) << i;
    EXPECT_EQ(combo.itemText(0), g_messageTable.Get(13));
    EXPECT_EQ(combo.itemText(2), g_messageTable.Get(5));
    EXPECT_EQ(combo.itemText(9), g_messageTable.Get(14));
    combo.setCurrentIndex(4);
    emit combo.activated(4);
    // Item 4 carries data 3, so activating it sets colour 3.
    EXPECT_EQ(combo.m_color, 3);
}

TEST(CAciColorCombo, OtherRunsTheDialogAndSelectsOrAppendsItsColour)
{
    CAciColorCombo combo;
    combo.Fill();
    combo.show();

    // A standard colour selects its fixed item: colour 3 is item 4.
    chooseOther(combo, [](CSelectColorDlg& d) {
        // 2 * 22 + 5 lands in the third standard swatch, which is colour 3.
        QTest::mouseClick(&d, Qt::LeftButton, {}, at(d, CSelectColorDlg::IDC_STANDARD_ANCHOR, 2 * 22 + 5, 5));
    });
    EXPECT_EQ(combo.currentIndex(), 4);
    EXPECT_EQ(combo.m_color, 3);

    // Colour 42 (palette row 3, column 3) is appended, and again a second time.
    for (int n = 1; n <= 2; ++n) {
        chooseOther(combo, [](CSelectColorDlg& d) { clickColour(d, 3, 3); });
        // Each choice of 42 adds another item, even when an item for 42 is already there: first 11
        // items, then 12.
        EXPECT_EQ(combo.count(), 10 + n);
        EXPECT_EQ(combo.currentIndex(), 9 + n);
        EXPECT_EQ(combo.currentText(), "Color 42");
        EXPECT_EQ(combo.currentData().toInt(), 42);
        EXPECT_EQ(combo.m_color, 42);
    }

    // This takes the first QPushButton child to be ByLayer, so it depends on the order in which
    // the dialog's buttons are created.
    chooseOther(combo, [](CSelectColorDlg& d) { d.findChildren<QPushButton*>()[0]->click(); });  // ByLayer
    EXPECT_EQ(combo.currentIndex(), 1);
    EXPECT_EQ(combo.m_color, 256);

    // Cancel leaves the list on "Other..." and the colour as it was.
    chooseOther(combo, [](CSelectColorDlg& d) { clickColour(d, 0, 0); }, false);
    EXPECT_EQ(combo.currentIndex(), CAciColorCombo::kOtherItem);
    // After Cancel the colour stays at 256, the value from the ByLayer choice.
    EXPECT_EQ(combo.m_color, 256);

    // OK with nothing chosen gives -1.
    chooseOther(combo, [](CSelectColorDlg&) {});
    // With no click, OK passes on the dialog's initial -1.
    EXPECT_EQ(combo.m_color, -1);
}

TEST(CSelectColorDlg, ChineseTemplateAndTexts)
{
    // Each installTranslations call affects only the dialogs built after it, which is why each
    // dialog is made in its own scope after the switch.
    ASSERT_TRUE(ui::installTranslations("TvTavelin", 0x0404));
    {
        CSelectColorDlg d;
        EXPECT_EQ(d.windowTitle(), QString::fromUtf8("選擇顏色"));
        EXPECT_NE(button(d, QString::fromUtf8("確定")), nullptr);
        const ui::DialogUnits du(d.font());
        // Heights are compared in dialog units converted through the dialog's own font.
        EXPECT_EQ(d.height(), du.Y(245));  // taller than the English 228 units
        EXPECT_EQ(d.AnchorRect(CSelectColorDlg::IDC_PREVIEW_ANCHOR).top(), du.Y(205));
    }
    ASSERT_TRUE(ui::installTranslations("TvTavelin", 0x0804));
    {
        CSelectColorDlg d;
        EXPECT_EQ(d.windowTitle(), QString::fromUtf8("选择颜色"));
        EXPECT_NE(button(d, QString::fromUtf8("确定")), nullptr);
    }
    // Switching back here restores the English title and the 228-unit height for the dialog built
    // after it.
    ASSERT_TRUE(ui::installTranslations("TvTavelin", 0x0409));
    CSelectColorDlg d;
    EXPECT_EQ(d.windowTitle(), "Select Color");
    EXPECT_EQ(d.height(), ui::DialogUnits(d.font()).Y(228));
}
