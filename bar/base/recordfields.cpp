/*
 * Converts record text fields between QString and bytes, keeping the encoding a field was read in.
 * This lets an unchanged text go back as the same bytes and a changed one keep its old encoding.
 * Read captures the raw bytes and a code page, and WithText swaps the text but keeps that page.
 * Encoded chooses among the field's, the system's and the UTF-8 page by the byte room, and Put
 * writes the result NUL-terminated, cutting it only when nothing fits. Whole records are read into
 * zero-filled buffers and written by replacing the file.
 */
#include "bar/base/recordfields.h"

#include "os/codepage.h"
#include "os/files.h"
#include "os/language.h"
#include "ui/bytelimitvalidator.h"

#include <QFile>
#include <algorithm>
#include <cstring>
#include <optional>

namespace {

int SystemCodePage()
{
    return os::codePageOfLanguage(os::systemDefaultLanguage());
}

std::optional<QByteArray> Encode(const QString& text, int codePage)
{
    // The text always passes through UTF-8; other pages are converted from it, and nullopt means
    // that the page cannot hold one of its characters.
    const std::string utf8 = text.toStdString();
    if (codePage == os::CP_UTF8)
        return QByteArray::fromStdString(utf8);
    if (const auto bytes = os::fromUtf8(utf8, codePage))
        return QByteArray::fromStdString(*bytes);
    return std::nullopt;
}

}  // namespace

RecordText::RecordText(const QString& text) : m_text(text), m_codePage(SystemCodePage()) {}

RecordText RecordText::Read(const char* field, size_t size)
{
    const void* nul = std::memchr(field, 0, size);
    RecordText read;
    // Without a NUL all `size` bytes are taken, so an unterminated field never reads past its end.
    read.m_bytes = QByteArray(field, nul ? static_cast<const char*>(nul) - field : qsizetype(size));
    read.m_text = os::decodeOutsideText(read.m_bytes);
    // ASCII tells no encoding: a changed text is written as a new one.
    const std::string_view bytes(read.m_bytes.constData(), size_t(read.m_bytes.size()));
    const bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    // Otherwise m_codePage keeps the system page that the default constructor set.
    if (!ascii && os::isValidUtf8(bytes))
        read.m_codePage = os::CP_UTF8;
    return read;
}

RecordText RecordText::WithText(const QString& text) const
{
    // The same text keeps m_bytes, so Encoded later returns the bytes as read.
    if (text == m_text)
        return *this;
    RecordText changed(text);
    changed.m_codePage = m_codePage;
    return changed;
}

QByteArray RecordText::Encoded(qsizetype maxBytes, int* codePage) const
{
    *codePage = m_codePage;
    // Bytes as read are returned whatever maxBytes is; only new or changed texts are encoded.
    if (!m_bytes.isNull())
        return m_bytes;
    std::optional<QByteArray> first;
    // The first page that fits in maxBytes wins; failing that, the first page that could encode at
    // all is kept together with its page, for Put to cut.
    for (const int candidate : {m_codePage, SystemCodePage(), int(os::CP_UTF8)}) {
        std::optional<QByteArray> bytes = Encode(m_text, candidate);
        if (!bytes)
            continue;
        if (bytes->size() <= maxBytes) {
            *codePage = candidate;
            return *bytes;
        }
        if (!first) {
            first = std::move(bytes);
            *codePage = candidate;
        }
    }
    return *first;  // UTF-8 holds every text
}

QByteArray RecordText::Bytes(qsizetype maxBytes) const
{
    int codePage = 0;
    return Encoded(maxBytes, &codePage);
}

std::function<qsizetype(QStringView)> RecordText::Measure(qsizetype maxBytes) const
{
    // The lambda holds a copy of this field, so the measure stays usable after the RecordText it
    // came from is gone.
    return [field = *this, maxBytes](QStringView text) { return field.WithText(text.toString()).Bytes(maxBytes).size(); };
}

void RecordText::Put(char* field, size_t size) const
{
    std::memset(field, 0, size);
    if (size == 0)
        return;
    // One byte is held back for the NUL: a 128-byte field takes at most 127 bytes of text.
    const qsizetype room = qsizetype(size - 1);
    int codePage = 0;
    QByteArray bytes = Encoded(room, &codePage);
    // Only a text no box counted comes here: cut between characters, in the encoding it is in.
    if (bytes.size() > room) {
        // The cut is made in the page Encoded chose, or in UTF-8 when that page cannot hold the
        // text, and each prefix is measured in bytes of that page.
        const int in = Encode(m_text, codePage) ? codePage : int(os::CP_UTF8);
        const auto measure = [in](QStringView text) { return Encode(text.toString(), in).value_or(QByteArray()).size(); };
        bytes = Encode(ui::ByteLimitValidator::cut(m_text, int(room), measure), in).value_or(QByteArray());
    }
    std::memcpy(field, bytes.constData(), size_t(bytes.size()));
}

void SetTextField(char* field, size_t size, const QString& text)
{
    RecordText(text).Put(field, size);
}

QString TextFieldText(const char* field, size_t size)
{
    return RecordText::Read(field, size).Text();
}

bool ReadRecordFile(const QString& path, void* record, size_t size)
{
    // Zeroed first, so an unopenable or short file leaves the rest of the record zero.
    std::memset(record, 0, size);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    char* out = static_cast<char*>(record);
    qint64 total = 0;
    while (total < qint64(size)) {
        // Loops because one read may return fewer bytes than asked for; 0 or -1 stops the loop,
        // and the answer is still true.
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
