#include "bar/packing/regfileexport.h"

#include "bar/base/registrykey.h"

#include "os/files.h"
#include "ui/messagebox.h"

#include <QFile>
#include <QFileInfo>
#include <QMap>

namespace {

bool holdsLineBreak(const QString& text)
{
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

// Lines are written with CRLF, as a text-mode file of the system wrote them.
bool writeLine(QIODevice& file, const QString& line)
{
    const QByteArray bytes = line.toUtf8() + "\r\n";
    return file.write(bytes) == bytes.size();
}

}  // namespace

bool ExportRegistryKey(QIODevice& file, const QString& keyPath, QStringList* leftOut)
{
    CRegistryKey key;
    if (!key.Open(os::HKEY_LOCAL_MACHINE, keyPath))
        return true;  // a key that does not exist writes nothing
    if (holdsLineBreak(keyPath)) {
        if (leftOut)
            leftOut->append(keyPath);
        return true;
    }
    QMap<QString, QString> texts;
    QMap<QString, uint32_t> numbers;
    key.EnumStringValues(texts);
    key.EnumDwordValues(numbers);
    QStringList subKeys;
    key.EnumSubKeys(subKeys);
    key.Close();

    bool ok = writeLine(file, QString()) && writeLine(file, u'[' + keyPath + u']');
    for (auto it = texts.cbegin(); ok && it != texts.cend(); ++it) {
        if (holdsLineBreak(it.key()) || holdsLineBreak(it.value()) || it.key().contains(QStringLiteral("\"=\""))) {
            if (leftOut)
                leftOut->append(keyPath + it.key());
            continue;
        }
        ok = writeLine(file, u'"' + it.key() + QStringLiteral("\"=\"") + it.value() + u'"');
    }
    for (auto it = numbers.cbegin(); ok && it != numbers.cend(); ++it) {
        if (holdsLineBreak(it.key())) {
            if (leftOut)
                leftOut->append(keyPath + it.key());
            continue;
        }
        ok = writeLine(file, u'"' + it.key() + QStringLiteral("\"=dword:") + QString::number(it.value(), 16));
    }
    for (const QString& name : subKeys) {
        if (!ok)
            break;
        ok = ExportRegistryKey(file, keyPath + name + u'\\', leftOut);
    }
    return ok;
}

bool AppendRegFile(const QString& filePath, const QString& keyPath, QStringList* leftOut)
{
    QFile file;
    const bool exists = QFileInfo::exists(filePath);
    if (!os::openForWriting(file, filePath, exists ? os::WriteMode::Append : os::WriteMode::Truncate)) {
        ui::MessageBox(nullptr, (exists ? QStringLiteral("Can't Open File\n") : QStringLiteral("Can't Create File\n")) +
                                    filePath);
        return false;
    }
    bool ok = exists || writeLine(file, QStringLiteral("Tavelin Write Registry"));
    ok = ok && ExportRegistryKey(file, keyPath, leftOut);
    file.close();
    ok = ok && file.error() == QFileDevice::NoError;
    if (!ok)
        ui::MessageBox(nullptr, QStringLiteral("Can't Create File\n") + filePath);
    return ok;
}
