// The text tool: typing renders at once and one undo step removes it, the bar's buttons and
// font, and what the editor's profile keeps of them.
#include "paintfixture.h"

#include "iconeditor/dialogs/pixmerlprofile.h"
#include "iconeditor/paint/pnttextfmtbar.h"
#include "os/profile.h"
#include "ui/fontdialog.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>

using namespace painttest;

namespace {

// TextTool clears the text tool's stored settings and builds a 48 x 32 image at 400 %. The image
// is large enough for a 28 x 18 text box at (2, 2) and a second box at (34, 22).
class TextTool : public PaintTest {
protected:
    void SetUp() override
    {
        // These sections are deleted before the base set-up, so nothing a previous test stored can
        // reach this test's control.
        os::DeletePrivateProfileSection(QStringLiteral("Text Tool"), PixmerlProfilePath());
        os::DeletePrivateProfileSection(QStringLiteral("PaintDlg:28104"), PixmerlProfilePath());
        PaintTest::SetUp();
        ASSERT_TRUE(ctrl->CreateImage(48, 32, 1, 8));
        ctrl->SetZoomPercent(400);
    }

    CPntTextFmtBar* bar() const { return ctrl->GetTextBar(); }

    // Text mode with a text box from (2, 2) to (30, 20) and a font the tests can count on.
    void StartText()
    {
        ctrl->SetMode(CPntCtrl::ModeText);
        LOGFONT font;
        font.lfHeight = -12;
        font.lfFaceName = QStringLiteral("DejaVu Sans");
        bar()->SetBarFont(font, true);
        // The drag from (2, 2) to (30, 20) makes a box of 28 x 18, since the end point is
        // excluded.
        drag({2, 2}, {30, 20});
        ASSERT_EQ(ctrl->GetSelectionRect(), QRect(2, 2, 28, 18));
    }

    // InkColumns returns the leftmost and rightmost columns holding black. With no ink it returns
    // (999, −1).
    std::pair<int, int> InkColumns() const
    {
        int lo = 999, hi = -1;
        for (auto [x, y] : PixelsOf(image(), kBlack))
            lo = std::min(lo, x), hi = std::max(hi, x);
        return {lo, hi};
    }
};

}  // namespace

TEST_F(TextTool, TheBarShowsWithTheDefaultFontInItsCaption)
{
    ctrl->SetMode(CPntCtrl::ModeText);
    ASSERT_TRUE(bar()->IsBarShown());
    // With the stored sections deleted, the bar starts from the default face shown here.
    EXPECT_EQ(bar()->windowTitle(), QStringLiteral("Text Tool [System, 0pt]"));
    EXPECT_EQ(ctrl->GetTextFont().lfFaceName, QStringLiteral("System"));
    ctrl->SetMode(CPntCtrl::ModePen);
    EXPECT_FALSE(bar()->IsBarShown());
}

TEST_F(TextTool, TypedLettersRenderAtOnceAndDeletingThemLeavesTheImageAsBefore)
{
    const QByteArray before = Bytes(image());
    StartText();
    // The keys go to the control, which passes them to the bar's current text box and renders them
    // into the image.
    QTest::keyClicks(ctrl, QStringLiteral("Abc"));
    EXPECT_EQ(bar()->CurrentTextBox()->toPlainText(), QStringLiteral("Abc"));
    EXPECT_EQ(ctrl->GetText(), QStringLiteral("Abc"));
    const Pixels ink = PixelsOf(image(), kBlack);
    // More than 20 black pixels shows that the letters really were drawn, not just stored.
    ASSERT_GT(ink.size(), 20u);
    for (auto [x, y] : ink)
        EXPECT_TRUE(QRect(2, 2, 28, 18).contains(x, y));

    // One step holds the text: one undo and it is gone, and nothing before it.
    EXPECT_TRUE(ctrl->Undo());
    EXPECT_EQ(Bytes(image()), before);
    // Starting the text box pushed no step of its own, so only the text's step existed.
    EXPECT_FALSE(ctrl->CanUndo());
    EXPECT_TRUE(ctrl->Redo());
    EXPECT_EQ(PixelsOf(image(), kBlack), ink);

    // Typed again and deleted letter by letter.
    ctrl->SetMode(CPntCtrl::ModePen);
    // The second round starts from a white image. By its end no undo step may remain, neither the
    // redone text nor one for the deleted letters.
    ctrl->ResetView();
    ctrl->Image().FillAll(kWhite);
    StartText();
    QTest::keyClicks(ctrl, QStringLiteral("Abc"));
    for (int i = 0; i < 3; ++i)
        key(Qt::Key_Backspace);
    EXPECT_EQ(bar()->CurrentTextBox()->toPlainText(), QString());
    EXPECT_EQ(Bytes(image()), before);
    EXPECT_FALSE(ctrl->CanUndo());
}

// Another program may leave the clipboard without any format: a paste then adds nothing, by the
// keys and by the Paste command alike, and text pastes as before.
TEST_F(TextTool, PastingAClipboardWithoutFormatsAddsNothing)
{
    StartText();
    QTest::keyClicks(ctrl, QStringLiteral("ab"));
    // A QMimeData with no formats, which the clipboard takes over.
    QGuiApplication::clipboard()->setMimeData(new QMimeData);
    key(Qt::Key_V, Qt::ControlModifier);
    // The Paste command is tried as well as Ctrl+V. Neither may change the text.
    ctrl->Paste();
    EXPECT_EQ(bar()->CurrentTextBox()->toPlainText(), QStringLiteral("ab"));
    QGuiApplication::clipboard()->setText(QStringLiteral("cd"));
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(bar()->CurrentTextBox()->toPlainText(), QStringLiteral("abcd"));
    EXPECT_EQ(ctrl->GetText(), QStringLiteral("abcd"));
}

TEST_F(TextTool, AlignmentMovesTheTextIntoTheNewBoxAndRendersItThere)
{
    StartText();
    QTest::keyClicks(ctrl, QStringLiteral("ab"));
    const auto left = InkColumns();
    bar()->Button(CPntTextFmtBar::kAlignRight)->click();
    // The alignments are numbered left 0, centre 1 and right 2, and each has its own text box. The
    // text moves into the right-aligned box.
    EXPECT_EQ(bar()->GetAlignment(), 2);
    EXPECT_EQ(bar()->CurrentTextBox(), bar()->TextBox(2));
    EXPECT_EQ(bar()->TextBox(2)->toPlainText(), QStringLiteral("ab"));
    EXPECT_TRUE(bar()->TextBox(2)->isVisible());
    EXPECT_FALSE(bar()->TextBox(0)->isVisible());
    // The low two bits of the format hold the alignment.
    EXPECT_EQ(ctrl->GetTextFormat() & 3u, DT_RIGHT);
    const auto right = InkColumns();
    // The ink shifts more than 8 columns to the right. Its last column stays within the box, whose
    // final column is 2 + 28 − 1 = 29.
    EXPECT_GT(right.first, left.first + 8);
    EXPECT_LE(right.second, 29);
    EXPECT_TRUE(bar()->Button(CPntTextFmtBar::kAlignRight)->isChecked());
    EXPECT_FALSE(bar()->Button(CPntTextFmtBar::kAlignLeft)->isChecked());
    // Still one step.
    ctrl->Undo();
    EXPECT_TRUE(PixelsOf(image(), kBlack).empty());
}

TEST_F(TextTool, AClickOutsideCommitsTheTextAndUndoThenRemovesIt)
{
    StartText();
    QTest::keyClicks(ctrl, QStringLiteral("W"));
    const Pixels ink = PixelsOf(image(), kBlack);
    // Starting a new box commits the first text. Its ink stays while the box's text empties.
    drag({34, 22}, {44, 30});  // a new text box
    EXPECT_FALSE(ink.empty());
    EXPECT_EQ(PixelsOf(image(), kBlack), ink);
    EXPECT_EQ(bar()->CurrentTextBox()->toPlainText(), QString());
    QTest::keyClicks(ctrl, QStringLiteral("x"));
    // The first undo removes only the new box's "x", and the second removes the committed "W". The
    // two texts are separate steps.
    ctrl->Undo();
    EXPECT_EQ(PixelsOf(image(), kBlack), ink);
    ctrl->Undo();
    EXPECT_TRUE(PixelsOf(image(), kBlack).empty());
}

TEST_F(TextTool, DraggingTheLiveTextMovesIt)
{
    StartText();
    QTest::keyClicks(ctrl, QStringLiteral("Hi"));
    const auto before = InkColumns();
    // The drag moves the box by (1, 0), to (3, 2, 28, 18), and the ink moves with it.
    drag({20, 15}, {21, 15});  // inside the text box: the box moves one pixel right
    EXPECT_EQ(ctrl->GetSelectionRect(), QRect(3, 2, 28, 18));
    EXPECT_EQ(InkColumns().first, before.first + 1);
    // Typing goes on in the moved box; still one step.
    QTest::keyClicks(ctrl, QStringLiteral("!"));
    EXPECT_EQ(ctrl->GetText(), QStringLiteral("Hi!"));
    ctrl->Undo();
    EXPECT_TRUE(PixelsOf(image(), kBlack).empty()) << Picture(image());
}

TEST_F(TextTool, StyleButtonsAndTheFontDialog)
{
    StartText();
    LOGFONT f = ctrl->GetTextFont();
    f.lfWeight = 600;
    bar()->SetBarFont(f, true);
    bar()->Button(CPntTextFmtBar::kBold)->click();
    // A weight of 600 is not 400, so the click sets 400 and shows Bold unchecked. The next click
    // gives 700 and checks it.
    EXPECT_EQ(ctrl->GetTextFont().lfWeight, 400);  // bold turns anything but 400 into 400
    EXPECT_FALSE(bar()->Button(CPntTextFmtBar::kBold)->isChecked());
    bar()->Button(CPntTextFmtBar::kBold)->click();
    EXPECT_EQ(ctrl->GetTextFont().lfWeight, 700);
    EXPECT_TRUE(bar()->Button(CPntTextFmtBar::kBold)->isChecked());
    bar()->Button(CPntTextFmtBar::kItalic)->click();
    bar()->Button(CPntTextFmtBar::kUnderline)->click();
    EXPECT_EQ(ctrl->GetTextFont().lfItalic, 1);
    EXPECT_EQ(ctrl->GetTextFont().lfUnderline, 1);
    bar()->Button(CPntTextFmtBar::kItalic)->click();
    EXPECT_EQ(ctrl->GetTextFont().lfItalic, 0);

    ctrl->SetPenColour(kRed);
    QFont serif(QStringLiteral("DejaVu Serif"));
    serif.setPixelSize(20);
    const COLORREF fill = ctrl->GetFillColour();
    // The answerer checks that the dialog opens with the face set in StartText and the red pen
    // colour, and returns a 20-pixel serif in navy.
    ui::setFontDialogAnswerer([&](const ui::FontDialogRequest& r) -> std::optional<ui::FontChoice> {
        EXPECT_EQ(r.initial.family(), QStringLiteral("DejaVu Sans"));
        EXPECT_EQ(r.colour, QColor(255, 0, 0));  // it starts with the pen colour
        return ui::FontChoice{serif, QColor(0, 0, 128)};
    });
    bar()->FontButton()->click();
    // The answerer is cleared at once, so no later dialog gets this scripted answer.
    ui::setFontDialogAnswerer({});
    EXPECT_EQ(ctrl->GetTextFont().lfFaceName, QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(ctrl->GetTextFont().lfHeight, -20);
    EXPECT_EQ(ctrl->GetPenColour(), RGB(0, 0, 128));  // the colour chosen with the font
    // The colour chosen in the dialog goes to the pen only.
    EXPECT_EQ(ctrl->GetFillColour(), fill);
    EXPECT_EQ(bar()->windowTitle(), QStringLiteral("Text Tool [DejaVu Serif, 15pt]"));
}

TEST_F(TextTool, FontAndAlignmentSurviveARestart)
{
    StartText();
    bar()->Button(CPntTextFmtBar::kAlignCentre)->click();
    bar()->Button(CPntTextFmtBar::kItalic)->click();
    // The profile is flushed so that the file on disk can be read back as bytes.
    ASSERT_TRUE(os::FlushPrivateProfile(PixmerlProfilePath()));
    QFile file(PixmerlProfilePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray stored = file.readAll();
    EXPECT_TRUE(stored.contains("[Text Tool]\r\n")) << stored.constData();
    // The font line holds thirteen numbers and then the face. Here the sixth number, 1, is the
    // italic flag clicked on above. The centred alignment is stored as 1.
    EXPECT_TRUE(stored.contains("Font=-12,0,0,0,0,1,0,0,0,0,0,0,0,DejaVu Sans\r\n")) << stored.constData();
    EXPECT_TRUE(stored.contains("Alignment=1\r\n")) << stored.constData();

    // A new editor: its bar comes up with them.
    window.reset();
    QWidget again;
    auto* other = new CPntCtrl(&again);
    again.show();
    other->CreateImage(16, 15, 1, 8);
    // The stored font and alignment are read back when the text tool is selected.
    other->SetMode(CPntCtrl::ModeText);
    EXPECT_EQ(other->GetTextFont().lfFaceName, QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(other->GetTextFont().lfItalic, 1);
    EXPECT_EQ(other->GetTextFormat() & 3u, DT_CENTER);
    EXPECT_EQ(other->GetTextBar()->GetAlignment(), 1);
    EXPECT_TRUE(other->GetTextBar()->TextBox(1)->isVisible());
}

TEST_F(TextTool, StoredDescriptionsAreReadFieldByField)
{
    const QString file = PixmerlProfilePath();
    // The cases show how a stored line is read. A long face is cut to 31 characters. A field that
    // is not a number reads as 0, and numbers that are missing are zeros. A line with no commas
    // gives an empty face. The italic value 257 comes back as 1, which is 257 modulo 256.
    struct Case {
        const char* stored;
        LOGFONT expected;
    } cases[] = {
        {"-16,0,0,0,700,1,0,0,0,0,0,0,34,DejaVu Sans Mono Bold Oblique With A Long Name",
         {-16, 0, 0, 0, 700, 1, 0, 0, 0, 0, 0, 0, 34, QStringLiteral("DejaVu Sans Mono Bold Oblique W")}},
        {"12,0,x,5", {12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, QStringLiteral("5")}},  // fewer numbers: zeros
        {"nothing", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, QString()}},
        {"1,2,3,4,500,257,0,0,0,0,0,0,0,Arial", {1, 2, 3, 4, 500, 1, 0, 0, 0, 0, 0, 0, 0, QStringLiteral("Arial")}},
    };
    ctrl->SetMode(CPntCtrl::ModeText);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        os::WritePrivateProfileString(QStringLiteral("Text Tool"), QStringLiteral("Font"),
                                      QString::fromLatin1(c.stored), file);
        // LoadFont reads the profile again for each case, so each line written is the one tested.
        bar()->LoadFont();
        EXPECT_EQ(ctrl->GetTextFont(), c.expected);
    }
    // An alignment no box answers to is taken as left.
    os::WritePrivateProfileInt(QStringLiteral("Text Tool"), QStringLiteral("Alignment"), 7, file);
    // 7 matches none of the boxes 0 to 2, so left, 0, is used.
    bar()->LoadAlignment();
    EXPECT_EQ(bar()->GetAlignment(), 0);
}

TEST_F(TextTool, TheCloseBoxSelectsTheSelectTool)
{
    StartText();
    QTest::keyClicks(ctrl, QStringLiteral("ok"));
    const Pixels ink = PixelsOf(image(), kBlack);
    // Closing the bar by its close box ends text mode and switches to the select tool.
    bar()->close();
    EXPECT_FALSE(bar()->IsBarShown());
    EXPECT_EQ(ctrl->GetMode(), CPntCtrl::ModeSelect);
    EXPECT_EQ(PixelsOf(image(), kBlack), ink);  // the last rendering stays
    // The rendered ink stays in the image, but the control no longer holds the text.
    EXPECT_EQ(ctrl->GetText(), QString());
}
