// The bitmap chooser with its preview, and the file dialog that returns many files.
#include "bar/controls/blinkstatic.h"
#include "bar/filedialogs/bmppreview.h"
#include "bar/filedialogs/mfiledlg.h"
#include "bar/filedialogs/previewdib.h"
#include "bar/filedialogs/previewfiledialog.h"
#include "bar/texts/messagetable.h"
#include "ui/filedialogs.h"
#include "ui/messagebox.h"
#include "ui/syscolors.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString WriteBmp(const QString& path, int width, int height, QRgb colour, QImage::Format format = QImage::Format_RGB32)
{
    // The image is always painted in RGB32 and converted only when saved, so the format argument
    // sets the stored bit depth. A failed save is recorded by EXPECT, but the path is still
    // returned.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    EXPECT_TRUE(image.convertToFormat(format).save(path, "BMP"));
    return path;
}

// The file dialog answerer for one test.
struct Answering {
    QStringList answer;
    std::vector<ui::FileDialogRequest> asked;
    ui::FileDialogAnswerer old;
    Answering()
    {
        // Records every request and answers with whatever answer holds at that moment; an empty
        // list acts as a cancel.
        old = ui::setFileDialogAnswerer([this](const ui::FileDialogRequest& r) {
            asked.push_back(r);
            return answer;
        });
    }
    // Restores the previous answerer, so that one test's answers do not reach the next.
    ~Answering() { ui::setFileDialogAnswerer(old); }
};

class PreviewFileDialog : public ::testing::Test {
protected:
    // Every bitmap is written into this directory, which QTemporaryDir removes when the fixture is
    // destroyed.
    QTemporaryDir dir;
    QString Path(const QString& name) const { return dir.path() + u'/' + name; }
};

}  // namespace

TEST_F(PreviewFileDialog, DibReadsThroughTheBoundedReaderWithStoredRowWidths)
{
    CPreviewDib dib;
    // A 1-bit picture 33 pixels wide needs 33 bits a row: two 32-bit words.
    ASSERT_TRUE(dib.Load(WriteBmp(Path("mono.bmp"), 33, 5, qRgb(255, 255, 255), QImage::Format_Mono)));
    EXPECT_EQ(dib.BitCount(), 1);
    // Rows are padded to whole 32-bit words: 33 bits need two words, so 8 bytes.
    EXPECT_EQ(dib.Stride(), 8);
    EXPECT_EQ(dib.Width(), 33);
    EXPECT_EQ(dib.Height(), 5);
    ASSERT_TRUE(dib.Load(WriteBmp(Path("rgb.bmp"), 3, 2, qRgb(1, 2, 3), QImage::Format_RGB888)));
    // 3 pixels times 3 bytes is 9, padded to 12.
    EXPECT_EQ(dib.Stride(), 12);  // 9 bytes rounded up

    // Not a bitmap, and a header that promises more than the file holds: nothing is read.
    QFile text(Path("note.bmp"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("hello");
    text.close();
    EXPECT_FALSE(dib.Load(Path("note.bmp")));
    EXPECT_TRUE(dib.IsEmpty());
    QFile whole(Path("rgb.bmp"));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    // Keeps only the first 60 bytes, fewer than the header of the two-row picture promises.
    QByteArray cut = whole.readAll().left(60);
    QFile truncated(Path("cut.bmp"));
    ASSERT_TRUE(truncated.open(QIODevice::WriteOnly));
    truncated.write(cut);
    truncated.close();
    EXPECT_FALSE(dib.Load(Path("cut.bmp")));
    // A failed load does not keep the earlier picture: the width drops to 0.
    EXPECT_EQ(dib.Width(), 0);
}

TEST_F(PreviewFileDialog, FittedRectangleNeverEnlargesAndKeepsTheAspect)
{
    const struct {
        int iw, ih;
        QRect fit;
    } cases[] = {
        {300, 150, QRect(0, 25, 100, 50)},
        {150, 300, QRect(25, 0, 50, 100)},
        {10, 20, QRect(45, 40, 10, 20)},
        {100, 100, QRect(0, 0, 100, 100)},
        {1000, 3, QRect(0, 50, 100, 0)},
    };
    for (const auto& c : cases) {
        CBmpPreview preview;
        // The image is scaled down to fit the box and centred in it. For example, 300 x 150 is
        // scaled by a third to 100 x 50 at y 25. 10 x 20 keeps its size and sits at (45, 40). 1000
        // x 3 becomes 0.3 pixels high, truncated to 0, at y 50.
        EXPECT_EQ(preview.FitRect(c.iw, c.ih, 100, 100), c.fit) << c.iw << "x" << c.ih;
        EXPECT_EQ(preview.ImageWidth(), c.iw);
        EXPECT_EQ(preview.ImageHeight(), c.ih);
    }
}

TEST_F(PreviewFileDialog, SelectionShowsThePictureAndItsSizeAgainstTheRequiredSize)
{
    const QString match = WriteBmp(Path("match.bmp"), 32, 32, qRgb(255, 0, 0));
    const QString other = WriteBmp(Path("other.bmp"), 16, 16, qRgb(0, 160, 0));
    CBmpPreview preview;
    CPreviewFileDialog dialog(&preview, true, "bmp", "*.bmp", "Bitmap Files (*.bmp)|*.bmp||");
    dialog.SetRequiredSize(32, 32);
    dialog.setDirectory(dir.path());
    dialog.show();
    ASSERT_NE(dialog.RequiredSizeText(), nullptr);
    EXPECT_EQ(dialog.RequiredSizeText()->text(), "Allow Size:   32 -  32");
    EXPECT_EQ(dialog.SizeText()->text(), "Image Size:    0 -   0");
    EXPECT_TRUE(dialog.PreviewCheck()->isChecked());
    const QRect box = dialog.PreviewRect();
    // A 100 x 100 inside with a one-pixel frame on each side.
    EXPECT_EQ(box.size(), QSize(102, 102));

    // Each call grabs the panel again, so every check repaints it.
    auto pixel = [&](int x, int y) { return dialog.PreviewPanel()->grab().toImage().pixel(box.left() + x, box.top() + y); };

    emit dialog.currentChanged(match);
    EXPECT_EQ(pixel(51, 51), qRgb(255, 0, 0));  // drawn 32 x 32, centred in the 100 x 100 inside
    EXPECT_EQ(dialog.SizeText()->text(), "Image Size:   32 -  32");
    // A size equal to the required size is shown in blue, and a different size in red (see below).
    EXPECT_EQ(dialog.SizeText()->TextColor(), QColor(0, 0, 255));
    // The picture stays through repaints that follow no new selection.
    EXPECT_EQ(pixel(51, 51), qRgb(255, 0, 0));

    emit dialog.currentChanged(other);
    EXPECT_EQ(pixel(51, 51), qRgb(0, 160, 0));
    // The 16 x 16 picture spans 43 to 58 inside the box, so offset 20 lies outside it.
    EXPECT_NE(pixel(20, 20), qRgb(0, 160, 0));
    EXPECT_EQ(dialog.SizeText()->text(), "Image Size:   16 -  16");
    EXPECT_EQ(dialog.SizeText()->TextColor(), QColor(255, 0, 0));

    // Preview off: an empty frame, the size as it was; a selection meanwhile is not read.
    dialog.PreviewCheck()->click();
    EXPECT_FALSE(dialog.IsPreviewOn());
    emit dialog.currentChanged(match);
    EXPECT_NE(pixel(51, 51), qRgb(0, 160, 0));
    EXPECT_NE(pixel(51, 51), qRgb(255, 0, 0));
    EXPECT_EQ(dialog.SizeText()->text(), "Image Size:   16 -  16");

    // Another folder empties the preview; the next file chosen is shown.
    dialog.PreviewCheck()->click();
    emit dialog.currentChanged(match);
    EXPECT_EQ(pixel(51, 51), qRgb(255, 0, 0));
    // Entering another folder clears the picture, even though the same file is still selected.
    emit dialog.directoryEntered(QDir::tempPath());
    EXPECT_NE(pixel(51, 51), qRgb(255, 0, 0));
    emit dialog.currentChanged(other);
    EXPECT_EQ(pixel(51, 51), qRgb(0, 160, 0));
    // Qt's empty selection after refilling its list, and a file that is no bitmap, show nothing.
    emit dialog.currentChanged(QString());
    EXPECT_NE(pixel(51, 51), qRgb(0, 160, 0));
}

TEST_F(PreviewFileDialog, WithoutARequiredSizeNoAllowedSizeIsShownOrCompared)
{
    CBmpPreview preview;
    CPreviewFileDialog dialog(&preview, true);
    // -1, -1 means no size is required: no allowed-size label is made, and the size text keeps the
    // normal button-text colour.
    dialog.SetRequiredSize(-1, -1);
    dialog.show();
    EXPECT_EQ(dialog.RequiredSizeText(), nullptr);
    emit dialog.currentChanged(WriteBmp(Path("any.bmp"), 20, 10, qRgb(0, 0, 0)));
    dialog.PreviewPanel()->grab();
    EXPECT_EQ(dialog.SizeText()->text(), "Image Size:   20 -  10");
    EXPECT_EQ(dialog.SizeText()->TextColor(), ui::GetSysColor(ui::COLOR_BTNTEXT));
}

TEST_F(PreviewFileDialog, RunsThroughTheAnswererOrNotAtAllWhereNobodyCanAnswer)
{
    CBmpPreview preview;
    {
        Answering answering;
        answering.answer = {"/icons/a.bmp"};
        CPreviewFileDialog dialog(&preview, true, "bmp", "*.bmp", "Bitmap Files (*.bmp)|*.bmp||");
        EXPECT_EQ(dialog.DoModal(), ui::IDOK);
        EXPECT_EQ(dialog.GetPathName(), "/icons/a.bmp");
        ASSERT_EQ(answering.asked.size(), 1u);
        EXPECT_EQ(answering.asked[0].kind, ui::FileDialogKind::Open);
        // Only the part of the filter string before its first bar is passed on as the filter.
        EXPECT_EQ(answering.asked[0].filter, "Bitmap Files (*.bmp)");
        answering.answer.clear();
        // An empty answer turns into a cancel.
        EXPECT_EQ(dialog.DoModal(), ui::IDCANCEL);

        // Many files come back whole, however long the selection.
        QStringList many;
        for (int i = 0; i < 2000; ++i)
            many << QStringLiteral("/a/long/folder/name/for/the/selection/file%1.dwg").arg(i);
        answering.answer = many;
        MFileDlg files(true, {}, {}, "All Files|*.*||");
        EXPECT_EQ(files.DoModal(), ui::IDOK);
        EXPECT_EQ(files.GetPathNames(), many);
        EXPECT_EQ(answering.asked.back().kind, ui::FileDialogKind::OpenMany);
        // "All Files|*.*" reaches the answerer as "All Files (*)".
        EXPECT_EQ(answering.asked.back().filter, "All Files (*)");
    }
    // No answerer, no person at the host: nothing blocks, nothing is chosen.
    CPreviewFileDialog dialog(&preview, true);
    // The answerer was restored when the scope above ended. With none set, DoModal returns at once
    // with a cancel instead of waiting for input.
    EXPECT_EQ(dialog.DoModal(), ui::IDCANCEL);
    MFileDlg files(true);
    EXPECT_EQ(files.DoModal(), ui::IDCANCEL);
}
