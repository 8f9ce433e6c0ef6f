// The text export: the files of the three modes byte by byte, their names, and a file that
// cannot be written.
#include "bomexporttest.h"

#include "../support/dialogscript.h"
#include "../support/faultshim.h"
#include "bom/bomexport.h"
#include "bom/exportbomtextdlg.h"

#include "cad/editor.h"

#include <QDir>

#include <cerrno>

namespace {

using namespace bomtest;

// Runs WriteBomTextFiles over the sample counts and compares every written file byte by byte with
// kHeader followed by the expected body, where every line ends in CRLF. SetUp makes the folders
// one, two, three and out, then builds counts and their drawing labels. Each test ticks labels in
// a CExportBomTextDlg and sets m_mode: 0 writes one file at m_fileName, 1 writes a file beside
// each drawing, and 2 writes the files into m_directory. Failures are checked through the message
// texts gathered in boxes, and the last test drives the dialog through a DialogScript.
const QByteArray kHeader = "Vantrel export file\r\n";

class BomTextExport : public BomExportTest {
protected:
    void SetUp() override
    {
        BomExportTest::SetUp();
        // Both the drawing folders and the mode-2 target must exist before any file is written
        // beside a drawing or into out.
        for (const char* sub : {"one", "two", "three", "out"})
            QDir().mkpath(folder + sub);
        counts = SampleCounts(folder);
        // labels follow the order of counts, so labels[0] is A.dwg in one/, labels[1] is B.DWG in
        // two/ and labels[2] is Empty.dwg in three/, as the expected texts show.
        labels = BomDrawingLabels(counts);
    }
    BomCounts counts;
    QStringList labels;
};

TEST_F(BomTextExport, OneFileForAllDrawings)
{
    // One mode-0 run: the separator and enclosing texts with their use flags, which drawings are
    // ticked, and the body expected after the header.
    struct Case {
        const char* what;
        bool useSeparator;
        QString separator;
        bool useEnclose;
        QString enclose;
        QList<int> drawings;  // the ticked drawings, by their place
        QByteArray lines;     // after the header
    };
    // In mode 0 each drawing's block is two blank lines, a DWG File: line with the label, and two
    // more blank lines. The folder is the test's own, so the block is built at run time.
    const QByteArray a = "\r\n\r\nDWG File:A.dwg <" + folder.toUtf8() + "one/>\r\n\r\n";
    const QByteArray b = "\r\n\r\nDWG File:B.DWG <" + folder.toUtf8() + "two/>\r\n\r\n";
    const QByteArray e = "\r\n\r\nDWG File:Empty.dwg <" + folder.toUtf8() + "three/>\r\n\r\n";
    // Trace of "separator only": the fields C3, Beam, 1, 3.00 and an empty last field are joined
    // by ';', which gives C3;Beam;1;3.00; with a trailing separator before the empty field. In "no
    // escaping inside" the enclosing character equals the separator and is written as it is, never
    // doubled. Ticking nothing still writes the header alone.
    const Case cases[] = {
        {"defaults",
         true,
         " , ",
         true,
         "\"",
         {0, 1},
         a +
             "\"A1\" , \"Pipe\" , \"2\" , \"12.500000\" , \"hot\"\r\n\"B2\" , \"Valve\" , \"1\" , \"0.000000\" , "
             "\"\"\r\n" +
             b + "\"C3\" , \"Beam\" , \"1\" , \"3.00\" , \"\"\r\n"},
        {"neither in use", false, " , ", false, "\"", {1}, b + "C3Beam13.00\r\n"},
        {"separator only", true, ";", false, "'", {1}, b + "C3;Beam;1;3.00;\r\n"},
        {"enclosing only", false, ";", true, "'", {1}, b + "'C3''Beam''1''3.00'''\r\n"},
        {"no escaping inside", true, "\"", true, "\"", {1}, b + "\"C3\"\"\"Beam\"\"\"1\"\"\"3.00\"\"\"\"\r\n"},
        {"a drawing without groups", true, " , ", true, "\"", {2}, e},
        {"nothing ticked", true, " , ", true, "\"", {}, ""},
    };
    // The same all.txt is rewritten in each round, so each comparison sees only that round's
    // output.
    for (const Case& c : cases) {
        CExportBomTextDlg choices;
        choices.m_mode = 0;
        choices.m_fileName = folder + "all.txt";
        choices.m_useSeparator = c.useSeparator;
        choices.m_separator = c.separator;
        choices.m_useEnclose = c.useEnclose;
        choices.m_enclose = c.enclose;
        for (int i : c.drawings)
            choices.m_chosenLabels << labels[i];
        // Every case must report success, including a drawing with no groups and an empty
        // selection.
        EXPECT_TRUE(WriteBomTextFiles(nullptr, choices, counts)) << c.what;
        EXPECT_EQ(ReadAll(folder + "all.txt"), kHeader + c.lines) << c.what;
    }
    // No case may raise a message box.
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(BomTextExport, AFileBesideEachDrawingOrInOneDirectory)
{
    CExportBomTextDlg choices;
    choices.m_chosenLabels = labels;
    // A row gone since the dialog opened: its file holds the header alone.
    choices.m_chosenLabels << "Gone.dwg <" + folder + "three/>";
    // Mode 1 names each file after its drawing with .txt in the drawing's folder and drops the DWG
    // File line: each body is one blank line followed by the rows.
    choices.m_mode = 1;
    ASSERT_TRUE(WriteBomTextFiles(nullptr, choices, counts));
    EXPECT_EQ(ReadAll(folder + "one/A.txt"),
              kHeader + "\r\n\"A1\" , \"Pipe\" , \"2\" , \"12.500000\" , \"hot\"\r\n\"B2\" , \"Valve\" , \"1\" , "
                        "\"0.000000\" , \"\"\r\n");
    EXPECT_EQ(ReadAll(folder + "two/B.txt"), kHeader + "\r\n\"C3\" , \"Beam\" , \"1\" , \"3.00\" , \"\"\r\n");
    // A drawing with no groups and a label that matches no count both still get a file holding the
    // header and one blank line.
    EXPECT_EQ(ReadAll(folder + "three/Empty.txt"), kHeader + "\r\n");
    EXPECT_EQ(ReadAll(folder + "three/Gone.txt"), kHeader + "\r\n");

    // Mode 2: the same files in one directory; a drawing of the same name in another folder
    // writes over the first one's file.
    choices.m_mode = 2;
    // m_directory ends in a slash here; the BomTextFileOf cases show that a directory without one
    // works too.
    choices.m_directory = folder + "out/";
    // With enclosing off and the default " , " separator, the fields appear bare, as in C3 , Beam
    // , 1 , 3.00 , .
    choices.m_useEnclose = false;
    choices.m_chosenLabels = {labels[0], labels[1]};
    // A second A.dwg from a folder named other maps to out/A.txt in mode 2 as well. It is chosen
    // last, and its single Z9 row is what out/A.txt ends up holding.
    counts.push_back({"A.dwg <" + folder + "other/>", "1", "1", {Group("Z9", "Other", "1", "1.0")}});
    choices.m_chosenLabels << counts.back().label;
    ASSERT_TRUE(WriteBomTextFiles(nullptr, choices, counts));
    // Only two files exist, so the name clash overwrote A.txt instead of producing a second name.
    EXPECT_EQ(QDir(folder + "out").entryList(QDir::Files), (QStringList{"A.txt", "B.txt"}));
    EXPECT_EQ(ReadAll(folder + "out/A.txt"), kHeader + "\r\nZ9 , Other , 1 , 1.0 , \r\n");
    EXPECT_EQ(ReadAll(folder + "out/B.txt"), kHeader + "\r\nC3 , Beam , 1 , 3.00 , \r\n");
}

TEST_F(BomTextExport, ADrawingNeverSavedIsPassedOverBesideEachDrawingAndNamed)
{
    // An unsaved drawing's label has nothing between its angle brackets.
    counts.push_back({"Drawing1.dwg <>", "1", "1", {Group("Z9", "Other", "1", "1.0")}});
    CExportBomTextDlg choices;
    choices.m_mode = 1;
    choices.m_chosenLabels = {counts.back().label, labels[1]};
    // Where the host was started.
    const QString started = QDir::currentPath();
    ASSERT_TRUE(QDir().mkpath(folder + "started"));
    ASSERT_TRUE(QDir::setCurrent(folder + "started"));
    cad::clearCommandLineText();
    const bool written = WriteBomTextFiles(nullptr, choices, counts);
    // The directory is restored right after the write, before any check, so later tests run from
    // where they started.
    QDir::setCurrent(started);
    EXPECT_TRUE(written);
    EXPECT_TRUE(QDir(folder + "started").isEmpty());
    // The unsaved drawing is reported on the command line, not in a box. The export still succeeds
    // and goes on to write B.txt.
    EXPECT_EQ(cad::commandLineText(), "\nNo text file for Drawing1.dwg <>: the drawing has no folder until it is saved\n");
    EXPECT_EQ(ReadAll(folder + "two/B.txt"), kHeader + "\r\n\"C3\" , \"Beam\" , \"1\" , \"3.00\" , \"\"\r\n");
    EXPECT_TRUE(boxes.isEmpty());
}

// In mode 1 the folder comes from the label's angle brackets; in mode 2 it comes from the
// directory, with a slash added when missing. Only a dot in the file name itself starts the
// extension, so x.y/README becomes README.txt and plan.v2.dwg becomes plan.v2.txt.
TEST(BomTextFileOf, TheExtensionIsTheFileNamesOwn)
{
    struct Case {
        QString label;
        int mode;
        QString directory;
        QString file;
    };
    const Case cases[] = {
        {"A.dwg </w/one/>", 1, "", "/w/one/A.txt"},          {"plan.v2.dwg </w/x.y/>", 1, "", "/w/x.y/plan.v2.txt"},
        {"README </w/x.y/>", 1, "", "/w/x.y/README.txt"},  // no dot of its own: appended
        {"README </w/x.y/>", 2, "/out/", "/out/README.txt"}, {"A.dwg </w/>", 2, "/out", "/out/A.txt"},
        {"A b.dwg </w/c d/>", 2, "/o/", "/o/A b.txt"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BomTextFileOf(c.label, c.mode, c.directory), c.file) << c.label.toStdString();
}

TEST_F(BomTextExport, AFileThatCannotBeWrittenEndsTheExportNamingIt)
{
    // A folder where the second drawing's file belongs.
    ASSERT_TRUE(QDir().mkpath(folder + "two/B.txt"));
    // Files are written in label order A, B, Empty. B's path is now a directory, so opening it
    // fails with EISDIR and the export stops there.
    CExportBomTextDlg choices;
    choices.m_mode = 1;
    choices.m_chosenLabels = labels;
    EXPECT_FALSE(WriteBomTextFiles(nullptr, choices, counts));
    // The message names the full path followed by the system's text for the error.
    EXPECT_EQ(boxes, QStringList{"Can't save the file " + folder + "two/B.txt: " + qt_error_string(EISDIR)});
    // The file before it is whole, the one after it never written, and nothing left beside them.
    EXPECT_TRUE(ReadAll(folder + "one/A.txt").endsWith("\"0.000000\" , \"\"\r\n"));
    EXPECT_FALSE(QFile::exists(folder + "three/Empty.txt"));
    // Hidden entries are listed too, so any partly written file left beside A.txt or in two/ would
    // fail the check.
    EXPECT_EQ(QDir(folder + "one").entryList(QDir::Files | QDir::Hidden), QStringList{"A.txt"});
    EXPECT_EQ(QDir(folder + "two").entryList(QDir::Files | QDir::Hidden), QStringList{});

    // Mode 0 into a missing folder: the file named, an existing file elsewhere untouched.
    boxes.clear();
    choices.m_mode = 0;
    // Mode 0 does not create a missing folder, so opening the file fails with ENOENT.
    choices.m_fileName = folder + "missing/all.txt";
    EXPECT_FALSE(WriteBomTextFiles(nullptr, choices, counts));
    EXPECT_EQ(boxes, QStringList{"Can't save the file " + folder + "missing/all.txt: " + qt_error_string(ENOENT)});

    // A full disk: said so.
    boxes.clear();
    choices.m_fileName = folder + "full.txt";
    {
        // While full exists, writes to paths under folder fail with ENOSPC, as its spec string
        // says; the braces end that before the message is checked.
        faultshim::Armed full("path=" + folder + ";errno=ENOSPC");
        EXPECT_FALSE(WriteBomTextFiles(nullptr, choices, counts));
    }
    EXPECT_EQ(boxes, QStringList{"Can't save the file " + folder + "full.txt: " + qt_error_string(ENOSPC)});
}

TEST_F(BomTextExport, TheCommandWritesWhatTheDialogChose)
{
    {
        dialogtest::DialogScript script;
        // The first run is cancelled, so no file may appear in one/.
        script.ThenCancel<CExportBomTextDlg>();
        ExportBomToText(nullptr, counts);
    }
    EXPECT_TRUE(QDir(folder + "one").isEmpty());
    dialogtest::DialogScript script;
    // The second run checks that the dialog offers every label, clicks mode 1, toggles enclosing
    // by clicking its box, and accepts.
    script.Then<CExportBomTextDlg>([&](CExportBomTextDlg& dialog) {
        EXPECT_EQ(dialog.m_offeredLabels, labels);
        dialogtest::Click(dialog, "mode1");
        dialogtest::Click(dialog, "useEnclose");
        dialog.accept();
    });
    ExportBomToText(nullptr, counts);
    // The bare fields in B.txt show that the click turned enclosing off.
    EXPECT_EQ(ReadAll(folder + "two/B.txt"), kHeader + "\r\nC3 , Beam , 1 , 3.00 , \r\n");
    EXPECT_TRUE(QFile::exists(folder + "one/A.txt"));
}

}  // namespace
