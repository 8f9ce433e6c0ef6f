#include "bar/drawing/launchers.h"

#include "bar/app/globals.h"
#include "bar/base/pathutils.h"
#include "bar/base/recordfields.h"
#include "bar/base/registrykey.h"
#include "bar/drawing/bomtag.h"
#include "bar/drawing/lisputils.h"
#include "bar/texts/messagetable.h"

#include "os/files.h"
#include "os/paths.h"
#include "os/process.h"
#include "ui/bmpreader.h"
#include "ui/messagebox.h"

#include <QCoreApplication>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

const QString kEstimationStandardKey = QStringLiteral("SOFTWARE\\TOLVEN\\KVAB41");
const QString kEstimationLightKey = QStringLiteral("SOFTWARE\\TOLVEN\\KVAL41");

QString SystemProgram(const QString& name)
{
    return GetModuleFolder() + QStringLiteral("TVTLSYS/") + name;
}

bool WriteAll(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

// The launchers that wait block the host's user until the program has ended, as the dialog or
// command that started it waits; the host's windows go on painting meanwhile (what the program's
// window uncovered is drawn again), and input and timers wait.
os::ProcessResult RunAndWait(const QStringList& argv)
{
    return os::runProgram(argv, QString(), [] {
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers
                                            | QEventLoop::X11ExcludeTimers);
    });
}

// Drops leading white space.
void SkipBlanks(QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    text.remove(0, i);
}

}  // namespace

bool RunOrdavexPack()
{
    // "%s -P": the program and the one argument "-P".
    RunAndWait({g_bomProgramPath, QStringLiteral("-P")});
    return true;
}

bool RunOrdavex()
{
    // "%s": the program alone.
    RunAndWait({g_bomProgramPath});
    return true;
}

bool RunOrdavexExchange(const QString& program, const QString& flag, QString& id, QString& name, QString& memo)
{
    int fd = -1;
    const QString file = os::makeTempFile(os::privateFolder(), QStringLiteral("BOM"), QString(), &fd);
    if (file.isEmpty())
        return false;
    const BomTag record = MakeBomTag(id, name, memo);
    const bool written = WriteAll(fd, QByteArray(reinterpret_cast<const char*>(&record), sizeof record));
    ::close(fd);
    bool started = false;
    if (written) {
        // "%s -D%s": the program and one argument, the flag followed directly by the file's path.
        started = RunAndWait({program, flag + file}).started;
        BomTag answer;
        if (started && QFile::exists(file) && ReadBomRecordFile(file, answer)) {
            // A field the program gave back as it was sent is the caller's text still, which the
            // bytes, read on their own, might take for another.
            auto take = [](QString& text, const auto& sent, const auto& got) {
                if (std::memcmp(sent, got, sizeof sent) != 0)
                    text = TextFieldText(got);
            };
            take(id, record.id, answer.id);
            take(name, record.name, answer.name);
            take(memo, record.memo, answer.memo);
        }
    }
    QFile::remove(file);
    return started;
}

bool RunOrdavexWizard(QString& id, QString& name, QString& memo)
{
    // False when the program could not be started: the caller's texts are then as they were.
    return RunOrdavexExchange(g_bomProgramPath, QStringLiteral("-D"), id, name, memo);
}

bool RunOrdavexInput(QString& id, QString& name, QString& memo)
{
    RunOrdavexExchange(g_bomProgramPath, QStringLiteral("-R"), id, name, memo);
    return true;
}

bool WriteMailCommandFile(const QString& to, const QString& cc, const QString& subject, const QString& body,
                          const QString& attachment)
{
    int fd = -1;
    errno = 0;
    const QString file = os::makeTempFile(os::privateFolder(), QStringLiteral("ml"), QString(), &fd);
    if (file.isEmpty()) {
        errno = errno ? errno : EACCES;
        return false;
    }
    const QString text = QStringLiteral("TVTL_MAILTO:") + to + QStringLiteral("\r\n") + QStringLiteral("TVTL_MAILCC:") + cc
                         + QStringLiteral("\r\n") + QStringLiteral("TVTL_MAILSUBJECT:") + subject + QStringLiteral("\r\n")
                         + QStringLiteral("TVTL_MAILATTACH:") + attachment + QStringLiteral("\r\n")
                         + QStringLiteral("TVTL_MAILBODY:") + body + QStringLiteral("\r\n");
    errno = 0;
    const bool written = WriteAll(fd, text.toUtf8());
    int why = errno;
    if (::close(fd) != 0 && written)
        why = errno;
    if (!written || why) {
        ::unlink(QFile::encodeName(file).constData());
        errno = why ? why : EIO;
        return false;
    }
    RunPelmora(file);
    return true;
}

bool RunPelmora(const QString& commandFile)
{
    // "%s %s": the program and the command file as its one argument.
    return RunAndWait({SystemProgram(QStringLiteral("Pelmora.exe")), commandFile}).started;
}

bool FormatSendMailCommand(int attachment, const QString& to, const QString& cc, const QString& subject,
                           const QString& body, QString& command)
{
    QString fields[4];
    const QString* texts[] = {&to, &cc, &subject, &body};
    for (int i = 0; i < 4; ++i)
        if (!EscapeItemLispString(*texts[i], fields[i]))
            return false;
    command = QStringLiteral("(%1 %2 \"%3\" \"%4\" \"%5\" \"%6\")")
                  .arg(QStringLiteral("TVTL_SENDMAIL"), QString::number(attachment), fields[0], fields[1], fields[2],
                       fields[3]);
    return true;
}

bool ParseSendMailCommand(const QString& text, int& attachment, QString& to, QString& cc, QString& subject,
                          QString& body)
{
    static const QString kFunction = QStringLiteral("TVTL_SENDMAIL");
    QString rest = text.mid(1);  // the opening parenthesis
    if (rest.left(kFunction.size()).compare(kFunction, Qt::CaseInsensitive) != 0)
        return false;
    rest.remove(0, kFunction.size());
    SkipBlanks(rest);

    // The choice: the number up to the next blank.
    const qsizetype blank = rest.indexOf(u' ');
    const QString number = blank < 0 ? rest : rest.left(blank);
    qsizetype digits = 0;
    if (digits < number.size() && (number[0] == u'-' || number[0] == u'+'))
        ++digits;
    while (digits < number.size() && number[digits].isDigit())
        ++digits;
    attachment = number.left(digits).toInt();
    rest = blank < 0 ? QString() : rest.mid(blank);

    // Four Lisp strings, with the escapes the wizard writes.
    QString* fields[] = {&to, &cc, &subject, &body};
    for (QString* field : fields) {
        SkipBlanks(rest);
        qsizetype end = 0;
        if (!ReadLispString(rest, end, *field))
            return false;
        rest.remove(0, end);
    }
    return true;
}

bool RunIconEditor(int width, int height, const QString& bitmapPath)
{
    // "%s %d %d %s": the editor takes everything after the height as the path, so the path is
    // one argument of its own here, blanks and all.
    const QString program = SystemProgram(QStringLiteral("Pixmerl.exe"));
    // The picture as it was: the editor may open another one and save it under this name.
    QFile before(bitmapPath);
    const bool existed = before.open(QIODevice::ReadOnly);
    const QByteArray old = existed ? before.readAll() : QByteArray();
    before.close();
    const os::ProcessResult run = RunAndWait({program, QString::number(width), QString::number(height), bitmapPath});
    // 127: the program file is there, but the loader could not run it.
    if (!run.started || (run.exitCode == 127 && !run.crashed)) {
        ui::MessageBox(nullptr, QString::asprintf(g_messageTable.Get(MSG_PROGRAM_NOT_RUN).toUtf8().constData(),
                                                  program.toUtf8().constData()));
        return false;
    }
    // An icon of another size than its item's is refused as soon as the editor returns, and the
    // file is left as it was before (none when there was none).
    QFile after(bitmapPath);
    if (!after.open(QIODevice::ReadOnly))
        return true;
    const ui::BmpResult picture = ui::readBmp(after.readAll());
    after.close();
    if (!picture || (picture.bmp.width() == width && picture.bmp.height() == height))
        return true;
    const bool restored =
        existed ? os::replaceFile(bitmapPath, old) : ::unlink(QFile::encodeName(bitmapPath).constData()) == 0;
    const int why = errno;
    ui::MessageBox(nullptr, QStringLiteral("Image Size must be %1 * %2").arg(width).arg(height));
    if (!restored)
        ui::MessageBox(nullptr, g_messageTable.Format(MSG_FILE_NOT_SAVED_BECAUSE, bitmapPath, qt_error_string(why)));
    return false;
}

bool RunPaint(const QString& bitmapPath)
{
    // "%s %s": the program and the bitmap path as its one argument.
    return RunAndWait({SystemProgram(QStringLiteral("paint.exe")), bitmapPath}).started;
}

bool IsValumetInstalled()
{
    CRegistryKey key;
    return key.KeyExists(os::HKEY_LOCAL_MACHINE, kEstimationStandardKey)
           || key.KeyExists(os::HKEY_LOCAL_MACHINE, kEstimationLightKey);
}

bool RunValumet(const QString& dataFile)
{
    CRegistryKey key;
    QString keyPath, program;
    if (key.KeyExists(os::HKEY_LOCAL_MACHINE, kEstimationStandardKey)) {
        keyPath = kEstimationStandardKey;
        program = QStringLiteral("KVAB41.EXE");
    } else if (key.KeyExists(os::HKEY_LOCAL_MACHINE, kEstimationLightKey)) {
        keyPath = kEstimationLightKey;
        program = QStringLiteral("KVAL41.EXE");
    } else {
        return false;
    }
    QString folder;
    if (key.Open(os::HKEY_LOCAL_MACHINE, keyPath))
        key.GetString(QStringLiteral("ApplicationDir"), folder);
    key.Close();
    folder = os::withTrailingSlash(os::toDiskPath(folder));
    // "%s %s": the program and the data file as its one argument, in the edition's own folder.
    return os::startProgram({folder + program, dataFile}, folder).started;
}
