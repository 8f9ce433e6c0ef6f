#pragma once
// Text fields of the fixed-size records that the plug-in writes and reads (BOM records, insert
// settings, exchange files): NUL-terminated UTF-8, the rest of the field zero, never cut inside
// a character. Records come from outside too, so readers never trust the terminator.
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <string>

// Zero-fills the field and puts the text's UTF-8 into it, cut to size - 1 bytes between
// characters. The dialogs that fill records refuse longer texts (ui::ByteLimitValidator).
void SetTextField(char* field, size_t size, const QString& text);
template <size_t N>
void SetTextField(char (&field)[N], const QString& text)
{
    SetTextField(field, N, text);
}

// The field's bytes up to its first NUL (at most size bytes).
std::string TextFieldBytes(const char* field, size_t size);
// Its text: kept when it is UTF-8, else decoded from the system language's code page.
QString TextFieldText(const char* field, size_t size);
template <size_t N>
QString TextFieldText(const char (&field)[N])
{
    return TextFieldText(field, N);
}
template <size_t N>
std::string TextFieldBytes(const char (&field)[N])
{
    return TextFieldBytes(field, N);
}

// Reads up to `size` bytes of a file into a zero-filled buffer; false (and all zero) when the
// file cannot be opened. A shorter file leaves the rest zero, a longer one is read to `size`.
bool ReadRecordFile(const QString& path, void* record, size_t size);
// Replaces (or makes) the file with the record's bytes, written beside it and renamed over it, so
// that a failed write keeps the old file. False when it could not be written.
bool WriteRecordFile(const QString& path, const void* record, size_t size);
