// The launchers of outside programs: exact argument vectors, the waits, the BOM exchange file and
// the mail command file. The programs are small scripts that record what they were given.
#include "../support/pipedrawings.h"
#include "../support/windowsrecord.h"
#include "bar/app/globals.h"
#include "bar/base/pathutils.h"
#include "bar/base/registrykey.h"
#include "bar/drawing/bomtag.h"
#include "bar/drawing/launchers.h"
#include "bar/texts/messagetable.h"
#include "ui/messagebox.h"

#include "os/paths.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Gives QByteArray() when the file cannot be opened, so a record that was never written compares
// unequal to any written content.
QByteArray ReadLauncherFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class Launchers : public ::testing::Test {
protected:
    // The module folder is moved into the temporary folder under a name with a space, so every
    // launcher must pass paths as single arguments. TVTLSYS is made because the helper programs
    // are looked for there.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        m_oldModuleFolder = GetModuleFolder();
        SetModuleFolder(dir.filePath("plug in"));
        QDir().mkpath(GetModuleFolder() + "TVTLSYS");
        m_oldProgram = g_bomProgramPath;
    }
    void TearDown() override
    {
        // Both globals are put back, and the two registry keys that the estimation test creates
        // are deleted, also when that test failed partway.
        SetModuleFolder(m_oldModuleFolder);
        g_bomProgramPath = m_oldProgram;
        CRegistryKey key;
        key.DeleteKey(os::HKEY_LOCAL_MACHINE, "SOFTWARE\\TOLVEN\\KVAB41");
        key.DeleteKey(os::HKEY_LOCAL_MACHINE, "SOFTWARE\\TOLVEN\\KVAL41");
    }

    // A program that records its arguments (NUL-separated, its own path first) and its working
    // folder, then runs `more` (shell lines; $1 is its first argument).
    QString FakeProgram(const QString& path, const QString& more = {})
    {
        // The script overwrites the argv and cwd records on each run, so they always show the
        // latest launch. The .exe name is only a file name; the owner-execute bit is what lets it
        // run.
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // The record paths are put inside single quotes, so paths with spaces reach the shell
        // whole.
        f.write(QStringLiteral("#!/bin/sh\nprintf '%s\\0' \"$0\" \"$@\" > '%1'\npwd > '%2'\n%3\n")
                    .arg(Record("argv"), Record("cwd"), more)
                    .toUtf8());
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }
    QString Record(const QString& name) const { return dir.filePath(name); }
    QStringList Arguments() const
    {
        QByteArray bytes = ReadLauncherFile(Record("argv"));
        // Drops the NUL written after the last argument, so the split gives no empty last item:
        // "a\0b\0" becomes "a\0b", which gives {a, b}.
        bytes.chop(1);
        QStringList args;
        for (const QByteArray& a : bytes.split('\0'))
            args << QString::fromUtf8(a);
        // A missing record gives an empty list, which tells "did not run" apart from a run with
        // one empty argument.
        return bytes.isNull() ? QStringList() : args;
    }
    QStringList ExchangeFilesLeft() const
    {
        // Exchange files are made in the private folder under names starting with BOM; the tests
        // check that the launcher removes them.
        return QDir(os::privateFolder()).entryList({"BOM*"}, QDir::Files);
    }

    QTemporaryDir dir;

private:
    QString m_oldModuleFolder;
    QString m_oldProgram;
};

TEST_F(Launchers, OrdavexExchangesTheRecordThroughAFile)
{
    // ${1#-?} strips the two-character flag (-D or -R) from the first argument to get the exchange
    // file path. The script copies what it was sent to the exchange record, then writes the
    // prepared reply over the file.
    g_bomProgramPath = FakeProgram(dir.filePath("Program Files/Ordavex/ordavex.exe"),
                                   QStringLiteral("cp \"${1#-?}\" '%1'\ncp '%2' \"${1#-?}\"")
                                       .arg(Record("exchange"), Record("reply")));
    QFile reply(Record("reply"));
    ASSERT_TRUE(reply.open(QIODevice::WriteOnly));
    // The reply holds the raw bytes of a BomTag, the form the launcher reads back.
    const BomTag answer = MakeBomTag("Z9", QStringLiteral("閥"), "new memo");
    reply.write(reinterpret_cast<const char*>(&answer), sizeof answer);
    reply.close();

    QString id = "A1", name = "Pipe", memo;
    EXPECT_TRUE(RunOrdavexWizard(id, name, memo));
    const QStringList args = Arguments();
    ASSERT_EQ(args.size(), 2);
    EXPECT_EQ(args[0], g_bomProgramPath);
    ASSERT_TRUE(args[1].startsWith("-D" + os::privateFolder() + "BOM")) << args[1].toStdString();
    const QByteArray sent = ReadLauncherFile(Record("exchange"));
    // Expected record: 512 zero bytes with the id at offset 0 and the name at 128. The memo is
    // empty, so its field stays zero.
    QByteArray expected(512, '\0');
    expected.replace(0, 2, "A1");
    expected.replace(128, 4, "Pipe");
    EXPECT_EQ(sent, expected);
    EXPECT_EQ(id, "Z9");
    EXPECT_EQ(name, QStringLiteral("閥"));
    EXPECT_EQ(memo, "new memo");
    // The launcher must remove its exchange file once it has read the reply.
    EXPECT_TRUE(ExchangeFilesLeft().isEmpty());

    // The input mode has its own flag.
    RunOrdavexInput(id, name, memo);
    // Input mode passes -R where the wizard passes -D, followed by the same kind of exchange path.
    EXPECT_TRUE(Arguments().value(1).startsWith("-R" + os::privateFolder() + "BOM"));
}

// The exchange file is a BOM record as the program's own system writes it: in the system's code
// page. A text the program gives back as it was sent is the text sent, also where its bytes would
// read otherwise on their own (禮 and 簡 are Big5 bytes that are UTF-8 as well).
TEST_F(Launchers, OrdavexExchangesTextsInTheSystemsCodePage)
{
    // This program only copies the exchange file and changes nothing, so the launcher reads back
    // exactly what it sent.
    g_bomProgramPath = FakeProgram(dir.filePath("ordavex.exe"), QStringLiteral("cp \"${1#-?}\" '%1'").arg(Record("exchange")));
    const QString name = QStringLiteral("禮簡"), memo = QStringLiteral("許功蓋");
    // For each language the record is expected in that system's code page: Big5 for zh_TW and GBK
    // for zh_CN.
    for (const auto& [language, codePage] : {std::pair{"zh_TW.UTF-8", os::CP_BIG5}, {"zh_CN.UTF-8", os::CP_GBK}}) {
        SCOPED_TRACE(language);
        const pipetest::SystemLanguage system(language);
        QString id = "A1", n = name, m = memo;
        ASSERT_TRUE(RunOrdavexWizard(id, n, m));
        QByteArray sent(512, '\0');
        sent.replace(0, 2, "A1");
        // windowsrecord::Put writes each text at its record offset in the given code page, as the
        // program's own system would.
        windowsrecord::Put(sent, 128, name, codePage);
        windowsrecord::Put(sent, 256, memo, codePage);
        EXPECT_EQ(ReadLauncherFile(Record("exchange")), sent);
        // The bytes came back unchanged, so they must decode to the original texts and not to what
        // the same bytes read as in UTF-8.
        EXPECT_EQ(QStringList({id, n, m}), QStringList({"A1", name, memo}));
    }
}

TEST_F(Launchers, OrdavexAnswersTrueUnlessTheWizardCouldNotStart)
{
    // The program deletes the exchange file, so there is no reply to read: the fields stay as they
    // were, yet the answer is still true.
    g_bomProgramPath = FakeProgram(dir.filePath("ordavex.exe"), "rm \"${1#-?}\"");
    QString id = "A1", name = "Pipe", memo = "m";
    EXPECT_TRUE(RunOrdavexWizard(id, name, memo));
    EXPECT_EQ(QStringList({id, name, memo}), QStringList({"A1", "Pipe", "m"}));

    // With no program file, only the wizard answers false; input, maintenance and pack still
    // answer true and leave the fields as they were.
    g_bomProgramPath = dir.filePath("missing.exe");
    EXPECT_FALSE(RunOrdavexWizard(id, name, memo));
    EXPECT_TRUE(RunOrdavexInput(id, name, memo));
    EXPECT_EQ(QStringList({id, name, memo}), QStringList({"A1", "Pipe", "m"}));
    EXPECT_TRUE(ExchangeFilesLeft().isEmpty());
    EXPECT_TRUE(RunOrdavex());
    EXPECT_TRUE(RunOrdavexPack());
}

TEST_F(Launchers, CommandLinesBecomeArgumentVectors)
{
    const QString sys = GetModuleFolder() + "TVTLSYS/";
    g_bomProgramPath = FakeProgram(dir.filePath("ordavex.exe"));
    // The icon editor sleeps 0.2 s before touching done, so done existing after the loop shows
    // that the launcher waited for it.
    FakeProgram(sys + "Pixmerl.exe", "sleep 0.2; touch '" + Record("done") + "'");
    FakeProgram(sys + "paint.exe");
    const QString bitmap = dir.filePath("my icons/a b.bmp");

    struct Case {
        const char* what;
        std::function<bool()> run;
        QStringList argv;
    };
    // Each row gives the exact argv, program path first. The bitmap path keeps its spaces as one
    // argument; pack adds -P and maintenance adds nothing.
    const Case cases[] = {
        {"pack", [] { return RunOrdavexPack(); }, {g_bomProgramPath, "-P"}},
        {"maintain", [] { return RunOrdavex(); }, {g_bomProgramPath}},
        {"icon editor", [&] { return RunIconEditor(32, 15, bitmap); }, {sys + "Pixmerl.exe", "32", "15", bitmap}},
        {"paint", [&] { return RunPaint(bitmap); }, {sys + "paint.exe", bitmap}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removing the record first means a launcher that did not run leaves no list from the row
        // before.
        QFile::remove(Record("argv"));
        EXPECT_TRUE(c.run());
        EXPECT_EQ(Arguments(), c.argv);
    }
    // The icon editor is waited for.
    EXPECT_TRUE(QFile::exists(Record("done")));

    // With its program file gone, paint answers false; Pelmora was never created here, so it
    // answers false too.
    QFile::remove(sys + "paint.exe");
    EXPECT_FALSE(RunPaint(bitmap));
    EXPECT_FALSE(RunPelmora(dir.filePath("x")));
}

// While a launcher waits for its program, the host's windows are painted again where they need it
// (the program's window moved over them); the launcher still returns only when the program ended.
TEST_F(Launchers, TheWaitKeepsTheHostPainted)
{
    // The half-second sleep gives the wait time to handle paint events before the program ends.
    FakeProgram(GetModuleFolder() + "TVTLSYS/Pixmerl.exe", "sleep 0.5; touch '" + Record("done") + "'");
    // Each paint records whether the program had already finished when it happened.
    struct Painted : QWidget {
        QStringList seen;
        std::function<QString()> state;
        void paintEvent(QPaintEvent*) override { seen << state(); }
    } host;
    host.state = [&] { return QFile::exists(Record("done")) ? QStringLiteral("after") : QStringLiteral("while"); };
    host.resize(200, 100);
    host.show();
    // Flushes the paints from showing the window, which are then cleared so only paints caused
    // during the launch are counted.
    QCoreApplication::processEvents();
    host.seen.clear();
    host.update();  // the window needs painting as the program starts
    EXPECT_TRUE(RunIconEditor(32, 15, dir.filePath("a.bmp")));
    EXPECT_TRUE(QFile::exists(Record("done")));
    // At least one paint before done existed shows that events were handled during the wait.
    EXPECT_TRUE(host.seen.contains("while")) << host.seen.join(u' ').toStdString();
}

// An icon editor that is missing, or that the loader cannot run (its libraries not found: exit
// status 127), is named in a message box and answers false; one that runs answers true.
TEST_F(Launchers, AnIconEditorThatCannotRunIsReported)
{
    const QString editor = GetModuleFolder() + "TVTLSYS/Pixmerl.exe";
    QStringList boxes;
    // The answerer takes the place of the message box: it records the text and answers IDOK
    // without showing anything. The old answerer is restored at the end.
    const ui::MessageBoxAnswerer old = ui::setMessageBoxAnswerer([&](const ui::MessageBoxRequest& box) {
        boxes << box.text;
        return ui::IDOK;
    });
    const struct {
        const char* what;
        const char* script;  // empty: no program file
        bool runs;
    } cases[] = {
        {"runs", "exit 0", true},
        {"fails on its own", "exit 1", true},
        {"cannot be loaded", "echo 'error while loading shared libraries' >&2; exit 127", false},
        {"missing", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.clear();
        QFile::remove(editor);
        // An empty script means no program file at all, the missing case.
        if (*c.script)
            FakeProgram(editor, c.script);
        // A program that starts and exits with 1 still answers true; only a missing program or
        // exit status 127 gives false.
        EXPECT_EQ(RunIconEditor(16, 15, dir.filePath("a.bmp")), c.runs);
        if (c.runs)
            EXPECT_TRUE(boxes.isEmpty());
        else
            EXPECT_EQ(boxes, QStringList{g_messageTable.Get(MSG_PROGRAM_NOT_RUN).replace("%s", editor)});
    }
    QFile::remove(editor);
    ui::setMessageBoxAnswerer(old);
}

// The editor saves a picture of another size under the item's icon (the user opened another
// bitmap in it): refused as the editor returns, and the file is as it was before, or not there
// when there was none. A picture of the right size stays.
TEST_F(Launchers, AnIconOfAnotherSizeIsRefusedAndTheFileKept)
{
    // Builds the bytes of a BMP file of the given size filled with one colour, in memory.
    const auto bmp = [](int width, int height, QRgb colour) {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(colour);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "BMP");
        return bytes;
    };
    const auto write = [](const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    QStringList boxes;
    const ui::MessageBoxAnswerer old = ui::setMessageBoxAnswerer([&](const ui::MessageBoxRequest& box) {
        boxes << box.text;
        return ui::IDOK;
    });
    // The user's existing icon, already the required 16 × 15.
    const QByteArray mine = bmp(16, 15, qRgb(255, 0, 0));
    const struct {
        const char* what;
        QByteArray saved;     // what the editor saves
        QByteArray before;    // the icon file before; null: none
        QByteArray after;     // null: none
        bool answer;
    } cases[] = {
        {"another size over the user's icon", bmp(32, 32, qRgb(0, 0, 255)), mine, mine, false},
        {"another size as a new icon", bmp(32, 32, qRgb(0, 0, 255)), {}, {}, false},
        {"the right size", bmp(16, 15, qRgb(0, 255, 0)), mine, bmp(16, 15, qRgb(0, 255, 0)), true},
    };
    const QString icon = dir.filePath("my icons/small.bmp");
    QDir().mkpath(dir.filePath("my icons"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.clear();
        QFile::remove(icon);
        if (!c.before.isNull())
            write(icon, c.before);
        write(Record("saved.bmp"), c.saved);
        // The editor's third argument is the bitmap path after width and height, so the fake
        // editor saves its picture there.
        FakeProgram(GetModuleFolder() + "TVTLSYS/Pixmerl.exe", "cp '" + Record("saved.bmp") + "' \"$3\"");
        EXPECT_EQ(RunIconEditor(16, 15, icon), c.answer);
        EXPECT_EQ(QFile::exists(icon), !c.after.isNull());
        EXPECT_EQ(ReadLauncherFile(icon), c.after);
        // A refused picture gives one box naming the required size; an accepted one gives none.
        EXPECT_EQ(boxes, c.answer ? QStringList() : QStringList{"Image Size must be 16 * 15"});
    }
    ui::setMessageBoxAnswerer(old);
}

TEST_F(Launchers, MailCommandFile)
{
    // The fake mail program copies its only argument, the command file, to the mail record before
    // the file is looked at.
    FakeProgram(GetModuleFolder() + "TVTLSYS/Pelmora.exe", "cp \"$1\" '" + Record("mail") + "'");
    WriteMailCommandFile("a@x", "b@x", QStringLiteral("主旨"), "t", QString());
    const QStringList args = Arguments();
    ASSERT_EQ(args.size(), 2);
    EXPECT_EQ(args[0], GetModuleFolder() + "TVTLSYS/Pelmora.exe");
    EXPECT_TRUE(args[1].startsWith(os::privateFolder() + "ml"));
    // Five CRLF-ended lines in UTF-8; the null attachment gives an empty TVTL_MAILATTACH value.
    EXPECT_EQ(ReadLauncherFile(Record("mail")), QStringLiteral("TVTL_MAILTO:a@x\r\nTVTL_MAILCC:b@x\r\nTVTL_MAILSUBJECT:主旨\r\n"
                                                      "TVTL_MAILATTACH:\r\nTVTL_MAILBODY:t\r\n")
                                           .toUtf8());
    // The launcher leaves the command file for the mail program, so the test removes it itself.
    EXPECT_TRUE(QFile::exists(args[1]));  // left for the mail program
    QFile::remove(args[1]);
}

TEST_F(Launchers, EstimationProgramStartsInItsFolderWithoutWaiting)
{
    // With neither registry key present, the program counts as not installed and cannot be run.
    EXPECT_FALSE(IsValumetInstalled());
    EXPECT_FALSE(RunValumet("data.txb"));

    const QString standard = dir.filePath("KV standard/"), light = dir.filePath("KV light/");
    FakeProgram(standard + "KVAB41.EXE", "sleep 0.3; touch '" + Record("late") + "'");
    FakeProgram(light + "KVAL41.EXE");
    CRegistryKey key;
    // The light edition's key alone is enough to count as installed.
    ASSERT_TRUE(key.Create(os::HKEY_LOCAL_MACHINE, "SOFTWARE\\TOLVEN\\KVAL41"));
    ASSERT_TRUE(key.SetString("ApplicationDir", light));
    key.Close();
    EXPECT_TRUE(IsValumetInstalled());
    ASSERT_TRUE(key.Create(os::HKEY_LOCAL_MACHINE, "SOFTWARE\\TOLVEN\\KVAB41"));
    ASSERT_TRUE(key.SetString("ApplicationDir", standard));
    key.Close();

    // Both editions: the standard one.
    EXPECT_TRUE(RunValumet("data.txb"));
    // RunValumet returned before the program's 0.3 s sleep ended, so it did not wait. The loop
    // then polls up to 100 × 50 ms = 5 s for the program to finish before its records are read.
    EXPECT_FALSE(QFile::exists(Record("late")));
    for (int i = 0; i < 100 && !QFile::exists(Record("late")); ++i)
        QThread::msleep(50);
    EXPECT_EQ(Arguments(), (QStringList{standard + "KVAB41.EXE", "data.txb"}));
    // pwd prints the folder without a trailing slash, so the slash ending standard is chopped off
    // before comparing.
    EXPECT_EQ(ReadLauncherFile(Record("cwd")).trimmed(), standard.chopped(1).toUtf8());
}

TEST(ParseSendMailCommand, Forms)
{
    struct Case {
        QString text;
        bool ok;
        int choice;
        QStringList fields;
    };
    // Form: (TVTL_SENDMAIL choice "to" "cc" "subject" "body"), with the command name compared
    // without case and octal escapes decoded. On failure, fields parsed before the fault stay
    // written: an unended body leaves the other three and the choice set, and an unknown command
    // changes nothing.
    const Case cases[] = {
        {R"((TVTL_SENDMAIL 1 "a" "b" "s" "t"))", true, 1, {"a", "b", "s", "t"}},
        {R"((tvtl_sendmail 2 "a@x, c@y" "" "two words" "body"))", true, 2, {"a@x, c@y", "", "two words", "body"}},
        {R"((TVTL_SENDMAIL 1 "a" "b" "s" ""))", true, 1, {"a", "b", "s", ""}},
        {R"((TVTL_SENDMAIL 1 "C:\134new\134e.dwg" "" "say \042hi\042" "l1\012l2"))", true, 1,
         {"C:\\new\\e.dwg", "", "say \"hi\"", "l1\nl2"}},
        {R"((TVTL_SENDMAIL 1 "a" "b" "s" "no end))", false, 1, {"a", "b", "s", "old"}},
        {R"((TVTL_SENDMAIL 0 "a" "b" "s"))", false, 0, {"a", "b", "s", "old"}},
        {R"((TVTL_OTHER 1 "a" "b" "s" "t"))", false, -1, {"old", "old", "old", "old"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // Choice starts at -1 and each field at "old", so the table can show exactly what a
        // failing parse wrote.
        int choice = -1;
        QString to = "old", cc = "old", subject = "old", body = "old";
        EXPECT_EQ(ParseSendMailCommand(c.text, choice, to, cc, subject, body), c.ok);
        EXPECT_EQ(choice, c.choice);
        EXPECT_EQ(QStringList({to, cc, subject, body}), c.fields);
    }
}

}  // namespace
