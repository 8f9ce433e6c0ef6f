// The Open command's file dialog: bitmaps only, matched without case, existing files only, and
// placed around the screen's centre.
#include "iconeditor/files/ksfiledialog.h"

#include "ui/filedialogs.h"
#include "ui/messagebox.h"

#include <QFileDialog>
#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

namespace {

// MakeDialog builds the file dialog without showing it. The "|"-separated filter with its closing
// "||" becomes the single name filter "Image (*.bmp)". OFN_FILEMUSTEXIST turns into the
// ExistingFile mode, and the dialog's top-left sits at a fixed offset from the primary screen's
// centre.
TEST(KSFileDialog, OpensExistingBitmapsAroundTheScreensCentre)
{
    CKSFileDialog dialog(true, QStringLiteral("bmp"), QString(), OFN_FILEMUSTEXIST | OFN_HIDEREADONLY,
                         QStringLiteral("Image (*.bmp)|*.bmp||"));
    const std::unique_ptr<QFileDialog> shown = dialog.MakeDialog();
    EXPECT_EQ(shown->nameFilters(), QStringList{"Image (*.bmp)"});
    EXPECT_EQ(shown->fileMode(), QFileDialog::ExistingFile);
    EXPECT_EQ(shown->acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_FALSE(shown->filter() & QDir::CaseSensitive);
    EXPECT_EQ(shown->defaultSuffix(), "bmp");
    EXPECT_EQ(shown->pos(), QGuiApplication::primaryScreen()->geometry().center() - QPoint(230, 180));
}

// The answerer stands in for the user. A non-empty list makes DoModal return IDOK with the first
// path, and an empty list gives IDCANCEL with an empty path. The answerer is cleared at the end so
// later tests are not answered by this lambda.
TEST(KSFileDialog, AnswersOkWithThePathOrCancel)
{
    ui::FileDialogRequest asked;
    QStringList answer{"/icons/a.bmp"};
    ui::setFileDialogAnswerer([&](const ui::FileDialogRequest& r) {
        asked = r;
        return answer;
    });
    CKSFileDialog dialog(true, QStringLiteral("bmp"), QString(), OFN_FILEMUSTEXIST | OFN_HIDEREADONLY,
                         QStringLiteral("Image (*.bmp)|*.bmp||"));
    EXPECT_EQ(dialog.DoModal(), ui::IDOK);
    EXPECT_EQ(dialog.GetPathName(), "/icons/a.bmp");
    EXPECT_EQ(asked.kind, ui::FileDialogKind::Open);
    EXPECT_EQ(asked.filter, "Image (*.bmp)");
    answer.clear();
    EXPECT_EQ(dialog.DoModal(), ui::IDCANCEL);
    EXPECT_TRUE(dialog.GetPathName().isEmpty());
    ui::setFileDialogAnswerer({});
}

}  // namespace
