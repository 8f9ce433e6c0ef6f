// The selection tracker, moving and copying lifted pixels, and the clipboard with its crop
// question.
#include "paintfixture.h"

#include "ui/messagebox.h"

#include <QClipboard>
#include <QGuiApplication>

using namespace painttest;

namespace {

// A 32 x 32 picture on the clipboard: red, with a black pixel at its top-left corner.
void PutPicture()
{
    // At 32 x 32 the picture is wider and taller than the 16 x 15 image these tests count on, so a
    // paste into a selection raises the crop question, and a paste at the corner covers the whole
    // image.
    QImage picture(32, 32, QImage::Format_RGB32);
    picture.fill(qRgb(255, 0, 0));
    picture.setPixel(0, 0, qRgb(0, 0, 0));
    QGuiApplication::clipboard()->setImage(picture);
}

// Each Questions object answers every message box with the one answer it was given and records
// each box's text in asked. Its destructor sets an empty answerer, so the scripted answer lasts
// only for the scope the object lives in.
struct Questions {
    Questions(int answer)
    {
        // The answerer holds this object's address, so a Questions must stay where it was made
        // while it is installed; each test keeps it as a local.
        ui::setMessageBoxAnswerer([this, answer](const ui::MessageBoxRequest& r) {
            asked.append(r.text);
            return answer;
        });
    }
    ~Questions() { ui::setMessageBoxAnswerer({}); }
    QStringList asked;
};

}  // namespace

TEST_F(PaintTest, ARubberBandSelectsAndAPlainClickSelectsTheWholeImage)
{
    ctrl->SetMode(CPntCtrl::ModeSelect);
    drag({2, 3}, {6, 8});
    // The end point of the band is not included: from (2, 3) to (6, 8) gives width 6 − 2 = 4 and
    // height 8 − 3 = 5.
    EXPECT_EQ(ctrl->GetSelectionRect(), QRect(2, 3, 4, 5));
    EXPECT_TRUE(ctrl->IsSelectionVisible());

    click(12, 12);  // outside the selection, no movement
    EXPECT_EQ(ctrl->GetSelectionRect(), image().GetRect());

    // Dragged beyond the image, the band stops at its edges.
    drag({10, 10}, {40, 40});
    // The band is clamped to the 16 x 15 image: width 16 − 10 = 6 and height 15 − 10 = 5.
    EXPECT_EQ(ctrl->GetSelectionRect(), QRect(10, 10, 6, 5));

    // Escape during a band keeps nothing of it.
    press(2, 2);
    move(5, 5);
    key(Qt::Key_Escape);
    release(5, 5);
    // The selection is still the whole image from the plain click above.
    EXPECT_EQ(ctrl->GetSelectionRect(), image().GetRect());
}

TEST_F(PaintTest, AHandleResizesTheSelectionOnThePixelGrid)
{
    ctrl->SetMode(CPntCtrl::ModeSelect);
    drag({2, 2}, {6, 6});
    ASSERT_EQ(ctrl->GetSelectionRect(), QRect(2, 2, 4, 4));
    // The bottom-right handle lies just outside the corner.
    const QRect shown = ctrl->ImageToClient(ctrl->GetSelectionRect());
    // At 700 % zoom, a move of 14 x 21 client pixels is 2 x 3 image pixels, so the corner goes
    // from (6, 6) to (8, 9) and the rectangle becomes 6 x 7.
    const QPoint handle = shown.topLeft() + QPoint(shown.width() + 2, shown.height() + 2);
    QTest::mousePress(surface(), Qt::LeftButton, {}, handle);
    QTest::mouseMove(surface(), handle + QPoint(14, 21));
    QTest::mouseRelease(surface(), Qt::LeftButton, {}, handle + QPoint(14, 21));
    EXPECT_EQ(ctrl->GetSelectionRect(), QRect(2, 2, 6, 7));
}

TEST_F(PaintTest, MovingASelectionCutsItAndCtrlCopiesIt)
{
    ctrl->Image().FillRectangle(QRect(2, 2, 3, 3), kRed);
    ctrl->SetMode(CPntCtrl::ModeSelect);
    drag({2, 2}, {5, 5});
    ASSERT_EQ(ctrl->GetSelectionRect(), QRect(2, 2, 3, 3));
    // Lifted pixels stay where they are until the first move.
    EXPECT_EQ(PixelsOf(image(), kRed).size(), 9u);

    // The drag is (6, 5) pixels, so the 3 x 3 piece moves from (2, 2) to (8, 7).
    drag({3, 3}, {9, 8});
    EXPECT_EQ(ctrl->GetSelectionRect(), QRect(8, 7, 3, 3));
    Pixels moved;
    for (int x = 8; x < 11; ++x)
        for (int y = 7; y < 10; ++y)
            moved.insert({x, y});
    EXPECT_EQ(PixelsOf(image(), kRed), moved) << Picture(image());

    // Moved again: still one piece, and one undo step puts it back where it was lifted.
    drag({9, 8}, {12, 3});
    // The second move is (3, −5), to (11, 2). Still 9 red pixels means the place in between keeps
    // no copy.
    EXPECT_EQ(PixelsOf(image(), kRed).size(), 9u) << Picture(image());
    // One undo takes back both moves, because the lift and every later move of the piece make a
    // single step.
    ctrl->Undo();
    EXPECT_EQ(PixelsOf(image(), kRed).size(), 9u);
    EXPECT_EQ(image().GetPixelAt(2, 2), kRed) << Picture(image());

    // With Ctrl held, the pixels also stay at their first place.
    ctrl->SetMode(CPntCtrl::ModeSelect);
    drag({2, 2}, {5, 5});
    // With Ctrl, the offset is (7, 7), so the copy lands at (9, 9) to (11, 11). It does not
    // overlap the original, which gives 9 + 9 = 18 red pixels.
    drag({3, 3}, {10, 10}, Qt::ControlModifier);
    EXPECT_EQ(PixelsOf(image(), kRed).size(), 18u) << Picture(image());
}

TEST_F(PaintTest, EscapeDuringASecondMovePutsTheItemBack)
{
    ctrl->Image().FillRectangle(QRect(2, 2, 2, 2), kRed);
    ctrl->SetMode(CPntCtrl::ModeSelect);
    drag({2, 2}, {4, 4});
    // The first drag selects the 2 x 2 square. The second drag starts inside it and moves it by
    // (6, 6) to (8, 8).
    drag({2, 2}, {8, 8});
    const QByteArray placed = Bytes(image());
    press(8, 8);
    move(11, 11);
    key(Qt::Key_Escape);
    release(11, 11);
    EXPECT_EQ(Bytes(image()), placed) << Picture(image());
    EXPECT_EQ(ctrl->GetSelectionRect(), QRect(8, 8, 2, 2));
    // And it can still be dragged on.
    drag({8, 8}, {12, 12});
    // The piece moves by (4, 4) to (12, 12) and (13, 13). Four red pixels means Escape left no
    // copy at (8, 8).
    EXPECT_EQ(PixelsOf(image(), kRed).size(), 4u) << Picture(image());
    EXPECT_EQ(image().GetPixelAt(12, 12), kRed);
}

TEST_F(PaintTest, PasteWithoutAVisibleSelectionGoesToTheCornerUnasked)
{
    PutPicture();
    Questions questions(ui::IDYES);
    EXPECT_TRUE(ctrl->CanPaste());
    ASSERT_TRUE(ctrl->Paste());
    // The fixture's tool is the pen, so no selection is visible. No question is asked, although
    // the answerer would say yes.
    EXPECT_TRUE(questions.asked.isEmpty());
    EXPECT_EQ(image().GetPixelAt(0, 0), kBlack);
    // The picture is cut to the 16 x 15 image at (0, 0). Every pixel but the black one is red: 240
    // − 1.
    EXPECT_EQ(PixelsOf(image(), kRed).size(), 16u * 15u - 1u);
    EXPECT_TRUE(ctrl->Undo());
    EXPECT_EQ(PixelsOf(image(), kWhite).size(), 16u * 15u);
}

TEST_F(PaintTest, ALargerPictureAsksWhetherToCropToTheSelection)
{
    PutPicture();
    ctrl->SetMode(CPntCtrl::ModeSelect);
    drag({3, 4}, {7, 8});
    ASSERT_EQ(ctrl->GetSelectionRect(), QRect(3, 4, 4, 4));
    {
        Questions questions(ui::IDCANCEL);
        // Cancel makes Paste return false and leaves the image as it was.
        EXPECT_FALSE(ctrl->Paste());
        EXPECT_EQ(questions.asked, QStringList{QStringLiteral(
                                       "Clipboard image is larger than the\nSelection area. Crop to selection area?")});
        EXPECT_EQ(PixelsOf(image(), kRed).size(), 0u);
    }
    {
        Questions questions(ui::IDYES);
        ASSERT_TRUE(ctrl->Paste());
        EXPECT_EQ(ctrl->GetSelectionRect(), QRect(3, 4, 4, 4));
        // Yes crops the picture to the 4 x 4 selection, 16 pixels in all. The picture's black
        // corner lands on the selection's top-left, (3, 4).
        EXPECT_EQ(PixelsOf(image(), kRed).size() + PixelsOf(image(), kBlack).size(), 16u) << Picture(image());
        EXPECT_EQ(image().GetPixelAt(3, 4), kBlack);
    }
    // The undo takes back the cropped paste. The band is drawn again so that the next paste meets
    // the same 4 x 4 selection.
    ctrl->Undo();
    ctrl->SetMode(CPntCtrl::ModeSelect);
    drag({3, 4}, {7, 8});
    {
        Questions questions(ui::IDNO);
        ASSERT_TRUE(ctrl->Paste());
        // The picture's own size, cut at the image's edges.
        EXPECT_EQ(ctrl->GetSelectionRect(), QRect(3, 4, 13, 11));
        // 13 = 16 − 3 and 11 = 15 − 4. One of those pixels is the black corner.
        EXPECT_EQ(PixelsOf(image(), kRed).size(), 13u * 11u - 1u) << Picture(image());
    }
}

TEST_F(PaintTest, APastedItemDraggedTwiceLeavesNoCopiesAndOneUndoRemovesIt)
{
    // A 3 x 2 picture fits inside the 4 x 4 selection, so no question comes and no answerer is
    // needed.
    QImage small(3, 2, QImage::Format_RGB32);
    small.fill(qRgb(255, 0, 0));
    QGuiApplication::clipboard()->setImage(small);
    ctrl->SetMode(CPntCtrl::ModeSelect);
    drag({1, 1}, {5, 5});
    ASSERT_TRUE(ctrl->Paste());
    EXPECT_EQ(image().GetPixelAt(1, 1), kRed);

    // The first drag moves the piece by (5, 4) to (6, 5). The second moves it by (3, 5) to (9,
    // 10), so it covers (9, 10) to (11, 11), and six red pixels means no copies were left behind.
    drag({2, 2}, {7, 6});
    drag({7, 6}, {10, 11});
    const Pixels red = PixelsOf(image(), kRed);
    EXPECT_EQ(red.size(), 6u) << Picture(image());
    EXPECT_TRUE(red.count({9, 10}) && red.count({11, 11})) << Picture(image());

    // One undo removes the paste together with both moves.
    ASSERT_TRUE(ctrl->Undo());
    EXPECT_TRUE(PixelsOf(image(), kRed).empty()) << Picture(image());
}

TEST_F(PaintTest, CopyCutAndClearUseTheSelection)
{
    ctrl->Image().FillRectangle(QRect(4, 4, 2, 2), kRed);
    ctrl->SetMode(CPntCtrl::ModeSelect);
    drag({4, 4}, {6, 6});
    ASSERT_TRUE(ctrl->Cut());
    EXPECT_EQ(CDIBSection::GetClipboardSize(), QSize(2, 2));
    EXPECT_TRUE(PixelsOf(image(), kRed).empty());
    ctrl->Undo();
    EXPECT_EQ(PixelsOf(image(), kRed).size(), 4u);

    // Clearing with a transparency colour paints that colour.
    ctrl->SetTransparentColour(RGB(0, 0, 255));
    const QRect part(0, 0, 2, 2);
    // The part (0, 0, 2, 2) covers pixel (1, 1), which takes the transparency colour.
    EXPECT_TRUE(ctrl->ClearSelection(&part, true));
    EXPECT_EQ(image().GetPixelAt(1, 1), RGB(0, 0, 255));

    QGuiApplication::clipboard()->clear();
    // Once the clipboard is cleared it holds no picture, so both report false.
    EXPECT_FALSE(ctrl->CanPaste());
    EXPECT_FALSE(ctrl->Paste());
}
