// The profile-file reader (word files, rule files, the editor's INI): every section of the file,
// and every key that a line of it names, read as text, as a number and as a real.
#include "fuzzsupport.h"

#include "os/profile.h"

#include <QStringList>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray text = fuzz::bytes(data, size);
    const QString path = fuzz::writeFile(QStringLiteral("input.ini"), text);
    QStringList keys;
    for (const QByteArray& line : text.split('\n')) {
        const qsizetype eq = line.indexOf('=');
        if (eq > 0 && keys.size() < 64)
            keys << QString::fromUtf8(line.left(eq)).trimmed();
    }
    const QStringList sections = os::GetPrivateProfileSectionNames(path);
    for (qsizetype i = 0; i < sections.size() && i < 32; ++i)
        for (const QString& key : keys) {
            const QString value = os::GetPrivateProfileString(sections[i], key, QString(), path, 16);
            os::GetPrivateProfileString(sections[i], key, QString(), path);
            os::GetPrivateProfileInt(sections[i], key, -1, path);
            os::profileToDouble(value);
        }
    return 0;
}
