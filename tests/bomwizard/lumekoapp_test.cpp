// What lies behind the module's Lisp functions: the paths and names the wizard takes, the .BOM
// record a routine reads (the BOM program asked for a temporary ID), and the BOM program's part
// in the dialog.
#include "wizardtest.h"

#include "../support/dialogscript.h"
#include "bar/app/globals.h"
#include "bar/base/pathutils.h"
#include "bar/base/registrykey.h"
#include "bomwizard/lumekoapp.h"
#include "os/registry.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>

using namespace wizardtest;

namespace {

// The BOM program stand-in: records its argument, answers "REAL-7" / "Pipe" / "" in the
// exchange file.
class FakeBomProgram {
public:
    // Tests the functions behind the module's Lisp entry points: BomPathOf, the argument checks
    // and dialog of RunLumekoWizard, how ReadXDataRecord reads .BOM records, and the dialog's
    // wizard button. FakeBomProgram writes an executable shell script into its temporary folder
    // and registers its path under kKey, then calls ReadOrdavexPath. The script logs the first two
    // characters of its argument. It strips those two characters to get a file path and writes
    // three zero-padded fields there, 128, 128 and 256 bytes long. The destructor deletes the key
    // and reads the path again.
    FakeBomProgram()
    {
        m_program = m_dir.path() + "/Ordavex.exe";
        WriteAll(m_program, "#!/bin/sh\n"
                            "echo \"$1\" | cut -c1-2 >> '" + Log().toUtf8() + "'\n"
                            "f=\"${1#-?}\"\n"
                            "{ printf 'REAL-7'; head -c 122 /dev/zero; printf 'Pipe'; head -c 124 /dev/zero;"
                            " head -c 256 /dev/zero; } > \"$f\"\n");
        QFile::setPermissions(m_program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        Install(m_program);
    }
    ~FakeBomProgram()
    {
        os::RegDeleteTree(os::HKEY_LOCAL_MACHINE, kKey);
        ReadOrdavexPath();
    }
    // Install registers any path it is given; the button test uses this to register a folder as
    // the program.
    static void Install(const QString& program)
    {
        CRegistryKey key;
        key.Create(os::HKEY_LOCAL_MACHINE, kKey);
        key.SetString(QStringLiteral("APP_PATH"), program);
        // Every change to the key in this file is followed by ReadOrdavexPath before a dialog or a
        // read depends on it.
        ReadOrdavexPath();
    }
    QString Log() const { return m_dir.path() + "/calls.log"; }
    QByteArray Calls() const { return ReadAll(Log()); }

    static inline const QString kKey = QStringLiteral("SOFTWARE\\TOLVEN\\VTLORDVX");

private:
    QTemporaryDir m_dir;
    QString m_program;
};

// Writes the raw bytes of the BomTag struct, so the file has exactly the struct's layout.
void WriteRecord(const QString& path, const QString& id, const QString& name, const QString& memo)
{
    const BomTag record = MakeBomTag(id, name, memo);
    WriteAll(path, QByteArray(reinterpret_cast<const char*>(&record), sizeof record));
}

}  // namespace

TEST(LumekoPaths, TheBomFileReplacesTheFileNamesExtensionOnly)
{
    // Only the part after the file name's last dot is replaced, so dots in folders and earlier in
    // the name stay, and a name with no dot gets .BOM appended.
    const std::pair<const char*, const char*> cases[] = {
        {"/data/item.lsp", "/data/item.BOM"},
        {"/d/my.dir/item.lsp", "/d/my.dir/item.BOM"},
        {"/d/my.dir/item", "/d/my.dir/item.BOM"},
        {"/d/item.v2.lsp", "/d/item.v2.BOM"},
    };
    for (const auto& [lisp, bom] : cases)
        EXPECT_EQ(BomPathOf(QString::fromLatin1(lisp)), QString::fromLatin1(bom)) << lisp;
}

TEST(LumekoPaths, RefusedWithoutADialog)
{
    // The script has no steps, so any dialog fails the test, and Opened counts the dialogs that
    // appeared.
    dialogtest::DialogScript none;  // any dialog fails the test
    // Each of these cases is refused: a path that is not absolute or has no dot, or a name that is
    // empty or a number, or that holds blanks, quotes, parentheses, a semicolon or control
    // characters.
    const std::pair<const char*, const char*> cases[] = {
        {"data/item.lsp", "tvdraw"},  // not absolute
        {"/data/item", "tvdraw"},     // no full stop
        {"", "tvdraw"},
        {"/data/item.lsp", ""},
        {"/data/item.lsp", " "},
        {"/data/item.lsp", "two words"},
        {"/data/item.lsp", "(x)"},
        {"/data/item.lsp", "a\"b"},
        {"/data/item.lsp", "it's"},
        {"/data/item.lsp", "a;b"},
        {"/data/item.lsp", "tab\there"},
        {"/data/item.lsp", "new\nline"},
        {"/data/item.lsp", "123"},
        {"/data/item.lsp", "1.5"},
    };
    for (const auto& [path, name] : cases)
        EXPECT_FALSE(RunLumekoWizard(QString::fromLatin1(path), QString::fromLatin1(name))) << path << " " << name;
    EXPECT_EQ(none.Opened(), 0);
}

TEST(LumekoPaths, OpensTheWizardForBackslashPathsAndAnswersItsEnd)
{
    QTemporaryDir dir;
    // The path is given with backslashes, and the first dialog step checks that it arrives with
    // forward slashes.
    const QString windowsStyle = QString(dir.path() + "/item.lsp").replace(u'/', u'\\');
    dialogtest::DialogScript script;
    script
        .Then<CLumekoDlg>([&](CLumekoDlg& d) {
            EXPECT_EQ(d.LispPath(), dir.path() + "/item.lsp");
            EXPECT_EQ(d.BomPath(), dir.path() + "/item.BOM");
            EXPECT_EQ(d.FunctionName(), u"tvdraw");
            d.reject();
        })
        .Then<CLumekoDlg>([](CLumekoDlg& d) { d.accept(); });
    // A rejected dialog returns false and writes nothing; an accepted one writes both the .lsp and
    // the .BOM file.
    EXPECT_FALSE(RunLumekoWizard(windowsStyle, QStringLiteral("tvdraw")));
    EXPECT_FALSE(QFile::exists(dir.path() + "/item.lsp"));
    EXPECT_TRUE(RunLumekoWizard(windowsStyle, QStringLiteral("tvdraw")));
    EXPECT_TRUE(QFile::exists(dir.path() + "/item.lsp"));
    EXPECT_TRUE(QFile::exists(dir.path() + "/item.BOM"));
}

TEST(XDataRecord, TheTemporaryIdIsResolvedByTheBomProgramOnEveryRead)
{
    FakeBomProgram program;
    QTemporaryDir dir;
    const QString marked = dir.path() + "/marked.BOM", plain = dir.path() + "/plain.BOM";
    // This marker is lower case, unlike the table's upper-case TempIdMarker, and is still
    // recognised.
    WriteRecord(marked, QStringLiteral("_vtlordvx_tmp_id_"), QStringLiteral("Temp"), QStringLiteral("m"));
    WriteRecord(plain, QStringLiteral("P-1"), QStringLiteral("Plain"), QStringLiteral("memo"));
    const QByteArray markedBytes = ReadAll(marked);

    // Two reads give two -R calls in the log, so the answer is fetched again on every read.
    for (int read = 0; read < 2; ++read)
        EXPECT_EQ(ReadXDataRecord(marked), QStringList({"REAL-7", "Pipe", ""}));
    EXPECT_EQ(program.Calls(), "-R\n-R\n");
    EXPECT_EQ(ReadAll(marked), markedBytes);  // the file keeps the marker

    EXPECT_EQ(ReadXDataRecord(plain), QStringList({"P-1", "Plain", "memo"}));
    // A missing file gives three empty fields and no program call, as the unchanged log shows.
    EXPECT_EQ(ReadXDataRecord(dir.path() + "/none.BOM"), QStringList({"", "", ""}));
    EXPECT_EQ(program.Calls(), "-R\n-R\n");
}

TEST(WizardButton, FillsTheBomTextsFromTheBomProgram)
{
    QTemporaryDir dir;
    {
        // No BOM program: the button is off.
        os::RegDeleteTree(os::HKEY_LOCAL_MACHINE, FakeBomProgram::kKey);
        // With the key gone, button 292 is disabled.
        ReadOrdavexPath();
        CLumekoDlg dialog(dir.path() + "/a.lsp", dir.path() + "/a.BOM", QStringLiteral("fn"));
        EXPECT_FALSE(Control<QPushButton>(dialog, 292)->isEnabled());
    }
    {
        FakeBomProgram program;
        CLumekoDlg dialog(dir.path() + "/a.lsp", dir.path() + "/a.BOM", QStringLiteral("fn"));
        auto* wizard = Control<QPushButton>(dialog, 292);
        ASSERT_TRUE(wizard->isEnabled());
        // The click runs the program with -D, fills fields 237 and 238 from its answer, and
        // disables all three text fields.
        wizard->click();
        EXPECT_EQ(program.Calls(), "-D\n");
        EXPECT_EQ(Control<QLineEdit>(dialog, 237)->text(), u"REAL-7");
        EXPECT_EQ(Control<QLineEdit>(dialog, 238)->text(), u"Pipe");
        for (int id : {237, 238, 239})
            EXPECT_FALSE(Control<QLineEdit>(dialog, id)->isEnabled());
    }
    {
        // The program is registered but cannot start: the texts stay editable.
        const QString folder = dir.path() + "/NotAProgram.exe";
        ASSERT_TRUE(QDir().mkpath(folder));
        // A folder registered as the program cannot start, so the text typed stays and the fields
        // stay editable.
        FakeBomProgram::Install(folder);
        CLumekoDlg dialog(dir.path() + "/a.lsp", dir.path() + "/a.BOM", QStringLiteral("fn"));
        Control<QLineEdit>(dialog, 237)->setText(QStringLiteral("typed"));
        Control<QPushButton>(dialog, 292)->click();
        EXPECT_EQ(Control<QLineEdit>(dialog, 237)->text(), u"typed");
        for (int id : {237, 238, 239})
            EXPECT_TRUE(Control<QLineEdit>(dialog, id)->isEnabled());
        // No FakeBomProgram owns this registration, so its key is removed here.
        os::RegDeleteTree(os::HKEY_LOCAL_MACHINE, FakeBomProgram::kKey);
        ReadOrdavexPath();
    }
}
