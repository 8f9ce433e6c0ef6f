#include "sqlitedb.h"

#include "files.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>
#include <sqlite3.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>
#include <utility>
#include <unistd.h>

namespace os::detail {

namespace {
using Clock = std::chrono::steady_clock;
// How long a use of the file waits in all for another process's lock: a transaction of ours takes
// milliseconds, and a host that waited longer would look frozen.
constexpr std::chrono::milliseconds kBusyWait(5000);
const char kBusyWords[] = "another process is writing it";

bool isBusy(int rc)
{
    rc &= 0xFF;
    return rc == SQLITE_BUSY || rc == SQLITE_LOCKED;
}

// The file is no database, or not a whole one.
bool isDamage(int rc)
{
    rc &= 0xFF;
    return rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB;
}

// Why a file that SQLite opened for reading only cannot be written, as the system says it.
QString writeRefusal(const QString& path)
{
    if (::access(QFile::encodeName(path).constData(), W_OK) != 0 && errno != ENOENT)
        return QString::fromLocal8Bit(std::strerror(errno));
    return QStringLiteral("the system opens it for reading only");
}
}  // namespace

SqliteStmt::SqliteStmt(SqliteDb& db, const char* sql) : m_db(db), m_stmt(db.statement(sql))
{
    m_failed = m_stmt == nullptr;
}

SqliteStmt::~SqliteStmt()
{
    if (m_stmt) {
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
    }
}

SqliteStmt& SqliteStmt::bind(int index, int64_t value)
{
    if (m_stmt && sqlite3_bind_int64(m_stmt, index, value) != SQLITE_OK)
        m_failed = true;
    return *this;
}

SqliteStmt& SqliteStmt::bind(int index, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    if (m_stmt && sqlite3_bind_text(m_stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT) != SQLITE_OK)
        m_failed = true;
    return *this;
}

SqliteStmt& SqliteStmt::bind(int index, const QByteArray& blob)
{
    // A zero-length blob still has to be a blob, not NULL.
    static const char empty = 0;
    const char* data = blob.isEmpty() ? &empty : blob.constData();
    if (m_stmt && sqlite3_bind_blob(m_stmt, index, data, int(blob.size()), SQLITE_TRANSIENT) != SQLITE_OK)
        m_failed = true;
    return *this;
}

bool SqliteStmt::next()
{
    if (!m_stmt || m_failed)
        return false;
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE) {
        m_failed = true;
        m_db.noteFailure(rc);
    }
    return false;
}

bool SqliteStmt::run()
{
    next();
    return !m_failed;
}

int64_t SqliteStmt::integer(int column) const
{
    return sqlite3_column_int64(m_stmt, column);
}

QString SqliteStmt::text(int column) const
{
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    return QString::fromUtf8(p, sqlite3_column_bytes(m_stmt, column));
}

QByteArray SqliteStmt::blob(int column) const
{
    return bytes(column).toByteArray();
}

QByteArrayView SqliteStmt::bytes(int column) const
{
    const auto* p = static_cast<const char*>(sqlite3_column_blob(m_stmt, column));
    return QByteArrayView(p, sqlite3_column_bytes(m_stmt, column));
}

SqliteDb::~SqliteDb()
{
    close();
}

SqliteDb::Opened SqliteDb::open(const QString& path, QString* reason)
{
    // A file that cannot be used fails every write: its reason is theirs.
    m_writeFailure.clear();
    m_busy = false;
    const Opened opened = openFile(path, reason);
    if (opened == Opened::Failed)
        m_writeFailure = *reason;
    return opened;
}

SqliteDb::Opened SqliteDb::openFile(const QString& path, QString* reason)
{
    close();
    const QByteArray name = QFile::encodeName(path);
    // The registry store serialises every use of its connection under its own mutex; SQLite's
    // locking of each call on top of it would only cost time.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(name.constData(), &m_db, flags, nullptr) != SQLITE_OK) {
        *reason = errorText(SQLITE_CANTOPEN);
        close();
        return Opened::Failed;
    }
    sqlite3_busy_timeout(m_db, int(kBusyWait.count()));
    // SQLite opens a file it may not write for reading only.
    const bool readOnlyFile = sqlite3_db_readonly(m_db, "main") == 1;
    int rc = check(reason);
    if (isDamage(rc)) {
        closeUntouched();
        return Opened::Damaged;
    }
    if (isBusy(rc)) {
        close();
        *reason = m_writeFailure = QString::fromLatin1(kBusyWords);
        m_busy = true;
        return Opened::Busy;
    }
    if (rc == SQLITE_OK && readOnlyFile) {
        *reason = writeRefusal(path);
        m_readOnly = true;
        return Opened::ReadOnly;
    }
    if (rc != SQLITE_OK) {
        // Readable only as the file is (a read-only file system, or a disk too full for the WAL
        // index): without a WAL index, and with no write of any kind.
        QString cause = readOnlyFile ? writeRefusal(path) : *reason;
        close();
        // The store opened only to be read: checked, and read only if whole.
        const auto checkedReadOnly = [&] {
            rc = check(reason);
            if (rc != SQLITE_OK) {
                close();
                return isDamage(rc) ? Opened::Damaged : Opened::Failed;
            }
            *reason = cause;
            m_readOnly = true;
            return Opened::ReadOnly;
        };
        // Changes still in the WAL cannot be read here without an index: a private copy of the
        // two files can be, and its content is taken into memory.
        const QString wal = path + QStringLiteral("-wal");
        if (QFileInfo(wal).size() > 0) {
            QString missed;
            if (openCopyInMemory(path, &missed))
                return checkedReadOnly();
            cause += QStringLiteral("; its latest changes, in %1, cannot be read (%2)").arg(wal, missed);
        }
        const QByteArray uri = "file:" + QUrl::toPercentEncoding(QFileInfo(path).absoluteFilePath(), "/") + "?immutable=1";
        if (sqlite3_open_v2(uri.constData(), &m_db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK) {
            close();
            return Opened::Failed;
        }
        return checkedReadOnly();
    }
    return Opened::Writable;
}

bool SqliteDb::copyWithWal(const QString& path, const QString& copy)
{
    const QString wal = path + QStringLiteral("-wal");
    return copyFile(path, copy) && (QFileInfo(wal).size() <= 0 || copyFile(wal, copy + QStringLiteral("-wal")));
}

bool SqliteDb::openWorkingCopy(const QString& copy)
{
    close();
    if (sqlite3_open_v2(QFile::encodeName(copy).constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        close();
        return false;
    }
    // Without this SQLite refuses a file shorter than its header says, or a schema it cannot parse.
    exec("PRAGMA writable_schema=ON");
    exec("PRAGMA wal_checkpoint(TRUNCATE)");
    m_readOnly = true;
    return true;
}

void SqliteDb::adoptForReading(SqliteDb& other)
{
    close();
    other.finalizeStatements();
    m_db = std::exchange(other.m_db, nullptr);
    other.close();
    m_readOnly = true;
}

bool SqliteDb::openCopyInMemory(const QString& path, QString* reason)
{
    QTemporaryDir folder;
    const QString copy = folder.filePath(QStringLiteral("store.db"));
    if (!folder.isValid() || !copyWithWal(path, copy)) {
        *reason = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    SqliteDb source;
    if (sqlite3_open_v2(QFile::encodeName(copy).constData(), &source.m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK
        || sqlite3_open_v2(":memory:", &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        *reason = source.errorText(SQLITE_CANTOPEN);
        close();
        return false;
    }
    sqlite3_backup* backup = sqlite3_backup_init(m_db, "main", source.m_db, "main");
    const int rc = backup ? sqlite3_backup_step(backup, -1) : sqlite3_errcode(m_db);
    if (backup)
        sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE) {
        *reason = source.errorText(rc);
        close();
        return false;
    }
    return true;
}

void SqliteDb::prepareForWriting()
{
    // WAL lets readers go on while another process writes; where it is not available the
    // rollback journal with the same busy handling still keeps every write whole.
    for (const auto deadline = Clock::now() + kBusyWait; Clock::now() < deadline;) {
        sqlite3_stmt* mode = nullptr;
        int rc = sqlite3_prepare_v2(m_db, "PRAGMA journal_mode=WAL", -1, &mode, nullptr);
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(mode);
            if (rc == SQLITE_ROW)
                m_wal = sqlite3_stricmp(reinterpret_cast<const char*>(sqlite3_column_text(mode, 0)), "wal") == 0;
        }
        sqlite3_finalize(mode);
        if (!isBusy(rc))
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    exec("PRAGMA synchronous=NORMAL");
}

bool SqliteDb::openForReading(const QString& path)
{
    close();
    const QByteArray name = QFile::encodeName(path);
    if (sqlite3_open_v2(name.constData(), &m_db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        close();
        return false;
    }
    sqlite3_busy_timeout(m_db, int(kBusyWait.count()));
    m_readOnly = true;
    return true;
}

bool SqliteDb::replaceContent(const QString& path, SqliteDb& source, QString* reason)
{
    SqliteDb target;
    if (!source.m_db || sqlite3_open_v2(QFile::encodeName(path).constData(), &target.m_db,
                                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        *reason = target.errorText(SQLITE_CANTOPEN);
        return false;
    }
    sqlite3_busy_timeout(target.m_db, int(kBusyWait.count()));
    // The schema is read first (its failure on a damaged file does not matter), so that a file in
    // WAL mode stays in it. SQLite's reset then takes the file for an empty one, and a backup
    // writes the new content over it under the file's write lock.
    sqlite3_exec(target.m_db, "SELECT 1 FROM sqlite_master LIMIT 1", nullptr, nullptr, nullptr);
    sqlite3_db_config(target.m_db, SQLITE_DBCONFIG_RESET_DATABASE, 1, nullptr);
    int rc = SQLITE_ERROR;
    for (const auto deadline = Clock::now() + kBusyWait; Clock::now() < deadline;) {
        sqlite3_backup* backup = sqlite3_backup_init(target.m_db, "main", source.m_db, "main");
        if (!backup) {
            rc = sqlite3_extended_errcode(target.m_db);
            break;
        }
        rc = sqlite3_backup_step(backup, -1);
        sqlite3_backup_finish(backup);
        if (!isBusy(rc))
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    sqlite3_db_config(target.m_db, SQLITE_DBCONFIG_RESET_DATABASE, 0, nullptr);
    if (rc != SQLITE_DONE) {
        *reason = target.errorText(rc);
        return false;
    }
    return true;
}

int SqliteDb::check(QString* reason)
{
    sqlite3_stmt* q = nullptr;
    int rc = sqlite3_prepare_v2(m_db, "PRAGMA quick_check(3)", -1, &q, nullptr);
    QStringList found;  // its findings: one "ok", or what is wrong
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(q)) == SQLITE_ROW)
            found << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(q, 0))).simplified();
        if (rc == SQLITE_DONE)
            rc = SQLITE_OK;
    }
    sqlite3_finalize(q);
    if (rc != SQLITE_OK) {
        *reason = errorText(rc);
        return rc;
    }
    if (found == QStringList{QStringLiteral("ok")})
        return SQLITE_OK;
    // Without the words that name the database the findings are in.
    static const QRegularExpression inDatabase(QStringLiteral("^\\*\\*\\* in database \\S+ \\*\\*\\* ?"));
    *reason = found.replaceInStrings(inDatabase, QString()).join(QStringLiteral("; "));
    return SQLITE_CORRUPT;
}

QString SqliteDb::error() const
{
    return errorText(m_db ? sqlite3_extended_errcode(m_db) : SQLITE_ERROR);
}

QString SqliteDb::errorText(int rc) const
{
    QString text = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString::fromUtf8(sqlite3_errstr(rc));
    // For a failure of the file system, the system's own words say more ("Read-only file system").
    const int primary = rc & 0xFF;
    int error = m_db ? sqlite3_system_errno(m_db) : 0;
    // SQLite's connection keeps no system error for a failed write or sync of a transaction (a full
    // disk and a failing device would read alike), but the file keeps its own: the WAL (or journal)
    // first, which a transaction writes, then the database.
    if (m_db && !error && primary == SQLITE_IOERR) {
        sqlite3_file* journal = nullptr;
        if (sqlite3_file_control(m_db, "main", SQLITE_FCNTL_JOURNAL_POINTER, &journal) == SQLITE_OK && journal &&
            journal->pMethods)
            journal->pMethods->xFileControl(journal, SQLITE_FCNTL_LAST_ERRNO, &error);
        if (!error)
            sqlite3_file_control(m_db, "main", SQLITE_FCNTL_LAST_ERRNO, &error);
    }
    // SQLite keeps no system error for a write the disk had no room for.
    if (primary == SQLITE_FULL && !error)
        error = ENOSPC;
    if (error && (primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN || primary == SQLITE_FULL
                  || primary == SQLITE_READONLY))
        text += QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error));
    return text;
}

void SqliteDb::closeUntouched()
{
    if (m_db)
        sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    close();
}

void SqliteDb::close()
{
    unwatchWalIndex();
    m_wal = false;
    m_readOnly = false;
    m_haveVersion = false;
    finalizeStatements();
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

void SqliteDb::finalizeStatements()
{
    for (auto& [sql, stmt] : m_cache)
        sqlite3_finalize(stmt);
    m_cache.clear();
}

sqlite3_stmt* SqliteDb::statement(const char* sql)
{
    if (!m_db)
        return nullptr;
    auto it = m_cache.find(sql);
    if (it != m_cache.end())
        return it->second;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return nullptr;
    }
    m_cache.emplace(sql, stmt);
    return stmt;
}

void SqliteDb::noteFailure(int rc)
{
    if (!m_writeFailure.isEmpty())
        return;
    const int code = sqlite3_extended_errcode(m_db) ? sqlite3_extended_errcode(m_db) : rc;
    // A lock that another process kept past the wait: SQLite's "database is locked" would not say
    // that the file is fine and only busy.
    m_busy = isBusy(code);
    m_writeFailure = m_busy ? QString::fromLatin1(kBusyWords) : errorText(code);
}

bool SqliteDb::exec(const char* sql)
{
    if (!m_db)
        return false;
    const int rc = sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        noteFailure(rc);
    return rc == SQLITE_OK;
}

bool SqliteDb::beginRead()
{
    return m_db && sqlite3_get_autocommit(m_db) && sqlite3_exec(m_db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool SqliteDb::beginWrite()
{
    if (!m_db)
        return false;
    m_writeFailure.clear();
    m_busy = false;
    // The busy handler waits for the lock; a busy answer that passed it by is asked again.
    for (const auto deadline = Clock::now() + kBusyWait;;) {
        const int rc = sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK)
            return true;
        if (!isBusy(rc) || Clock::now() >= deadline) {
            noteFailure(rc);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

bool SqliteDb::commit()
{
    if (!m_db)
        return false;
    for (const auto deadline = Clock::now() + kBusyWait;;) {
        const int rc = sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK)
            return true;
        if (!isBusy(rc) || Clock::now() >= deadline) {
            noteFailure(rc);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    rollback();
    return false;
}

void SqliteDb::rollback()
{
    if (m_db && !sqlite3_get_autocommit(m_db))
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
}

bool SqliteDb::dataVersion(int64_t* version)
{
    if (!m_db)
        return false;
    // The header is read before SQLite is asked, so that a commit landing in between shows as a
    // changed header at the next look rather than going unseen.
    unsigned char header[kWalHeaderSize];
    if (m_walIndex) {
        // Word by word: the mapping is aligned, and this runs before every read of the store.
        static_assert(kWalHeaderSize % sizeof(uint64_t) == 0);
        const auto* words = reinterpret_cast<const volatile uint64_t*>(m_walIndex);
        for (size_t i = 0; i < kWalHeaderSize / sizeof(uint64_t); ++i) {
            const uint64_t word = words[i];
            std::memcpy(header + i * sizeof word, &word, sizeof word);
        }
        if (m_haveVersion && std::memcmp(header, m_seenHeader, kWalHeaderSize) == 0) {
            *version = m_version;
            return true;
        }
    }
    {
        SqliteStmt q(*this, "PRAGMA data_version");
        if (!q.next())
            return false;
        m_version = q.integer(0);
        m_haveVersion = true;
    }
    if (m_walIndex)
        std::memcpy(m_seenHeader, header, kWalHeaderSize);
    else if (m_wal)
        watchWalIndex();  // the index exists once the connection has read in WAL mode
    *version = m_version;
    return true;
}

// Takes SQLite's own mapping of the WAL index (its first region, through the file's shared-memory
// method with nothing to make or grow), which stays in place until the connection closes.
// Without one (another VFS, no shared memory) every dataVersion() asks SQLite.
void SqliteDb::watchWalIndex()
{
    if (m_walIndex || !m_db)
        return;
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(m_db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file
        || !file->pMethods || file->pMethods->iVersion < 2 || !file->pMethods->xShmMap)
        return;
    constexpr int kRegionSize = 32768;  // the size SQLite maps the index in
    volatile void* region = nullptr;
    if (file->pMethods->xShmMap(file, 0, kRegionSize, 0, &region) == SQLITE_OK && region) {
        m_walIndex = static_cast<const volatile unsigned char*>(region);
        m_haveVersion = false;  // the next look asks SQLite and remembers the header
    }
}

void SqliteDb::unwatchWalIndex()
{
    m_walIndex = nullptr;
}

}  // namespace os::detail
