// The BOM dialogs as a person sees them, in English and in Traditional Chinese: the pictures go
// into the test's work folder.
#include "bomexporttest.h"

#include "../support/dialogscript.h"
#include "bar/controls/checktreebox.h"
#include "bom/exportbomdwgdlg.h"
#include "bom/exportbomestimatedlg.h"
#include "bom/exportbomtextdlg.h"
#include "bom/modifybomdlg.h"
#include "bom/subitemdlg.h"

#include "ui/execdialog.h"
#include "ui/translations.h"

#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <functional>

namespace {

using namespace bomtest;

QString OutputFolder()
{
    const QString work = qEnvironmentVariable("VANTREL_TEST_WORK");
    return (work.isEmpty() ? QDir::tempPath() : work) + u'/';
}

// Runs the dialog and saves what it shows once open.
void Picture(QDialog& dialog, const QString& name)
{
    dialogtest::DialogScript script;
    script.Then<QDialog>([&](QDialog& d) {
        const QImage picture = d.grab().toImage();
        // A width over 200 pixels shows the grab caught a laid-out dialog rather than an empty
        // widget.
        EXPECT_GT(picture.width(), 200);
        EXPECT_TRUE(picture.save(OutputFolder() + name + ".png"));
        d.reject();
    });
    // The script's step is set up before execDialog, so it runs once the dialog is open; reject()
    // then ends the modal loop so execDialog returns and the next dialog can run.
    ui::execDialog(dialog);
}

// The parameter is the language id handed to installTranslations; each value from
// INSTANTIATE_TEST_SUITE_P runs the whole test once.
class BomDialogPictures : public BomExportTest, public ::testing::WithParamInterface<uint16_t> {
protected:
    void SetUp() override
    {
        BomExportTest::SetUp();
        // Translations go in before any dialog is built, so titles and labels come out in the
        // chosen language.
        ui::installTranslations("TvTavelin", GetParam());
        NewDrawing({"BOM", "WALLS"});
    }
    void TearDown() override
    {
        // English is put back before the base teardown, so tests that run later see English texts.
        ui::installTranslations("TvTavelin", 0x0409);
        BomExportTest::TearDown();
    }
    // English pictures keep their plain names and Chinese ones get "_zh_TW", so the two runs never
    // overwrite each other's files.
    QString Suffix() const { return GetParam() == 0x0409 ? "" : "_zh_TW"; }
};

TEST_P(BomDialogPictures, EachDialog)
{
    const bool chinese = GetParam() != 0x0409;
    {
        CModifyBomDlg dialog;
        dialog.m_id = "A1";
        dialog.m_name = "Pipe";
        dialog.m_memo = "DN50";
        dialog.m_lock = true;
        dialog.m_previousId = "A1";
        EXPECT_EQ(dialog.windowTitle(), chinese ? QString::fromUtf8("修改 BOM ") : "Modify BOM ");
        Picture(dialog, "modifybom" + Suffix());
    }
    {
        CSubItemDlg dialog;
        Picture(dialog, "subitem" + Suffix());
    }
    // Each label is "file <folder>", the form the export dialogs list drawings in.
    const QStringList labels = {"A.dwg </work/plans/>", "B.dwg </work/plans/>", "Site plan.dwg </work/site/>"};
    {
        CExportBomTextDlg dialog;
        dialog.m_offeredLabels = labels;
        EXPECT_EQ(dialog.windowTitle(),
                  chinese ? QString::fromUtf8("匯出材料表至文字檔") : "Export Bill Of Material To Text");
        Picture(dialog, "exportbomtext" + Suffix());
    }
    {
        CExportBomEstimateDlg dialog;
        dialog.m_offeredLabels = labels;
        Picture(dialog, "exportbomestimate" + Suffix());
    }
    {
        CExportBomDwgDlg dialog;
        Picture(dialog, "exportbomdwg" + Suffix());
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, BomDialogPictures, ::testing::Values(uint16_t(0x0409), uint16_t(0x0404)));

}  // namespace
