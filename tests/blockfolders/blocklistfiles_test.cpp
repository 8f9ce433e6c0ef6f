// The Block List commands that bring drawings in and the ones that run a dialog.
#include "blocklisttest.h"

#include "../support/dialogscript.h"
#include "bar/dialogs/fileexistdlg.h"
#include "bar/nodes/cliprecord.h"
#include "bar/texts/messagetable.h"
#include "blockfolders/blockfilterdlg.h"
#include "blockfolders/previewratiodlg.h"
#include "cad/documents.h"
#include "ui/filedialogs.h"

#include <QAbstractItemView>

using namespace blocklisttest;
using dialogtest::DialogScript;
using dialogtest::FileAnswers;

namespace {

// Presses the dialog's button by its name ("no", "yes", "yesToAll" or "notAll"), so each scripted
// file-exists step reads as the choice a person makes.
void Choose(CFileExistDlg& dialog, const char* button)
{
    dialogtest::Click(dialog, button);
}

}  // namespace

TEST_F(BlockListTest, FilterBlockListsWhatThePatternMatches)
{
    // Two names start with "a" and differ in case, and both are expected to match "a*.dwg" in the
    // first step.
    for (const char* name : {"Anchor", "arm", "bolt"})
        WriteDrawing(File(QString(name) + ".dwg"), 1, 0);
    CBlockListCtrl* list = MakeList();
    // The quick-view cache is written before any filtering, so the last step can show that
    // clearing the filter removes it.
    list->WriteQuickView();

    // The steps run in order on one list, and each step starts with the filter the step before it
    // left in force.
    const struct {
        const char* label;
        const char* typed;  // null: Cancel
        const char* filter;
        QStringList names;
        bool success;  // "Filter file successful !"
    } steps[] = {
        {"a letter", "a", "a*.dwg", {"Anchor", "arm"}, true},
        {"cancel reloads with the filter in force", nullptr, "a*.dwg", {"Anchor", "arm"}, true},
        {"a pattern reaching out of the folder", "../*", "a*.dwg", {"Anchor", "arm"}, false},
        {"empty: every drawing, and the cache goes", "", "*.dwg", {"Anchor", "arm", "bolt"}, true},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.label);
        // Clearing first means the single expected message box belongs to this step alone.
        boxes.clear();
        DialogScript script;
        if (s.typed)
            script.Then<CBlockFilterDlg>([&](CBlockFilterDlg& d) {
                dialogtest::Type(d, "condition", s.typed);
                d.accept();
            });
        else
            script.ThenCancel<CBlockFilterDlg>();
        list->OnCommand(CBlockListCtrl::ID_FILTER_BLOCK);
        EXPECT_EQ(list->GetFilter(), s.filter);
        EXPECT_EQ(Names(), s.names);
        EXPECT_EQ(boxes.size(), 1);
        EXPECT_EQ(boxes.value(0) == g_messageTable.Get(137), s.success);
    }
    // The empty-filter step ran last, so ListInfo.Flt is gone even though WriteQuickView had
    // written it.
    EXPECT_FALSE(QFileInfo::exists(File("ListInfo.Flt")));
}

TEST_F(BlockListTest, ImportCopiesChosenDrawingsAndAsksBeforeOverwriting)
{
    QTemporaryDir source;
    const QString from = source.path() + u'/';
    for (const char* name : {"a", "b", "c", "d"})
        WriteDrawing(from + name + ".dwg", 1, 0);
    QFile::setPermissions(from + "a.dwg", QFileDevice::ReadOwner);
    // b.dwg and d.dwg hold short texts that no drawing matches, so a plain byte compare shows
    // whether they were overwritten.
    WriteBytes(File("b.dwg"), "old b");
    WriteBytes(File("d.dwg"), "old d");
    CBlockListCtrl* list = MakeList();

    {
        // b exists: No keeps it; the others come in.
        FileAnswers files({from + "a.dwg", from + "b.dwg", from + "c.dwg"});
        // Only b.dwg clashes among a, b and c, so exactly one file-exists question is scripted.
        DialogScript script;
        script.Then<CFileExistDlg>([](CFileExistDlg& d) {
            // The question is message 133 with "%s" replaced by the bare file name.
            EXPECT_EQ(d.GetText(), QString(g_messageTable.Get(133)).replace("%s", "b.dwg"));
            Choose(d, "no");
        });
        list->OnCommand(CBlockListCtrl::ID_IMPORT_BLOCK);
    }
    EXPECT_EQ(ReadBytes(File("b.dwg")), "old b");
    // d.dwg is listed because it was already in the folder, not because it was imported.
    EXPECT_EQ(Names(), QStringList({"a", "b", "c", "d"}));
    EXPECT_TRUE(QFile::permissions(File("a.dwg")) & QFileDevice::WriteOwner);  // a read-only original gives a file the folder may change
    // One import run ends with a single box, message 139, and leaves ListInfo.Flt written.
    EXPECT_EQ(boxes, QStringList({g_messageTable.Get(139)}));
    EXPECT_TRUE(QFileInfo::exists(File("ListInfo.Flt")));

    {
        // "Yes to All": the later clashes are overwritten without a question.
        boxes.clear();
        // Both files clash, but only one dialog is scripted: "yesToAll" has to answer d.dwg as
        // well without a second question.
        FileAnswers files({from + "b.dwg", from + "d.dwg"});
        DialogScript script;
        script.Then<CFileExistDlg>([](CFileExistDlg& d) { Choose(d, "yesToAll"); });
        list->OnCommand(CBlockListCtrl::ID_IMPORT_BLOCK);
    }
    EXPECT_EQ(ReadBytes(File("b.dwg")), ReadBytes(from + "b.dwg"));
    EXPECT_EQ(ReadBytes(File("d.dwg")), ReadBytes(from + "d.dwg"));

    {
        // "Not All": nothing is imported, no further question, no message.
        boxes.clear();
        // b.dwg and c.dwg both clash now, since c came in with the first import.
        FileAnswers files({from + "b.dwg", from + "c.dwg"});
        DialogScript script;
        script.Then<CFileExistDlg>([](CFileExistDlg& d) { Choose(d, "notAll"); });
        list->OnCommand(CBlockListCtrl::ID_IMPORT_BLOCK);
        EXPECT_TRUE(boxes.isEmpty());
    }
}

TEST_F(BlockListTest, ImportIntoAFullFolderCopiesNothing)
{
    // Message 135 is formatted with the limit 2000, the number of drawings placed in the folder
    // just below.
    const QString kLimitText = QString::asprintf(g_messageTable.Get(135).toUtf8().constData(), 2000);
    const QByteArray drawing = TinyDrawing(7);
    // The names run from d0000.dwg to d1999.dwg, all with the same small drawing.
    for (int i = 0; i < 2000; ++i)
        WriteBytes(File(QString::asprintf("d%04d.dwg", i)), drawing);
    QTemporaryDir source;
    WriteBytes(source.path() + "/x.dwg", drawing);
    WriteBytes(source.path() + "/y.dwg", drawing);
    CBlockListCtrl* list = MakeList();
    FileAnswers files({source.path() + "/x.dwg", source.path() + "/y.dwg"});
    // No dialog is scripted, because a full folder refuses before any clash could be asked about.
    list->OnCommand(CBlockListCtrl::ID_IMPORT_BLOCK);
    EXPECT_EQ(boxes, QStringList({kLimitText}));
    EXPECT_FALSE(QFileInfo::exists(File("x.dwg")));
}

TEST_F(BlockListTest, PasteCopiesTheClipRecordsDrawing)
{
    QTemporaryDir other;
    const QString source = other.path() + "/pump.dwg";
    WriteDrawing(source, 2, 5);
    WriteDrawing(File("a.dwg"), 1, 0);
    CBlockListCtrl* list = MakeList();

    // Each call replaces the clip record that ID_PASTE reads. The tag says whether the record is a
    // block, and the name becomes the drawing's name in the folder.
    auto clip = [](const QString& tag, const QString& name, const QString& file) {
        ClipRecord record;
        ASSERT_TRUE(MakeClipRecord(tag, name, "", file, record));
        ASSERT_TRUE(WriteClipRecord(record));
    };
    clip("vtl_blklist", "pump", source);
    list->OnCommand(CBlockListCtrl::ID_PASTE);
    EXPECT_EQ(Names(), QStringList({"a", "pump"}));
    EXPECT_TRUE(boxes.isEmpty());
    // A paste adds the drawing's line "=pump" to ListInfo.Flt.
    EXPECT_TRUE(ReadBytes(File("ListInfo.Flt")).contains("=pump\r\n"));

    // A clash asks; No leaves the folder as it is, Yes replaces the drawing.
    WriteBytes(File("pump.dwg"), "mine");
    {
        DialogScript script;
        script.Then<CFileExistDlg>([](CFileExistDlg& d) { Choose(d, "no"); });
        // The same clip record is pasted again, and now pump.dwg clashes with the file "mine".
        list->OnCommand(CBlockListCtrl::ID_PASTE);
    }
    EXPECT_EQ(ReadBytes(File("pump.dwg")), "mine");
    {
        DialogScript script;
        script.Then<CFileExistDlg>([](CFileExistDlg& d) { Choose(d, "yes"); });
        list->OnCommand(CBlockListCtrl::ID_PASTE);
    }
    EXPECT_EQ(ReadBytes(File("pump.dwg")), ReadBytes(source));

    // Records that are no block, or whose name would lead out of the folder, paste nothing.
    for (const auto& [tag, name] : {std::pair{"VTL_DOCLIST", "doc"}, std::pair{"VTL_BLKLIST", "../up"}}) {
        // The first record has a tag other than a block; the second has a name that climbs out of
        // the folder.
        clip(tag, name, source);
        list->OnCommand(CBlockListCtrl::ID_PASTE);
    }
    EXPECT_EQ(Names(), QStringList({"a", "pump"}));
    // Checks the folder's parent, where "../up" would have landed.
    EXPECT_FALSE(QFileInfo::exists(Folder() + "../up.dwg"));
}

TEST_F(BlockListTest, RegenerateByAssignTakesTheRatioInPercent)
{
    WriteDrawing(File("a.dwg"), 1, 0);
    CBlockListCtrl* list = MakeList();
    DialogScript script;
    script.Then<CPreviewRatioDlg>([](CPreviewRatioDlg& d) {
        // A ratio of 7 percent is written to the script divided by 100: 7 becomes "0.07x".
        dialogtest::Type(d, "ratio", "7");
        d.accept();
    });
    // The second ID_REGEN_ASSIGN below meets this cancelled dialog.
    script.ThenCancel<CPreviewRatioDlg>();
    answers = {ui::IDCANCEL};
    list->OnCommand(CBlockListCtrl::ID_REGEN_ASSIGN);
    EXPECT_TRUE(ReadBytes(File("blkDwg.scr")).contains("\r\n0.07x\r\n"));
    QFile::remove(File("blkDwg.scr"));
    list->OnCommand(CBlockListCtrl::ID_REGEN_ASSIGN);  // cancelled: no script
    EXPECT_FALSE(QFileInfo::exists(File("blkDwg.scr")));
}

TEST_F(BlockListTest, ImportSelectedEntityWritesTheSelectionAsADrawingOfTheFolder)
{
    WriteDrawing(File("taken.dwg"), 1, 0);
    // The selection source is the current document, with one line starting at the base point 10,10
    // that the cases give.
    cad::Document* doc = cad::documentManager().createEmptyDocument();
    {
        cad::DocumentLock lock(doc);
        cad::ObjectPtr<cad::BlockTableRecord> ms(doc->database()->modelSpaceId(), cad::OpenMode::ForWrite);
        auto* line = new cad::Line({10, 10, 0}, {40, 10, 0});
        ASSERT_EQ(ms->appendAcDbEntity(line), cad::Es::eOk);
        line->close();
    }
    CBlockListCtrl* list = MakeList();

    // Each case queues command-line answers in the order asked: file name, base point, then "ALL"
    // and an empty line to end the selection.
    const struct {
        const char* label;
        QStringList answers;
        const char* file;     // written, null: none
        QString printed;      // on the command line
    } cases[] = {
        {"a bare name gets .DWG", {"part1", "10,10", "ALL", ""}, "part1.DWG", "part1.DWG saved."},
        {"a name with .dwg keeps it", {"part2.dwg", "10,10", "ALL", ""}, "part2.dwg", "part2.dwg saved."},
        {"an existing file is asked again", {"taken", "part3", "10,10", "ALL", ""}, "part3.DWG", g_messageTable.Get(172)},
        {"a name leading out of the folder is asked again", {"../out", "part4", "10,10", "ALL", ""}, "part4.DWG",
         g_messageTable.Get(26)},
        {"cancelled at the base point", {"part5", "^C"}, nullptr, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Clearing first makes the printed text belong to this case only.
        cad::clearCommandLineText();
        cad::queueInput(c.answers);
        list->OnCommand(CBlockListCtrl::ID_IMPORT_ENTITY);
        if (c.file) {
            cad::Database written(false);
            ASSERT_EQ(written.readDwgFile(File(c.file).toStdString()), cad::Es::eOk) << cad::commandLineText().toStdString();
            // The written drawing's insertion base equals the base point that was answered.
            EXPECT_EQ(written.insbase(), cad::Point3d(10, 10, 0));
            EXPECT_TRUE(written.extents().isValid());
            // BlockNameOf turns the file name into the list's name, so "part1.DWG" is looked up
            // without its extension.
            EXPECT_TRUE(Names().contains(CBlockListCtrl::BlockNameOf(c.file)));
            EXPECT_TRUE(ReadBytes(File("ListInfo.Flt")).contains(CBlockListCtrl::BlockNameOf(c.file).toUtf8() + "\r\n"));
        }
        EXPECT_TRUE(cad::commandLineText().contains(c.printed)) << cad::commandLineText().toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(Folder() + "../out.DWG"));
    // The cancelled case left no file for part5 with any extension.
    EXPECT_EQ(QDir(Folder()).entryList({"part5*"}), QStringList());
    cad::documentManager().closeAllDocuments();
}

TEST_F(BlockListTest, ConvertRewritesOldDrawingsAndNamesTheOnesThatFailed)
{
    {
        cad::Database db;
        cad::ObjectPtr<cad::BlockTableRecord> ms(db.modelSpaceId(), cad::OpenMode::ForWrite);
        auto* line = new cad::Line({0, 0, 0}, {5, 5, 0});
        ASSERT_EQ(ms->appendAcDbEntity(line), cad::Es::eOk);
        line->close();
        ms->close();
        cad::SaveOptions old;
        old.versionTag = "AC1009";
        old.withPreview = false;
        ASSERT_EQ(db.saveAs(File("old1.dwg").toStdString(), old), cad::Es::eOk);
        // Both old drawings come from one database, so they differ only in name.
        ASSERT_EQ(db.saveAs(File("old2.dwg").toStdString(), old), cad::Es::eOk);
    }
    // The AC1012 header is followed only by filler bytes, so reading this drawing fails.
    const QByteArray damaged = QByteArray("AC1012") + QByteArray(40, '\x01');
    WriteBytes(File("damaged.dwg"), damaged);
    CBlockListCtrl* list = MakeList();

    // Every selected drawing converted: the success message.
    list->SetItemSelected(Item("old1"), true);
    list->OnCommand(CBlockListCtrl::ID_CONVERT_OLD_DWG);
    EXPECT_EQ(boxes, QStringList({g_messageTable.Get(141)}));
    EXPECT_TRUE(ReadBytes(File("old1.dwg")).startsWith("AC1018"));
    EXPECT_TRUE(ReadBytes(File("old2.dwg")).startsWith("AC1009"));

    // One that cannot be read stays as it was and is named; the others are converted.
    boxes.clear();
    list->SetItemSelected(Item("old2"), true);
    list->SetItemSelected(Item("damaged"), true);
    list->OnCommand(CBlockListCtrl::ID_CONVERT_OLD_DWG);
    // The failure message names the full path of damaged.dwg in place of "%s".
    EXPECT_EQ(boxes, QStringList({QString(g_messageTable.Get(MSG_CONVERT_FAILED)).replace("%s", File("damaged.dwg"))}));
    EXPECT_EQ(ReadBytes(File("damaged.dwg")), damaged);
    EXPECT_TRUE(ReadBytes(File("old2.dwg")).startsWith("AC1018"));
    // The conversion's working files end in "Tmp", and none are left behind, even after the
    // failure.
    EXPECT_EQ(QDir(Folder()).entryList({"*Tmp"}), QStringList());
}

TEST_F(BlockListTest, DoubleClickOpensTheDrawing)
{
    WriteDrawing(File("a.dwg"), 1, 0);
    WriteDrawing(File("b.dwg"), 2, 0);
    CBlockListCtrl* list = MakeList();
    // Showing the list gives its views real geometry, so item rectangles are not empty.
    list->resize(300, 200);
    list->show();
    auto* view = static_cast<QAbstractItemView*>(list->CurrentView());
    const QRect rect = list->GetItemRect(Item("b"));
    ASSERT_FALSE(rect.isEmpty());
    // A person's double click: the first press selects, the second comes as a double click.
    const QPoint at = view->viewport()->mapFrom(list, rect.center());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(list->GetSelectedItems(), QList<int>({Item("b")}));
    ASSERT_NE(cad::curDoc(), nullptr);
    EXPECT_TRUE(cad::documentManager().findDocument(File("b.dwg")));
    // A single document open shows that the double click opened b.dwg once, not once per press.
    EXPECT_EQ(cad::documentManager().documentCount(), 1);
    cad::documentManager().closeAllDocuments();
}
