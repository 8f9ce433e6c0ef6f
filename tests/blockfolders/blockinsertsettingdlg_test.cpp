// The Block Insert Setting dialog through its controls: what OK writes or deletes, the enabling
// rules, the numbers it refuses, and a save that fails keeping the dialog open.
#include "blockfolders/blockinsertsettingdlg.h"

#include "../support/dialogscript.h"
#include "../support/pipedrawings.h"
#include "../support/windowsrecord.h"
#include "bar/app/globals.h"
#include "bar/base/recordfields.h"
#include "bar/drawing/bomtag.h"
#include "bar/texts/messagetable.h"

#include "cad/documents.h"
#include "ui/messagebox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class InsertSettingDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        cad::documentManager().closeAllDocuments();
        m_old = ui::setMessageBoxAnswerer([this](const ui::MessageBoxRequest& r) {
            messages << r.text;
            return ui::IDOK;
        });
        dlg.m_bidPath = Path("block.bid");
        dlg.m_bomPath = Path("block.bom");
        dlg.m_blockName = "block";
    }
    void TearDown() override
    {
        ui::setMessageBoxAnswerer(m_old);
        cad::documentManager().closeAllDocuments();
    }
    QString Path(const QString& name) const { return m_dir.filePath(name); }
    template <class T> T* Child(const char* name) const
    {
        T* w = dlg.findChild<T*>(QLatin1String(name));
        EXPECT_TRUE(w) << name;
        return w;
    }
    QLineEdit* Edit(const char* name) const { return Child<QLineEdit>(name); }
    QCheckBox* Check(const char* name) const { return Child<QCheckBox>(name); }
    // OK: true when the dialog closed with it.
    static bool PressOk(CBlockInsertSettingDlg& dialog)
    {
        dialog.setResult(QDialog::Rejected);
        dialog.accept();
        return dialog.result() == QDialog::Accepted;
    }
    bool PressOk() { return PressOk(dlg); }
    // Another dialog on the fixture's files, opened.
    std::unique_ptr<CBlockInsertSettingDlg> Opened() const
    {
        auto dialog = std::make_unique<CBlockInsertSettingDlg>();
        dialog->m_bidPath = dlg.m_bidPath;
        dialog->m_bomPath = dlg.m_bomPath;
        dialog->m_blockName = "block";
        dialog->InitDialog();
        return dialog;
    }
    static QByteArray ReadAll(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static InsertSetting ReadSetting(const QString& path)
    {
        InsertSetting r;
        EXPECT_TRUE(ReadInsertSettingFile(path, r));
        return r;
    }
    static void Write(const QString& path, const InsertSetting& r) { ASSERT_TRUE(WriteInsertSettingFile(path, r)); }
    // Zero but for numbers the dialog takes (a scale of 0 is refused).
    static InsertSetting Record()
    {
        InsertSetting r{};
        r.scaleX = r.scaleY = r.scaleZ = 1;
        return r;
    }

    // The same of another dialog than the fixture's.
    template <class T> static T* In(const QDialog& dialog, const char* name)
    {
        T* w = dialog.findChild<T*>(QLatin1String(name));
        EXPECT_TRUE(w) << name;
        return w;
    }
    // The note a refused text of the field leaves.
    static QString Note(const char* label, int bytes)
    {
        const QString field = QCoreApplication::translate("CBlockInsertSettingDlg", label).remove(u':').remove(QChar(0xFF1A));
        return g_messageTable.Format(MSG_TEXT_BEYOND_FIELD, field.trimmed(), QString::number(bytes));
    }

    CBlockInsertSettingDlg dlg;
    QStringList messages;
    QTemporaryDir m_dir;
    ui::MessageBoxAnswerer m_old;
};

TEST_F(InsertSettingDialog, ANewBlockFollowsTheBomNameAndWritesBothRecords)
{
    const pipetest::SystemLanguage system("zh_TW.UTF-8");  // new records hold Big5
    dlg.InitDialog();
    // Both "Same With BOM Name" boxes set: the script and the mark text follow the name.
    EXPECT_TRUE(Check("scriptSameCheck")->isChecked());
    EXPECT_TRUE(Check("textSameCheck")->isChecked());
    EXPECT_FALSE(Edit("scriptEdit")->isEnabled());
    EXPECT_FALSE(Edit("textEdit")->isEnabled());
    EXPECT_FALSE(Edit("idEdit")->isEnabled());
    EXPECT_FALSE(Child<QPushButton>("wizardButton")->isEnabled());

    Check("bomCheck")->click();
    EXPECT_TRUE(Edit("idEdit")->isEnabled());
    EXPECT_FALSE(Child<QPushButton>("wizardButton")->isEnabled());  // no BOM program
    Edit("nameEdit")->setText(QStringLiteral("管 Pipe"));
    EXPECT_EQ(Edit("scriptEdit")->text(), QStringLiteral("管 Pipe"));
    EXPECT_EQ(Edit("textEdit")->text(), QStringLiteral("管 Pipe"));

    // The BOM record needs an ID.
    EXPECT_FALSE(PressOk());
    EXPECT_EQ(messages, QStringList({g_messageTable.Get(152)}));
    EXPECT_FALSE(QFile::exists(dlg.m_bidPath));
    EXPECT_FALSE(QFile::exists(dlg.m_bomPath));

    Edit("idEdit")->setText("A1");
    ASSERT_TRUE(PressOk());
    // The dialog's first values are not all default: nothing asked for, rotation 0, scale 1.
    const InsertSetting r = ReadSetting(dlg.m_bidPath);
    EXPECT_EQ(TextFieldText(r.script), QStringLiteral("管 Pipe"));
    EXPECT_EQ(TextFieldText(r.text), QStringLiteral("管 Pipe"));
    EXPECT_EQ(std::tie(r.askAngle, r.askScale, r.useDwgData, r.uniformScale, r.showText, r.textAlign),
              std::make_tuple(0, 0, 1, 1, 0, 0));
    EXPECT_EQ(std::tie(r.angle, r.scaleX, r.scaleY, r.scaleZ, r.textHeight), std::make_tuple(0.0, 1.0, 1.0, 1.0, 10.0));
    QByteArray bom(512, '\0');
    bom.replace(0, 2, "A1");
    windowsrecord::Put(bom, 128, QStringLiteral("管 Pipe"), os::CP_BIG5);
    EXPECT_EQ(ReadAll(dlg.m_bomPath), bom);
}

// Under each system, a new .bom holds its code page: 127 bytes of a name are 63 Chinese characters
// and one ASCII character more in Big5 or GBK, 42 and one more in UTF-8 (a Western code page lacks
// them). What is typed beyond is refused with the note, and OK writes what the edits show.
TEST_F(InsertSettingDialog, BomTextsHoldTheRecordsBytesAndRefuseTheRest)
{
    const struct {
        const char* system;
        int codePage;
        int width;  // bytes of a character
    } systems[] = {{"zh_TW.UTF-8", os::CP_BIG5, 2}, {"zh_CN.UTF-8", os::CP_GBK, 2}, {"C", os::CP_UTF8, 3}};
    const QString chinese = windowsrecord::Cycle(QStringLiteral("許功蓋回英"), 128);
    for (const auto& s : systems) {
        SCOPED_TRACE(s.system);
        const pipetest::SystemLanguage system(s.system);
        QFile::remove(dlg.m_bomPath);
        const auto opened = Opened();
        CBlockInsertSettingDlg& d = *opened;
        for (const char* check : {"bomCheck", "scriptSameCheck", "textSameCheck"})
            In<QCheckBox>(d, check)->click();
        In<QLineEdit>(d, "idEdit")->setText("A1");
        const QLabel* note = In<QLabel>(d, "note");
        const int name = 127 / s.width, memo = 255 / s.width;  // characters that fit
        dialogtest::KeyClicks(In<QLineEdit>(d, "nameEdit"), chinese.left(name) + "A");  // 127 bytes: N
        EXPECT_TRUE(note->isHidden());
        dialogtest::KeyClicks(In<QLineEdit>(d, "nameEdit"), "B");  // N + 1
        EXPECT_EQ(In<QLineEdit>(d, "nameEdit")->text(), chinese.left(name) + "A");
        EXPECT_FALSE(note->isHidden());
        EXPECT_EQ(note->text(), Note("Name:", 127));
        dialogtest::KeyClicks(In<QLineEdit>(d, "memoEdit"), chinese.left(memo) + "AB");
        const QString memoKept = chinese.left(memo) + (s.width == 2 ? "A" : "");  // 255 bytes
        EXPECT_EQ(In<QLineEdit>(d, "memoEdit")->text(), memoKept);
        ASSERT_TRUE(PressOk(d));
        QByteArray bom(512, '\0');
        bom.replace(0, 2, "A1");
        windowsrecord::Put(bom, 128, chinese.left(name) + "A", s.codePage);
        windowsrecord::Put(bom, 256, memoKept, s.codePage);
        EXPECT_EQ(ReadAll(dlg.m_bomPath), bom);
    }
}

// A .bom and a .bid written on a Traditional Chinese Windows workstation (Big5: a name of 63
// characters, a memo of 127, a script of 63, a mark text of 31), opened and confirmed with OK as
// they are: the same bytes under every system. Under Traditional Chinese the edits show every
// character, and no note claims that something typed was cut.
TEST_F(InsertSettingDialog, RecordsWrittenOnWindowsComeBackByteForByte)
{
    const windowsrecord::BomRecord bom = windowsrecord::Big5BomRecord();
    const QString script = windowsrecord::Cycle(QStringLiteral("回英許功蓋"), 63);
    const QString text = windowsrecord::Cycle(QStringLiteral("英回"), 31);
    InsertSetting r = Record();
    r.trim = 1;
    r.showText = 1;
    r.textHeight = 2.5;
    QByteArray bid(reinterpret_cast<const char*>(&r), sizeof r);
    windowsrecord::Put(bid, 0, script, os::CP_BIG5);
    windowsrecord::Put(bid, 324, text, os::CP_BIG5);
    for (const char* language : pipetest::kAllSystems) {
        SCOPED_TRACE(language);
        const pipetest::SystemLanguage system(language);
        for (const auto& [path, bytes] : {std::pair{dlg.m_bidPath, bid}, {dlg.m_bomPath, bom.bytes}}) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
        }
        const auto opened = Opened();
        CBlockInsertSettingDlg& d = *opened;
        if (language == std::string("zh_TW.UTF-8")) {
            EXPECT_EQ(In<QLineEdit>(d, "nameEdit")->text(), bom.name);
            EXPECT_EQ(In<QLineEdit>(d, "memoEdit")->text(), bom.memo);
            EXPECT_EQ(In<QLineEdit>(d, "scriptEdit")->text(), script);
            EXPECT_EQ(In<QLineEdit>(d, "textEdit")->text(), text);
        }
        EXPECT_TRUE(In<QLabel>(d, "note")->isHidden());
        ASSERT_TRUE(PressOk(d));
        EXPECT_EQ(ReadAll(dlg.m_bomPath), bom.bytes);
        EXPECT_EQ(ReadAll(dlg.m_bidPath), bid);
    }
}

// The script and the mark text hold 127 and 63 bytes of a new record's code page. Typed beyond,
// or copied from the BOM name with "Same With BOM Name", they keep what fits and the note says so;
// OK writes what they show.
TEST_F(InsertSettingDialog, ScriptAndMarkTextHoldTheirBytesWithTheNote)
{
    const struct {
        const char* system;
        int codePage;
        int width;
    } systems[] = {{"zh_TW.UTF-8", os::CP_BIG5, 2}, {"zh_CN.UTF-8", os::CP_GBK, 2}, {"C", os::CP_UTF8, 3}};
    const QString chinese = windowsrecord::Cycle(QStringLiteral("許功蓋回英"), 64);
    for (const auto& s : systems)
        for (const int typed : {50, 64}) {
            SCOPED_TRACE(std::string(s.system) + " " + std::to_string(typed) + " characters");
            const pipetest::SystemLanguage system(s.system);
            QFile::remove(dlg.m_bidPath);
            QFile::remove(dlg.m_bomPath);
            const auto opened = Opened();
            CBlockInsertSettingDlg& d = *opened;
            In<QCheckBox>(d, "showTextCheck")->click();
            In<QCheckBox>(d, "scriptSameCheck")->click();  // the script is typed, the mark text follows the name
            const QLabel* note = In<QLabel>(d, "note");
            dialogtest::KeyClicks(In<QLineEdit>(d, "scriptEdit"), chinese.left(typed));
            const QString script = chinese.left(std::min(typed, 127 / s.width));
            EXPECT_EQ(In<QLineEdit>(d, "scriptEdit")->text(), script);
            EXPECT_EQ(note->isHidden(), script.size() == typed);
            if (!note->isHidden()) {
                EXPECT_EQ(note->text(), Note("Script:", 127));
            }

            In<QCheckBox>(d, "bomCheck")->click();
            In<QLineEdit>(d, "idEdit")->setText("A1");
            dialogtest::KeyClicks(In<QLineEdit>(d, "nameEdit"), chinese.left(42));
            const QString text = chinese.left(63 / s.width);
            EXPECT_EQ(In<QLineEdit>(d, "textEdit")->text(), text);
            EXPECT_EQ(note->text(), Note("Text:", 63));

            ASSERT_TRUE(PressOk(d));
            const QByteArray bid = ReadAll(dlg.m_bidPath);
            const QByteArray scriptBytes = windowsrecord::Encoded(script, s.codePage);
            const QByteArray textBytes = windowsrecord::Encoded(text, s.codePage);
            EXPECT_EQ(bid.mid(0, 128), scriptBytes + QByteArray(128 - scriptBytes.size(), '\0'));
            EXPECT_EQ(bid.mid(324, 64), textBytes + QByteArray(64 - textBytes.size(), '\0'));
        }
}

TEST_F(InsertSettingDialog, OkDeletesAllDefaultSettingsAndAnUnmarkedBom)
{
    InsertSetting r = Record();
    r.useDwgData = 1;
    r.askAngle = 1;
    r.askScale = 1;
    r.uniformScale = 0;  // these three do not count
    SetTextField(r.layer, "WALL");
    r.color = 5;
    Write(dlg.m_bidPath, r);
    ASSERT_TRUE(WriteBomRecordFile(dlg.m_bomPath, MakeBomTag("A1", "n", "m")));
    dlg.InitDialog();
    Check("bomCheck")->click();  // off
    ASSERT_TRUE(PressOk());
    EXPECT_FALSE(QFile::exists(dlg.m_bidPath));
    EXPECT_FALSE(QFile::exists(dlg.m_bomPath));
}

TEST_F(InsertSettingDialog, MarkTextPositionAndNumbers)
{
    dlg.InitDialog();
    Check("showTextCheck")->click();
    Check("textSameCheck")->click();  // off: the text is typed
    EXPECT_TRUE(Edit("textEdit")->isEnabled());
    EXPECT_TRUE(Child<QRadioButton>("positionRadio0")->isEnabled());
    Edit("textEdit")->setText(QString(100, u'x'));
    EXPECT_EQ(Edit("textEdit")->text(), QString(63, u'x'));  // what the record holds, and the note
    EXPECT_EQ(Child<QLabel>("note")->text(), Note("Text:", 63));
    for (int i = 0; i < 8; ++i) {
        Child<QRadioButton>(QStringLiteral("positionRadio%1").arg(i).toLatin1())->click();
        EXPECT_EQ(Edit("textAngleEdit")->text(), QString::number(45 * i));
    }

    // Out of range: refused with the framework's message, the dialog stays.
    Edit("textAngleEdit")->setText("360");
    EXPECT_FALSE(PressOk());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains("359")) << messages[0].toStdString();
    Edit("textAngleEdit")->setText("359");
    ASSERT_TRUE(PressOk());
    const InsertSetting r = ReadSetting(dlg.m_bidPath);
    EXPECT_EQ(TextFieldText(r.text), QString(63, u'x'));
    EXPECT_EQ(r.textAngle, 359.0);
    EXPECT_EQ(r.showText, 1);

    // The rotation's spin: up stops at 359, down only from 1 and more.
    const struct {
        const char* from;
        bool up;
        const char* to;
    } spins[] = {{"358.5", true, "359.5"}, {"359.5", true, "359.5"}, {"0.5", false, "0.5"}, {"1", false, "0"}};
    for (const auto& s : spins) {
        Edit("angleEdit")->setText(s.from);
        s.up ? dlg.OnAngleLineUp() : dlg.OnAngleLineDown();
        EXPECT_EQ(Edit("angleEdit")->text(), s.to) << s.from;
    }
}

TEST_F(InsertSettingDialog, TheScaleAndRotationRules)
{
    dlg.InitDialog();
    EXPECT_TRUE(Edit("scaleXEdit")->isEnabled());
    EXPECT_FALSE(Edit("scaleYEdit")->isEnabled());  // equal scales
    Check("uniformCheck")->click();
    EXPECT_TRUE(Edit("scaleYEdit")->isEnabled() && Edit("scaleZEdit")->isEnabled());
    Check("askScaleCheck")->click();
    for (const char* name : {"scaleXEdit", "scaleYEdit", "scaleZEdit"})
        EXPECT_FALSE(Edit(name)->isEnabled()) << name;
    EXPECT_FALSE(Check("uniformCheck")->isEnabled());
    Check("askAngleCheck")->click();
    EXPECT_FALSE(Edit("angleEdit")->isEnabled());
    Edit("scaleXEdit")->setText("0");  // below 1e-06
    EXPECT_FALSE(PressOk());
    EXPECT_EQ(messages.size(), 1);
}

TEST_F(InsertSettingDialog, FolderDefaultsHaveNoScriptMarkTextOrBom)
{
    InsertSetting r = Record();
    r.useDwgData = 1;
    r.showText = 1;
    r.trim = 1;
    Write(dlg.m_bidPath, r);
    dlg.m_blockName = g_messageTable.Get(144).toLower();
    dlg.m_bomPath.clear();
    dlg.InitDialog();
    for (const char* name : {"showTextCheck", "bomCheck", "scriptSameCheck", "textSameCheck"})
        EXPECT_FALSE(Check(name)->isEnabled()) << name;
    EXPECT_FALSE(Edit("scriptEdit")->isEnabled());
    EXPECT_FALSE(Check("showTextCheck")->isChecked());
    ASSERT_TRUE(PressOk());
    EXPECT_EQ(ReadSetting(dlg.m_bidPath).showText, 0);
    EXPECT_EQ(ReadSetting(dlg.m_bidPath).trim, 1);
}

TEST_F(InsertSettingDialog, AFailedSaveKeepsTheDialogOpen)
{
    InsertSetting old = Record();
    old.trim = 1;
    Write(dlg.m_bidPath, old);
    dlg.InitDialog();
    Check("explodeCheck")->click();
    // The file cannot be replaced: its folder is gone.
    const QString good = dlg.m_bidPath;
    dlg.m_bidPath = Path("gone/block.bid");
    EXPECT_FALSE(PressOk());
    const QByteArray path = dlg.m_bidPath.toUtf8();
    EXPECT_EQ(messages,
              QStringList({QString::asprintf(g_messageTable.Get(MSG_SETTING_NOT_SAVED).toUtf8().constData(), path.constData())}));
    // Once it can be written, OK goes through.
    dlg.m_bidPath = good;
    ASSERT_TRUE(PressOk());
    EXPECT_EQ(ReadSetting(good).explode, 1);
    EXPECT_EQ(ReadSetting(good).trim, 1);
}

TEST_F(InsertSettingDialog, TheListsStartOnTheStoredNames)
{
    cad::Document* doc = cad::documentManager().createNewDocument();
    {
        cad::DocumentLock lock(doc);
        cad::ObjectPtr<cad::LayerTable> table(doc->database()->layerTableId(), cad::OpenMode::ForWrite);
        for (const char* name : {"Wall", "Window"}) {
            auto* layer = new cad::LayerTableRecord;
            layer->setName(name);
            ASSERT_EQ(table->add(layer), cad::Es::eOk);
            layer->close();
        }
    }
    const struct {
        const char* stored;
        QString selected;
    } cases[] = {{"wi", "WINDOW"}, {"", "WALL"}, {"0", "0"}, {"roof", "0"}};
    for (const auto& c : cases) {
        InsertSetting r = Record();
        r.trim = 1;
        SetTextField(r.layer, c.stored);
        Write(dlg.m_bidPath, r);
        CBlockInsertSettingDlg dialog;
        dialog.m_bidPath = dlg.m_bidPath;
        dialog.InitDialog();
        EXPECT_EQ(dialog.findChild<QComboBox*>("layerList")->currentText(), c.selected) << c.stored;
    }
}

TEST_F(InsertSettingDialog, AWizardThatDidNotStartChangesNothing)
{
    const int32_t installed = g_bomProgramInstalled;
    const QString program = g_bomProgramPath;
    g_bomProgramInstalled = 1;
    g_bomProgramPath = Path("missing-program");
    ASSERT_TRUE(WriteBomRecordFile(dlg.m_bomPath, MakeBomTag("A1", "n", "m")));
    dlg.InitDialog();
    EXPECT_TRUE(Child<QPushButton>("wizardButton")->isEnabled());
    Child<QPushButton>("wizardButton")->click();
    EXPECT_TRUE(Edit("idEdit")->isEnabled());
    EXPECT_EQ(Edit("idEdit")->text(), "A1");
    g_bomProgramInstalled = installed;
    g_bomProgramPath = program;
}

}  // namespace
