// The BOM dialogs answered as a user answers them: the lock of Modify BOM and its byte limits, the
// choices and checks of the text export dialog, the drawing list, and the table dialog's values.
#include "bomexporttest.h"

#include "../support/dialogscript.h"
#include "bar/app/globals.h"
#include "bar/controls/checktreebox.h"
#include "bar/controls/checktreepane.h"
#include "bar/controls/selectcolordlg.h"
#include "bom/exportbomdwgdlg.h"
#include "bom/exportbomestimatedlg.h"
#include "bom/exportbomtextdlg.h"
#include "bom/modifybomdlg.h"
#include "bom/subitemdlg.h"

#include "cad/documents.h"
#include "cad/entities.h"
#include "ui/execdialog.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

using namespace bomtest;
using dialogtest::Click;
using dialogtest::DialogScript;
using dialogtest::Type;

// Adds nothing to BomExportTest; the tests below use its `folder` path for files they write and
// its `boxes` list of message texts, which they clear and compare to see which check refused OK.
class BomDialogs : public BomExportTest {};

// With m_lock set, the ID must differ from m_previousId before the name, the memo and OK are
// enabled, and the comparison ignores case, so "abc" counts as the same ID as "ABC".
TEST_F(BomDialogs, ModifyingOneEntityNeedsAnotherId)
{
    CModifyBomDlg dialog;
    dialog.m_id = "ABC";
    dialog.m_name = "Pipe";
    dialog.m_memo = "hot";
    dialog.m_lock = true;
    dialog.m_previousId = "ABC";
    DialogScript script;
    // The script runs this lambda against the CModifyBomDlg that ui::execDialog opens below, so
    // the edits are driven while the dialog is modal; accept() at the end is what lets execDialog
    // return Accepted.
    script.Then<CModifyBomDlg>([](CModifyBomDlg& d) {
        const auto enabled = [&d] {
            return QList<bool>{d.NameEdit()->isEnabled(), d.MemoEdit()->isEnabled(), d.OkButton()->isEnabled()};
        };
        EXPECT_EQ(d.IdEdit()->text(), "ABC");
        EXPECT_EQ(enabled(), (QList<bool>{false, false, false}));
        d.accept();  // Enter while OK is disabled does nothing
        EXPECT_TRUE(d.isVisible());
        Type(d, "id", "XYZ");
        EXPECT_EQ(enabled(), (QList<bool>{true, true, true}));
        Type(d, "id", "abc");  // the previous ID in another case
        EXPECT_EQ(enabled(), (QList<bool>{false, false, false}));
        // "A2" differs from "ABC", so the fields unlock again; the name is left untouched and
        // comes back as "Pipe".
        Type(d, "id", "A2");
        Type(d, "memo", "cold");
        d.accept();
    });
    ASSERT_EQ(ui::execDialog(dialog), QDialog::Accepted);
    EXPECT_EQ(QStringList({dialog.m_id, dialog.m_name, dialog.m_memo}), QStringList({"A2", "Pipe", "cold"}));
}

// Every length here is in UTF-8 bytes, not characters: 0x7BA1 takes 3 bytes, so the pasted ID
// keeps 42 characters (126 bytes) and a 43rd would make 129; 0xE9 takes 2 bytes, so 62 of them fit
// between a and b for 126 bytes in all.
TEST_F(BomDialogs, ModifyBomEditsHoldWhatTheRecordHolds)
{
    // The group's own texts are free to change; each edit takes whole characters up to its bytes.
    // A text read from the drawing is shown whole, however long, and typing does not lengthen it.
    CModifyBomDlg dialog;
    dialog.m_memo = QString(300, u'm');
    const QString wide(100, QChar(0x7BA1));  // 3 bytes each
    DialogScript script;
    script.Then<CModifyBomDlg>([&](CModifyBomDlg& d) {
        EXPECT_TRUE(d.NameEdit()->isEnabled() && d.OkButton()->isEnabled());
        EXPECT_EQ(d.MemoEdit()->text(), QString(300, u'm'));
        EXPECT_EQ(d.Note(), "");
        // The memo starts at 300 bytes, over its limit, so an insertion at the end is refused, the
        // text stays as it was and Note() explains why; backspace still works and makes it 299.
        d.MemoEdit()->end(false);
        d.MemoEdit()->insert("x");
        EXPECT_EQ(d.MemoEdit()->text(), QString(300, u'm'));
        EXPECT_NE(d.Note(), "");
        d.MemoEdit()->backspace();
        EXPECT_EQ(d.MemoEdit()->text(), QString(299, u'm'));
        d.IdEdit()->insert(wide);  // pasted
        d.NameEdit()->setText("ab");
        d.NameEdit()->setCursorPosition(1);
        d.NameEdit()->insert(QString(200, QChar(0xE9)));  // 2 bytes each, pasted between a and b
        d.accept();
    });
    ASSERT_EQ(ui::execDialog(dialog), QDialog::Accepted);
    EXPECT_EQ(dialog.m_id, wide.left(42));                           // 126 bytes
    EXPECT_EQ(dialog.m_name, "a" + QString(62, QChar(0xE9)) + "b");  // 1 + 124 + 1 bytes
    EXPECT_EQ(dialog.m_memo, QString(299, u'm'));
}

TEST_F(BomDialogs, ModifyBomWizardFillsAndFreezesTheTexts)
{
    // The wizard reads these globals, so they are saved here and put back at the end for the tests
    // that follow.
    const int32_t installed = g_bomProgramInstalled;
    const QString program = g_bomProgramPath;
    // With no program installed the wizard button stays disabled.
    g_bomProgramInstalled = 0;
    {
        CModifyBomDlg dialog;
        DialogScript script;
        script.Then<CModifyBomDlg>([](CModifyBomDlg& d) { EXPECT_FALSE(d.WizardButton()->isEnabled()); });
        ui::execDialog(dialog);
    }
    // A database program that answers with a record of its own: 512 bytes, ID, name and memo.
    g_bomProgramInstalled = 1;
    // The fake program takes its output path from its first argument with a leading -D stripped,
    // and writes a 512-byte record: W-9 padded with zeros to 128 bytes, Gate valve padded to 128,
    // DN50 padded to 256.
    g_bomProgramPath = folder + "ordavex";
    QFile fake(g_bomProgramPath);
    ASSERT_TRUE(fake.open(QIODevice::WriteOnly));
    fake.write(
        "#!/bin/sh\nf=\"${1#-D}\"\n{ printf 'W-9'; head -c 125 /dev/zero; printf 'Gate valve'; head -c 118 /dev/zero;"
        " printf 'DN50'; head -c 252 /dev/zero; } > \"$f\"\n");
    fake.close();
    // The owner execute bit is needed so the wizard can run the script.
    fake.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    CModifyBomDlg dialog;
    dialog.m_id = "A1";
    dialog.m_lock = true;
    dialog.m_previousId = "A1";
    DialogScript script;
    script.Then<CModifyBomDlg>([](CModifyBomDlg& d) {
        // Texts filled by the wizard are frozen: all three edits become disabled, yet OK is
        // enabled because W-9 differs from the previous ID A1.
        Click(d, "wizard");
        for (QLineEdit* edit : {d.IdEdit(), d.NameEdit(), d.MemoEdit()})
            EXPECT_FALSE(edit->isEnabled());
        EXPECT_TRUE(d.OkButton()->isEnabled());  // another ID than the group's
        d.accept();
    });
    ASSERT_EQ(ui::execDialog(dialog), QDialog::Accepted);
    EXPECT_EQ(QStringList({dialog.m_id, dialog.m_name, dialog.m_memo}), QStringList({"W-9", "Gate valve", "DN50"}));
    g_bomProgramInstalled = installed;
    g_bomProgramPath = program;
}

// subItem2 is the second of the three edits, so "Flange" lands in m_subItems[1] and the other two
// stay empty.
TEST_F(BomDialogs, SubItemsStartEmpty)
{
    CSubItemDlg dialog;
    DialogScript script;
    script.Then<CSubItemDlg>([](CSubItemDlg& d) {
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(d.SubItemEdit(i)->text().isEmpty());
        Type(d, "subItem2", "Flange");
        d.accept();
    });
    ASSERT_EQ(ui::execDialog(dialog), QDialog::Accepted);
    EXPECT_EQ(QStringList(std::begin(dialog.m_subItems), std::end(dialog.m_subItems)), QStringList({"", "Flange", ""}));
}

// The list adds a "Select all DWG" row 0 above the offered labels, so three drawings give four
// rows, each carrying its row index as data and starting checked.
TEST_F(BomDialogs, TheDrawingListOffersEveryDrawingTicked)
{
    CExportBomEstimateDlg dialog;
    dialog.m_offeredLabels = {"A.dwg </a/>", "B.dwg </b/>", "C.dwg </c/>"};
    DialogScript script;
    script.Then<CExportBomEstimateDlg>([](CExportBomEstimateDlg& d) {
        CCheckTreeBox* list = d.DrawingList();
        ASSERT_NE(list, nullptr);
        // The list carries the drawing-choice dialog's control ID as a property.
        EXPECT_EQ(list->property("controlId").toInt(), CDrawingChoiceDlg::IDC_DRAWING_LIST);
        ASSERT_EQ(list->GetCount(nullptr), 4);
        QStringList texts;
        for (int i = 0; i < 4; ++i) {
            const CheckTreeItem* item = list->GetItem(i);
            texts << item->text;
            EXPECT_EQ(item->state, CheckTreeItem::Checked);
            EXPECT_EQ(item->data, i);
        }
        EXPECT_EQ(texts, QStringList({"Select all DWG", "A.dwg </a/>", "B.dwg </b/>", "C.dwg </c/>"}));
        // A click on the second drawing's row, then "Select all DWG" twice: all off, all on; then
        // the first drawing off.
        CCheckTreePane* pane = list->Pane();
        // x = 30 and y = 5 + row * RowHeight + 3 place the click a few pixels inside row `row` of
        // the pane's viewport.
        const auto click = [&](int row) {
            QTest::mouseClick(pane->viewport(), Qt::LeftButton, {}, QPoint(30, 5 + row * list->RowHeight() + 3));
        };
        // Unticking B.dwg leaves row 0 partly checked; two clicks on row 0 then clear all rows and
        // tick them all again, so B.dwg is checked once more before row 1 (A.dwg) is unticked,
        // leaving B and C chosen.
        click(2);
        EXPECT_EQ(list->GetItem(0)->state, CheckTreeItem::PartlyChecked);
        click(0);
        click(0);
        EXPECT_EQ(list->GetItem(2)->state, CheckTreeItem::Checked);
        click(1);
        d.accept();
    });
    ASSERT_EQ(ui::execDialog(dialog), QDialog::Accepted);
    EXPECT_EQ(dialog.m_chosenLabels, QStringList({"B.dwg </b/>", "C.dwg </c/>"}));
}

// Mode 0 enables the file edit and its button, mode 1 neither field pair, mode 2 the directory
// edit and its button; the loop visits 2, 1, 0, 2 so every mode is reached from a different one.
TEST_F(BomDialogs, TextExportModesEnableTheirFields)
{
    CExportBomTextDlg dialog;
    DialogScript script;
    script.Then<CExportBomTextDlg>([](CExportBomTextDlg& d) {
        EXPECT_TRUE(d.ModeButton(0)->isChecked());
        EXPECT_EQ(d.SeparatorEdit()->text(), " , ");
        EXPECT_EQ(d.EncloseEdit()->text(), "\"");
        const auto enabled = [&d] {
            return QList<bool>{d.FileEdit()->isEnabled(), d.FileButton()->isEnabled(), d.DirectoryEdit()->isEnabled(),
                               d.DirectoryButton()->isEnabled()};
        };
        const QList<bool> expected[3] = {
            {true, true, false, false}, {false, false, false, false}, {false, false, true, true}};
        EXPECT_EQ(enabled(), expected[0]);
        for (int mode : {2, 1, 0, 2}) {
            d.ModeButton(mode)->click();
            EXPECT_EQ(enabled(), expected[mode]) << mode;
        }
        // Each use box enables its edit: unticking useSeparator disables the separator edit, and
        // toggling useEnclose twice enables the enclose edit again.
        Click(d, "useSeparator");
        EXPECT_FALSE(d.SeparatorEdit()->isEnabled());
        Click(d, "useEnclose");
        EXPECT_FALSE(d.EncloseEdit()->isEnabled());
        Click(d, "useEnclose");
        EXPECT_TRUE(d.EncloseEdit()->isEnabled());
        d.reject();
    });
    ui::execDialog(dialog);
}

// OK runs its checks in a fixed order (file or directory, then separator, then enclose word),
// shows one message for the first that fails and leaves the dialog open.
TEST_F(BomDialogs, TextExportChecksInOrderAndKeepsTheDialogOpen)
{
    CExportBomTextDlg dialog;
    dialog.m_offeredLabels = {"A.dwg </a/>"};
    DialogScript script;
    script.Then<CExportBomTextDlg>([this](CExportBomTextDlg& d) {
        struct Step {
            const char* action;  // what the user does before pressing OK
            const char* message;
        };
        const Step steps[] = {
            {"", "Please input export file"},
            {"mode2", "Please input export directory"},
            {"directory", ""},  // typed: the next check
            {"separator", "Please input splite word"},
            {"useSeparator", "Please input enclose word"},
        };
        // Both edits are emptied so that, once the path is given, the separator and enclose checks
        // have something to refuse.
        d.SeparatorEdit()->clear();
        d.EncloseEdit()->clear();
        for (const Step& step : steps) {
            // Cleared before each step so `boxes` holds only the message of this step's OK.
            boxes.clear();
            const QString action = QLatin1String(step.action);
            if (action == "directory")
                Type(d, "directory", "/out/");
            else if (!action.isEmpty() && action != "separator")
                Click(d, step.action);
            // A step with no message only prepares the next one and does not press OK.
            if (!*step.message)
                continue;
            d.accept();
            EXPECT_EQ(boxes, QStringList{step.message}) << step.action;
            EXPECT_TRUE(d.isVisible());
        }
        // With useSeparator already unticked, unticking useEnclose too lets OK pass all checks, so
        // both flags come back false.
        Click(d, "useEnclose");
        d.accept();
    });
    ASSERT_EQ(ui::execDialog(dialog), QDialog::Accepted);
    EXPECT_EQ(dialog.m_mode, 2);
    EXPECT_EQ(dialog.m_directory, "/out/");
    EXPECT_FALSE(dialog.m_useSeparator);
    EXPECT_FALSE(dialog.m_useEnclose);
    // The drawing list was never touched, so the single offered drawing comes back chosen.
    EXPECT_EQ(dialog.m_chosenLabels, QStringList{"A.dwg </a/>"});
}

// Each FileAnswers object supplies the answer for the file dialog opened while it is in scope; an
// empty answer cancels that dialog.
TEST_F(BomDialogs, TextExportBrowsesForTheFileAndTheDirectory)
{
    CExportBomTextDlg dialog;
    DialogScript script;
    script.Then<CExportBomTextDlg>([this](CExportBomTextDlg& d) {
        {
            dialogtest::FileAnswers answers({folder + "bom"});  // typed without an extension
            Click(d, "fileButton");
        }
        // A name typed without an extension gets .txt appended, while list.csv keeps its own.
        EXPECT_EQ(d.FileEdit()->text(), folder + "bom.txt");
        {
            dialogtest::FileAnswers answers({folder + "list.csv"});
            Click(d, "fileButton");
        }
        EXPECT_EQ(d.FileEdit()->text(), folder + "list.csv");
        {
            dialogtest::FileAnswers answers({});
            Click(d, "fileButton");  // cancelled: kept
        }
        EXPECT_EQ(d.FileEdit()->text(), folder + "list.csv");
        d.ModeButton(2)->click();
        {
            dialogtest::FileAnswers answers({folder + "out"});
            Click(d, "directoryButton");
        }
        // A chosen directory is shown with a trailing slash.
        EXPECT_EQ(d.DirectoryEdit()->text(), folder + "out/");
        d.reject();
    });
    ui::execDialog(dialog);
}

class BomDwgDialog : public BomDialogs {
protected:
    void SetUp() override
    {
        BomDialogs::SetUp();
        // The layer list shows "0" and these names in upper case, sorted: 0, 0-WALLS, ANNO, WALLS.
        NewDrawing({"walls", "0-WALLS", "Anno"});
    }
};

TEST_F(BomDwgDialog, DefaultsTheLayersAndTheHeightRange)
{
    CExportBomDwgDlg dialog;
    DialogScript script;
    script.Then<CExportBomDwgDlg>([this](CExportBomDwgDlg& d) {
        QStringList layers;
        for (int i = 0; i < d.LayerList()->count(); ++i)
            layers << d.LayerList()->itemText(i);
        EXPECT_EQ(layers, QStringList({"0", "0-WALLS", "ANNO", "WALLS"}));
        EXPECT_EQ(d.LayerList()->currentText(), "0");
        EXPECT_EQ(QStringList({d.HeightEdit()->text(), d.ColorEdit()->text(), d.MarginEdit(0)->text(),
                               d.MarginEdit(1)->text(), d.MarginEdit(2)->text(), d.MarginEdit(3)->text()}),
                  QStringList({"1", "0", "0.4", "1", "1", "0.4"}));
        EXPECT_TRUE(d.ColorEdit()->isReadOnly());
        // A height of 0, an over-large 1e+21 and a non-number are each refused with one message
        // and the dialog stays open, while 1e-07 is accepted.
        for (const char* refused : {"0", "1e+21", "x"}) {
            boxes.clear();
            Type(d, "height", refused);
            d.accept();
            EXPECT_EQ(boxes.size(), 1) << refused;
            EXPECT_TRUE(d.isVisible()) << refused;
        }
        Type(d, "height", "1e-07");
        Type(d, "left", "2.5");
        // Index 2 of 0, 0-WALLS, ANNO, WALLS is ANNO.
        d.LayerList()->setCurrentIndex(2);
        d.accept();
    });
    ASSERT_EQ(ui::execDialog(dialog), QDialog::Accepted);
    EXPECT_EQ(dialog.m_height, 1e-07);
    EXPECT_EQ(dialog.m_left, 2.5);
    EXPECT_EQ(dialog.m_layer, "ANNO");
    EXPECT_EQ(dialog.m_color, "0");
}

TEST_F(BomDwgDialog, AColourDialogClosedWithNothingChosenKeepsTheColour)
{
    CExportBomDwgDlg dialog;
    DialogScript script;
    // The CSelectColorDlg entries run in the order the colour dialogs open: the first click on
    // colorButton gets the red swatch, the second gets the empty click.
    script
        .Then<CExportBomDwgDlg>([](CExportBomDwgDlg& d) {
            Click(d, "colorButton");
            EXPECT_EQ(d.ColorEdit()->text(), "1");
            Click(d, "colorButton");
            EXPECT_EQ(d.ColorEdit()->text(), "1");
            d.accept();
        })
        .Then<CSelectColorDlg>([](CSelectColorDlg& c) {
            // The first standard swatch: red.
            QTest::mouseClick(&c, Qt::LeftButton, {},
                              c.AnchorRect(CSelectColorDlg::IDC_STANDARD_ANCHOR).topLeft() + QPoint(2, 2));
            c.accept();
        })
        .Then<CSelectColorDlg>([](CSelectColorDlg& c) {
            QTest::mouseClick(&c, Qt::LeftButton, {}, QPoint(1, 1));  // outside every swatch
            // A click outside every swatch leaves m_color at -1, and accepting that keeps the
            // colour edit at "1".
            EXPECT_EQ(c.m_color, -1);
            c.accept();
        });
    ASSERT_EQ(ui::execDialog(dialog), QDialog::Accepted);
    EXPECT_EQ(dialog.m_color, "1");
}

}  // namespace
