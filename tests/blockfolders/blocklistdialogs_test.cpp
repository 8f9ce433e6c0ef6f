// The two small dialogs of the Block List commands.
#include "blockfolders/blockfilterdlg.h"
#include "blockfolders/previewratiodlg.h"
#include "ui/messagebox.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <gtest/gtest.h>

// The bar runs upside down: the sub action (the upper arrow) raises the ratio, and add lowers it;
// each step moves it by one and writes the new value to both m_ratio and the edit.
TEST(CPreviewRatioDlg, TheArrowsStepTheBarAndTheBarGivesTheRatio)
{
    CPreviewRatioDlg dialog;
    EXPECT_EQ(dialog.RatioEdit()->text(), "50");
    QScrollBar* bar = dialog.RatioBar();
    EXPECT_EQ(bar->value(), 50);

    const struct {
        const char* label;
        const char* typed;  // null: the edit as it is
        QAbstractSlider::SliderAction action;
        int ratio;
    } steps[] = {
        {"upper arrow", nullptr, QAbstractSlider::SliderSingleStepSub, 51},
        {"a typed ratio gives way to the bar", "30", QAbstractSlider::SliderSingleStepAdd, 50},
        {"the groove does not move it", nullptr, QAbstractSlider::SliderPageStepAdd, 50},
        {"typed 99, then up", "99", QAbstractSlider::SliderSingleStepSub, 51},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.label);
        if (s.typed)
            dialog.RatioEdit()->setText(s.typed);
        bar->triggerAction(s.action);
        EXPECT_EQ(bar->value(), s.ratio);
        EXPECT_EQ(dialog.m_ratio, s.ratio);
        EXPECT_EQ(dialog.RatioEdit()->text(), QString::number(s.ratio));
    }
    // The bar stays within 1 to 99.
    for (int i = 0; i < 60; ++i)
        bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    // From 51, sixty steps up stop at the top: 51 + 48 reaches 99 and the rest are lost.
    EXPECT_EQ(dialog.m_ratio, 99);
    for (int i = 0; i < 120; ++i)
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // From 99, 120 steps down stop at 1.
    EXPECT_EQ(dialog.m_ratio, 1);
}

TEST(CPreviewRatioDlg, OkTakesOnlyARatioFrom1To99)
{
    int boxes = 0;
    // Every refused OK shows one box; the answerer counts them and always answers OK, so the
    // dialog stays open.
    const ui::MessageBoxAnswerer old = ui::setMessageBoxAnswerer([&](const ui::MessageBoxRequest&) {
        ++boxes;
        return ui::IDOK;
    });
    for (const char* refused : {"0", "100", "abc", ""}) {
        CPreviewRatioDlg dialog;
        dialog.RatioEdit()->setText(refused);
        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Rejected) << refused;
    }
    EXPECT_EQ(boxes, 4);
    CPreviewRatioDlg dialog;
    // A leading space still counts as the ratio 7.
    dialog.RatioEdit()->setText(" 7");
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.m_ratio, 7);
    // Restored so later tests get the answerer they had before.
    ui::setMessageBoxAnswerer(old);
}

TEST(CBlockFilterDlg, ShowsThePatternAndAllTakesEveryDrawing)
{
    CBlockFilterDlg dialog;
    dialog.m_pattern = "A*.dwg";
    dialog.show();
    EXPECT_EQ(dialog.ConditionEdit()->text(), "A*.dwg");
    dialog.findChild<QPushButton*>("all")->click();
    EXPECT_EQ(dialog.ConditionEdit()->text(), "*.dwg");
    dialog.ConditionEdit()->setText("valve");
    dialog.accept();
    // Accept stores the edit as typed; turning it into a filter is not the dialog's job.
    EXPECT_EQ(dialog.m_pattern, "valve");
}
