#pragma once
// A small wrapper of one SQLite connection for the registry store (which serialises its use: the
// connection takes no locks of its own): cached prepared statements,
// write transactions that wait for other processes, a cheap look whether another connection has
// written, and results instead of exceptions.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <map>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace os::detail {

class SqliteDb;

// One use of a cached statement; reset and unbound when it goes out of scope.
class SqliteStmt {
public:
    SqliteStmt(SqliteDb& db, const char* sql);
    ~SqliteStmt();
    SqliteStmt(const SqliteStmt&) = delete;
    SqliteStmt& operator=(const SqliteStmt&) = delete;

    bool ok() const { return m_stmt != nullptr; }
    SqliteStmt& bind(int index, int64_t value);
    SqliteStmt& bind(int index, const QString& text);
    SqliteStmt& bind(int index, const QByteArray& blob);
    // SQLITE_ROW -> true with a row; false at the end or on an error (see failed()).
    bool next();
    // Runs a statement that returns no rows.
    bool run();
    bool failed() const { return m_failed; }

    int64_t integer(int column) const;
    QString text(int column) const;
    QByteArray blob(int column) const;
    // The column's bytes (a text's UTF-8), valid until the next step.
    QByteArrayView bytes(int column) const;

private:
    SqliteDb& m_db;
    sqlite3_stmt* m_stmt = nullptr;
    bool m_failed = false;
};

class SqliteDb {
public:
    // What an opening found. Writable: the file was checked and is in use for reading and
    // writing. ReadOnly: it cannot be written (a read-only file system, a full disk that leaves no
    // room for the WAL index) and is in use for reading only. Damaged: the file is no database, or
    // its check found damage; it is closed, and nothing was written into it. Busy: another process
    // kept it locked past the wait, so that it could not be checked; it is closed. Failed: it
    // cannot be used at all. `reason` says why for all but Writable.
    enum class Opened { Writable, ReadOnly, Damaged, Busy, Failed };

    ~SqliteDb();
    // Opens and checks the file, and writes nothing yet.
    Opened open(const QString& path, QString* reason);
    // The journal the writes of a Writable opening go through.
    void prepareForWriting();
    // Reading only, as the file is: no journal mode is set and nothing is written (a file that
    // cannot be checked is not refused; its reads fail).
    bool openForReading(const QString& path);
    void close();
    // Gives the file at `path` the whole content of `source`, whatever it holds now (damage,
    // or no database at all), in one transaction of that file: connections of other processes
    // see it as any commit. The file is never renamed or removed, so their journals and WAL
    // index stay theirs. False, with SQLite's words in `reason`, when it could not be done; the
    // file then holds what it held.
    static bool replaceContent(const QString& path, SqliteDb& source, QString* reason);
    // Copies the file, and its WAL when that holds anything, to `copy` and beside it; false (with
    // errno) when it cannot.
    static bool copyWithWal(const QString& path, const QString& copy);
    // Opens a private copy (see copyWithWal) of a damaged file to read what it still holds: its WAL
    // is folded into it first, and a schema or a page count that SQLite would refuse is taken as
    // far as it goes. False when SQLite cannot open it at all.
    bool openWorkingCopy(const QString& copy);
    // Takes over the connection of `other` (which is left closed), for reading only: a store held in
    // memory stands in for a file that cannot be read as it is.
    void adoptForReading(SqliteDb& other);
    // Closes without folding the WAL into the file: for a file that is to stay as it is.
    void closeUntouched();
    bool isOpen() const { return m_db != nullptr; }
    bool isReadOnly() const { return m_readOnly; }
    // SQLite's words for the latest failure on the connection.
    QString error() const;
    // SQLite's words (with the system's, such as a full disk) for the first failure since the
    // latest beginWrite(), or for an opening that failed; empty when nothing failed.
    const QString& writeFailure() const { return m_writeFailure; }
    // Whether that failure was a lock of another process that outlasted the wait.
    bool busy() const { return m_busy; }

    bool exec(const char* sql);
    // BEGIN IMMEDIATE, waiting a few seconds at most for another writer.
    bool beginWrite();
    // A read transaction, when the connection is in none: the reads until rollback() see the file
    // at one moment. False when none was begun (one is open already, or BEGIN failed, which is
    // not taken for a failure of the writes).
    bool beginRead();
    bool commit();
    void rollback();

    // A number that changes whenever another connection, of this process or another, commits
    // to the file (this connection's own commits leave it). False when the file cannot be read.
    // In WAL mode it costs a memory compare while nobody writes: every commit rewrites the
    // header of the shared WAL index (the "-shm" file, whose layout SQLite documents), and
    // SQLite is asked again only when that header differs from the one seen at the last asking.
    bool dataVersion(int64_t* version);

private:
    friend class SqliteStmt;
    Opened openFile(const QString& path, QString* reason);
    // Runs SQLite's quick check: 0 when the file is whole, else the result code that stopped it
    // (SQLITE_CORRUPT when it found damage), with SQLite's words in `reason`.
    int check(QString* reason);
    // Opens an in-memory copy of the file with what its WAL holds, read through a private copy
    // of the two files; false, with why in `reason`, when none could be made.
    bool openCopyInMemory(const QString& path, QString* reason);
    QString errorText(int rc) const;
    sqlite3_stmt* statement(const char* sql);
    void finalizeStatements();
    void noteFailure(int rc);
    void watchWalIndex();
    void unwatchWalIndex();

    static constexpr int kWalHeaderSize = 48;  // the first copy of the WAL-index header

    sqlite3* m_db = nullptr;
    bool m_readOnly = false;
    QString m_writeFailure;
    bool m_busy = false;
    std::map<std::string, sqlite3_stmt*> m_cache;
    bool m_wal = false;
    const volatile unsigned char* m_walIndex = nullptr;  // SQLite's mapping of the index, or null
    bool m_haveVersion = false;
    int64_t m_version = 0;
    unsigned char m_seenHeader[kWalHeaderSize] = {};
};

}  // namespace os::detail
