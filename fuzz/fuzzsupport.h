#pragma once
// What every fuzz target shares: a private work folder (registry file, temporary, configuration
// and data folders) made before main, the offscreen platform, message boxes answered without a
// window, and helpers to hand the input to readers that take a file.
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>

namespace fuzz {

// The work folder, with a trailing '/'.
QString workFolder();
// The application object, made at the first call (for targets that make widgets or pixmaps).
void needApplication();
// The input as a QByteArray (a deep copy: readers may keep it).
QByteArray bytes(const uint8_t* data, size_t size);
// Writes the bytes to a new file at workFolder() + name (a fresh inode every time, so that caches
// keyed on the file see a new file); the path.
QString writeFile(const QString& name, const QByteArray& bytes);
// Removes a folder below the work folder with everything in it.
void removeFolder(const QString& name);
// Deletes every key of the registry store, so that imports do not pile up from run to run.
void clearRegistry();

// Takes an input apart, a piece at a time, for targets whose input holds several things; what
// runs out reads as zero or empty.
class Reader {
public:
    explicit Reader(QByteArrayView input) : m_input(input) {}
    bool atEnd() const { return m_at >= m_input.size(); }
    uint8_t byte();
    uint16_t u16();  // little-endian, as the numbers below
    uint32_t u32();
    double real();
    // The next n bytes (fewer at the end).
    QByteArray take(qsizetype n);
    // A byte giving a size, then that many bytes.
    QByteArray piece();
    QByteArray rest();

private:
    QByteArrayView m_input;
    qsizetype m_at = 0;
};

// The parts of an input between the separator's occurrences (files of a target that reads
// several): a line holding only "--next--".
QList<QByteArray> parts(const QByteArray& input);

// Registry values from an input, for targets whose readers take what the registry holds: record
// after record, each a byte choosing the key (an index into `keys`), a byte choosing the value's
// name (an index into `names`), a byte for its type and the data as a piece (Reader::piece),
// written in one transaction below HKEY_LOCAL_MACHINE.
void writeRegistryValues(QByteArrayView input, const QStringList& keys, const QStringList& names);

}  // namespace fuzz
