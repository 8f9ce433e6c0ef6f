// The wizard's two files: the Lisp routine and the .BOM record of each command as the dialog
// writes them, the dialog restored from them, texts that reach the routine whole, and a
// confirmation that cannot write leaving the old files as they were.
#include "wizardtest.h"

#include "bar/drawing/bomtag.h"
#include "bomwizard/arcoptionspage.h"
#include "bomwizard/circleoptionspage.h"
#include "bomwizard/controls/multicolumncombo.h"
#include "bomwizard/controls/numspinctrl.h"
#include "bomwizard/controls/wizardcolorcombo.h"
#include "bomwizard/lineoptionspage.h"
#include "bomwizard/lispgenerator.h"
#include "bomwizard/lumekoapp.h"
#include "bomwizard/plineoptionspage.h"
#include "bomwizard/textoptionspage.h"
#include "os/codepage.h"
#include "os/files.h"
#include "ui/messagebox.h"
#include "../support/dialogscript.h"
#include "../support/pipedrawings.h"
#include "../support/windowsrecord.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace wizardtest;

void wizardtest::Fill(CLumekoDlg& dialog, const Filling& f)
{
    Control<QComboBox>(dialog, 209)->setCurrentIndex(f.page.command);
    dialog.ShowCommandPage(f.page.command);
    Control<QComboBox>(dialog, 245)->setEditText(f.layer);
    Control<CWizardColorCombo>(dialog, 229)->SelectColor(f.color);
    Control<CMultiColumnCombo>(dialog, 289)->SelectString(-1, f.linetype);
    Control<CNumSpinCtrl>(dialog, 291)->SetPos(f.thickness);
    Control<CNumSpinCtrl>(dialog, 249)->SetPos(f.elevation);
    for (const auto& [id, text] : {std::pair{237, &f.id}, {238, &f.name}, {239, &f.memo}}) {
        Control<QLineEdit>(dialog, id)->clear();
        QTest::keyClicks(Control<QLineEdit>(dialog, id), *text);
    }
    const WizardSettings& s = f.page;
    switch (s.command) {
    case kCommandLine:
        dialog.LinePage()->SetLengthFixed(s.line.lengthFixed);
        dialog.LinePage()->SetLength(s.line.length);
        dialog.LinePage()->SetSnap(s.line.osnap);
        break;
    case kCommandCircle:
        dialog.CirclePage()->SetRadiusFixed(s.circle.radiusFixed);
        dialog.CirclePage()->SetRadius(s.circle.radius);
        dialog.CirclePage()->SetMode(s.circle.mode);
        dialog.CirclePage()->SetSnap(s.circle.osnap);
        break;
    case kCommandArc:
        dialog.ArcPage()->SetMode(s.arc.mode);
        dialog.ArcPage()->SetSnap(s.arc.osnap);
        break;
    case kCommandPLine:
        dialog.PLinePage()->SetStartWidth(s.pline.startWidth);
        dialog.PLinePage()->SetEndWidth(s.pline.endWidth);
        dialog.PLinePage()->SetMode(s.pline.mode);
        dialog.PLinePage()->SetSnap(s.pline.osnap);
        break;
    case kCommandText:
        dialog.TextPage()->SetJustification(s.text.justify);
        dialog.TextPage()->SetText(s.text.text);
        dialog.TextPage()->SetHeight(s.text.height);
        dialog.TextPage()->SetAngle(s.text.angle);
        dialog.TextPage()->SetSnap(s.text.osnap);
        break;
    }
}

namespace {

struct FixtureCase {
    const char* file;  // tests/data/bomwizard/<file>.lsp and .BOM
    const char* function;
    Filling filling;
};

WizardSettings Page(int command, const std::function<void(WizardSettings&)>& set)
{
    WizardSettings s;
    s.command = command;
    set(s);
    return s;
}

const std::vector<FixtureCase>& FixtureCases()
{
    static const std::vector<FixtureCase> cases = {
        {"line", "drawpipe",
         {"PIPE", 1, "DASHED", 0.5f, 2, "P-100", "Steel pipe", "DN 50",
          Page(kCommandLine, [](WizardSettings& s) { s.line = {5, 1, true}; })}},
        {"circle", "drawhole",
         {"HOLES", 256, "CENTER", 0, 0, "H-10", "Hole", "",
          Page(kCommandCircle, [](WizardSettings& s) { s.circle = {1, 4, true, 5}; })}},
        {"arc", "drawbend",
         {"BENDS", 3, "HIDDEN", 1.25f, -3, "B-7", "Bend 90", "long radius",
          Page(kCommandArc, [](WizardSettings& s) { s.arc = {6, 0}; })}},
        {"pline", "drawduct",
         {"DUCT", 5, "BYLAYER", 0, 0, "D-2", "Duct", "galvanised",
          Page(kCommandPLine, [](WizardSettings& s) { s.pline = {0, 0, 0.5f, 1}; })}},
        {"poly3d", "drawcable",
         {"CABLE", 6, "PHANTOM", 0, 0.75f, "C-3", "Cable", "",
          Page(kCommandPLine, [](WizardSettings& s) { s.pline = {1, 32, 0, 0}; })}},
        {"text", "drawlabel",
         {"NOTES", 0, "CONTINUOUS", 0, 0, "T-1", "Label", "",
          Page(kCommandText, [](WizardSettings& s) { s.text = {4, QStringLiteral("He said \"go\""), 8, 2.5f, 30}; })}},
    };
    return cases;
}

class WizardFiles : public ::testing::Test {
protected:
    QString Path(const QString& name) const { return m_dir.path() + u'/' + name; }
    QTemporaryDir m_dir;
};

// Every setting the file restores, and the BOM texts.
KeyValues Restored(CLumekoDlg& dialog)
{
    KeyValues pairs = DataMapPairs(dialog.Settings());
    for (int id : {237, 238, 239})
        pairs.emplace_back(QString::number(id), Control<QLineEdit>(dialog, id)->text());
    return pairs;
}

}  // namespace

TEST_F(WizardFiles, EachCommandWritesItsRoutineAndRecordAndOpensWithThem)
{
    for (const FixtureCase& c : FixtureCases()) {
        SCOPED_TRACE(c.file);
        const QString lisp = Path(QString::fromLatin1(c.file) + ".lsp");
        const QString bom = Path(QString::fromLatin1(c.file) + ".BOM");
        CLumekoDlg dialog(lisp, bom, QString::fromLatin1(c.function));
        Fill(dialog, c.filling);
        const KeyValues chosen = Restored(dialog);
        dialog.accept();
        ASSERT_EQ(dialog.result(), QDialog::Accepted);

        const QString fixture = DataPath(QStringLiteral("bomwizard/") + c.file);
        const QByteArray lispBytes = ReadAll(lisp);
        const bool same = lispBytes == RoutineFixture(QString::fromLatin1(c.file)) && ReadAll(bom) == ReadAll(fixture + ".BOM");
        EXPECT_TRUE(same) << "see " << lisp.toStdString() << " in the work folder";
        if (!same) {
            // Kept for a look at what changed.
            const QString kept = QString::fromLocal8Bit(qgetenv("VANTREL_TEST_WORK")) + "/" + c.file;
            QFile::copy(lisp, kept + ".lsp");
            QFile::copy(bom, kept + ".BOM");
        }
        EXPECT_TRUE(lispBytes.startsWith(";;BOMLumeko"));

        // Opened again for the same files, the dialog shows every setting; confirmed as it is,
        // it writes the same bytes.
        CLumekoDlg again(lisp, bom, QString::fromLatin1(c.function));
        EXPECT_EQ(again.CommandIndex(), c.filling.page.command);
        EXPECT_EQ(Restored(again), chosen);
        again.accept();
        EXPECT_EQ(ReadAll(lisp), lispBytes);
    }
}

TEST_F(WizardFiles, OpensOnANewPathWithTheDefaults)
{
    CLumekoDlg dialog(Path("new.lsp"), Path("new.BOM"), QStringLiteral("fn"));
    const WizardSettings s = dialog.Settings();
    EXPECT_EQ(s.command, kCommandLine);
    EXPECT_TRUE(dialog.LinePage()->isVisibleTo(&dialog));
    EXPECT_FALSE(dialog.CirclePage()->isVisibleTo(&dialog));
    EXPECT_EQ(s.layer, u"0");
    EXPECT_EQ(s.linetype, u"ByLayer");
    EXPECT_EQ(s.color, 0);
    CWizardColorCombo byBlock;  // "ByBlock" in the system's language
    byBlock.FillWizard();
    byBlock.SelectColor(0);
    EXPECT_EQ(Control<QComboBox>(dialog, 229)->currentText(), byBlock.currentText());
    EXPECT_EQ(s.thickness, 0.0f);
    EXPECT_EQ(s.elevation, 0.0f);
    for (int id : {237, 238, 239})
        EXPECT_TRUE(Control<QLineEdit>(dialog, id)->text().isEmpty());
    // Enter in a box confirms nothing; only the OK button does.
    dialog.show();
    QTest::keyClick(Control<QLineEdit>(dialog, 237), Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    dialog.reject();
    EXPECT_FALSE(QFile::exists(Path("new.lsp")));
    EXPECT_FALSE(QFile::exists(Path("new.BOM")));
}

TEST_F(WizardFiles, TextsReachTheRoutineWhole)
{
    // Quotes and backslashes are escaped in the routine and kept as typed in the data map; a
    // value that looks like a placeholder is not expanded; a long text holding a data-map line
    // comes back whole without setting anything else.
    const QString longText = QString(120, u'x') + QStringLiteral(" LMLAYER = x ") + QString(67, u'y');
    const struct {
        QString text;
        QByteArray inRoutine;
    } cases[] = {
        {QStringLiteral("He said \"go\""), R"("He said \"go\"")"},
        {QStringLiteral("C:\\temp\\"), R"("C:\\temp\\")"},
        {QStringLiteral("%LMLAYER% 100%"), R"("%LMLAYER% 100%")"},
        {QStringLiteral("%LTOSNAP%"), R"("%LTOSNAP%")"},
        {longText, "\"" + longText.toUtf8() + "\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        CLumekoDlg dialog(Path("t.lsp"), Path("t.BOM"), QStringLiteral("fn"));
        Fill(dialog, {QStringLiteral("A\"B\\C"), 2, "DOT", 0, 0, "T", "", "",
                      Page(kCommandText, [&](WizardSettings& s) { s.text.text = c.text; })});
        dialog.accept();
        const QByteArray routine = ReadAll(Path("t.lsp"));
        EXPECT_TRUE(routine.contains("(command \"text\" \"BL\" PAUSE \"1.00000\" \"0.00000\" " + c.inRoutine + ")"))
            << routine.toStdString();
        EXPECT_TRUE(routine.contains(R"((TvVantrelChangeAttrib enthand "A\"B\\C" 2 "DOT"))"));
        EXPECT_TRUE(routine.contains(";; LTTXT = " + c.text.toUtf8() + "\r\n"));

        CLumekoDlg again(Path("t.lsp"), Path("t.BOM"), QStringLiteral("fn"));
        EXPECT_EQ(again.TextPage()->Text(), c.text);
        EXPECT_EQ(again.Settings().layer, u"A\"B\\C");
    }
}

// Under a decimal comma the comma, typed into the focused field or pasted into it, is the point;
// the field shows the number with a point once it is left, and the routine holds it so.
TEST_F(WizardFiles, ADecimalCommaTypedOrPastedIsThePoint)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    CLumekoDlg dialog(Path("c.lsp"), Path("c.BOM"), QStringLiteral("fn"));
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    const auto focus = [&](int id) {
        QLineEdit* edit = Control<QLineEdit>(dialog, id);
        edit->setFocus(Qt::TabFocusReason);
        edit->selectAll();
        return QApplication::focusWidget();
    };
    QTest::keyClicks(focus(290), QStringLiteral("2,5"));  // thickness, typed
    QApplication::clipboard()->setText(QStringLiteral("-1,25"));
    QTest::keyClick(focus(250), Qt::Key_V, Qt::ControlModifier);  // elevation, pasted
    focus(237);
    EXPECT_EQ(Control<QLineEdit>(dialog, 290)->text(), u"2.5");
    EXPECT_EQ(Control<QLineEdit>(dialog, 250)->text(), u"-1.25");
    dialog.accept();
    QLocale::setDefault(before);
    const QByteArray routine = ReadAll(Path("c.lsp"));
    EXPECT_TRUE(routine.contains("(setvar \"thickness\" 2.50000)")) << routine.toStdString();
    EXPECT_TRUE(routine.contains("(setvar \"elevation\" -1.25000)")) << routine.toStdString();
}

// A number with the locale's digit grouping, typed or pasted, reaches the routine whole.
TEST_F(WizardFiles, ANumberWithTheLocalesGroupingReachesTheRoutine)
{
    const QLocale before;
    const struct {
        QLocale locale;
        bool typed;
        const char16_t* text;
    } cases[] = {
        {QLocale(QLocale::German, QLocale::Germany), true, u"1.234,5"},
        {QLocale(QLocale::German, QLocale::Germany), false, u"1.234,5"},
        {QLocale(QLocale::French, QLocale::France), false, u"1 234,5"},
        {QLocale(QLocale::French, QLocale::France), false, u"1\u00A0234,5"},
        {QLocale(QLocale::French, QLocale::France), false, u"1\u202F234,5"},
        {QLocale(QLocale::Chinese, QLocale::Taiwan), false, u"1,234.5"},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString() + (c.typed ? " typed" : " pasted"));
        QLocale::setDefault(c.locale);
        QFile::remove(Path("g.lsp"));
        CLumekoDlg dialog(Path("g.lsp"), Path("g.BOM"), QStringLiteral("fn"));
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        QLineEdit* elevation = Control<QLineEdit>(dialog, 250);
        elevation->setFocus(Qt::TabFocusReason);
        elevation->selectAll();
        if (c.typed) {
            QTest::keyClicks(elevation, text);
        } else {
            QApplication::clipboard()->setText(text);
            QTest::keyClick(elevation, Qt::Key_V, Qt::ControlModifier);
        }
        Control<QWidget>(dialog, 237)->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(elevation->text(), u"1234.5");
        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        const QByteArray routine = ReadAll(Path("g.lsp"));
        EXPECT_TRUE(routine.contains("(setvar \"elevation\" 1234.50000)")) << routine.toStdString();
    }
    QLocale::setDefault(before);
}

// Numbers typed key by key stay as typed, every key: the whole text is read as the bar's number
// fields read it (the C form or the locale's, full-width digits of an input method as their
// digits) when the field is left, where a note names a field without a number, and at OK, which
// refuses it. A key is never taken out of the text, so no number is made of what is left.
TEST_F(WizardFiles, NumbersTypedKeyByKeyReachTheRoutine)
{
    QStringList messages;
    const ui::MessageBoxAnswerer old = ui::setMessageBoxAnswerer([&](const ui::MessageBoxRequest& r) {
        messages << r.text;
        return ui::IDOK;
    });
    const QLocale before;
    const QLocale c(QLocale::C), english(QLocale::English, QLocale::UnitedStates),
        taiwan(QLocale::Chinese, QLocale::Taiwan), prc(QLocale::Chinese, QLocale::China),
        german(QLocale::German, QLocale::Germany);
    const struct Field {
        int command;
        int id;
        const char* context;
        const char* label;
        const char* key;
    } elevation{kCommandLine, 250, "CLumekoDlg", "Elev:", "LMELEV"},
        height{kCommandText, 286, "CTextOptionsPage", "Height:", "LTHIGH"};
    const struct {
        const QLocale& locale;
        const Field& field;
        const char16_t* typed;
        const char16_t* shown;  // once the field is left
        const char* value;      // in the data map; null: no number, OK refused
    } cases[] = {
        {taiwan, elevation, u"1,234.5", u"1234.5", "1234.50000"},
        {english, elevation, u"1,234.5", u"1234.5", "1234.50000"},
        {english, elevation, u"1e3", u"1e3", "1000.00000"},
        {english, elevation, u"-.5", u"-.5", "-0.50000"},
        {german, elevation, u"1.234,5", u"1234.5", "1234.50000"},
        {german, elevation, u"-1,25", u"-1.25", "-1.25000"},
        {taiwan, elevation, u"１２３．５", u"123.5", "123.50000"},
        {german, elevation, u"1,234.5", u"1,234.5", nullptr},
        {english, elevation, u"1e", u"1e", nullptr},
        {english, elevation, u"12x", u"12x", nullptr},
        {english, elevation, u"1x2", u"1x2", nullptr},
        {c, elevation, u"1 5", u"1 5", nullptr},
        {c, height, u"12.5", u"12.5", "12.50000"},
        {c, height, u"1,234.5", u"1234.5", "1234.50000"},
        {c, height, u"1.234,5", u"1.234,5", nullptr},
        {c, height, u"1 234,5", u"1 234,5", nullptr},
        {c, height, u"1e400", u"1e400", nullptr},
        {taiwan, height, u"1.234,5", u"1.234,5", nullptr},
        {taiwan, height, u"1 234,5", u"1 234,5", nullptr},
        {taiwan, height, u"1e400", u"1e400", nullptr},
        {prc, height, u"1.234,5", u"1.234,5", nullptr},
        {prc, height, u"1 234,5", u"1 234,5", nullptr},
        {prc, height, u"1e400", u"1e400", nullptr},
        {prc, height, u"1e4", u"1e4", "10000.00000"},
    };
    for (const auto& t : cases) {
        const QString typed = QString::fromUtf16(t.typed);
        SCOPED_TRACE(typed.toStdString() + " in " + t.locale.name().toStdString() + " " + t.field.key);
        QLocale::setDefault(t.locale);
        messages.clear();
        QFile::remove(Path("k.lsp"));
        CLumekoDlg dialog(Path("k.lsp"), Path("k.BOM"), QStringLiteral("fn"));
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        dialog.ShowCommandPage(t.field.command);
        QLineEdit* field = Control<QLineEdit>(dialog, t.field.id);
        field->setFocus(Qt::TabFocusReason);
        field->selectAll();
        dialogtest::KeyClicks(field, typed);
        // Left: judged whole.
        Control<QWidget>(dialog, 237)->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(field->text().toStdString(), QString::fromUtf16(t.shown).toStdString());
        QString name = QCoreApplication::translate(t.field.context, t.field.label);
        name.chop(1);  // the colon
        const QString noNumber = g_wizardMessageTable.Get(CWizardMessageTable::NoNumberMessage).arg(name);
        const QLabel* note = dialog.findChild<QLabel*>(QStringLiteral("numberNote"));
        ASSERT_TRUE(note);
        EXPECT_EQ((note->isVisible() ? note->text() : QString()).toStdString(),
                  (t.value ? QString() : noNumber).toStdString());
        dialog.accept();
        if (!t.value) {
            EXPECT_NE(dialog.result(), QDialog::Accepted);
            EXPECT_EQ(messages, QStringList{noNumber});
            EXPECT_FALSE(QFile::exists(Path("k.lsp")));
            continue;
        }
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_TRUE(messages.isEmpty());
        const QByteArray routine = ReadAll(Path("k.lsp"));
        EXPECT_TRUE(routine.contains(QByteArray(";; ") + t.field.key + " = " + t.value + "\r\n"))
            << routine.toStdString();
    }
    QLocale::setDefault(before);
    ui::setMessageBoxAnswerer(old);
}

// OK with a field that holds no number in its range names the field and keeps the dialog open;
// nothing is written, least of all the field's minimum.
TEST_F(WizardFiles, AFieldWithoutANumberKeepsTheDialogOpen)
{
    QStringList messages;
    const ui::MessageBoxAnswerer old = ui::setMessageBoxAnswerer([&](const ui::MessageBoxRequest& r) {
        messages << r.text;
        return ui::IDOK;
    });
    const auto name = [](const char* context, const char* label) {
        QString text = QCoreApplication::translate(context, label);
        text.chop(1);  // the colon
        return text;
    };
    const struct {
        int command;
        int id;
        const char* text;
        QString message;
    } cases[] = {
        {kCommandLine, 250, "12 mm",
         g_wizardMessageTable.Get(CWizardMessageTable::NoNumberMessage).arg(name("CLumekoDlg", "Elev:"))},
        {kCommandLine, 290, "1.5.2",
         g_wizardMessageTable.Get(CWizardMessageTable::NoNumberMessage).arg(name("CLumekoDlg", "Thick:"))},
        {kCommandLine, 250, "20000000",
         g_wizardMessageTable.Get(CWizardMessageTable::NumberRangeMessage)
             .arg(name("CLumekoDlg", "Elev:"), "-10000000", "10000000")},
        {kCommandText, 286, "0",
         g_wizardMessageTable.Get(CWizardMessageTable::NumberRangeMessage)
             .arg(name("CTextOptionsPage", "Height:"), "0.00001", "10000000")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        messages.clear();
        CLumekoDlg dialog(Path("n.lsp"), Path("n.BOM"), QStringLiteral("fn"));
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        dialog.ShowCommandPage(c.command);
        QLineEdit* field = Control<QLineEdit>(dialog, c.id);
        field->setFocus(Qt::TabFocusReason);
        QApplication::clipboard()->setText(QString::fromLatin1(c.text));
        field->selectAll();
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        Control<QWidget>(dialog, 237)->setFocus(Qt::TabFocusReason);
        dialog.accept();
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(messages, QStringList{c.message});
        EXPECT_EQ(QApplication::focusWidget(), field);
        EXPECT_FALSE(QFile::exists(Path("n.lsp")));
        EXPECT_FALSE(QFile::exists(Path("n.BOM")));
    }
    ui::setMessageBoxAnswerer(old);
}

TEST_F(WizardFiles, DataMapReadsOnlyItsBlock)
{
    // Lines before the begin marker are not settings even with an equals sign; unknown keys and
    // lines without one are passed over; a block without its end marker is read to the end.
    WriteAll(Path("m.lsp"), ";;LMLAYER = HEADER\r\n"
                            ";;{{BOMLUMEKO_DATA_MAP\r\n"
                            ";; LMCOMMAND = 2\r\n"
                            ";; NOSUCHKEY = 7\r\n"
                            ";; no equals sign here\r\n"
                            ";;   LMLAYER   =   two words  \r\n"
                            ";; LAMODE = 3\r\n"
                            ";; LMCOLOR = 8\r\n");
    CLumekoDlg dialog(Path("m.lsp"), Path("m.BOM"), QStringLiteral("fn"));
    EXPECT_EQ(dialog.CommandIndex(), kCommandArc);
    EXPECT_EQ(dialog.Settings().layer, u"two words");
    EXPECT_EQ(dialog.ArcPage()->Mode(), 3);
    EXPECT_EQ(dialog.Settings().color, 8);
    EXPECT_EQ(Control<QComboBox>(dialog, 229)->currentText(), u"Color 8");
}

TEST_F(WizardFiles, ARoutineSavedInTheSystemsCodePageOrInUtf16OpensWithItsTexts)
{
    // Routines saved by an editor of the system: Big5 and GBK whose second bytes are a backslash
    // or a caret (許 功 蓋 回 英, 區 過), and UTF-16 with its byte-order mark in either order.
    auto routine = [](const QString& layer, const QString& text) {
        return QStringLiteral(";;BOMLumeko\r\n;;{{BOMLUMEKO_DATA_MAP\r\n;; LMCOMMAND = 4\r\n;; LMLAYER = %1\r\n"
                              ";; LTTXT = %2\r\n;;}}BOMLUMEKO_DATA_MAP\r\n")
            .arg(layer, text);
    };
    auto codePage = [](const QString& text, int cp) {
        const auto bytes = os::fromUtf8(text.toStdString(), cp);
        EXPECT_TRUE(bytes.has_value());
        return QByteArray::fromStdString(bytes.value_or(std::string()));
    };
    auto utf16 = [](const QString& text, bool little) {
        QByteArray out = little ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
        for (QChar c : text) {
            const char lo = char(c.unicode() & 0xFF), hi = char(c.unicode() >> 8);
            out.append(little ? lo : hi).append(little ? hi : lo);
        }
        return out;
    };
    const QString big5Layer = QStringLiteral("管線許功蓋"), big5Text = QStringLiteral("閥門回英");
    const QString gbkLayer = QStringLiteral("管线區過"), gbkText = QStringLiteral("阀门过区");
    const struct {
        const char* system;
        QString layer, text;
        QByteArray bytes;
    } cases[] = {
        {"zh_TW.UTF-8", big5Layer, big5Text, codePage(routine(big5Layer, big5Text), os::CP_BIG5)},
        {"zh_CN.UTF-8", gbkLayer, gbkText, codePage(routine(gbkLayer, gbkText), os::CP_GBK)},
        {"C", big5Layer, big5Text, utf16(routine(big5Layer, big5Text), true)},
        {"zh_CN.UTF-8", gbkLayer, gbkText, utf16(routine(gbkLayer, gbkText), false)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.system);
        const pipetest::SystemLanguage system(c.system);
        WriteAll(Path("w.lsp"), c.bytes);
        CLumekoDlg dialog(Path("w.lsp"), Path("w.BOM"), QStringLiteral("fn"));
        EXPECT_EQ(dialog.CommandIndex(), kCommandText);
        EXPECT_EQ(dialog.Settings().layer, c.layer);
        EXPECT_EQ(dialog.TextPage()->Text(), c.text);
    }
}

// A routine opened and confirmed with nothing changed is written back byte for byte: its text
// longer than typing may make the box's (which may shrink but not grow), a linetype the list
// lacks, its encoding (the system's code page, UTF-8 with or without its mark, UTF-16 in either
// order) and its line ends. A change that
// the code page cannot hold writes UTF-8, with the same line ends.
TEST_F(WizardFiles, ARoutineOnlyOpenedIsWrittenBackAsItWas)
{
    const int systemPage = os::codePageOfLanguage(os::systemDefaultLanguage());
    const struct {
        int codePage;
        const char16_t *layer, *text, *linetype;
    } texts[] = {
        {os::CP_BIG5, u"管線許功蓋", u"閥門回英許功蓋", u"虛線"},
        {os::CP_GBK, u"管线區過", u"阀门过区", u"虛線"},
        {os::CP_WESTERN, u"Größe", u"Café crème ", u"Strich"},
    };
    const auto own = std::find_if(std::begin(texts), std::end(texts), [&](const auto& t) { return t.codePage == systemPage; });
    ASSERT_NE(own, std::end(texts));
    WizardSettings settings = Page(kCommandText, [&](WizardSettings& s) {
        QString text;
        while (text.size() < 300)
            text += QString::fromUtf16(own->text);
        s.text = {2, text.left(300), 8, 2.5f, 30};
    });
    settings.layer = QString::fromUtf16(own->layer);
    settings.color = 1;
    settings.linetype = QString::fromUtf16(own->linetype);
    settings.thickness = 0.25f;
    settings.elevation = -1.5f;
    const QByteArray generated = GenerateLispFile(settings, QStringLiteral("fn"), QStringLiteral("r.BOM"), CommonLispText());
    constexpr int kLittle = os::TextFileForm::kUtf16LittleEndian, kBig = os::TextFileForm::kUtf16BigEndian;
    const os::TextFileForm forms[] = {
        {systemPage, false, true}, {systemPage, false, false}, {os::CP_UTF8, false, false},
        {os::CP_UTF8, true, true}, {kLittle, true, true},      {kBig, true, false},
    };
    for (const os::TextFileForm& form : forms) {
        SCOPED_TRACE(std::to_string(form.codePage) + (form.byteOrderMark ? " with its mark" : "") +
                     (form.crlf ? " CR LF" : " LF"));
        const std::optional<QByteArray> routine = os::encodeTextFile(QString::fromUtf8(generated), form);
        ASSERT_TRUE(routine);
        WriteAll(Path("r.lsp"), *routine);
        {
            CLumekoDlg dialog(Path("r.lsp"), Path("r.BOM"), QStringLiteral("fn"));
            QLineEdit* text = Control<QLineEdit>(*dialog.TextPage(), 272);
            text->end(false);
            QTest::keyClick(text, Qt::Key_X);
            EXPECT_EQ(text->text(), settings.text.text);
            dialog.accept();
            ASSERT_EQ(dialog.result(), QDialog::Accepted);
        }
        EXPECT_EQ(ReadAll(Path("r.lsp")), *routine);
        // A layer that only UTF-8 holds.
        CLumekoDlg dialog(Path("r.lsp"), Path("r.BOM"), QStringLiteral("fn"));
        Control<QComboBox>(dialog, 245)->setEditText(QStringLiteral("管線😀"));
        dialog.accept();
        WizardSettings changed = settings;
        changed.layer = QStringLiteral("管線😀");
        const os::TextFileForm written =
            form.codePage == os::CP_UTF8 || form.byteOrderMark ? form : os::TextFileForm{os::CP_UTF8, false, form.crlf};
        EXPECT_EQ(ReadAll(Path("r.lsp")),
                  os::encodeTextFile(
                      QString::fromUtf8(GenerateLispFile(changed, QStringLiteral("fn"), QStringLiteral("r.BOM"), CommonLispText())),
                      written));
    }
}

TEST_F(WizardFiles, AFailedConfirmationLeavesTheOldFiles)
{
    QStringList messages;
    const ui::MessageBoxAnswerer old = ui::setMessageBoxAnswerer([&](const ui::MessageBoxRequest& r) {
        messages << r.text;
        return ui::IDOK;
    });
    const QByteArray oldLisp = ";;BOMLumeko old routine\r\n";
    const QByteArray oldBom(512, 'o');
    const Filling filling{"L", 1, "DASHED", 0, 0, "NEW", "", "", Page(kCommandLine, [](WizardSettings&) {})};

    // The Lisp path is a folder: the old .BOM beside it stays.
    ASSERT_TRUE(QDir().mkpath(Path("dir.lsp")));
    WriteAll(Path("dir.BOM"), oldBom);
    {
        CLumekoDlg dialog(Path("dir.lsp"), Path("dir.BOM"), QStringLiteral("fn"));
        Fill(dialog, filling);
        dialog.accept();
        EXPECT_NE(dialog.result(), QDialog::Accepted);
    }
    EXPECT_EQ(ReadAll(Path("dir.BOM")), oldBom);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], "Can't Create File\n" + Path("dir.lsp"));

    // The Lisp file cannot be put in place after the .BOM was: the .BOM gets its old bytes back.
    WriteAll(Path("old.lsp"), oldLisp);
    WriteAll(Path("old.BOM"), oldBom);
    os::setRenameFaultForTests([&](const QString& target) { return target.endsWith(u".lsp"); });
    {
        CLumekoDlg dialog(Path("old.lsp"), Path("old.BOM"), QStringLiteral("fn"));
        Fill(dialog, filling);
        dialog.accept();
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(ReadAll(Path("old.lsp")), oldLisp);
        EXPECT_EQ(ReadAll(Path("old.BOM")), oldBom);
        EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                  QStringList({"dir.BOM", "old.BOM", "old.lsp"}));
        // Confirmed again once the fault is gone, the same dialog writes both.
        os::setRenameFaultForTests({});
        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_TRUE(ReadAll(Path("old.lsp")).startsWith(";;BOMLumeko (Build"));
        EXPECT_TRUE(ReadAll(Path("old.BOM")).startsWith("NEW"));
    }
    EXPECT_EQ(messages.size(), 2);
    ui::setMessageBoxAnswerer(old);
}

// The writer is killed between putting the .BOM and the routine in place: the routine as the
// host loads it and the record as it reads it next are both the old ones, the dialog opens with
// the old pair, and the next confirmation writes both.
TEST_F(WizardFiles, AKillBetweenTheTwoFilesLeavesBothOld)
{
    const QString lisp = Path("pipe.lsp"), bom = Path("pipe.BOM");
    const Filling before{"OLD", 1, "DASHED", 0, 0, "OLD-1", "Old", "", Page(kCommandLine, [](WizardSettings&) {})};
    const Filling after{"NEW", 3, "HIDDEN", 0, 0, "NEW-2", "New", "", Page(kCommandCircle, [](WizardSettings&) {})};
    KeyValues oldPairs;
    {
        CLumekoDlg dialog(lisp, bom, QStringLiteral("drawpipe"));
        Fill(dialog, before);
        oldPairs = Restored(dialog);
        dialog.accept();
        ASSERT_EQ(dialog.result(), QDialog::Accepted);
    }
    const QByteArray oldLisp = ReadAll(lisp), oldBom = ReadAll(bom);
    {
        CLumekoDlg dialog(lisp, bom, QStringLiteral("drawpipe"));
        Fill(dialog, after);
        const pid_t writer = ::fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) {
            os::setRenameFaultForTests([&lisp](const QString& target) {
                if (target == lisp)
                    ::raise(SIGKILL);
                return false;
            });
            dialog.accept();
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(writer, &status, 0), writer);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    }
    EXPECT_EQ(ReadAll(lisp), oldLisp);  // as the host loads it
    EXPECT_EQ(ReadXDataRecord(bom).value(0), u"OLD-1");  // as the routine reads it
    EXPECT_EQ(ReadAll(bom), oldBom);
    {
        CLumekoDlg dialog(lisp, bom, QStringLiteral("drawpipe"));
        EXPECT_EQ(Restored(dialog), oldPairs);
        Fill(dialog, after);
        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    EXPECT_EQ(ReadXDataRecord(bom).value(0), u"NEW-2");
    EXPECT_NE(ReadAll(lisp), oldLisp);
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              QStringList({"pipe.BOM", "pipe.lsp"}));
}

TEST(WizardRecord, KeepsLongFieldsWhole)
{
    QTemporaryDir dir;
    const QString id(127, u'i'), memo(255, u'm');
    CLumekoDlg dialog(dir.path() + "/r.lsp", dir.path() + "/r.BOM", QStringLiteral("fn"));
    Control<QLineEdit>(dialog, 237)->setText(id + "overflow");
    Control<QLineEdit>(dialog, 239)->setText(memo + "overflow");
    EXPECT_EQ(Control<QLineEdit>(dialog, 237)->text(), id);
    dialog.accept();
    const QByteArray bytes = ReadAll(dir.path() + "/r.BOM");
    ASSERT_EQ(bytes.size(), 512);
    EXPECT_EQ(bytes.left(128), id.toLatin1() + QByteArray(1, '\0'));
    EXPECT_EQ(bytes.mid(128, 128), QByteArray(128, '\0'));
    EXPECT_EQ(bytes.mid(256), memo.toLatin1() + QByteArray(1, '\0'));
}

// A .BOM written on a Traditional Chinese Windows workstation (Big5: a name of 63 characters, a
// memo of 127), opened and confirmed with OK as it is: the same bytes under every system. Under
// Traditional Chinese the edits show every character, and no note claims a text was cut.
TEST(WizardRecord, ARecordWrittenOnWindowsComesBackByteForByte)
{
    QTemporaryDir dir;
    const QString bom = dir.path() + "/r.BOM";
    const windowsrecord::BomRecord record = windowsrecord::Big5BomRecord();
    for (const char* language : pipetest::kAllSystems) {
        SCOPED_TRACE(language);
        const pipetest::SystemLanguage system(language);
        WriteAll(bom, record.bytes);
        CLumekoDlg dialog(dir.path() + "/r.lsp", bom, QStringLiteral("fn"));
        if (language == std::string("zh_TW.UTF-8"))
            EXPECT_EQ(QStringList({Control<QLineEdit>(dialog, 237)->text(), Control<QLineEdit>(dialog, 238)->text(),
                                   Control<QLineEdit>(dialog, 239)->text()}),
                      QStringList({record.id, record.name, record.memo}));
        EXPECT_TRUE(dialog.findChild<QLabel*>("bomNote")->isHidden());
        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(ReadAll(bom), record.bytes);
    }
}
