#include "bar/base/recordfields.h"

#include "os/codepage.h"
#include "os/files.h"

#include <QFile>
#include <cstring>

void SetTextField(char* field, size_t size, const QString& text)
{
    std::memset(field, 0, size);
    if (size == 0)
        return;
    const QByteArray cut = os::leftUtf8(text.toUtf8(), qsizetype(size - 1));
    std::memcpy(field, cut.constData(), size_t(cut.size()));
}

std::string TextFieldBytes(const char* field, size_t size)
{
    const void* nul = std::memchr(field, 0, size);
    return std::string(field, nul ? static_cast<const char*>(nul) - field : size);
}

QString TextFieldText(const char* field, size_t size)
{
    return os::decodeOutsideText(QByteArray::fromStdString(TextFieldBytes(field, size)));
}

bool ReadRecordFile(const QString& path, void* record, size_t size)
{
    std::memset(record, 0, size);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    char* out = static_cast<char*>(record);
    qint64 total = 0;
    while (total < qint64(size)) {
        const qint64 n = file.read(out + total, qint64(size) - total);
        if (n <= 0)
            break;
        total += n;
    }
    return true;
}

bool WriteRecordFile(const QString& path, const void* record, size_t size)
{
    return os::replaceFile(path, QByteArray(static_cast<const char*>(record), qsizetype(size)));
}
