// The coloured static and the hyperlink static.
#include "bar/controls/blinkstatic.h"
#include "bar/controls/linkstatic.h"
#include "ui/messagebox.h"
#include "ui/syscolors.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// Whether any pixel of the picture has the colour.
bool shows(const QImage& image, QRgb colour)
{
    // Scans row by row and returns at the first exact match, so at most width times height pixels
    // are compared; an empty image gives false.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == colour)
                return true;
    return false;
}

// While alive, sends every message box to a recorder that keeps the request and answers IDOK, so
// tests can count and read boxes without a modal dialog. The lambda captures this, so the
// destructor must clear the answerer before the object goes.
struct Boxes {
    std::vector<ui::MessageBoxRequest> shown;
    Boxes()
    {
        ui::setMessageBoxAnswerer([this](const ui::MessageBoxRequest& r) {
            shown.push_back(r);
            return ui::IDOK;
        });
    }
    ~Boxes() { ui::setMessageBoxAnswerer({}); }
};

// While alive, replaces the link opener with one that records each target and returns result. With
// the default of 33, the click test sees no box and a visited link. The failure test sets other
// codes before each click.
struct Opening {
    QStringList opened;
    int result = 33;
    Opening()
    {
        CLinkStatic::SetOpener([this](const QString& t) {
            opened << t;
            return result;
        });
    }
    ~Opening() { CLinkStatic::SetOpener({}); }
};

}  // namespace

TEST(CBlinkStatic, TextColourAndItsSystemDefault)
{
    CBlinkStatic label("Image Size:   32 -  32");
    label.resize(160, 20);
    EXPECT_EQ(label.TextColor(), ui::GetSysColor(ui::COLOR_BTNTEXT));
    label.SetTextColor(QColor(255, 0, 0));
    const QImage red = label.grab().toImage();
    EXPECT_TRUE(shows(red, qRgb(255, 0, 0)));
    // Pixel (155, 2) lies near the right edge of the 160-wide label, away from the text, so it
    // must show the button-face background.
    EXPECT_EQ(red.pixel(155, 2), ui::GetSysColor(ui::COLOR_BTNFACE).rgb());
    label.SetTextColor(QColor());  // the system's button-text colour again
    EXPECT_EQ(label.TextColor(), ui::GetSysColor(ui::COLOR_BTNTEXT));
    EXPECT_FALSE(shows(label.grab().toImage(), qRgb(255, 0, 0)));
}

TEST(CLinkStatic, TargetAndTextFillEachOtherAndTheWindowFitsTheText)
{
    QWidget dialog;
    dialog.resize(400, 200);
    // Only the text is given here, so the target and tooltip must be filled from it.
    auto* onlyText = new CLinkStatic("www.tolven.com.tw", &dialog);
    onlyText->setGeometry(10, 10, 300, 20);
    auto* onlyTarget = new CLinkStatic(&dialog);
    onlyTarget->setGeometry(10, 40, 300, 20);
    onlyTarget->SetURL("mailto:service@tolven.com.tw");
    auto* right = new CLinkStatic("Home", &dialog);
    right->setAlignment(Qt::AlignRight | Qt::AlignTop);
    right->setGeometry(100, 70, 300, 20);
    dialog.show();

    EXPECT_EQ(onlyText->GetURL(), "www.tolven.com.tw");
    EXPECT_EQ(onlyText->toolTip(), "www.tolven.com.tw");
    EXPECT_EQ(onlyTarget->text(), "mailto:service@tolven.com.tw");
    EXPECT_TRUE(onlyText->font().underline());
    const QFontMetrics fm(right->font());
    // A right-aligned link shrinks to the advance width of its text.
    EXPECT_EQ(right->width(), fm.horizontalAdvance("Home"));
    // right() is x + width - 1, so the original edge is 100 + 300 - 1 = 399, and it must stay
    // there after the shrink.
    EXPECT_EQ(right->geometry().right(), 399);  // keeps its right edge
    EXPECT_EQ(onlyText->x(), 10);
    // An unvisited link paints in (0, 0, 238).
    EXPECT_EQ(onlyText->CurrentColor(), QColor(0, 0, 238));
}

TEST(CLinkStatic, ClickOpensTheTargetAndMarksItVisited)
{
    Boxes boxes;
    Opening opening;
    QWidget dialog;
    auto* link = new CLinkStatic("Tolven", &dialog);
    link->SetURL("http://www.tolven.com.tw/");
    dialog.show();
    // The point (2, 2) lies inside the link's top-left corner, so the click reaches it whatever
    // width it has.
    QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(opening.opened, QStringList{"http://www.tolven.com.tw/"});
    EXPECT_TRUE(link->IsVisited());
    // With the opener's default result of 33, no warning is shown.
    EXPECT_TRUE(boxes.shown.empty());
    link->SetUnderline(false);
    EXPECT_FALSE(link->font().underline());
}

TEST(CLinkStatic, FailedOpeningShowsTheSystemsReason)
{
    Boxes boxes;
    Opening opening;
    QWidget dialog;
    auto* link = new CLinkStatic("Tolven", &dialog);
    // Starting visited shows that every failed opening resets the link to unvisited.
    link->SetVisited(true);
    dialog.show();
    const struct { int result; const char* text; } cases[] = {
        {26, "A sharing violation occurred. "},
        {2, "The specified file was not found."},
        {31, "There is no application associated\nwith the given filename extension."},
        {7, "Unknown Error (7) occurred."},
    };
    for (const auto& c : cases) {
        opening.result = c.result;
        // Clearing before each click makes the size check count only this case's box.
        boxes.shown.clear();
        QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(2, 2));
        ASSERT_EQ(boxes.shown.size(), 1u) << c.result;
        // The fixed prefix is followed by the reason for the result code; code 7 has no reason of
        // its own and gets the generic text with its number.
        EXPECT_EQ(boxes.shown[0].text, QString("Unable to open hyperlink:\n\n") + c.text);
        EXPECT_EQ(boxes.shown[0].type, ui::MB_OK | ui::MB_ICONWARNING);
        EXPECT_FALSE(link->IsVisited());
        EXPECT_EQ(link->CurrentColor(), QColor(0, 0, 238));
    }
}

TEST(CLinkStatic, DesktopOpenerReportsAMissingFile)
{
    Boxes boxes;
    QWidget dialog;
    auto* link = new CLinkStatic("missing", &dialog);
    // No Opening is installed, so the real desktop opener runs on a file that does not exist in
    // the temp directory.
    link->SetURL(QDir::tempPath() + "/no-such-file.htm");
    dialog.show();
    QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(2, 2));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Unable to open hyperlink:\n\nThe specified file was not found.");
}
