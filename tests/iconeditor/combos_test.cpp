// The drop-down combos, the colour pickers and their popup palettes: geometry, the keyboard
// table, choosing with the mouse, tearing off, the face click and the colour swatch, as the owner
// hears them through ComboNotify.
#include "iconeditor/controls/colourpicker.h"
#include "iconeditor/controls/colourpickerpopup.h"
#include "iconeditor/controls/coolcombo.h"
#include "iconeditor/controls/coolcombopopup.h"

#include "ui/colordialog.h"

#include "../support/painted.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPalette>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

// An owner that records what it hears and answers CPN_CUSTOMCOLOURS.
class Owner : public QWidget, public CComboNotifyTarget {
public:
    // Sized so that every combo the tests place inside it, at x 10 to 84 and y 10 to 32, lies
    // within the owner.
    Owner() { resize(300, 200); }
    // Appends every notification in the order it arrives, so tests can compare whole sequences. It
    // returns the custom colour array as an integer only for CPN_CUSTOMCOLOURS and 0 for anything
    // else; while custom is still nullptr, that answer is 0 too.
    qintptr OnComboNotify(const ComboNotify& n) override
    {
        heard.append({n.code, n.value, n.id});
        return n.code == CPN_CUSTOMCOLOURS ? reinterpret_cast<qintptr>(custom) : 0;
    }
    // The defaulted equality compares code, value and id together, which lets EXPECT_EQ compare
    // whole recorded lists, including their order.
    struct Heard {
        int code;
        int32_t value;
        unsigned id;
        bool operator==(const Heard&) const = default;
    };
    QList<Heard> heard;
    // Not owned. A test points it at its own 16-entry array, which must outlive the popup that
    // asks for it.
    COLORREF* custom = nullptr;

    // For tests that check only which notifications came, and in what order, but not their values
    // or ids.
    QList<int> Codes() const
    {
        QList<int> codes;
        for (const Heard& h : heard)
            codes.append(h.code);
        return codes;
    }
};

// Each picture is one solid colour whose red steps by 40 per index. The popup's cell size follows
// the picture size: 32 x 18 pictures give 34 x 20 cells in the geometry test.
QList<QImage> Pictures(int count, QSize size)
{
    QList<QImage> pictures;
    for (int i = 0; i < count; ++i) {
        QImage p(size, QImage::Format_ARGB32);
        p.fill(qRgb(i * 40, 0, 0));
        pictures.append(p);
    }
    return pictures;
}

// Entry i is RGB(i, 2i, 3i); entry 5, for example, is RGB(5, 10, 15). Colours such as RGB(9, 9, 9)
// or RGB(0, 2, 4) fit no entry, which is how the tests build a current colour outside the table.
QList<COLORREF> Colours(int count)
{
    QList<COLORREF> colours;
    for (int i = 0; i < count; ++i)
        colours.append(RGB(i, 2 * i, 3 * i));
    return colours;
}

// A move of the mouse with no button down, straight to the widget (the offscreen platform gives
// such moves to whichever window it finds under the cursor).
void Hover(QWidget* w, QPoint pos)
{
    // The global position comes from mapToGlobal, so the widget sees a local and a global point
    // that agree. sendEvent delivers the move at once, so its notifications are recorded by the
    // time Hover returns.
    QMouseEvent move(QEvent::MouseMove, pos, w->mapToGlobal(pos), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
}

// Popups that close only turn their QPointers null once deferred deletes run. This runs them now,
// since the tests never spin an event loop.
void FlushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

class CombosTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Shown on screen at a known place, so that mapToGlobal gives real positions for the
        // popups placed relative to it.
        owner = std::make_unique<Owner>();
        owner->move(100, 100);
        owner->show();
    }
    void TearDown() override
    {
        // Some tests leave popups open. Ending them before the owner goes keeps any popup from
        // outliving the owner it reports to.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* popup = qobject_cast<CCoolComboPopup*>(w))
                popup->DestroyWindow();
        FlushDeletes();
        owner.reset();
        ui::setColorDialogAnswerer({});
    }

    // A dropped-down popup of pictures.
    CCoolComboPopup* PicturePopup(int count, QSize size, int columns, QString defaultText = {},
                                  QStringList extras = {}, bool tearOff = true, QPoint at = {120, 140})
    {
        // With tearOff on by default, the picture popups have the 7-pixel bar that puts their grid
        // top at y 12.
        CCoolComboPopup::Setup s;
        s.pictures = Pictures(count, size);
        s.columns = columns;
        s.defaultText = defaultText;
        s.extras = extras;
        s.tearOff = tearOff;
        // Created without a parent. It ends through DestroyWindow, a choice, a cancel, the close
        // box, or TearDown.
        auto* popup = new CCoolComboPopup;
        popup->Create(at, owner.get(), kPopupId, s);
        return popup;
    }
    CColourPickerPopup* ColourPopup(int count, COLORREF current, QString defaultText, QStringList extras)
    {
        CCoolComboPopup::Setup s;
        s.columns = 8;
        s.defaultText = defaultText;
        s.extras = extras;
        s.names = QStringList(count, QStringLiteral("a colour"));
        auto* popup = new CColourPickerPopup;
        // The current colour given here decides which item the popup marks as current, as the
        // colour popup test shows.
        popup->Create({120, 140}, owner.get(), kPopupId, Colours(count), current, s, nullptr);
        return popup;
    }

    std::unique_ptr<Owner> owner;
};

TEST_F(CombosTest, PopupCellsRowsAndWindowFollowTheItems)
{
    struct Case {
        const char* name;
        int count;
        QSize picture;  // empty: a colour popup
        int columns;
        QSize cell;
        int rows;
    };
    // Cells are the picture size plus 2, and colour cells are 18 x 18. Rows are the item count
    // divided by the columns, rounded up: 40 colours in 8 columns give 5 rows, and 2 colours still
    // give 1.
    const Case cases[] = {
        {"pen widths", 5, {32, 18}, 1, {34, 20}, 5},
        {"eraser widths", 4, {16, 16}, 1, {18, 18}, 4},
        {"40 colours", 40, {}, 8, {18, 18}, 5},
        {"2 colours", 2, {}, 8, {18, 18}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCoolComboPopup* popup = c.picture.isEmpty() ? ColourPopup(c.count, kNoColour, {}, {})
                                                     : PicturePopup(c.count, c.picture, c.columns);
        EXPECT_EQ(popup->CellSize(), c.cell);
        EXPECT_EQ(popup->Rows(), c.rows);
        // The grid sits 3 edges in from the left, below the tear-off bar (2 + 7 pixels high);
        // the window is as wide as the grid with that margin on both sides and ends with it.
        const QRect grid = popup->GridRect();
        EXPECT_EQ(grid.left(), 6);
        EXPECT_EQ(popup->TearOffRect(), QRect(6, 2, grid.width(), 7));
        EXPECT_EQ(grid.top(), 12);
        // With fewer items than columns, the first row holds all of them. Two colours therefore
        // end at x 6 + 2 × 18 = 42.
        const int columns = std::min(c.columns, c.count);
        // For the pen widths, the last cell ends at 12 + 5 × 20 = 112.
        EXPECT_EQ(popup->CellRect(c.count - 1).bottom() + 1, grid.top() + c.rows * c.cell.height());
        EXPECT_EQ(popup->CellRect(columns - 1).right() + 1, 6 + columns * c.cell.width());
        // No margin below the grid: the pen-width popup is 112 high and 6 + 34 + 6 = 46 wide.
        EXPECT_EQ(popup->size(), QSize(grid.right() + 1 + 6, grid.bottom() + 1));
        // Ended before the next case builds its own popup.
        popup->DestroyWindow();
    }
}

TEST_F(CombosTest, EntriesAboveAndBelowTheGrid)
{
    CCoolComboPopup* popup = PicturePopup(16, {16, 16}, 8, QStringLiteral("None"), {QStringLiteral("More...")});
    // The height of a text entry: one line of the popup's font, 4 pixels of padding above and
    // below, and 1 more. A 13-pixel font gives 22.
    const int t = QFontMetrics(popup->font()).height() + 4 * 2 + 1;
    // The default entry is one pixel taller than an extra entry and sits where the grid would
    // start, below the tear-off bar.
    EXPECT_EQ(popup->DefaultRect(), QRect(6, 12, popup->GridRect().width(), t + 1));
    // With a 13-pixel font, the grid moves down to 12 + 23 + 4 = 39.
    EXPECT_EQ(popup->GridRect().top(), 12 + t + 1 + 4);
    const QRect s = popup->SeparatorRect();
    EXPECT_EQ(s.top(), popup->GridRect().bottom() + 1 + 2);
    EXPECT_EQ(s.height(), 2);
    EXPECT_EQ(popup->ExtraRect(0), QRect(6, s.bottom() + 1 + 2, popup->GridRect().width(), t));
    EXPECT_EQ(popup->height(), popup->ExtraRect(0).bottom() + 1 + 2);
    // Each region maps to its own item: kDefault for the default entry, the index for a cell,
    // kFirstExtra for the first extra, and kNone for the tear-off bar.
    EXPECT_EQ(popup->ItemAt(popup->DefaultRect().center()), CCoolComboPopup::kDefault);
    EXPECT_EQ(popup->ItemAt(popup->CellRect(9).center()), 9);
    EXPECT_EQ(popup->ItemAt(popup->ExtraRect(0).center()), CCoolComboPopup::kFirstExtra);
    EXPECT_EQ(popup->ItemAt(popup->TearOffRect().center()), CCoolComboPopup::kNone);
    EXPECT_EQ(popup->ToolTipAt(popup->TearOffRect().center()), "Drag to make this menu float");
    EXPECT_EQ(popup->ToolTipAt(popup->DefaultRect().center()), "None");
    EXPECT_EQ(popup->ToolTipAt(popup->ExtraRect(0).center()), "More...");
}

TEST_F(CombosTest, PopupStaysOnTheWorkArea)
{
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    // Asked to open 10 pixels short of the work area's right edge, the popup is pushed left until
    // its right edge meets that edge.
    CCoolComboPopup* right = PicturePopup(40, {16, 16}, 8, {}, {}, true, {work.right() - 10, work.top() + 10});
    EXPECT_EQ(right->geometry().right(), work.right());
    right->DestroyWindow();

    CColourPicker combo(owner.get());
    combo.Create(owner.get(), QRect(10, 10, 34, 22), 52795);
    // This puts the combo's bottom 28 pixels above the work area's bottom (60 − 10 − 22), which is
    // too little for five rows of colours.
    owner->move(work.left() + 40, work.bottom() - 60);
    // Lets the move take effect before DropDown and mapToGlobal read the combo's screen position.
    QCoreApplication::processEvents();
    combo.DropDown();
    ASSERT_NE(combo.GetPopup(), nullptr);
    // Below it there is no room: it opens above the combo, one pixel clear of it.
    EXPECT_EQ(combo.GetPopup()->geometry().bottom() + 1, combo.mapToGlobal(QPoint(0, 0)).y() - 1);
    combo.ClosePopup();
}

TEST_F(CombosTest, KeysWalkTheEntriesAndTheGrid)
{
    struct Step {
        Qt::Key key;
        int hot;
    };
    struct Case {
        const char* name;
        int count;
        int columns;
        QString defaultText;
        QStringList extras;
        int start;
        std::vector<Step> steps;
    };
    // Item numbers used as hot items: the extras are X, X + 1 and so on, and the default entry is
    // D.
    const int X = CCoolComboPopup::kFirstExtra;
    const int D = CCoolComboPopup::kDefault;
    // Each case starts hot on start and checks the hot item after each key. With 16 items in 8
    // columns, Down from 15 goes to 0. With 5 items in 2 columns the rows are 0–1, 2–3 and 4, so
    // Down from 3 finds no cell and lands on 0. Without a default or extras, Right from 4 stays on
    // 4.
    const Case cases[] = {
        // The transparency picker: "None" above 16 colours, no extra entries.
        {"up to None and round", 16, 8, "None", {}, 3, {{Qt::Key_Up, D}, {Qt::Key_Up, 8}, {Qt::Key_Up, 0}}},
        // The foreground picker: 40 colours, "More Colors..." below.
        {"down to More and round", 40, 8, {}, {"More Colors..."}, 33, {{Qt::Key_Down, X}, {Qt::Key_Down, 0}}},
        {"from nothing", 40, 8, {}, {"More Colors..."}, -1, {{Qt::Key_Left, X}, {Qt::Key_Left, 39}, {Qt::Key_Right, X}}},
        {"rows wrap", 16, 8, {}, {}, 7, {{Qt::Key_Right, 8}, {Qt::Key_Left, 7}, {Qt::Key_Down, 15}, {Qt::Key_Down, 0}}},
        {"left from the first", 16, 8, "None", {}, 0, {{Qt::Key_Left, D}, {Qt::Key_Left, 15}, {Qt::Key_Right, D}}},
        // 5 items in 2 columns: a short last row.
        {"short last row, extras", 5, 2, {}, {"A", "B"}, 4, {{Qt::Key_Right, X}, {Qt::Key_Right, X + 1}, {Qt::Key_Right, 0}}},
        {"short last row, default", 5, 2, "None", {}, 4, {{Qt::Key_Right, D}}},
        {"short last row, nothing", 5, 2, {}, {}, 4, {{Qt::Key_Right, 4}, {Qt::Key_Up, 2}, {Qt::Key_Down, 4}}},
        {"down onto a missing cell", 5, 2, {}, {}, 3, {{Qt::Key_Down, 0}}},
        {"up through the extras", 5, 2, {}, {"A", "B"}, X + 1, {{Qt::Key_Up, X}, {Qt::Key_Up, 4}, {Qt::Key_Left, 3}}},
        {"left from the first extra", 5, 2, "None", {"A"}, X, {{Qt::Key_Left, 4}, {Qt::Key_Down, X}, {Qt::Key_Down, D}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCoolComboPopup* popup = PicturePopup(c.count, {16, 16}, c.columns, c.defaultText, c.extras);
        // Sets the starting point directly, without the notifications a choice would send.
        popup->SetHotItem(c.start);
        for (const Step& step : c.steps) {
            QTest::keyClick(popup, step.key);
            EXPECT_EQ(popup->GetHotItem(), step.hot) << "after key " << step.key;
        }
        popup->DestroyWindow();
    }
}

TEST_F(CombosTest, EnterChoosesTheHotItemAndEscapeCancels)
{
    // Held in a QPointer so the test can see the popup delete itself after a choice or a cancel.
    QPointer<CCoolComboPopup> popup = PicturePopup(5, {32, 18}, 1);
    popup->SetHotItem(2);
    // SetHotItem itself sends CCN_HOTITEM, as the arrow test shows, so the list is cleared after
    // it. Only what the key causes is compared.
    owner->heard.clear();
    QTest::keyClick(popup, Qt::Key_Return);
    FlushDeletes();
    EXPECT_TRUE(popup.isNull());
    // A choice comes first with the chosen index, then the close-up, both under the popup's id.
    EXPECT_EQ(owner->heard, (QList<Owner::Heard>{{CCN_CHOOSE, 2, kPopupId}, {CCN_CLOSEUP, 0, kPopupId}}));

    popup = PicturePopup(5, {32, 18}, 1);
    owner->heard.clear();
    QTest::keyClick(popup, Qt::Key_Escape);
    FlushDeletes();
    EXPECT_TRUE(popup.isNull());
    // Escape sends a cancel and then the close-up; it is never a choice.
    EXPECT_EQ(owner->Codes(), (QList<int>{CCN_CANCEL, CCN_CLOSEUP}));
}

TEST_F(CombosTest, MouseChoosesInsideAndCancelsOutside)
{
    QPointer<CCoolComboPopup> popup = PicturePopup(5, {32, 18}, 1);
    const QPoint item = popup->CellRect(3).center();
    owner->heard.clear();
    // The release of the press that opened the popup, off the popup, leaves it open.
    QTest::mouseRelease(popup, Qt::LeftButton, {}, QPoint(-20, -20));
    EXPECT_FALSE(popup.isNull());
    // Hovering a cell makes it hot, and the owner hears CCN_HOTITEM with the cell's index.
    Hover(popup, item);
    EXPECT_EQ(owner->heard.value(0), (Owner::Heard{CCN_HOTITEM, 3, kPopupId}));
    QTest::mouseClick(popup, Qt::LeftButton, {}, item);
    FlushDeletes();
    EXPECT_TRUE(popup.isNull());
    EXPECT_EQ(owner->Codes(), (QList<int>{CCN_HOTITEM, CCN_CHOOSE, CCN_CLOSEUP}));

    popup = PicturePopup(5, {32, 18}, 1);
    owner->heard.clear();
    // The point is left of the popup and below it, so the click counts as outside and cancels.
    QTest::mouseClick(popup, Qt::LeftButton, {}, QPoint(-20, 300));
    FlushDeletes();
    EXPECT_TRUE(popup.isNull());
    EXPECT_EQ(owner->Codes(), (QList<int>{CCN_CANCEL, CCN_CLOSEUP}));
}

TEST_F(CombosTest, TornOffPaletteFloatsAndStaysAfterChoices)
{
    QPointer<CCoolComboPopup> popup = PicturePopup(4, {16, 16}, 1);
    // Pressed on the bar and released on it: nothing to choose, the popup goes.
    owner->heard.clear();
    QTest::mouseClick(popup, Qt::LeftButton, {}, popup->TearOffRect().center());
    FlushDeletes();
    EXPECT_TRUE(popup.isNull());
    EXPECT_EQ(owner->Codes(), (QList<int>{CCN_CANCEL, CCN_CLOSEUP}));

    popup = PicturePopup(4, {16, 16}, 1);
    const QPoint corner = popup->geometry().topLeft();
    owner->heard.clear();
    // Pressing on the bar and dragging 20 pixels tears the popup off. It becomes a floating tool
    // window in the same screen spot and loses its bar, so the grid rises from y 12 to y 3. The
    // owner hears only CCN_TORNOFF.
    QTest::mousePress(popup, Qt::LeftButton, {}, popup->TearOffRect().center());
    QTest::mouseMove(popup, popup->TearOffRect().center() + QPoint(0, 20));
    ASSERT_FALSE(popup.isNull());
    EXPECT_TRUE(popup->IsFloating());
    EXPECT_TRUE(popup->isVisible());
    EXPECT_TRUE(popup->windowFlags() & Qt::Tool);
    EXPECT_TRUE(popup->TearOffRect().isEmpty());
    EXPECT_EQ(popup->GridRect().top(), 3);
    EXPECT_EQ(popup->pos(), corner);
    EXPECT_EQ(owner->Codes(), QList<int>{CCN_TORNOFF});
    // Ends the drag's press off the popup, before the choices below.
    QTest::mouseRelease(popup, Qt::LeftButton, {}, QPoint(-5, -5));

    // Once floating, a click still chooses and moves the current mark to the chosen item, but the
    // popup stays open.
    for (int item : {1, 3}) {
        owner->heard.clear();
        Hover(popup, popup->CellRect(item).center());
        QTest::mouseClick(popup, Qt::LeftButton, {}, popup->CellRect(item).center());
        FlushDeletes();
        ASSERT_FALSE(popup.isNull());
        EXPECT_TRUE(popup->isVisible());
        EXPECT_EQ(owner->heard.last(), (Owner::Heard{CCN_CHOOSE, item, kPopupId}));
        EXPECT_EQ(popup->GetCurrent(), item);
    }
    owner->heard.clear();
    // Closing a floating palette sends only the close-up, with no cancel.
    popup->close();  // the close box
    FlushDeletes();
    EXPECT_TRUE(popup.isNull());
    EXPECT_EQ(owner->Codes(), QList<int>{CCN_CLOSEUP});
}

TEST_F(CombosTest, ArrowPartIsAThirdOfTheHeightOrWidth)
{
    struct Case {
        QSize size;
        int arrow;
    };
    // Each case fixes the arrow's width for a size, and the face takes the rest: 34 x 22 with a
    // 10-wide arrow leaves a face 24 wide from x 0.
    for (const Case& c : {Case{{34, 22}, 10}, Case{{35, 22}, 11}, Case{{60, 22}, 13}, Case{{10, 30}, 2}}) {
        CCoolCombo combo(owner.get());
        combo.Create(owner.get(), QRect(QPoint(0, 0), c.size), 1);
        EXPECT_EQ(combo.ArrowRect(), QRect(c.size.width() - c.arrow, 0, c.arrow, c.size.height()));
        EXPECT_EQ(combo.FaceRect(), QRect(0, 0, c.size.width() - c.arrow, c.size.height()));
    }
}

TEST_F(CombosTest, FaceClickStepsThroughTheItems)
{
    struct Case {
        const char* name;
        int count;
        QString defaultText;
        int current;
        // A code of 0 means no notification is expected; an empty brace initialiser gives all-zero
        // fields.
        Owner::Heard heard;  // code 0: nothing
        int after;
    };
    const int D = CCoolCombo::kDefault;
    // A face click moves to the next item and sends CCN_CHOOSE with the new index. After the last
    // item it wraps to 0, or to the default entry when there is one, which sends CCN_DEFAULT with
    // 0. With no current item, or an indeterminate one, the click changes nothing and sends
    // nothing.
    const Case cases[] = {
        {"pen item 2", 5, {}, 2, {CCN_CHOOSE, 3, 52787}, 3},
        {"eraser after the last", 4, {}, 3, {CCN_CHOOSE, 0, 52787}, 0},
        {"to the default entry", 4, "Automatic", 3, {CCN_DEFAULT, 0, 52787}, D},
        {"from the default entry", 4, "Automatic", D, {CCN_CHOOSE, 0, 52787}, 0},
        {"no current item", 4, {}, -1, {}, -1},
        {"indeterminate", 4, {}, CCoolCombo::kIndeterminate, {}, CCoolCombo::kIndeterminate},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCoolCombo combo;
        combo.Create(owner.get(), QRect(10, 10, 35, 22), 52787);
        combo.SetItemCount(c.count);
        combo.SetDefaultText(c.defaultText);
        combo.SetCurSel(c.current);
        owner->heard.clear();
        QTest::mouseClick(&combo, Qt::LeftButton, {}, combo.FaceRect().center());
        EXPECT_EQ(combo.GetCurSel(), c.after);
        EXPECT_EQ(owner->heard, c.heard.code ? QList<Owner::Heard>{c.heard} : QList<Owner::Heard>{});
    }

    // Pressed on the face and released off it: nothing.
    CCoolCombo combo;
    combo.Create(owner.get(), QRect(10, 10, 35, 22), 52787);
    combo.SetItemCount(5);
    combo.SetCurSel(2);
    owner->heard.clear();
    // Pressing on the face and then leaving it before the release must not step the selection.
    QTest::mousePress(&combo, Qt::LeftButton, {}, combo.FaceRect().center());
    QTest::mouseMove(&combo, QPoint(-10, 5));
    QTest::mouseRelease(&combo, Qt::LeftButton, {}, QPoint(-10, 5));
    EXPECT_EQ(combo.GetCurSel(), 2);
    EXPECT_TRUE(owner->heard.isEmpty());

    // A colour picker's face does nothing.
    CColourPicker picker;
    picker.Create(owner.get(), QRect(50, 10, 34, 22), 52795);
    picker.SetColour(RGB(255, 0, 0));
    QTest::mouseClick(&picker, Qt::LeftButton, {}, picker.FaceRect().center());
    EXPECT_EQ(picker.GetColour(), RGB(255, 0, 0));
    // The list was last cleared before the press-and-drag above, so this also checks that creating
    // and setting the picker sent nothing.
    EXPECT_TRUE(owner->heard.isEmpty());
}

TEST_F(CombosTest, ArrowOpensThePopupAndClosesItOnTheNextPress)
{
    CCoolCombo combo;
    combo.Create(owner.get(), QRect(10, 10, 35, 22), 52786);
    combo.SetItemCount(4);
    combo.SetCurSel(1);
    owner->heard.clear();
    // The popup opens on the press itself, at the combo's bottom-left corner in global
    // coordinates, marks the combo's current item, and the owner hears CCN_DROPDOWN under the
    // combo's id.
    QTest::mousePress(&combo, Qt::LeftButton, {}, combo.ArrowRect().center());
    QPointer<CCoolComboPopup> popup = combo.GetPopup();
    ASSERT_FALSE(popup.isNull());
    EXPECT_TRUE(combo.IsDropped());
    EXPECT_EQ(popup->GetCurrent(), 1);
    EXPECT_EQ(popup->pos(), combo.mapToGlobal(QPoint(0, 22)));
    EXPECT_EQ(owner->heard, (QList<Owner::Heard>{{CCN_DROPDOWN, 0, 52786}}));

    // A choice in the popup reaches the owner under the combo's id.
    owner->heard.clear();
    popup->SetHotItem(2);
    QTest::keyClick(popup, Qt::Key_Return);
    EXPECT_EQ(combo.GetCurSel(), 2);
    // The combo passes the popup's notifications on under its own id and takes the chosen index as
    // its selection.
    EXPECT_EQ(owner->heard, (QList<Owner::Heard>{{CCN_HOTITEM, 2, 52786}, {CCN_CHOOSE, 2, 52786}, {CCN_CLOSEUP, 0, 52786}}));
    EXPECT_FALSE(combo.IsDropped());
    // The combo drops its popup pointer at close-up, before any deferred delete runs.
    EXPECT_EQ(combo.GetPopup(), nullptr);

    // Open again; a press on the arrow closes it at the release, without opening another.
    QTest::mousePress(&combo, Qt::LeftButton, {}, combo.ArrowRect().center());
    popup = combo.GetPopup();
    ASSERT_FALSE(popup.isNull());
    // As with a plain popup, the release of the press that opened it, off the popup, keeps it
    // open.
    QTest::mouseRelease(popup, Qt::LeftButton, {}, QPoint(-100, -100));
    owner->heard.clear();
    // A second press on the arrow while the popup is dropped opens nothing new. The same popup
    // stays until the release closes it, with a close-up but no cancel.
    QTest::mousePress(&combo, Qt::LeftButton, {}, combo.ArrowRect().center());
    EXPECT_EQ(combo.GetPopup(), popup.data());
    QTest::mouseRelease(&combo, Qt::LeftButton, {}, combo.ArrowRect().center());
    FlushDeletes();
    EXPECT_TRUE(popup.isNull());
    EXPECT_EQ(combo.GetPopup(), nullptr);
    EXPECT_EQ(owner->Codes(), QList<int>{CCN_CLOSEUP});
}

TEST_F(CombosTest, ColourPopupReportsColours)
{
    const QList<COLORREF> colours = Colours(16);
    // A current colour outside the table marks the extra entry, or nothing without one.
    CColourPickerPopup* popup = ColourPopup(16, RGB(9, 9, 9), {}, {"More Colors..."});
    EXPECT_EQ(popup->GetCurrent(), CCoolComboPopup::kFirstExtra);
    popup->DestroyWindow();
    popup = ColourPopup(16, RGB(9, 9, 9), "None", {});
    EXPECT_EQ(popup->GetCurrent(), CCoolComboPopup::kNone);
    // The no-colour value maps to the default entry, and a table colour maps to its index:
    // colours[5], RGB(5, 10, 15), gives 5.
    EXPECT_EQ(popup->FindColour(kNoColour), CCoolComboPopup::kDefault);
    EXPECT_EQ(popup->FindColour(colours[5]), 5);
    popup->SetColour(colours[5]);
    EXPECT_EQ(popup->GetCurrent(), 5);

    owner->heard.clear();
    popup->SetHotItem(7);
    QTest::keyClick(popup, Qt::Key_Return);
    // The hot item reports the popup's current colour; the choice the colour chosen.
    EXPECT_EQ(owner->heard, (QList<Owner::Heard>{{CCN_HOTITEM, int32_t(colours[5]), kPopupId},
                                                 {CCN_CHOOSE, int32_t(colours[7]), kPopupId},
                                                 {CCN_CLOSEUP, 0, kPopupId}}));
    // The Enter above ended the earlier popup, so the variable is reused for a new one.
    popup = ColourPopup(16, colours[3], "None", {});
    owner->heard.clear();
    popup->SetHotItem(CCoolComboPopup::kDefault);
    QTest::keyClick(popup, Qt::Key_Return);
    EXPECT_EQ(owner->Codes(), (QList<int>{CCN_DEFAULT, CCN_CLOSEUP}));
    // Choosing the default through a bare colour popup carries the value 0.
    EXPECT_EQ(owner->heard.first().value, 0);
}

TEST_F(CombosTest, MoreColorsOpensTheColourDialogWithTheOwnersCustomColours)
{
    // Sixteen custom colours with only the first set; the popup reaches them through the owner's
    // CPN_CUSTOMCOLOURS answer.
    COLORREF custom[16] = {};
    custom[0] = RGB(1, 2, 3);
    owner->custom = custom;
    ui::ColorDialogRequest asked;
    std::optional<QColor> answer = QColor(10, 20, 30);
    // Stands in for the colour dialog. It records the request and gives back whatever answer holds
    // at the time, and both are captured by reference.
    ui::setColorDialogAnswerer([&](const ui::ColorDialogRequest& r) {
        asked = r;
        return answer;
    });
    CColourPickerPopup* popup = ColourPopup(16, RGB(0, 2, 4), {}, {"More Colors..."});
    owner->heard.clear();
    popup->SetHotItem(CCoolComboPopup::kFirstExtra);
    // Choosing the first extra asks the owner for its custom colours, passing the current colour.
    // The dialog then opens on that colour with the 16 custom colours as QRgb values.
    QTest::keyClick(popup, Qt::Key_Return);
    EXPECT_EQ(asked.initial, QColor(0, 2, 4));
    ASSERT_EQ(asked.customColours.size(), 16);
    EXPECT_EQ(asked.customColours[0], qRgb(1, 2, 3));
    // The dialog's answer, QColor(10, 20, 30), reaches the owner as the choice RGB(10, 20, 30).
    EXPECT_EQ(owner->heard, (QList<Owner::Heard>{{CPN_CUSTOMCOLOURS, int32_t(RGB(0, 2, 4)), kPopupId},
                                                 {CCN_CHOOSE, int32_t(RGB(10, 20, 30)), kPopupId},
                                                 {CCN_CLOSEUP, 0, kPopupId}}));

    answer.reset();  // Cancel in the dialog: no choice
    popup = ColourPopup(16, RGB(0, 2, 4), {}, {"More Colors..."});
    owner->heard.clear();
    popup->SetHotItem(CCoolComboPopup::kFirstExtra);
    QTest::keyClick(popup, Qt::Key_Return);
    // A cancelled dialog leaves only the custom-colour request and the close-up, with no choice
    // and no cancel.
    EXPECT_EQ(owner->Codes(), (QList<int>{CPN_CUSTOMCOLOURS, CCN_CLOSEUP}));
}

TEST_F(CombosTest, PickerTurnsPopupChoicesIntoColours)
{
    CColourPicker picker;
    picker.Create(owner.get(), QRect(10, 10, 34, 22), 52796);
    picker.SetDefaultText(QStringLiteral("None"));
    picker.SetExtraEntries({});
    // The picker starts with a table of 40 named colours.
    ASSERT_EQ(picker.GetColours().size(), 40);
    EXPECT_EQ(picker.GetColours()[35].name, "Light green ");
    picker.DropDown();
    auto* popup = qobject_cast<CColourPickerPopup*>(picker.GetPopup());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->Rows(), 5);
    EXPECT_EQ(popup->ToolTipAt(popup->CellRect(14).center()), "Blue-grey");
    owner->heard.clear();
    // Cell 16 of that table is pure red. The owner's second notification is the choice, after the
    // CCN_HOTITEM that SetHotItem sends.
    popup->SetHotItem(16);
    QTest::keyClick(popup, Qt::Key_Return);
    EXPECT_EQ(picker.GetColour(), RGB(255, 0, 0));
    EXPECT_EQ(picker.GetCurSel(), 0);
    EXPECT_EQ(owner->heard.value(1), (Owner::Heard{CCN_CHOOSE, int32_t(RGB(255, 0, 0)), 52796}));

    picker.DropDown();
    popup = qobject_cast<CColourPickerPopup*>(picker.GetPopup());
    // Reopened, the popup marks the cell of the colour just chosen.
    EXPECT_EQ(popup->GetCurrent(), 16);
    owner->heard.clear();
    popup->SetHotItem(CCoolComboPopup::kDefault);
    QTest::keyClick(popup, Qt::Key_Return);
    EXPECT_EQ(picker.GetColour(), kNoColour);
    EXPECT_EQ(picker.GetLastChosenColour(), kNoColour);
    // Through the picker, the default choice reaches the owner with -1 and clears both the colour
    // and the last chosen colour.
    EXPECT_EQ(owner->heard.value(0), (Owner::Heard{CCN_DEFAULT, -1, 52796}));

    const CColourPicker::ColourRecord two[] = {{RGB(0, 0, 0), "Black"}, {RGB(255, 255, 255), "White"}};
    // Replaces the table; the next popup has two cells, in one row.
    picker.SetColours(two, 2);
    picker.DropDown();
    EXPECT_EQ(picker.GetPopup()->Count(), 2);
    EXPECT_EQ(picker.GetPopup()->Rows(), 1);
}

TEST_F(CombosTest, SwatchIsFramedWhenItsColourIsCloseToTheFace)
{
    // The face colour is set to grey 192 for the test and the saved palette is put back at the
    // end.
    const QPalette saved = QApplication::palette();
    QPalette grey = saved;
    grey.setColor(QPalette::Button, QColor(192, 192, 192));
    QApplication::setPalette(grey);
    struct Case {
        const char* name;
        COLORREF colour;
        QColor border;  // invalid: the swatch's own colour
    };
    const QColor shadow = grey.color(QPalette::Dark);
    // The names give d, which here equals the sum of squared channel differences from the face
    // grey. 201 gives 3 × 9² = 243 and is framed in black; 202 gives 3 × 10² = 300 and is not. The
    // automatic colour shows the face grey inside, framed in the palette's dark shadow.
    const Case cases[] = {
        {"Light grey", RGB(192, 192, 192), Qt::black},
        {"d = 243", RGB(201, 201, 201), Qt::black},
        {"d = 300", RGB(202, 202, 202), {}},
        {"Black", RGB(0, 0, 0), {}},
        {"automatic", kNoColour, shadow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CColourPicker picker;
        picker.Create(owner.get(), QRect(0, 0, 34, 22), 52795);
        picker.SetColour(c.colour);
        // Renders the picker off screen, so its pixels can be read without a visible window.
        const QImage face = picker.grab().toImage();
        // No face image: the swatch fills the face inside the flat edge (1) and the system edge (2).
        const QRgb inside = face.pixel(12, 11);
        EXPECT_EQ(inside, c.colour == kNoColour ? qRgb(192, 192, 192)
                                                : qRgb(GetRValue(c.colour), GetGValue(c.colour), GetBValue(c.colour)));
        // Pixel (3, 11) lies where the frame is drawn; without a frame it shows the swatch colour,
        // the same as the inside pixel.
        EXPECT_EQ(face.pixel(3, 11), c.border.isValid() ? painted::Painted(c.border) : inside);
    }
    QApplication::setPalette(saved);
}

}  // namespace
