#include "registry.h"

#include "sqlitedb.h"

#include <QDir>
#include <QFileInfo>

#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

namespace os {

namespace {

constexpr int64_t kRootId = 1;
constexpr qsizetype kMaxKeyComponent = 255;
constexpr qsizetype kMaxValueName = 16383;

// One connection a process; every public function takes the mutex, so the store may be used
// from any thread (a transaction holds it from construction to destruction).
struct Store {
    std::recursive_mutex mutex;
    detail::SqliteDb db;
    QString explicitPath;
    QString openPath;
    std::map<HKEY, int64_t> handles;
    HKEY nextHandle = 1;
    uint64_t generation = 1;
    bool txActive = false;   // a RegTransaction owns the connection's transaction
    bool txDoomed = false;   // it must roll back (a nested scope gave up, or BEGIN failed)
};

Store& store()
{
    static Store s;
    return s;
}

QString fold(const QString& name)
{
    return name.toCaseFolded();
}

QString defaultPath()
{
    const QByteArray env = qgetenv("CADHOST_REGISTRY");
    if (!env.isEmpty())
        return QFile::decodeName(env);
    QString data = QFile::decodeName(qgetenv("XDG_DATA_HOME"));
    if (data.isEmpty() || !QDir::isAbsolutePath(data))
        data = QDir::homePath() + QStringLiteral("/.local/share");
    return data + QStringLiteral("/cadhost/registry.db");
}

bool createSchema(detail::SqliteDb& db)
{
    if (!db.beginWrite())
        return false;
    const bool ok =
        db.exec("CREATE TABLE IF NOT EXISTS keys("
                " id INTEGER PRIMARY KEY AUTOINCREMENT,"
                " parent INTEGER NOT NULL, name TEXT NOT NULL, fold TEXT NOT NULL,"
                " UNIQUE(parent, fold))") &&
        db.exec("CREATE TABLE IF NOT EXISTS vals("
                " id INTEGER PRIMARY KEY AUTOINCREMENT,"
                " key INTEGER NOT NULL, name TEXT NOT NULL, fold TEXT NOT NULL,"
                " type INTEGER NOT NULL, data BLOB NOT NULL,"
                " UNIQUE(key, fold))") &&
        db.exec("INSERT OR IGNORE INTO keys(id, parent, name, fold) VALUES(1, 0, '', '')");
    if (!ok) {
        db.rollback();
        return false;
    }
    return db.commit();
}

// Opens the file on first use. Key ids are never reused (AUTOINCREMENT), so a handle to a key
// that was deleted, even if a key of the same name was made again since, stays deleted.
bool ensureOpen(Store& s)
{
    if (s.db.isOpen())
        return true;
    s.openPath = s.explicitPath.isEmpty() ? defaultPath() : s.explicitPath;
    const QString folder = QFileInfo(s.openPath).absolutePath();
    if (!QDir().mkpath(folder) || !s.db.open(s.openPath) || !createSchema(s.db)) {
        s.db.close();
        return false;
    }
    return true;
}

// Resolves a handle to its key id: ERROR_INVALID_HANDLE for unknown handles.
int32_t keyOfHandle(Store& s, HKEY key, int64_t* id)
{
    if (key == HKEY_LOCAL_MACHINE) {
        *id = kRootId;
        return ensureOpen(s) ? ERROR_SUCCESS : ERROR_REGISTRY_IO_FAILED;
    }
    auto it = s.handles.find(key);
    if (it == s.handles.end())
        return ERROR_INVALID_HANDLE;
    *id = it->second;
    return ensureOpen(s) ? ERROR_SUCCESS : ERROR_REGISTRY_IO_FAILED;
}

// ERROR_SUCCESS when the key row exists, ERROR_KEY_DELETED when it was deleted.
int32_t keyAlive(Store& s, int64_t id)
{
    detail::SqliteStmt q(s.db, "SELECT 1 FROM keys WHERE id = ?");
    q.bind(1, id);
    if (q.next())
        return ERROR_SUCCESS;
    return q.failed() ? ERROR_REGISTRY_IO_FAILED : ERROR_KEY_DELETED;
}

int32_t liveKeyOfHandle(Store& s, HKEY key, int64_t* id)
{
    int32_t rc = keyOfHandle(s, key, id);
    return rc == ERROR_SUCCESS ? keyAlive(s, *id) : rc;
}

// Splits a key path into its components. One trailing '\' is allowed (as Win32 does); any other
// empty component, a component longer than 255 characters or one holding NUL makes the path bad.
bool splitPath(const QString& subKey, QStringList* parts)
{
    QString path = subKey;
    if (path.endsWith(u'\\'))
        path.chop(1);
    parts->clear();
    if (path.isEmpty() && subKey.size() <= 1)
        return true;
    *parts = path.split(u'\\');
    for (const QString& part : *parts)
        if (part.isEmpty() || part.size() > kMaxKeyComponent || part.contains(QChar(0)))
            return false;
    return true;
}

int32_t findChild(Store& s, int64_t parent, const QString& name, int64_t* id)
{
    detail::SqliteStmt q(s.db, "SELECT id FROM keys WHERE parent = ? AND fold = ?");
    q.bind(1, parent).bind(2, fold(name));
    if (q.next()) {
        *id = q.integer(0);
        return ERROR_SUCCESS;
    }
    return q.failed() ? ERROR_REGISTRY_IO_FAILED : ERROR_FILE_NOT_FOUND;
}

int32_t walk(Store& s, int64_t base, const QStringList& parts, int64_t* id)
{
    int64_t cur = base;
    for (const QString& part : parts) {
        int32_t rc = findChild(s, cur, part, &cur);
        if (rc != ERROR_SUCCESS)
            return rc;
    }
    *id = cur;
    return ERROR_SUCCESS;
}

HKEY newHandle(Store& s, int64_t id)
{
    const HKEY h = s.nextHandle++;
    s.handles.emplace(h, id);
    return h;
}

// Runs one write: inside the open RegTransaction when there is one (behind a savepoint, so a
// failing write leaves nothing half done), else in a transaction of its own.
template <class F>
int32_t write(Store& s, F&& body)
{
    if (!ensureOpen(s))
        return ERROR_REGISTRY_IO_FAILED;
    if (s.txActive) {
        if (s.txDoomed || !s.db.exec("SAVEPOINT w"))
            return ERROR_REGISTRY_IO_FAILED;
        const int32_t rc = body();
        if (rc != ERROR_SUCCESS)
            s.db.exec("ROLLBACK TO w");
        s.db.exec("RELEASE w");
        return rc;
    }
    if (!s.db.beginWrite())
        return ERROR_REGISTRY_IO_FAILED;
    const int32_t rc = body();
    if (rc != ERROR_SUCCESS) {
        s.db.rollback();
        return rc;
    }
    return s.db.commit() ? ERROR_SUCCESS : ERROR_REGISTRY_IO_FAILED;
}

}  // namespace

int32_t RegOpenKeyEx(HKEY parent, const QString& subKey, HKEY* result)
{
    if (!result)
        return ERROR_INVALID_PARAMETER;
    Store& s = store();
    std::lock_guard lock(s.mutex);
    int64_t base = 0;
    int32_t rc = liveKeyOfHandle(s, parent, &base);
    if (rc != ERROR_SUCCESS)
        return rc;
    QStringList parts;
    if (!splitPath(subKey, &parts))
        return ERROR_FILE_NOT_FOUND;
    int64_t id = 0;
    rc = walk(s, base, parts, &id);
    if (rc != ERROR_SUCCESS)
        return rc;
    *result = newHandle(s, id);
    return ERROR_SUCCESS;
}

int32_t RegCreateKeyEx(HKEY parent, const QString& subKey, HKEY* result, bool* created)
{
    if (!result)
        return ERROR_INVALID_PARAMETER;
    Store& s = store();
    std::lock_guard lock(s.mutex);
    int64_t base = 0;
    int32_t rc = keyOfHandle(s, parent, &base);
    if (rc != ERROR_SUCCESS)
        return rc;
    QStringList parts;
    if (!splitPath(subKey, &parts))
        return ERROR_INVALID_PARAMETER;
    int64_t id = base;
    bool made = false;
    rc = write(s, [&]() -> int32_t {
        int32_t alive = keyAlive(s, base);
        if (alive != ERROR_SUCCESS)
            return alive;
        id = base;
        made = false;
        for (const QString& part : parts) {
            int32_t found = findChild(s, id, part, &id);
            if (found == ERROR_SUCCESS) {
                made = false;
                continue;
            }
            if (found != ERROR_FILE_NOT_FOUND)
                return found;
            detail::SqliteStmt ins(s.db, "INSERT INTO keys(parent, name, fold) VALUES(?, ?, ?) RETURNING id");
            ins.bind(1, id).bind(2, part).bind(3, fold(part));
            if (!ins.next())
                return ERROR_REGISTRY_IO_FAILED;
            id = ins.integer(0);
            made = true;
        }
        return ERROR_SUCCESS;
    });
    if (rc != ERROR_SUCCESS)
        return rc;
    *result = newHandle(s, id);
    if (created)
        *created = made;
    return ERROR_SUCCESS;
}

int32_t RegCloseKey(HKEY key)
{
    if (key == HKEY_LOCAL_MACHINE)
        return ERROR_SUCCESS;
    Store& s = store();
    std::lock_guard lock(s.mutex);
    return s.handles.erase(key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

int32_t RegQueryValueEx(HKEY key, const QString& name, uint32_t* type, void* data, uint32_t* size)
{
    if (data && !size)
        return ERROR_INVALID_PARAMETER;
    Store& s = store();
    std::lock_guard lock(s.mutex);
    int64_t id = 0;
    int32_t rc = keyOfHandle(s, key, &id);
    if (rc != ERROR_SUCCESS)
        return rc;
    detail::SqliteStmt q(s.db, "SELECT type, data FROM vals WHERE key = ? AND fold = ?");
    q.bind(1, id).bind(2, fold(name));
    if (!q.next()) {
        if (q.failed())
            return ERROR_REGISTRY_IO_FAILED;
        rc = keyAlive(s, id);
        return rc == ERROR_SUCCESS ? ERROR_FILE_NOT_FOUND : rc;
    }
    const QByteArray bytes = q.blob(1);
    const auto needed = uint32_t(bytes.size());
    if (type)
        *type = uint32_t(q.integer(0));
    if (data) {
        if (*size < needed) {
            *size = needed;
            return ERROR_MORE_DATA;
        }
        if (needed)
            std::memcpy(data, bytes.constData(), needed);
    }
    if (size)
        *size = needed;
    return ERROR_SUCCESS;
}

int32_t RegSetValueEx(HKEY key, const QString& name, uint32_t type, const void* data, uint32_t size)
{
    if ((!data && size) || name.size() > kMaxValueName || name.contains(QChar(0)))
        return ERROR_INVALID_PARAMETER;
    Store& s = store();
    std::lock_guard lock(s.mutex);
    int64_t id = 0;
    int32_t rc = keyOfHandle(s, key, &id);
    if (rc != ERROR_SUCCESS)
        return rc;
    const QByteArray bytes = size ? QByteArray(static_cast<const char*>(data), qsizetype(size)) : QByteArray();
    return write(s, [&]() -> int32_t {
        int32_t alive = keyAlive(s, id);
        if (alive != ERROR_SUCCESS)
            return alive;
        // Setting a value again keeps its place in the creation order and its first spelling.
        detail::SqliteStmt up(s.db,
                              "INSERT INTO vals(key, name, fold, type, data) VALUES(?, ?, ?, ?, ?)"
                              " ON CONFLICT(key, fold) DO UPDATE SET type = excluded.type, data = excluded.data");
        up.bind(1, id).bind(2, name).bind(3, fold(name)).bind(4, int64_t(type)).bind(5, bytes);
        return up.run() ? ERROR_SUCCESS : ERROR_REGISTRY_IO_FAILED;
    });
}

int32_t RegDeleteValue(HKEY key, const QString& name)
{
    Store& s = store();
    std::lock_guard lock(s.mutex);
    int64_t id = 0;
    int32_t rc = keyOfHandle(s, key, &id);
    if (rc != ERROR_SUCCESS)
        return rc;
    return write(s, [&]() -> int32_t {
        int32_t alive = keyAlive(s, id);
        if (alive != ERROR_SUCCESS)
            return alive;
        detail::SqliteStmt del(s.db, "DELETE FROM vals WHERE key = ? AND fold = ? RETURNING id");
        del.bind(1, id).bind(2, fold(name));
        if (del.next())
            return ERROR_SUCCESS;
        return del.failed() ? ERROR_REGISTRY_IO_FAILED : ERROR_FILE_NOT_FOUND;
    });
}

int32_t RegEnumKeyEx(HKEY key, uint32_t index, QString* name)
{
    Store& s = store();
    std::lock_guard lock(s.mutex);
    int64_t id = 0;
    int32_t rc = keyOfHandle(s, key, &id);
    if (rc != ERROR_SUCCESS)
        return rc;
    detail::SqliteStmt q(s.db, "SELECT name FROM keys WHERE parent = ? ORDER BY fold LIMIT 1 OFFSET ?");
    q.bind(1, id).bind(2, int64_t(index));
    if (q.next()) {
        if (name)
            *name = q.text(0);
        return ERROR_SUCCESS;
    }
    if (q.failed())
        return ERROR_REGISTRY_IO_FAILED;
    rc = keyAlive(s, id);
    return rc == ERROR_SUCCESS ? ERROR_NO_MORE_ITEMS : rc;
}

int32_t RegEnumValue(HKEY key, uint32_t index, QString* name, uint32_t* type, QByteArray* data)
{
    Store& s = store();
    std::lock_guard lock(s.mutex);
    int64_t id = 0;
    int32_t rc = keyOfHandle(s, key, &id);
    if (rc != ERROR_SUCCESS)
        return rc;
    detail::SqliteStmt q(s.db, "SELECT name, type, data FROM vals WHERE key = ? ORDER BY id LIMIT 1 OFFSET ?");
    q.bind(1, id).bind(2, int64_t(index));
    if (q.next()) {
        if (name)
            *name = q.text(0);
        if (type)
            *type = uint32_t(q.integer(1));
        if (data)
            *data = q.blob(2);
        return ERROR_SUCCESS;
    }
    if (q.failed())
        return ERROR_REGISTRY_IO_FAILED;
    rc = keyAlive(s, id);
    return rc == ERROR_SUCCESS ? ERROR_NO_MORE_ITEMS : rc;
}

int32_t RegQueryInfoKey(HKEY key, uint32_t* subKeys, uint32_t* values)
{
    Store& s = store();
    std::lock_guard lock(s.mutex);
    int64_t id = 0;
    int32_t rc = liveKeyOfHandle(s, key, &id);
    if (rc != ERROR_SUCCESS)
        return rc;
    detail::SqliteStmt q(s.db, "SELECT (SELECT count(*) FROM keys WHERE parent = ?1),"
                               " (SELECT count(*) FROM vals WHERE key = ?1)");
    q.bind(1, id);
    if (!q.next())
        return ERROR_REGISTRY_IO_FAILED;
    if (subKeys)
        *subKeys = uint32_t(q.integer(0));
    if (values)
        *values = uint32_t(q.integer(1));
    return ERROR_SUCCESS;
}

int32_t RegDeleteTree(HKEY parent, const QString& subKey)
{
    Store& s = store();
    std::lock_guard lock(s.mutex);
    int64_t base = 0;
    int32_t rc = keyOfHandle(s, parent, &base);
    if (rc != ERROR_SUCCESS)
        return rc;
    QStringList parts;
    const bool good = splitPath(subKey, &parts);
    // An empty path would name the key itself; the root is never deleted this way.
    if (good && parts.isEmpty())
        return ERROR_INVALID_PARAMETER;
    return write(s, [&]() -> int32_t {
        int32_t alive = keyAlive(s, base);
        if (alive != ERROR_SUCCESS)
            return alive;
        if (!good)
            return ERROR_FILE_NOT_FOUND;
        int64_t id = 0;
        int32_t found = walk(s, base, parts, &id);
        if (found != ERROR_SUCCESS)
            return found;
        detail::SqliteStmt vals(s.db,
                                "WITH RECURSIVE t(id) AS (SELECT ?1 UNION ALL"
                                " SELECT k.id FROM keys k JOIN t ON k.parent = t.id)"
                                " DELETE FROM vals WHERE key IN t");
        detail::SqliteStmt keys(s.db,
                                "WITH RECURSIVE t(id) AS (SELECT ?1 UNION ALL"
                                " SELECT k.id FROM keys k JOIN t ON k.parent = t.id)"
                                " DELETE FROM keys WHERE id IN t");
        vals.bind(1, id);
        keys.bind(1, id);
        return vals.run() && keys.run() ? ERROR_SUCCESS : ERROR_REGISTRY_IO_FAILED;
    });
}

int32_t RegSetString(HKEY key, const QString& name, const QString& text)
{
    QByteArray bytes = text.toUtf8();
    bytes.append('\0');
    return RegSetValueEx(key, name, REG_SZ, bytes.constData(), uint32_t(bytes.size()));
}

int32_t RegSetDword(HKEY key, const QString& name, uint32_t value)
{
    const unsigned char bytes[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
    return RegSetValueEx(key, name, REG_DWORD, bytes, 4);
}

RegTransaction::RegTransaction()
{
    Store& s = store();
    s.mutex.lock();
    m_generation = s.generation;
    if (!s.txActive) {
        m_owner = true;
        s.txActive = true;
        s.txDoomed = !(ensureOpen(s) && s.db.beginWrite());
    }
}

RegTransaction::~RegTransaction()
{
    Store& s = store();
    if (!m_done && m_generation == s.generation) {
        if (m_owner) {
            s.db.rollback();
            s.txActive = false;
        } else {
            s.txDoomed = true;  // an inner scope gave up: the whole transaction goes
        }
    }
    s.mutex.unlock();
}

int32_t RegTransaction::commit()
{
    Store& s = store();
    if (m_done)
        return ERROR_SUCCESS;
    m_done = true;
    if (m_generation != s.generation)
        return ERROR_REGISTRY_IO_FAILED;  // the store was switched meanwhile: nothing landed
    if (!m_owner)
        return s.txDoomed ? ERROR_REGISTRY_IO_FAILED : ERROR_SUCCESS;
    s.txActive = false;
    if (s.txDoomed) {
        s.db.rollback();
        return ERROR_REGISTRY_IO_FAILED;
    }
    return s.db.commit() ? ERROR_SUCCESS : ERROR_REGISTRY_IO_FAILED;
}

QString registryPath()
{
    Store& s = store();
    std::lock_guard lock(s.mutex);
    if (s.db.isOpen())
        return s.openPath;
    return s.explicitPath.isEmpty() ? defaultPath() : s.explicitPath;
}

void setRegistryPath(const QString& path)
{
    Store& s = store();
    std::lock_guard lock(s.mutex);
    s.db.close();
    s.handles.clear();
    s.explicitPath = path;
    s.txActive = false;
    s.txDoomed = false;
    ++s.generation;
}

}  // namespace os
