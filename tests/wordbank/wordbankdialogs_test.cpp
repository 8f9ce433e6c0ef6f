// The Word Bank's dialogs on real word files: the Manage dialog and what it writes, words
// imported from a drawing and from a text file, the decimals dialog, the Combine dialog, and
// texts picked in the drawing.
#include "wordbanktest.h"

#include "../blockfolders/insertionfixture.h"
#include "cad/application.h"
#include "cad/documents.h"
#include "cad/editor.h"
#include "cad/entities.h"
#include "cad/inputstream.h"
#include "../support/dialogscript.h"
#include "../support/faultshim.h"
#include "bar/texts/messagetable.h"
#include "commandfolders/wordbank/combineinsertdlg.h"
#include "commandfolders/wordbank/importtextdlg.h"
#include "commandfolders/wordbank/wordbankmanagedlg.h"
#include "commandfolders/wordbank/wordbanksettingdlg.h"
#include "commandfolders/wordbank/wordcategorytree.h"
#include "commandfolders/wordbank/wordeditdlg.h"
#include "folderpanes/blockdrag.h"
#include "folderpanes/dirtree.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QProcess>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

using namespace wordtest;
using dialogtest::DialogScript;

namespace {

class WordDialogs : public WordBankTest {
protected:
    void SetUp() override
    {
        WordBankTest::SetUp();
        cad::setHeadless(true);
        cad::setInteractive(false);
        cad::inputStream().clear();
        cad::documentManager().closeAllDocuments();
        cad::documentManager().createEmptyDocument();
    }
    void TearDown() override
    {
        cad::inputStream().clear();
        WordBankTest::TearDown();
    }
    // The Manage dialog on the category's file, run by the list's command; `steps` fills it.
    void Manage(const std::function<void(CWordBankManageDlg&)>& steps, DialogScript& script)
    {
        script.Then<CWordBankManageDlg>([steps](CWordBankManageDlg& d) { steps(d); });
        list->OnCommand(CWordListCtrl::ID_MANAGE);
    }
    static QStringList RowsOf(const QTreeWidget* rows)
    {
        QStringList all;
        for (int i = 0; i < rows->topLevelItemCount(); ++i) {
            QStringList cells;
            for (int c = 0; c < 4; ++c)
                cells << rows->topLevelItem(i)->text(c);
            all << cells.join(u'|');
        }
        return all;
    }
    // A word typed into the Add/Modify Word dialog; height and angle only where they can be.
    static void Enter(CWordEditDlg& d, const char* word, int choice, const char* height = "1", const char* angle = "0")
    {
        dialogtest::Type(d, "word", word);
        d.ChoiceButton(choice)->click();
        TypeIfEnabled(d, "height", height);
        TypeIfEnabled(d, "angle", angle);
        d.accept();
    }
    static void TypeIfEnabled(QWidget& d, const char* name, const char* text)
    {
        if (dialogtest::Child<QLineEdit>(d, name)->isEnabled())
            dialogtest::Type(d, name, text);
    }
};

}  // namespace

TEST_F(WordDialogs, ManageKeepsTheNumbersItRoundsForShow)
{
    Write("[WORDBANK_INFO]\r\nITEMNUM=0\r\nTEXTHEIGHTACCNUM=0\r\nANGACCNUM=2\r\n");
    MakeList();
    DialogScript script;
    Manage([](CWordBankManageDlg& d) {
        DialogScript inner;
        inner.Then<CWordEditDlg>([](CWordEditDlg& e) { Enter(e, "Small", CWordEditDlg::kOwnValues, "0.4", "2.5"); });
        d.OnInput();
        inner.Then<CWordEditDlg>([](CWordEditDlg& e) { Enter(e, "Ask", CWordEditDlg::kAsk); });
        d.OnInput();
        inner.Then<CWordEditDlg>([](CWordEditDlg& e) { Enter(e, "Ten", CWordEditDlg::kOwnValues, "10", "2"); });
        d.OnInput();
        EXPECT_EQ(RowsOf(d.DefinedList()), (QStringList{"Small|v|0|2.5", "Ask|u||", "Ten|v|10|2."}));
        d.accept();
    }, script);
    EXPECT_EQ(Value("ITEM0", "HEIGHT"), "0.400000");
    EXPECT_EQ(Value("ITEM0", "ANGLE"), "2.500000");
    EXPECT_EQ(Value("ITEM1", "HEIGHT"), "");
    EXPECT_EQ(Value("WORDBANK_INFO", "ITEMNUM"), "3");
    // The list shows 0 and drops 0.4: a text cannot be 0 high.
    ASSERT_EQ(Rows().value(1), "Small|v|0|2.50");
    EXPECT_DOUBLE_EQ(list->EntryOfRow(1).height, 0.4);
    // A shown height is taken as shown when it is not 0.
    EXPECT_DOUBLE_EQ(list->EntryOfRow(2).height, 10);
}

// Another host changes the file while this host's Manage is open on three words: OK writes what
// its user changed onto what the file holds then. Words added elsewhere stay, counted; a word
// removed elsewhere does not come back; a word given another definition elsewhere keeps it; and a
// host that holds the file's lock at OK has its change, made before it lets go, kept too. A later
// add goes after them all.
TEST_F(WordDialogs, ManageKeepsWhatAnotherHostChanged)
{
    const auto removeHere = [](const char* word) {
        return [word](CWordBankManageDlg& d) {
            for (int i = 0; i < d.DefinedList()->topLevelItemCount(); ++i)
                d.DefinedList()->topLevelItem(i)->setSelected(d.DefinedList()->topLevelItem(i)->text(0) == word);
            d.OnRemove();
        };
    };
    const struct {
        const char* what;
        QStringList other;  // the other host's helper arguments, the file's path after the first "FILE"
        std::function<void(CWordBankManageDlg&)> change;
        QStringList words;  // "word|definition" afterwards
    } cases[] = {
        {"D, E added; no change", {"append", "FILE", "D", "E"}, [](CWordBankManageDlg&) {},
         {"A|*", "B|*", "C|*", "D|*", "E|*"}},
        {"D, E added; B removed here", {"append", "FILE", "D", "E"}, removeHere("B"), {"A|*", "C|*", "D|*", "E|*"}},
        {"B removed elsewhere", {"remove", "FILE", "B"}, [](CWordBankManageDlg&) {}, {"A|*", "C|*"}},
        {"B defined elsewhere; C removed here", {"define", "FILE", "B", "v", "1"}, removeHere("C"), {"A|*", "B|v"}},
        {"D appended by a host holding the lock at OK", {"hold", "400", "append", "FILE", "D"},
         [](CWordBankManageDlg&) {}, {"A|*", "B|*", "C|*", "D|*"}},
        {"B removed by a host holding the lock at OK", {"hold", "400", "remove", "FILE", "B"}, removeHere("C"),
         {"A|*"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Write("[WORDBANK_INFO]\r\nITEMNUM=3\r\n[ITEM0]\r\nSTRING=A\r\nDEFINE=*\r\n[ITEM1]\r\nSTRING=B\r\n"
              "DEFINE=*\r\n[ITEM2]\r\nSTRING=C\r\nDEFINE=*\r\n");
        MakeList();
        DialogScript script;
        Manage([&](CWordBankManageDlg& d) {
            ASSERT_EQ(d.DefinedList()->topLevelItemCount(), 3);
            QStringList args = c.other;
            args[args.indexOf("FILE")] = File();
            QProcess other;
            other.start(QFile::symLinkTarget(QStringLiteral("/proc/self/exe")), QStringList{"--helper"} + args);
            if (args.first() == "hold") {
                // OK comes while the other host holds the lock, before its change is written.
                ASSERT_TRUE(other.waitForReadyRead(60000));
                ASSERT_EQ(other.readLine().trimmed(), "held");
            } else {
                ASSERT_TRUE(other.waitForFinished(60000));
            }
            c.change(d);
            d.accept();
            ASSERT_TRUE(other.state() == QProcess::NotRunning || other.waitForFinished(60000));
            ASSERT_EQ(other.exitCode(), 0);
        }, script);
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join('|').toStdString();
        const auto wordsNow = [this] {
            QStringList words;
            for (const WordEntry& word : ReadWordBank(File(), false).words)
                words << word.text + u'|' + word.definition;
            return words;
        };
        EXPECT_EQ(wordsNow(), c.words);
        EXPECT_EQ(Value("WORDBANK_INFO", "ITEMNUM"), QString::number(c.words.size()));
        WordEntry word;
        word.text = QStringLiteral("F");
        word.definition = QStringLiteral("*");
        ASSERT_TRUE(AppendWord(File(), word, QStringLiteral("1.0"), QStringLiteral("0.0")));
        EXPECT_EQ(wordsNow(), c.words + QStringList{"F|*"});
    }
}

// A word file that a full disk keeps from being written: Manage's OK says so with the cause.
// A word file written whose folder the disk does not confirm: the words are in it, and OK says
// that they may not last, with the cause.
TEST_F(WordDialogs, ManageOnAFullDiskSaysWhy)
{
    const struct {
        const char* what;
        const char* fault;
        QString said;
        QStringList words;  // in the file afterwards
    } cases[] = {
        {"a full disk", "ops=write;errno=ENOSPC",
         g_messageTable.Format(MSG_WORD_FILE_NOT_WRITTEN, File(), qt_error_string(ENOSPC)), {"A"}},
        {"a folder the disk does not confirm", "ops=dirsync;errno=EIO",
         g_messageTable.Format(MSG_WORD_FILE_UNSYNCED, File()) + "\n" + qt_error_string(EIO), {"A", "B"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.clear();
        Write("[WORDBANK_INFO]\r\nITEMNUM=1\r\n[ITEM0]\r\nSTRING=A\r\nDEFINE=*\r\n");
        MakeList();
        DialogScript script;
        Manage([&](CWordBankManageDlg& d) {
            WordEntry word;
            word.text = QStringLiteral("B");
            word.definition = QStringLiteral("*");
            d.DefinedList()->addTopLevelItem(CWordListCtrl::NewRow(word, QStringLiteral("1"), QStringLiteral("0")));
            faultshim::Armed armed("path=" + folder.chopped(1) + u';' + QLatin1String(c.fault));
            d.accept();
        }, script);
        EXPECT_EQ(boxes, QStringList{c.said});
        EXPECT_EQ(ReadWordTexts(File()), c.words);
    }
}

// Moves the focus from the dialog's default height to its word list, as a click there does.
void LeaveHeight(CWordBankManageDlg& d)
{
    QApplication::setActiveWindow(&d);
    d.HeightEdit()->setFocus(Qt::OtherFocusReason);
    d.DefinedList()->setFocus(Qt::MouseFocusReason);
}

TEST_F(WordDialogs, ManageDefaultsAreWrittenAtOnceAndStayOnCancel)
{
    Write("[WORDBANK_INFO]\r\nITEMNUM=2\r\nDEFHEIGHT=1.0\r\n[ITEM0]\r\nSTRING=Star\r\nDEFINE=*\r\n"
          "[ITEM1]\r\nSTRING=Own\r\nDEFINE=v\r\nHEIGHT=3\r\n");
    MakeList();
    DialogScript script;
    Manage([this](CWordBankManageDlg& d) {
        EXPECT_EQ(RowsOf(d.DefinedList()), (QStringList{"Star|*|1.0|0.0", "Own|v|3.0|0.0"}));
        d.HeightEdit()->setFocus();
        dialogtest::Type(d, "defaultHeight", "2.5");
        EXPECT_EQ(Value("WORDBANK_INFO", "DEFHEIGHT"), "1.0");  // being typed
        LeaveHeight(d);
        EXPECT_EQ(Value("WORDBANK_INFO", "DEFHEIGHT"), "2.500000");
        EXPECT_EQ(RowsOf(d.DefinedList()), (QStringList{"Star|*|2.5|0.0", "Own|v|3.0|0.0"}));
        dialogtest::Type(d, "defaultHeight", "not a number");  // nothing written
        LeaveHeight(d);
        dialogtest::Type(d, "defaultHeight", "2.5");
        LeaveHeight(d);
        d.DefinedList()->topLevelItem(1)->setSelected(true);
        d.OnRemove();
        d.reject();
    }, script);
    EXPECT_EQ(Value("WORDBANK_INFO", "DEFHEIGHT"), "2.500000");
    EXPECT_EQ(Value("WORDBANK_INFO", "ITEMNUM"), "2");
    list->LoadWords();
    EXPECT_EQ(Rows(), (QStringList{"Own|v|3.0|0.0", "Star|*|2.5|0.0"}));
}

// The list read the defaults before another host or an editor changed the file: Manage shows
// what the file holds, and OK writes only the default the user changed, onto what the file holds
// by then.
TEST_F(WordDialogs, ManageShowsTheFilesDefaultsAndOkWritesOnlyWhatTheUserChanged)
{
    const struct {
        const char* what;
        const char* rotation;     // typed, or left as shown
        QByteArray changedMeanwhile;  // DEFHEIGHT written elsewhere while the dialog is open
        const char* height;       // DEFHEIGHT afterwards
        const char* rotationAfter;
        QStringList rows;
    } cases[] = {
        {"nothing touched", nullptr, {}, "2.5", "0", {"Star|*|2.5|0.0"}},
        {"the angle typed", "30", "3", "3.000000", "30.000000", {"Star|*|3.0|30.0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray words = "ITEMNUM=1\r\n[ITEM0]\r\nSTRING=Star\r\nDEFINE=*\r\n";
        Write("[WORDBANK_INFO]\r\nDEFHEIGHT=1\r\n" + words);
        MakeList();
        Write("[WORDBANK_INFO]\r\nDEFHEIGHT=2.5\r\nDEFROTATE=0\r\n" + words);
        DialogScript script;
        Manage([&](CWordBankManageDlg& d) {
            EXPECT_EQ(d.HeightEdit()->text(), "2.5");
            EXPECT_EQ(RowsOf(d.DefinedList()), QStringList{"Star|*|2.5|0.0"});
            if (!c.changedMeanwhile.isEmpty())
                Write("[WORDBANK_INFO]\r\nDEFHEIGHT=" + c.changedMeanwhile + "\r\nDEFROTATE=0\r\n" + words);
            if (c.rotation)
                dialogtest::Type(d, "defaultRotation", QString::fromLatin1(c.rotation));
            d.accept();
        }, script);
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join('|').toStdString();
        EXPECT_EQ(Value("WORDBANK_INFO", "DEFHEIGHT"), c.height);
        EXPECT_EQ(Value("WORDBANK_INFO", "DEFROTATE"), c.rotationAfter);
        EXPECT_EQ(Rows(), c.rows);
    }
}

// A default height is written only when the whole text is a number: what is typed on the way to
// one ("1.234" of a Taiwanese "1.234,5", "1e40" of "1e400") never reaches the file, neither when
// the edit is left nor when the dialog is cancelled; a number in the locale's form or in an input
// method's full-width digits is written as its value.
TEST_F(WordDialogs, ManageWritesADefaultOnlyWhenTheWholeTextIsANumber)
{
    const QLocale before;
    const QLocale taiwan(QLocale::Chinese, QLocale::Taiwan), german(QLocale::German, QLocale::Germany);
    const struct {
        const QLocale& locale;
        const char16_t* typed;
        const char* written;  // DEFHEIGHT afterwards
    } cases[] = {
        {taiwan, u"1.234,5", "1.0"},      {taiwan, u"1e400", "1.0"},          {german, u"1,234.5", "1.0"},
        {taiwan, u"1,234.5", "1234.500000"}, {german, u"1.234,5", "1234.500000"}, {taiwan, u"１２３．５", "123.500000"},
    };
    for (const auto& c : cases) {
        const QString typed = QString::fromUtf16(c.typed);
        SCOPED_TRACE(typed.toStdString() + " in " + c.locale.name().toStdString());
        QLocale::setDefault(c.locale);
        boxes.clear();
        for (const bool leave : {true, false}) {
            Write("[WORDBANK_INFO]\r\nITEMNUM=1\r\nDEFHEIGHT=1.0\r\n[ITEM0]\r\nSTRING=Star\r\nDEFINE=*\r\n");
            MakeList();
            DialogScript script;
            Manage([&](CWordBankManageDlg& d) {
                d.HeightEdit()->setFocus();
                dialogtest::Type(d, "defaultHeight", typed);
                if (leave)
                    LeaveHeight(d);
                EXPECT_EQ(Value("WORDBANK_INFO", "DEFHEIGHT"), leave ? c.written : "1.0");
                d.reject();
            }, script);
            EXPECT_EQ(Value("WORDBANK_INFO", "DEFHEIGHT"), c.written);
        }
        if (QString(c.written) != "1.0")
            continue;
        // OK with what is not a number says so and keeps the dialog.
        DialogScript script;
        Manage([&](CWordBankManageDlg& d) {
            dialogtest::Type(d, "defaultHeight", typed);
            d.accept();
            EXPECT_NE(d.result(), QDialog::Accepted);
            d.reject();
        }, script);
        EXPECT_EQ(boxes, QStringList{"Please enter a number."});
        EXPECT_EQ(Value("WORDBANK_INFO", "DEFHEIGHT"), "1.0");
    }
    QLocale::setDefault(before);
}

TEST_F(WordDialogs, ImportFromATextFileSplitsAndAddAllCopies)
{
    Write("[WORDBANK_INFO]\r\nITEMNUM=0\r\n");
    const QString text = folder + "words.txt";
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("first line\r\nsecond,third");
    f.close();
    MakeList();
    struct Case {
        const char* label;
        bool lines;
        bool separator;
        bool useDefault;
        QStringList rows;
    };
    const Case cases[] = {
        {"both splits, asked", true, true, false, {"first line|u|1.0|0.0", "second|u|1.0|0.0", "third|u|1.0|0.0"}},
        {"the text group's values", true, false, true, {"first line|v|2.5|45.", "second,third|v|2.5|45."}},
        // A line end would end the word's line in the file: it becomes a blank.
        {"both off: one word", false, false, false, {"first line  second,third|u|1.0|0.0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        DialogScript script;
        QStringList shown;
        Manage([&](CWordBankManageDlg& d) {
            DialogScript inner;
            inner.Then<CImportTextDlg>([&](CImportTextDlg& i) {
                i.SetPath(text);
                i.SplitLinesBox()->setChecked(c.lines);
                i.SplitSeparatorBox()->setChecked(c.separator);
                i.UseDefaultBox()->setChecked(c.useDefault);
                EXPECT_EQ(i.TextHeightEdit()->isEnabled(), c.useDefault);
                EXPECT_FALSE(i.DrawingHeightEdit()->isEnabled());
                TypeIfEnabled(i, "textHeight", "2.5");
                TypeIfEnabled(i, "textAngle", "45");
                i.accept();
            });
            d.OnImport();
            EXPECT_EQ(RowsOf(d.ImportedList()), c.rows);
            d.DefinedList()->clear();
            d.OnAddAll();
            d.OnAddAll();
            EXPECT_EQ(d.DefinedList()->topLevelItemCount(), 2 * c.rows.size());
            EXPECT_EQ(d.ImportedList()->topLevelItemCount(), c.rows.size());
            for (int i = 0; i < d.DefinedList()->topLevelItemCount(); ++i)
                shown << d.DefinedList()->topLevelItem(i)->text(0);
            d.accept();
        }, script);
        // The file holds every word shown, and the list reads them all back.
        EXPECT_EQ(list->RowCount(), shown.size());
        QStringList listed;
        for (int i = 0; i < list->RowCount(); ++i)
            listed << list->CellText(i, 0);
        shown.sort(Qt::CaseInsensitive);
        EXPECT_EQ(listed, shown);
    }
}

TEST_F(WordDialogs, ImportFromADrawingByItsOption)
{
    Write("[WORDBANK_INFO]\r\nITEMNUM=0\r\nTEXTHEIGHTACCNUM=2\r\nANGACCNUM=1\r\n");
    const QString drawing = folder + "notes.dwg";
    {
        cad::Database db;
        {
            cad::ObjectPtr<cad::BlockTableRecord> ms(db.modelSpaceId(), cad::OpenMode::ForWrite);
            auto* text = new cad::Text({0, 0, 0}, "VALVE", 2.5, 90 * kDegreeToRadian);
            ASSERT_EQ(ms->appendAcDbEntity(text), cad::Es::eOk);
            text->close();
            auto* line = new cad::Line({0, 0, 0}, {1, 1, 0});
            ASSERT_EQ(ms->appendAcDbEntity(line), cad::Es::eOk);
            line->close();
        }
        ASSERT_EQ(db.saveAs(drawing.toStdString()), cad::Es::eOk);
    }
    MakeList();
    struct Case {
        int option;
        QStringList rows;
    };
    const Case cases[] = {
        {CImportTextDlg::kUseDrawing, {"VALVE|v|2.5|90."}},
        {CImportTextDlg::kUseDefault, {"VALVE|u|1.0|0.0"}},
        {CImportTextDlg::kAssign, {"VALVE|v|3.|10."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        DialogScript script;
        Manage([&](CWordBankManageDlg& d) {
            DialogScript inner;
            inner.Then<CImportTextDlg>([&](CImportTextDlg& i) {
                i.SetPath(drawing);
                i.DrawingOptionButton(c.option)->click();
                EXPECT_EQ(i.DrawingHeightEdit()->isEnabled(), c.option == CImportTextDlg::kAssign);
                EXPECT_FALSE(i.TextHeightEdit()->isEnabled());
                TypeIfEnabled(i, "drawingHeight", "3");
                TypeIfEnabled(i, "drawingAngle", "10");
                i.accept();
            });
            d.OnImport();
            EXPECT_EQ(RowsOf(d.ImportedList()), c.rows);
            d.reject();
        }, script);
    }
    // A file that is no drawing keeps the dialog open.
    const QString broken = folder + "broken.dwg";
    QFile b(broken);
    ASSERT_TRUE(b.open(QIODevice::WriteOnly));
    b.write("no drawing");
    b.close();
    CImportTextDlg dialog;
    dialog.show();
    dialog.SetPath(broken);
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), 0);
}

TEST_F(WordDialogs, TextsPickedInTheDrawingAreAppended)
{
    Write("[WORDBANK_INFO]\r\nITEMNUM=2\r\nTEXTHEIGHTACCNUM=2\r\n[ITEM0]\r\nSTRING=A\r\n[ITEM1]\r\nSTRING=B\r\n");
    MakeList();
    AddToModelSpace(new cad::Text({0, 0, 0}, "Turned", 2.5, 90 * kDegreeToRadian));
    auto* mtext = new cad::MText;
    mtext->setContents("\\fArial;Two\\Plines");
    mtext->setTextHeight(4);
    AddToModelSpace(mtext);
    AddToModelSpace(new cad::Line({0, 0, 0}, {5, 5, 0}));
    AddToModelSpace(new cad::Text({0, 9, 0}, "Third", 1, 0));
    cad::clearCommandLineText();
    cad::queueInput({"ALL", ""});
    list->OnCommand(CWordListCtrl::ID_IMPORT_ENTITY);
    EXPECT_EQ(Value("WORDBANK_INFO", "ITEMNUM"), "5");
    EXPECT_EQ(Value("ITEM2", "STRING"), "Turned");
    EXPECT_EQ(Value("ITEM2", "DEFINE"), "*");
    // Height and angle as the list shows them: two height decimals, one angle decimal.
    EXPECT_EQ(Value("ITEM2", "HEIGHT"), "2.50");
    EXPECT_EQ(Value("ITEM2", "ANGLE"), "90.0");
    EXPECT_EQ(Value("ITEM3", "HEIGHT"), "4.00");
    EXPECT_EQ(Value("ITEM3", "STRING"), "\\fArial;Two\\Plines");
    EXPECT_EQ(Value("ITEM4", "STRING"), "Third");
    EXPECT_EQ(Value("ITEM5", "STRING"), "<none>");
    EXPECT_EQ(list->RowCount(), 5);
    EXPECT_TRUE(cad::commandLineText().endsWith("\ncommand:"));

    // A cancelled selection changes nothing.
    cad::queueInput({"^C"});
    list->OnCommand(CWordListCtrl::ID_IMPORT_ENTITY);
    EXPECT_EQ(Value("WORDBANK_INFO", "ITEMNUM"), "5");
}

TEST_F(WordDialogs, DecimalsAreChosenByEntry)
{
    Write("[WORDBANK_INFO]\r\nITEMNUM=1\r\nTEXTHEIGHTACCNUM=12\r\n[ITEM0]\r\nSTRING=A\r\nDEFINE=v\r\nHEIGHT=2.125\r\n");
    MakeList();
    DialogScript script;
    script.Then<CWordBankSettingDlg>([](CWordBankSettingDlg& d) {
        EXPECT_EQ(d.HeightCombo()->currentIndex(), 1);  // read as 1
        EXPECT_EQ(d.HeightCombo()->count(), 9);
        EXPECT_EQ(d.HeightCombo()->itemText(8), "0.00000000");
        d.HeightCombo()->setCurrentIndex(3);
        d.AngleCombo()->setCurrentIndex(0);
        d.accept();
    });
    list->OnCommand(CWordListCtrl::ID_SETTING);
    EXPECT_EQ(Value("WORDBANK_INFO", "TEXTHEIGHTACCNUM"), "3");
    EXPECT_EQ(Value("WORDBANK_INFO", "ANGACCNUM"), "0");
    EXPECT_EQ(Rows(), QStringList{"A|v|2.125|0"});

    // The most there are: saved with 8, the category reopens with 8.
    script.Then<CWordBankSettingDlg>([](CWordBankSettingDlg& d) {
        d.HeightCombo()->setCurrentIndex(8);
        d.accept();
    });
    list->OnCommand(CWordListCtrl::ID_SETTING);
    MakeList();
    EXPECT_EQ(Rows(), QStringList{"A|v|2.12500000|0"});
    script.Then<CWordBankSettingDlg>([](CWordBankSettingDlg& d) {
        EXPECT_EQ(d.HeightCombo()->currentIndex(), 8);
        d.reject();
    });
    list->OnCommand(CWordListCtrl::ID_SETTING);
}

TEST_F(WordDialogs, CombineAppendsTheWordsClicked)
{
    Write("[WORDBANK_INFO]\r\nITEMNUM=3\r\nDEFHEIGHT=2\r\n[ITEM0]\r\nSTRING=HEX\r\n[ITEM1]\r\nSTRING=BOLT\r\n"
          "[ITEM2]\r\nSTRING=\r\n");
    QDir().mkpath(folder + "Nuts");
    {
        QFile nuts(folder + "Nuts/WordBank.dat");
        ASSERT_TRUE(nuts.open(QIODevice::WriteOnly));
        nuts.write("[WORDBANK_INFO]\r\nITEMNUM=1\r\n[ITEM0]\r\nSTRING=M8\r\n");
    }
    MakeList();
    DialogScript script;
    script.Then<CCombineInsertDlg>([this](CCombineInsertDlg& d) {
        QListWidget* words = d.WordList();
        ASSERT_EQ(words->count(), 2);
        EXPECT_EQ(words->item(0)->text(), "BOLT");  // sorted
        d.OnWordChosen("HEX");
        d.OnWordChosen("BOLT");
        EXPECT_EQ(d.TextEdit()->text(), "HEXBOLT");
        EXPECT_FALSE(d.HeightEdit()->isEnabled());
        EXPECT_EQ(d.HeightEdit()->text(), "2");
        // Another category of the tree lists its words.
        CDirTree* tree = d.CategoryTree();
        ASSERT_EQ(tree->RootItem()->childCount(), 1);
        d.show();
        tree->RootItem()->setExpanded(true);
        const QRect row = tree->visualItemRect(tree->RootItem()->child(0));
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, QPoint(row.left() + 12, row.center().y()));
        EXPECT_EQ(d.CategoryFolder(), folder + "Nuts/");
        ASSERT_EQ(words->count(), 1);
        EXPECT_EQ(words->item(0)->text(), "M8");
        d.reject();
    });
    list->OnCommand(CWordListCtrl::ID_COMBINE);
}
