// The wizard's own controls and pages: the numeric edit and its spin, the colour and snap lists,
// the Circle, PLine and Text pages, and the module's language table.
#include "wizardtest.h"

#include "../support/dialogscript.h"
#include "bar/controls/selectcolordlg.h"
#include "bomwizard/circleoptionspage.h"
#include "bomwizard/controls/numedit.h"
#include "bomwizard/controls/numspinctrl.h"
#include "bomwizard/controls/osnapcombobox.h"
#include "bomwizard/plineoptionspage.h"
#include "bomwizard/textoptionspage.h"
#include "bomwizard/controls/wizardcolorcombo.h"
#include "bomwizard/wizardmessagetable.h"
#include "ui/messagebox.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTest>

using namespace wizardtest;

namespace {
// Tests the wizard's controls without a host: how CNumEdit judges texts, ranges and decimals, the
// CNumSpinCtrl that drives it as a buddy, the colour and snap lists filled for a language id, the
// enable rules of the Circle, PLine and Text option pages, and the language chosen by
// CWizardMessageTable. The ids below are passed to FillWizard, Fill and the table's constructor.
// The lists turn Chinese only for kTaiwan, while the table also does so for kPrc. Message boxes
// are answered through ui::setMessageBoxAnswerer and dialogs through a DialogScript, so no test
// waits for input.
constexpr uint16_t kTaiwan = 0x0404, kPrc = 0x0804, kHongKong = 0x0C04, kSingapore = 0x1004, kUs = 0x0409;
}

TEST(NumEdit, ValidityOfTexts)
{
    CNumEdit edit;
    // IsValid returns one of Valid, LoneSign, NotANumber or OutOfRange, judged against the range
    // -1 to 10.
    edit.SetRange(-1, 10);
    // Blanks around a number and an exponent are accepted, while hex and inf are not. 10.01 is
    // just above the maximum and -2 is below the minimum.
    const struct {
        const char* text;
        int validity;
    } cases[] = {
        {"5", CNumEdit::Valid},         {"-0.5", CNumEdit::Valid},      {"1e1", CNumEdit::Valid},
        {"+", CNumEdit::LoneSign},      {"-", CNumEdit::LoneSign},      {"", CNumEdit::NotANumber},
        {"abc", CNumEdit::NotANumber},  {"1.5x", CNumEdit::NotANumber}, {"0x5", CNumEdit::NotANumber},
        {" 5 ", CNumEdit::Valid},       {"inf", CNumEdit::NotANumber},  {"10.01", CNumEdit::OutOfRange},
        {"-2", CNumEdit::OutOfRange},
    };
    for (const auto& c : cases)
        EXPECT_EQ(edit.IsValid(QString::fromLatin1(c.text)), c.validity) << c.text;
    // An invalid text is put in place to see what GetValue and SetValue do with it.
    edit.setText(QStringLiteral("oops"));
    EXPECT_EQ(edit.GetValue(), -1.0f);  // an invalid text reads as the minimum
    // 11 is beyond the maximum, so SetValue refuses it and the text stays as it was.
    EXPECT_FALSE(edit.SetValue(11));
    EXPECT_EQ(edit.text(), u"oops");
}

TEST(NumEdit, SpinStepsKeepTheirDecimals)
{
    CNumEdit edit;
    CNumSpinCtrl spin;
    spin.SetBuddy(&edit);
    // Before any position is set, the buddy shows 0 with no decimals.
    EXPECT_EQ(edit.text(), u"0");
    spin.SetRange(-0.00001f, 10000000);
    // The delta's three decimals decide how many places a step shows: 1 + 0.025 gives 1.025, and a
    // second step gives 1.050 with its trailing zero kept.
    spin.SetDelta(0.025f);
    spin.SetPos(1);
    EXPECT_EQ(edit.text(), u"1");
    spin.Step(1);
    EXPECT_EQ(edit.text(), u"1.025");
    spin.Step(1);
    EXPECT_EQ(edit.text(), u"1.050");
    spin.SetPos(2);
    EXPECT_EQ(edit.text(), u"2.000");  // never fewer decimals
    // A step of -100 deltas, or -2.5, from 2 would reach -0.5, which is below the minimum
    // -0.00001. The value is held at the minimum and printed with three decimals.
    spin.Step(-100);
    EXPECT_EQ(edit.text(), u"-0.000");  // held at the minimum, -0.00001
}

// Every key typed stays where it was typed, whatever the text has become: the whole is judged,
// with blanks around it ignored as the bar's number fields ignore them. A number in the locale's
// form is shown with a point once the field is left; a number typed may add decimals.
TEST(NumEdit, TypingKeepsEveryKey)
{
    const QLocale before;
    // Typing is checked under US English, so the comma reads as a group separator; the previous
    // default is put back at the end.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    CNumEdit edit;
    edit.SetRange(-10, 10);
    // 1,234 stays as typed, is judged as 1234 and so OutOfRange, and shows as 1234 once the field
    // is left; "-3 " loses its trailing blank.
    const struct {
        const char* typed;
        int validity;
        const char* left;  // the text once the field is left
    } cases[] = {
        {"5a", CNumEdit::NotANumber, "5a"},   {"1x2", CNumEdit::NotANumber, "1x2"},
        {"1.2.", CNumEdit::NotANumber, "1.2."}, {"1 5", CNumEdit::NotANumber, "1 5"},
        {"-", CNumEdit::LoneSign, "-"},       {"-3 ", CNumEdit::Valid, "-3"},
        {"50", CNumEdit::OutOfRange, "50"},   {"1,234", CNumEdit::OutOfRange, "1234"},
        {"1e", CNumEdit::NotANumber, "1e"},   {"0.125", CNumEdit::Valid, "0.125"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Each case starts from an empty field, so keys from the previous case cannot join it.
        edit.clear();
        QTest::keyClicks(&edit, QString::fromLatin1(c.typed));
        EXPECT_EQ(edit.text().toStdString(), c.typed);
        EXPECT_EQ(edit.IsValid(), c.validity);
        // Leaving the field emits editingFinished, so emitting it here makes the edit rewrite its
        // text into the form it shows.
        emit edit.editingFinished();
        EXPECT_EQ(edit.text().toStdString(), c.left);
    }
    EXPECT_EQ(edit.Decimals(), 3);  // from the 0.125 typed
    QLocale::setDefault(before);
}

TEST(ColorList, ChoosesByIndexAndThroughTheSelectColorDialog)
{
    CWizardColorCombo list;
    // After filling, the current entry is ByBlock, not the first; colour 256 selects index 0, the
    // entry the next test names ByLayer.
    list.FillWizard(kUs);
    ASSERT_EQ(list.count(), 10);
    EXPECT_EQ(list.currentText(), u"ByBlock");
    list.SelectColor(256);
    EXPECT_EQ(list.currentIndex(), 0);
    list.SelectColor(3);
    EXPECT_EQ(list.currentText(), u"Green");

    // Other... and a pick of colour 8 adds "Color 8" once; a cancel goes back to the colour shown.
    dialogtest::DialogScript script;
    // Four dialog answers, used in order: two picks of colour 8, one cancel, and one accept with
    // colour -1. Each activation of the Other item takes the next answer.
    script.Then<CSelectColorDlg>([](CSelectColorDlg& d) { d.m_color = 8; d.accept(); })
        .Then<CSelectColorDlg>([](CSelectColorDlg& d) { d.m_color = 8; d.accept(); })
        .ThenCancel<CSelectColorDlg>()
        .Then<CSelectColorDlg>([](CSelectColorDlg& d) { d.m_color = -1; d.accept(); });
    // Picking colour 8 twice adds its entry only once: the count stays 11 in the second round.
    for (int round = 0; round < 2; ++round) {
        emit list.activated(CAciColorCombo::kOtherItem);
        EXPECT_EQ(list.count(), 11);
        EXPECT_EQ(list.currentText(), u"Color 8");
        EXPECT_EQ(list.m_color, 8);
    }
    // Red, at index 2, is made current and activated, so it becomes the colour a cancelled Other
    // goes back to.
    list.setCurrentIndex(2);
    emit list.activated(2);
    // The first round is the cancel and the second the accepted -1; both leave Red and colour 1,
    // so -1 changes nothing.
    for (int round = 0; round < 2; ++round) {
        list.setCurrentIndex(CAciColorCombo::kOtherItem);
        emit list.activated(CAciColorCombo::kOtherItem);
        EXPECT_EQ(list.currentText(), u"Red");
        EXPECT_EQ(list.m_color, 1);
    }
}

TEST(ColorList, NamesItsColoursInTraditionalChineseForTaiwanOnly)
{
    CWizardColorCombo list;
    // kPrc and kHongKong get English names here, although the message table gives kPrc Chinese.
    for (const auto& [language, byLayer] : {std::pair{kTaiwan, "依圖層"}, {kPrc, "ByLayer"}, {kHongKong, "ByLayer"}}) {
        list.FillWizard(language);
        EXPECT_EQ(list.itemText(0), QString::fromUtf8(byLayer)) << language;
    }
}

TEST(SnapList, ValuesAndLanguages)
{
    COsnapComboBox list;
    // Eleven entries: 0 first, then one entry for each single-bit value from 1 to 512.
    list.Fill(kTaiwan);
    ASSERT_EQ(list.count(), 11);
    EXPECT_EQ(list.itemText(1), QString::fromUtf8("ENDpoint 端點"));
    const int values[] = {0, 1, 2, 4, 8, 16, 32, 64, 128, 256, 512};
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(list.itemData(i).toInt(), values[i]);
    list.Select(128);
    EXPECT_EQ(list.Get(), 128);
    // Select moves only to an entry whose value matches. 3 combines two bits and matches none, so
    // 128 stays selected.
    list.Select(3);  // not a single snap: nothing changes
    EXPECT_EQ(list.Get(), 128);
    list.Fill(kPrc);
    EXPECT_EQ(list.itemText(1), u"ENDpoint");
}

TEST(CirclePage, ValueFollowsItsLabel)
{
    CCircleOptionsPage page;
    auto* box = page.findChild<QCheckBox*>(QStringLiteral("id249"));
    ASSERT_TRUE(box);
    // With the radius fixed and set to 2, mode 1 switches the label to diameter and the value
    // shown doubles to 4.
    page.SetRadiusFixed(true);
    page.SetRadius(2);
    page.SetMode(1);
    EXPECT_EQ(page.Radius(), 4.0f);
    EXPECT_EQ(box->text(), g_wizardMessageTable.Get(CWizardMessageTable::DiameterLabel));  // "Assign Diameter:"
    // Repeating mode 1 must not double the value again, because it changes only when the label
    // changes.
    page.SetMode(1);
    EXPECT_EQ(page.Radius(), 4.0f);  // the label did not change: neither does the value
    page.SetMode(0);
    EXPECT_EQ(page.Radius(), 2.0f);
    EXPECT_EQ(box->text(), g_wizardMessageTable.Get(CWizardMessageTable::RadiusLabel));
    page.SetMode(2);  // 2 Points: box and value off whatever their state
    EXPECT_FALSE(box->isEnabled());
    EXPECT_FALSE(Control<QWidget>(page, 248)->isEnabled());
    // Mode 4 turns both controls on again, and the value reads as a radius, 2.
    page.SetMode(4);
    EXPECT_TRUE(box->isEnabled());
    EXPECT_TRUE(Control<QWidget>(page, 248)->isEnabled());
    EXPECT_EQ(page.Radius(), 2.0f);
}

TEST(PLinePage, WidthsOnlyFor2D)
{
    CPLineOptionsPage page;
    // Controls 265 and 250 are enabled only in mode 0; mode 1 turns both off.
    page.SetMode(1);
    EXPECT_FALSE(Control<QWidget>(page, 265)->isEnabled());
    EXPECT_FALSE(Control<QWidget>(page, 250)->isEnabled());
    page.SetMode(0);
    EXPECT_TRUE(Control<QWidget>(page, 265)->isEnabled());
    EXPECT_TRUE(Control<QWidget>(page, 250)->isEnabled());
}

TEST(TextPage, AnEmptyTextIsRefused)
{
    std::vector<ui::MessageBoxRequest> boxes;
    // Each message box request is recorded and answered with OK; the previous answerer is put back
    // at the end.
    const auto old = ui::setMessageBoxAnswerer([&](const ui::MessageBoxRequest& r) {
        boxes.push_back(r);
        return ui::IDOK;
    });
    CTextOptionsPage page;
    auto* text = Control<QLineEdit>(page, 272);
    EXPECT_EQ(text->text(), g_wizardMessageTable.Get(CWizardMessageTable::TextPrompt));
    // Losing focus triggers the check: the empty text and the text of blanks each raise a box, and
    // "ok" raises none.
    for (const char* typed : {"", "   ", "ok"}) {
        text->setText(QString::fromLatin1(typed));
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(text, &out);
    }
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, g_wizardMessageTable.Get(CWizardMessageTable::EmptyTextMessage));
    EXPECT_EQ(boxes[0].caption, g_wizardMessageTable.Get(CWizardMessageTable::WarningCaption));
    // Masking with 0xF0 keeps only the icon bits of the box type.
    EXPECT_EQ(boxes[0].type & 0xF0, ui::MB_ICONERROR);
    ui::setMessageBoxAnswerer(old);
}

// The text takes 256 characters typed; a longer one a routine gave is shown whole, and typing may
// shorten it but never lengthen it.
TEST(TextPage, TypingStopsAt256CharactersAndALongerTextReadStays)
{
    CTextOptionsPage page;
    auto* text = Control<QLineEdit>(page, 272);
    text->clear();
    // Typing 260 characters stops at 256.
    QTest::keyClicks(text, QString(260, u'a'));
    EXPECT_EQ(text->text(), QString(256, u'a'));
    const QString read = QString(299, u'b') + u'c';
    // SetText is not bound by the typing limit, so all 300 characters are kept.
    page.SetText(read);
    EXPECT_EQ(page.Text(), read);
    // With the cursor at the end, x cannot be added to a text that is already over 256.
    text->end(false);
    QTest::keyClick(text, Qt::Key_X);
    EXPECT_EQ(page.Text(), read);
    // Backspace shortens the text to 299 characters, which is still over the limit, so the next x
    // is refused as well.
    QTest::keyClick(text, Qt::Key_Backspace);
    QTest::keyClick(text, Qt::Key_X);
    EXPECT_EQ(page.Text(), read.left(299));
}

TEST(WizardMessageTable, ChoosesItsLanguageOnce)
{
    const struct {
        uint16_t language;
        const char* radius;
        const char* empty;
    } cases[] = {
        {kUs, "Assign Radius:", "Please fill text."}, {kTaiwan, "指定半徑", "文字不得空白!"},
        {kPrc, "指定半径", "文字不得空白!"},          {kHongKong, "Assign Radius:", "Please fill text."},
        {kSingapore, "Assign Radius:", "Please fill text."},
    };
    for (const auto& c : cases) {
        // Each table fixes its language when it is built. kTaiwan and kPrc get Chinese in two
        // scripts, and every other id here gets English.
        const CWizardMessageTable table(c.language);
        EXPECT_EQ(table.Get(CWizardMessageTable::RadiusLabel), QString::fromUtf8(c.radius)) << c.language;
        EXPECT_EQ(table.Get(CWizardMessageTable::EmptyTextMessage), QString::fromUtf8(c.empty));
        // The temporary-ID marker is the same text in every language.
        EXPECT_EQ(table.Get(CWizardMessageTable::TempIdMarker), u"_VTLORDVX_TMP_ID_");
    }
}
