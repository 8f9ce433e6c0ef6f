/*
 * Defines the module-wide counters and flags that the header declares, and the small stateless
 * checks on paths, names, files and one drawing variable. The General BOM counter changes only
 * through its increment, its decrement and the three switch transforms, which keep the 1000 offset
 * in step with the switch. The name checks share one order of tests in InvalidItemNameMessage.
 */
#include "bar/app/globals.h"

#include "bar/base/registrykey.h"
#include "bar/texts/messagetable.h"
#include "cad/editor.h"
#include "cad/result.h"
#include "os/files.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <sys/types.h>

int32_t g_userMode = 0;
int32_t g_bomPageCount = 0;
int32_t g_genBomPageCount = 0;
int32_t g_bomProgramInstalled = 0;
QString g_bomProgramPath;

int GetUserMode() { return g_userMode; }
void SetUserMode(int mode) { g_userMode = mode; }

void ResetInvalidUserMode()
{
    if (g_userMode != 0 && g_userMode != 1)
        g_userMode = 0;
}

void IncBomPageCount() { ++g_bomPageCount; }

void DecBomPageCount()
{
    if (g_bomPageCount > 0)
        --g_bomPageCount;
}

int GetBomPageCount() { return g_bomPageCount; }
void IncGenBomPageCount() { ++g_genBomPageCount; }
// There is no floor here, unlike DecBomPageCount: while counting is off the counter sits below 0
// and must still move by one.
void DecGenBomPageCount() { --g_genBomPageCount; }
int GetGenBomPageCount() { return g_genBomPageCount; }
bool IsOrdavexInstalled() { return g_bomProgramInstalled != 0; }

void DetectOrdavex()
{
    // Cleared first, so any failed step below leaves the program marked as not installed.
    g_bomProgramInstalled = 0;
    CRegistryKey key;
    if (!key.KeyExists(os::HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\TOLVEN\\VTLORDVX")))
        return;
    if (!key.Open(os::HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\TOLVEN\\VTLORDVX")))
        return;
    QString path;
    if (!key.GetString(QStringLiteral("APP_PATH"), path) || path.isEmpty())
        return;
    if (!QFileInfo::exists(path))
        return;
    g_bomProgramPath = path;
    g_bomProgramInstalled = 1;
}

int GenBomCountOffAtLoad(int count)
{
    // A negative count is already lowered, so it stays as it is; 2 becomes -998.
    return count >= 0 ? count - 1000 : count;
}

int GenBomCountTurnedOff(int count)
{
    if (count < 0)
        return count;
    // Both numerators are not negative here, so integer division is the floor.
    const int64_t c = count;
    // (c + 1000) / 1000 is floor(c / 1000) + 1, so the result is c mod 1000 minus 1000, within
    // -1000 to -1: 3 gives -997, 1500 gives 1500 - 2000 = -500, and 0 gives -1000.
    return int(c - 1000 * ((c + 1000) / 1000));
}

int GenBomCountTurnedOn(int count)
{
    if (count >= -100)
        return count;
    const int64_t c = count;
    // Adds the smallest multiple of 1000 that lifts the count to -100 or above, so the result lies
    // within -100 to 899: -997 gives 3, -1000 gives 0 and -1101 gives 899. Here -101 - c is not
    // negative, so the division floors.
    return int(c + 1000 * (((-101 - c) / 1000) + 1));
}

void LowerGenBomCountAtLoad() { g_genBomPageCount = GenBomCountOffAtLoad(g_genBomPageCount); }
void TurnGenBomCountingOff() { g_genBomPageCount = GenBomCountTurnedOff(g_genBomPageCount); }
void TurnGenBomCountingOn() { g_genBomPageCount = GenBomCountTurnedOn(g_genBomPageCount); }

bool StartsWithNoCase(const QString& prefix, const QString& text)
{
    return text.startsWith(prefix, Qt::CaseInsensitive);
}

void MakeDirectories(const QString& path)
{
    // The root '/' is there already; every later separator ends a level to make.
    for (qsizetype i = path.indexOf(u'/', 1); i > 0; i = path.indexOf(u'/', i + 1)) {
        const QByteArray level = QFile::encodeName(path.left(i + 1));
        ::mkdir(level.constData(), 0777);
    }
}

namespace {

bool HasWildcards(const QString& name)
{
    return name.contains(u'*') || name.contains(u'?');
}

}  // namespace

bool FileExists(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    const QString name = path.mid(slash + 1);
    if (!HasWildcards(name))
        return !path.isEmpty() && QFileInfo::exists(path);
    const QString folder = slash > 0 ? path.left(slash) : slash == 0 ? QStringLiteral("/") : QStringLiteral(".");
    return !os::listFolder(folder, name).isEmpty();
}

namespace {

bool HasForbiddenCharacter(const QString& name)
{
    static const QString kForbidden = QStringLiteral("\\/:*?\"<>|");
    for (QChar c : name)
        if (kForbidden.contains(c))
            return true;
    return false;
}

}  // namespace

int InvalidItemNameMessage(const QString& name)
{
    // The forbidden characters are tested first, so a name that also breaks another rule gets this
    // message.
    if (HasForbiddenCharacter(name))
        return 26;
    // Such names, made into folders and keys, would name the folder itself or its parent,
    // or a name the platform cannot keep apart from another.
    if (name.isEmpty() || name.endsWith(u'.') || name.endsWith(u' '))
        return MSG_ITEM_NAME_FORM;
    for (QChar c : name)
        if (c.category() == QChar::Other_Control)
            return MSG_ITEM_NAME_FORM;
    // A folder's name on disk holds at most 255 bytes, and names are UTF-8 there.
    if (name.toUtf8().size() > kMaxItemNameBytes)
        return MSG_NAME_TOO_LONG;
    return 0;
}

bool IsValidItemName(const QString& name)
{
    return InvalidItemNameMessage(name) == 0;
}

bool IsReservedPageName(const QString& name)
{
    static const char* const kEventFolders[] = {
        "StartLoad", "EndLoad", "OpenDwgLoad", "SaveDwgLoad", "DepFiles", "SwitchAppLoad",
    };
    for (const char* folder : kEventFolders)
        if (name.compare(QLatin1String(folder), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool IsAllDigits(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

bool IsBomWizardLispFile(const QString& path)
{
    if (!path.endsWith(QLatin1String(".lsp"), Qt::CaseInsensitive))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    static const QByteArray kMarker = QByteArrayLiteral(";;BOMLumeko");
    // Only as many bytes as the marker holds are read; a shorter file fails the size test.
    const QByteArray head = file.read(kMarker.size());
    return head.size() == kMarker.size() && head.compare(kMarker, Qt::CaseInsensitive) == 0;
}

bool IsOrthoModeOn()
{
    cad::SysVarValue value;
    if (cad::getVar(QStringLiteral("ORTHOMODE"), &value) != cad::RTNORM)
        return false;
    const int* mode = std::get_if<int>(&value);
    return mode && *mode != 0;
}
