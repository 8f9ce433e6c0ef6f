// The paint tool bar on a paint control: its 26 items, the state rules and commands of its
// buttons, the four controls kept in step with the control, tool tips and labels by language.
#include "iconeditor/paint/pntctrl.h"
#include "iconeditor/toolbar/pnttoolbar.h"

#include "os/language.h"
#include "ui/translations.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

using Bar = CPntToolBar;

// Tests a paint tool bar built over a paint control inside one shown window. The tests check its
// layout, how its button states and four combo controls follow the control, and what clicks and
// popup choices change in the control. They also check tool tip texts, labels per language and the
// hot-item timer. Each test starts from a 16 by 15, 256-colour image in pen mode with the view
// buttons hidden. The bar has been refreshed once, because button states are read from the bar and
// only change after OnUpdateCmdUI or a click.
class ToolBarTest : public testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        window->resize(400, 320);
        ctrl = new CPntCtrl(window.get());
        ctrl->setGeometry(100, 10, 240, 240);
        // A failed image here is a fatal failure in SetUp, so the test body is skipped rather than
        // run on a control without an image.
        ASSERT_TRUE(ctrl->CreateImage(16, 15, 1, 8));
        ctrl->SetMode(CPntCtrl::ModePen);
        bar = new CPntToolBar;
        // Must come before Create; the second bar in the first test skips this call and gets the
        // three view buttons.
        bar->SetHideViewButtons(true);
        ASSERT_TRUE(bar->Create(window.get(), ctrl, Bar::kBitmap));
        bar->setGeometry(5, 10, 85, 270);
        window->show();
        // Without this first update the pen button would not yet show as checked.
        bar->OnUpdateCmdUI();
    }
    void TearDown() override
    {
        // Popups opened by Choose are closed before the window they belong to is destroyed.
        for (CCoolCombo* c : {bar->EraserWidth(), bar->PenWidth(), static_cast<CCoolCombo*>(bar->Foreground()),
                              static_cast<CCoolCombo*>(bar->Transparency())})
            c->ClosePopup();
        // Runs pending deferred deletions while the window and its children still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        window.reset();
    }

    // Maps the command id to its button index, then reads that button's state bits.
    uint8_t State(unsigned id) const { return bar->GetButton(bar->CommandToIndex(id)).state; }
    bool Enabled(unsigned id) const { return State(id) & TBSTATE_ENABLED; }
    bool Checked(unsigned id) const { return State(id) & TBSTATE_CHECKED; }
    // Clicks the centre of the item's rectangle, so the command goes through the bar's own mouse
    // handling.
    void Click(unsigned id) { QTest::mouseClick(bar, Qt::LeftButton, {}, bar->GetItemRect(bar->CommandToIndex(id)).center()); }
    // Chooses an item of a combo's popup, as Enter on the hot item does.
    void Choose(CCoolCombo* combo, int item)
    {
        // The popup exists only once dropped down; the assertion returns from this helper alone,
        // not from the test.
        combo->DropDown();
        ASSERT_NE(combo->GetPopup(), nullptr);
        combo->GetPopup()->SetHotItem(item);
        QTest::keyClick(combo->GetPopup(), Qt::Key_Return);
    }

    std::unique_ptr<QWidget> window;
    CPntCtrl* ctrl = nullptr;
    CPntToolBar* bar = nullptr;
};

TEST_F(ToolBarTest, TwentySixItemsInTenRowsWithoutTheViewButtons)
{
    ASSERT_EQ(bar->GetButtonCount(), 26);
    // With the view buttons the bar has 29 items in 11 rows, so the three view buttons fill
    // exactly one row.
    EXPECT_EQ(bar->GetRows(), 10);
    for (unsigned id : {Bar::ID_MAGNIFY, Bar::ID_SIZETOFIT, Bar::ID_RESIZE})
        EXPECT_EQ(bar->CommandToIndex(id), -1);
    // Rows of three buttons from the top of the client area, and no gap where the view buttons were.
    const int w = bar->GetButtonSize().width(), h = bar->GetButtonSize().height();
    EXPECT_EQ(QSize(w, h), QSize(23, 22));
    EXPECT_EQ(bar->GetItemRect(bar->CommandToIndex(Bar::ID_CUT)), QRect(0, 6, w, h));
    // The client top is at 6, so REDO is at row 1, column 2: x = 2 * 23 = 46 and y = 6 + 22 = 28.
    EXPECT_EQ(bar->GetItemRect(bar->CommandToIndex(Bar::ID_REDO)), QRect(2 * w, 6 + h, w, h));
    // SELECT lies at y = 6 + 44 = 50, directly below REDO's row, which shows the hidden view
    // buttons leave no gap.
    EXPECT_EQ(bar->GetItemRect(bar->CommandToIndex(Bar::ID_SELECT)), QRect(0, 6 + 2 * h, w, h));
    // The controls sit on separators 34 and 35 pixels wide.
    const QRect eraser = bar->GetItemRect(bar->CommandToIndex(Bar::ID_ERASERWIDTH));
    const QRect pen = bar->GetItemRect(bar->CommandToIndex(Bar::ID_PENWIDTH));
    EXPECT_EQ(eraser.size(), QSize(34, h));
    // Pen starts at x = 34, right after the 34-pixel eraser, in the same row.
    EXPECT_EQ(pen, QRect(34, eraser.top(), 35, h));
    EXPECT_EQ(bar->PenWidth()->geometry(), pen);
    EXPECT_EQ(bar->Transparency()->geometry(),
              bar->GetItemRect(bar->CommandToIndex(Bar::ID_TRANSPARENCY)));
    EXPECT_EQ(bar->PenWidth()->ArrowRect().width(), 11);
    EXPECT_EQ(bar->EraserWidth()->ArrowRect().width(), 10);

    // With the view buttons: 29 items in 11 rows.
    CPntToolBar all;
    // This bar never calls SetHideViewButtons and shares the fixture's window and control.
    ASSERT_TRUE(all.Create(window.get(), ctrl, Bar::kBitmap));
    EXPECT_EQ(all.GetButtonCount(), 29);
    EXPECT_EQ(all.GetRows(), 11);
}

TEST_F(ToolBarTest, ButtonsFollowTheControlsState)
{
    EXPECT_TRUE(Checked(Bar::ID_PEN));
    EXPECT_FALSE(Checked(Bar::ID_LINE));
    EXPECT_TRUE(Enabled(Bar::ID_CUT));
    EXPECT_FALSE(Enabled(Bar::ID_UNDO));
    EXPECT_FALSE(Enabled(Bar::ID_REDO));
    EXPECT_FALSE(Enabled(Bar::ID_BLANK));
    EXPECT_FALSE(Checked(Bar::ID_BLANK));

    QApplication::clipboard()->clear();
    // With the clipboard empty, an update is needed before PASTE shows as disabled.
    bar->OnUpdateCmdUI();
    EXPECT_FALSE(Enabled(Bar::ID_PASTE));
    Click(Bar::ID_COPY);
    // No OnUpdateCmdUI was called here: the click alone refreshed PASTE.
    EXPECT_TRUE(Enabled(Bar::ID_PASTE));

    // A click runs the command and updates the bar at once.
    Click(Bar::ID_FILLEDRECT);
    EXPECT_EQ(ctrl->GetMode(), CPntCtrl::ModeFilledRect);
    EXPECT_TRUE(Checked(Bar::ID_FILLEDRECT));
    EXPECT_FALSE(Checked(Bar::ID_PEN));
    Click(Bar::ID_CLEAR);
    // Clearing the image leaves a step to undo, and undoing it then leaves one to redo.
    EXPECT_TRUE(Enabled(Bar::ID_UNDO));
    Click(Bar::ID_UNDO);
    EXPECT_TRUE(Enabled(Bar::ID_REDO));

    // Selecting shows the select button pressed while a selection moves too.
    Click(Bar::ID_SELECT);
    EXPECT_TRUE(Checked(Bar::ID_SELECT));
    // The blank button cannot be clicked.
    Click(Bar::ID_BLANK);
    // The mode still being select shows the click on the blank button ran nothing.
    EXPECT_EQ(ctrl->GetMode(), CPntCtrl::ModeSelect);
}

TEST_F(ToolBarTest, ControlsSetThePaintControl)
{
    Choose(bar->EraserWidth(), 2);
    // Item index and width differ: eraser item 2 gives width 8, and pen item 4 gives width 5.
    EXPECT_EQ(ctrl->GetEraserWidth(), 8);
    Choose(bar->PenWidth(), 4);
    EXPECT_EQ(ctrl->GetPenWidth(), 5);
    // The foreground picker sets pen and fill colour: Red is the 17th of the 40 colours.
    Choose(bar->Foreground(), 16);
    EXPECT_EQ(ctrl->GetPenColour(), RGB(255, 0, 0));
    EXPECT_EQ(ctrl->GetFillColour(), RGB(255, 0, 0));

    // The update makes the transparency picker show black first, so choosing the default item has
    // a colour to change.
    ctrl->SetTransparentColour(RGB(0, 0, 0));
    bar->OnUpdateCmdUI();
    Choose(bar->Transparency(), CCoolComboPopup::kDefault);  // "None"
    EXPECT_EQ(ctrl->GetTransparentColour(), kNoColour);

    // Without a paint control the bar refuses the notification.
    CPntToolBar alone;
    // The bar with no paint control answers 0; the fixture's bar answers 1 to item 9, yet the pen
    // width stays at 5.
    EXPECT_EQ(alone.OnComboNotify({nullptr, Bar::ID_PENWIDTH, CCN_CHOOSE, nullptr, 1}), 0);
    EXPECT_EQ(bar->OnComboNotify({nullptr, Bar::ID_PENWIDTH, CCN_CHOOSE, nullptr, 9}), 1);
    EXPECT_EQ(ctrl->GetPenWidth(), 5);
}

TEST_F(ToolBarTest, ControlsFollowThePaintControl)
{
    ctrl->SetPenWidth(3);
    ctrl->SetEraserWidth(10);
    ctrl->SetPenColour(RGB(0, 0, 128));
    bar->OnUpdateCmdUI();
    // Widths map back to items: pen width 3 selects item 2 and eraser width 10 selects item 3.
    EXPECT_EQ(bar->PenWidth()->GetCurSel(), 2);
    EXPECT_EQ(bar->EraserWidth()->GetCurSel(), 3);
    EXPECT_EQ(bar->Foreground()->GetColour(), RGB(0, 0, 128));
    ctrl->SetPenWidth(7);
    bar->OnUpdateCmdUI();
    // Pen width 7 matches no item, so the combo shows no selection.
    EXPECT_EQ(bar->PenWidth()->GetCurSel(), -1);

    // Turning off the transparency display disables only the transparency picker; the foreground
    // picker stays enabled.
    ctrl->SetTransparencyDisplay(false);
    bar->OnUpdateCmdUI();
    EXPECT_FALSE(bar->Transparency()->isEnabled());
    EXPECT_TRUE(bar->Foreground()->isEnabled());
    ctrl->SetTransparencyDisplay(true);
    bar->OnUpdateCmdUI();
    EXPECT_TRUE(bar->Transparency()->isEnabled());
}

TEST_F(ToolBarTest, PickersOfferTheStandardColoursForSmallTables)
{
    EXPECT_EQ(bar->Foreground()->GetColours().size(), 40);
    // The picker tables follow the colour depth: 4 gives 16 colours ending in "Light grey", 1
    // gives two with "White" second, and 8 gives 40 again.
    ASSERT_TRUE(ctrl->CreateImage(16, 15, 1, 4));
    bar->OnUpdateCmdUI();
    for (CColourPicker* picker : {bar->Foreground(), bar->Transparency()}) {
        ASSERT_EQ(picker->GetColours().size(), 16);
        EXPECT_EQ(picker->GetColours()[15].name, "Light grey");
    }
    ASSERT_TRUE(ctrl->CreateImage(16, 15, 1, 1));
    bar->OnUpdateCmdUI();
    EXPECT_EQ(bar->Foreground()->GetColours().size(), 2);
    EXPECT_EQ(bar->Foreground()->GetColours()[1].name, "White");
    ASSERT_TRUE(ctrl->CreateImage(16, 15, 1, 8));
    bar->OnUpdateCmdUI();
    EXPECT_EQ(bar->Transparency()->GetColours().size(), 40);
    // Another 256-colour image leaves the pickers' tables alone.
    const CColourPicker::ColourRecord mine[] = {{RGB(1, 2, 3), "Mine"}};
    bar->Foreground()->SetColours(mine, 1);
    // The table set just before survives another 256-colour image of another size.
    ASSERT_TRUE(ctrl->CreateImage(20, 20, 1, 8));
    bar->OnUpdateCmdUI();
    EXPECT_EQ(bar->Foreground()->GetColours().size(), 1);
}

TEST_F(ToolBarTest, ToolTipsComeFromTheRecords)
{
    QString text = "x";
    // An id with no tool tip still returns true, and the text is emptied rather than left as "x".
    EXPECT_TRUE(bar->GetToolTipText(false, 52800, {}, &text));
    EXPECT_TRUE(text.isEmpty());
    EXPECT_TRUE(bar->GetToolTipText(false, Bar::ID_CUT, {}, &text));
    EXPECT_EQ(text, "Cut");
    EXPECT_TRUE(bar->GetToolTipText(false, Bar::ID_FILLEDELLIPSE, {}, &text));
    EXPECT_EQ(text, "Filled Ellipse");
    const QPoint overPen = bar->PenWidth()->mapToGlobal(bar->PenWidth()->rect().center());
    // With the first argument true, the text is found by screen point, so a point over the pen
    // combo gives its label and a point off the bar gives none.
    EXPECT_TRUE(bar->GetToolTipText(true, 0, overPen, &text));
    EXPECT_EQ(text, "Pen Width");
    EXPECT_TRUE(bar->GetToolTipText(true, 0, QPoint(-50, -50), &text));
    EXPECT_TRUE(text.isEmpty());
}

TEST_F(ToolBarTest, LabelsAreTraditionalChineseOnlyForTaiwan)
{
    struct Case {
        uint16_t language;
        const char* copy;
        const char* foreground;
    };
    const Case cases[] = {
        {os::LANG_CHINESE_TAIWAN, "複製", "前景色彩"},
        {os::LANG_CHINESE_HONGKONG, "Copy", "Foreground Color"},
        {os::LANG_CHINESE_PRC, "Copy", "Foreground Color"},
        {os::LANG_ENGLISH_US, "Copy", "Foreground Color"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        ui::installTranslations(QStringLiteral("Pixmerl"), c.language);
        // Labels are read when the bar is built, so a new bar is made after each language is
        // installed.
        CPntToolBar labelled;
        EXPECT_EQ(labelled.Records()[1].label, QString::fromUtf8(c.copy));
        EXPECT_EQ(labelled.Records()[27].label, QString::fromUtf8(c.foreground));
        // Record 20 keeps its untranslated name and record 14 has no label in every language.
        EXPECT_EQ(labelled.Records()[20].label, "Separator1");
        EXPECT_TRUE(labelled.Records()[14].label.isEmpty());
    }
    // English is restored so the following tests see English labels such as "Cut".
    ui::installTranslations(QStringLiteral("Pixmerl"), os::LANG_ENGLISH_US);
}

TEST_F(ToolBarTest, HotButtonIsRaisedUntilTheMouseHasLeft)
{
    const QRect copy = bar->GetItemRect(bar->CommandToIndex(Bar::ID_COPY));
    QCursor::setPos(bar->mapToGlobal(copy.center()));
    QMouseEvent move(QEvent::MouseMove, copy.center(), bar->mapToGlobal(copy.center()), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(bar, &move);
    EXPECT_EQ(bar->GetHotItem(), bar->CommandToIndex(Bar::ID_COPY));
    // Held still, it stays hot past the timer; once the mouse is away, the timer clears it.
    QTest::qWait(CToolBarEx::kHotTimerMs + 100);
    EXPECT_EQ(bar->GetHotItem(), bar->CommandToIndex(Bar::ID_COPY));
    QApplication::sendEvent(bar, &move);
    QCursor::setPos(bar->mapToGlobal(QPoint(-100, -100)));
    // Once the cursor is off the bar, the timer clears the hot item within one more period.
    QTRY_COMPARE_WITH_TIMEOUT(bar->GetHotItem(), -1, CToolBarEx::kHotTimerMs + 200);
}

TEST_F(ToolBarTest, WithoutAPaintControlEveryButtonIsDisabled)
{
    CPntToolBar alone;
    ASSERT_TRUE(alone.Create(window.get(), nullptr, Bar::kBitmap));
    alone.OnUpdateCmdUI();
    // Separators are skipped; every other item must be disabled when there is no control.
    for (int i = 0; i < alone.GetButtonCount(); ++i)
        if (!(alone.GetButton(i).style & TBSTYLE_SEP))
            EXPECT_FALSE(alone.GetButton(i).state & TBSTATE_ENABLED) << alone.GetButton(i).id;
    // The bar has no control, so this command must simply return.
    alone.RunCommand(Bar::ID_PEN);  // nothing to run it on
}

}  // namespace
