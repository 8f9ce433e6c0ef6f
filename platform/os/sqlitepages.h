#pragma once
// A SQLite file read as its documented pages, without SQLite: the salvage of a damaged registry
// store uses it where SQLite itself gives up, for a header whose fixed fields were lost and for
// the rows of table pages that no longer hang from a readable page above them (a file cut short
// loses pages of the tree's upper levels, and with them every row below, though most of the rows'
// own pages are still there).
#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

namespace os::detail {

class SqlitePages {
public:
    static constexpr int kHeaderSize = 100;

    // One column of a row.
    struct Column {
        enum Kind { Null, Integer, Real, Text, Blob } kind = Null;
        int64_t integer = 0;
        QByteArray bytes;  // a text's UTF-8 or a blob's bytes
    };

    // Puts back the fields of the file's header that every SQLite file of ours holds the same,
    // where they are not what SQLite accepts (the magic words, the page size, the format
    // numbers, the payload fractions, the schema format, the text encoding). The page size, when
    // lost, is the WAL's (`walPageSize`, 0 when there is no WAL) or SQLite's default. The header's
    // first kHeaderSize bytes; true when any field was put back.
    static bool mendHeader(QByteArray& header, int walPageSize);
    // The page size that the header of a WAL file gives, or 0.
    static int walPageSize(QByteArrayView walHeader);

    // Maps the file; false when it cannot be read or its header gives no page size.
    bool open(const QString& path);
    // Every row of every table leaf page whose cells read whole (an overflowing row with its
    // overflow pages), in page order: its rowid and its columns.
    void forEachRow(const std::function<void(int64_t rowid, const std::vector<Column>& columns)>& row) const;

private:
    bool readCell(qint64 page, qint64 offset, int64_t* rowid, QByteArray* payload) const;

    QFile m_file;
    const uchar* m_data = nullptr;
    qint64 m_size = 0;
    qint64 m_pageSize = 0;
    qint64 m_usable = 0;  // the page size less the bytes each page reserves
};

}  // namespace os::detail
