#pragma once
// Text fields of the fixed-size records that other programs read and write too: the BOM record
// (".bom" beside a block, the wizard's ".BOM", the exchange files of the BOM program), the insert
// settings (".bid") and the exports read at fixed offsets. As on Windows they hold the code page
// of the system's language (Big5, GBK or Western), so that records move between workstations and a
// field of 128 bytes holds 63 Chinese characters: each text NUL-terminated, the rest of its field
// zero, never cut inside a character. Records come from outside too, so readers never trust the
// terminator.
//
// A field read remembers its bytes and the encoding they are in (by the rule for texts from
// outside: UTF-8 when they are UTF-8, else the system's code page), so that a text written back
// unchanged is the same bytes and a changed one keeps that encoding. A new text is written in the
// system's code page. Where an encoding cannot hold a text (its characters, or its bytes in the
// field), the next of the field's own, the system's code page and UTF-8 that can is taken.
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <functional>

class RecordText {
public:
    // A new text.
    explicit RecordText(const QString& text = {});
    // The field's bytes up to its first NUL (all `size` of them without one), decoded.
    static RecordText Read(const char* field, size_t size);
    template <size_t N>
    static RecordText Read(const char (&field)[N])
    {
        return Read(field, N);
    }

    const QString& Text() const { return m_text; }
    // The field holding a text: this one when it is the same text, else the text to be written
    // in this field's encoding.
    RecordText WithText(const QString& text) const;

    // The bytes of the text in the first of its encodings that holds it in `maxBytes` (or, where
    // none does, in the first that holds its characters): what a field of that room takes, and
    // what a box that edits the field counts, so that nothing comes to Put to be cut.
    QByteArray Bytes(qsizetype maxBytes) const;
    // The measure of such a box: the bytes of each text the field might hold instead.
    std::function<qsizetype(QStringView)> Measure(qsizetype maxBytes) const;
    // Zero-fills a NUL-terminated field of `size` bytes and puts Bytes(size - 1) into it, a longer
    // text cut between characters.
    void Put(char* field, size_t size) const;
    template <size_t N>
    void Put(char (&field)[N]) const
    {
        Put(field, N);
    }

private:
    QByteArray Encoded(qsizetype maxBytes, int* codePage) const;

    QString m_text;
    QByteArray m_bytes;  // as read; null for a text to be encoded
    int m_codePage;      // the encoding read in, or the first one to write in
};

// The measure of a box that edits a field of a record held in memory as it was read (zero while
// none was): the field is read anew at each count, so the box may be made before the record is
// read.
template <size_t N>
std::function<qsizetype(QStringView)> TextFieldMeasure(const char (&read)[N])
{
    return [&read](QStringView text) { return RecordText::Read(read).WithText(text.toString()).Bytes(N - 1).size(); };
}

// A new text into a field (see RecordText).
void SetTextField(char* field, size_t size, const QString& text);
template <size_t N>
void SetTextField(char (&field)[N], const QString& text)
{
    SetTextField(field, N, text);
}
// The text into the field of a record that held `was` there (the same field of the record as it
// was read; zero for a new record): its bytes again when the text is unchanged.
template <size_t N>
void SetTextField(char (&field)[N], const QString& text, const char (&was)[N])
{
    RecordText::Read(was).WithText(text).Put(field);
}

// The field's text, decoded as RecordText reads it.
QString TextFieldText(const char* field, size_t size);
template <size_t N>
QString TextFieldText(const char (&field)[N])
{
    return TextFieldText(field, N);
}

// Reads up to `size` bytes of a file into a zero-filled buffer; false (and all zero) when the
// file cannot be opened. A shorter file leaves the rest zero, a longer one is read to `size`.
bool ReadRecordFile(const QString& path, void* record, size_t size);
// Replaces (or makes) the file with the record's bytes, written beside it and renamed over it, so
// that a failed write keeps the old file. False when it could not be written.
bool WriteRecordFile(const QString& path, const void* record, size_t size);
