#include "registry.h"

#include "files.h"
#include "registrytree.h"
#include "sqlitedb.h"
#include "sqlitepages.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <QVarLengthArray>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <mutex>
#include <optional>
#include <utility>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace os {

namespace {

constexpr int64_t kRootId = 1;
constexpr qsizetype kMaxKeyComponent = 255;
constexpr qsizetype kMaxValueName = 16383;

using detail::RegKey;

using detail::Folded;

using PathParts = QVarLengthArray<QStringView, 16>;

// One connection a process; every public function takes the mutex, so the store may be used
// from any thread (a transaction holds it from construction to destruction).
struct Store {
    std::recursive_mutex mutex;
    detail::SqliteDb db;
    QString explicitPath;
    QString openPath;
    std::unordered_map<HKEY, int64_t> handles;
    HKEY nextHandle = 1;
    uint64_t generation = 1;
    bool txActive = false;   // a RegTransaction owns the connection's transaction
    bool txDoomed = false;   // it must roll back (a nested scope gave up, or BEGIN failed)
    int snapshots = 0;       // RegReadSnapshot scopes alive: reads keep the tree as it is
    detail::RegTree tree;
    int64_t treeVersion = 0;  // the file's data version when the tree was read
    RegistryNotice notice;    // what the latest opening found, until it is taken
    // The key of the handle last asked for, while the tree's keys stay.
    struct {
        HKEY handle = 0;
        uint64_t generation = 0;
        RegKey* key = nullptr;
    } lastKey;
    // The parent of the last key walked to, while the tree's keys stay: keys opened one after
    // another below one parent (a node's children) walk their last component only.
    struct {
        uint64_t generation = 0;
        const RegKey* base = nullptr;
        QStringList parts;  // the components before the last, as written
        RegKey* parent = nullptr;
    } walked;
};

Store& store()
{
    static Store s;
    return s;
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

bool hasSchema(detail::SqliteDb& db)
{
    detail::SqliteStmt q(db, "SELECT (SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name IN ('keys', 'vals'))"
                             " = 2 AND EXISTS(SELECT 1 FROM keys WHERE id = 1)");
    return q.next() && q.integer(0) == 1;
}

bool createSchema(detail::SqliteDb& db)
{
    // A store in use has its tables: its opening takes no write lock, which a long write of
    // another process (a Paste) would make it wait for.
    if (hasSchema(db))
        return true;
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

void tell(Store& s, RegistryTrouble trouble, const QString& text)
{
    if (s.notice.text.contains(text))
        return;  // an opening that fails is tried again at the next call
    if (s.notice.trouble == RegistryTrouble::None || trouble == RegistryTrouble::Damaged)
        s.notice.trouble = trouble;
    s.notice.text += (s.notice.text.isEmpty() ? QString() : QStringLiteral("\n")) + text;
}

QString nativePath(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// Copies the damaged file, and its WAL when that holds anything, to a free name beside it (an
// earlier copy is never replaced). The name kept, or empty when no copy could be made.
QString keepCopy(const QString& path, QString* why)
{
    for (int n = 1; n < 1000; ++n) {
        const QString kept = path + (n == 1 ? QStringLiteral(".damaged") : QStringLiteral(".damaged-%1").arg(n));
        if (QFileInfo::exists(kept) || QFileInfo(kept).isSymLink())
            continue;
        const QString wal = path + QStringLiteral("-wal");
        const bool withWal = QFileInfo(wal).size() > 0;
        if (copyFile(path, kept, false) && (!withWal || copyFile(wal, kept + QStringLiteral("-wal"), false)))
            return kept;
        *why = QString::fromLocal8Bit(std::strerror(errno));
        ::unlink(QFile::encodeName(kept).constData());
        return QString();
    }
    *why = QStringLiteral("no free name beside it");
    return QString();
}

// Writes every key and value of `tree` into the empty store of `db`, in one transaction. Keys keep
// their ids, so that a host that had the store open holds handles to the same keys after it.
// What a store holds, counted.
struct Content {
    qsizetype keys = 0;  // below the top key
    qsizetype values = 0;
    qsizetype rows() const { return keys + values; }
    QString words() const
    {
        return QStringLiteral("%1 %2 and %3 %4")
            .arg(keys)
            .arg(keys == 1 ? QStringLiteral("key") : QStringLiteral("keys"))
            .arg(values)
            .arg(values == 1 ? QStringLiteral("value") : QStringLiteral("values"));
    }
};

bool writeTree(detail::SqliteDb& db, const detail::RegTree& tree, Content* written)
{
    if (!db.beginWrite())
        return false;
    *written = {};
    bool ok = true;
    std::vector<const RegKey*> walk{tree.find(detail::RegTree::kTopId)};
    for (size_t i = 0; ok && i < walk.size(); ++i) {
        const RegKey* key = walk[i];
        const int64_t id = key->id;
        for (qsizetype v = 0; ok && v < key->values.size(); ++v) {
            const detail::RegValueList::Entry value = key->values.at(v);
            detail::SqliteStmt ins(db, "INSERT INTO vals(key, name, fold, type, data) VALUES(?, ?, ?, ?, ?)");
            const QString name = value.name.toString();
            ins.bind(1, id).bind(2, name).bind(3, Folded(name).toString()).bind(4, int64_t(value.type))
                .bind(5, value.data.toByteArray());
            ok = ins.run();
            ++written->values;
        }
        for (const RegKey* child : key->children) {
            detail::SqliteStmt ins(db, "INSERT INTO keys(id, parent, name, fold) VALUES(?, ?, ?, ?)");
            ins.bind(1, child->id).bind(2, id).bind(3, child->name).bind(4, child->fold);
            if (!(ok = ins.run()))
                break;
            ++written->keys;
            walk.push_back(child);
        }
    }
    if (!ok) {
        db.rollback();
        *written = {};
        return false;
    }
    return db.commit();
}

// The keys and values that the top key of the tree reaches.
Content reached(const detail::RegTree& tree)
{
    Content c;
    std::vector<const RegKey*> walk;
    if (const RegKey* top = tree.find(detail::RegTree::kTopId))
        walk.push_back(top);
    for (size_t i = 0; i < walk.size(); ++i) {
        c.values += walk[i]->values.size();
        c.keys += qsizetype(walk[i]->children.size());
        walk.insert(walk.end(), walk[i]->children.begin(), walk[i]->children.end());
    }
    return c;
}

// The rows of the store's two tables that the table pages of a SQLite file still hold, read from
// its bytes, into the tree: keys (id; NULL, parent, name, fold) and values (id; NULL, key, name,
// fold, type, data), each recognised by its columns. The folded names are made anew.
bool loadFromPages(const QString& file, detail::RegTree* tree)
{
    detail::SqlitePages pages;
    detail::SqliteDb rows;
    QString why;
    if (!pages.open(file) || rows.open(QStringLiteral(":memory:"), &why) != detail::SqliteDb::Opened::Writable
        || !createSchema(rows) || !rows.beginWrite())
        return false;
    using Column = detail::SqlitePages::Column;
    const auto is = [](const std::vector<Column>& row, std::initializer_list<Column::Kind> kinds) {
        return row.size() == kinds.size() && std::equal(kinds.begin(), kinds.end(), row.begin(),
                                                        [](Column::Kind k, const Column& c) { return c.kind == k; });
    };
    pages.forEachRow([&](int64_t id, const std::vector<Column>& row) {
        if (is(row, {Column::Null, Column::Integer, Column::Text, Column::Text})) {
            const QString name = QString::fromUtf8(row[2].bytes);
            detail::SqliteStmt ins(rows, "INSERT OR IGNORE INTO keys(id, parent, name, fold) VALUES(?, ?, ?, ?)");
            ins.bind(1, id).bind(2, row[1].integer).bind(3, name).bind(4, Folded(name).toString()).run();
        } else if (is(row, {Column::Null, Column::Integer, Column::Text, Column::Text, Column::Integer, Column::Blob})) {
            const QString name = QString::fromUtf8(row[2].bytes);
            detail::SqliteStmt ins(rows, "INSERT OR IGNORE INTO vals(id, key, name, fold, type, data) VALUES(?, ?, ?, ?, ?, ?)");
            ins.bind(1, id).bind(2, row[1].integer).bind(3, name).bind(4, Folded(name).toString())
                .bind(5, row[4].integer).bind(6, row[5].bytes).run();
        }
    });
    return rows.commit() && tree->load(rows);
}

// Reads what can still be read of a damaged file, from a private working copy of it and its WAL
// (the file is never written): its header's fixed fields put back where they were lost, read by
// SQLite through damaged pages, and read again from its table pages on their own, which reaches
// the rows whose upper pages were lost; of the two the reading that kept more. Empty when nothing
// could be read.
void salvage(const QString& path, detail::RegTree* tree)
{
    tree->clear();
    QTemporaryDir folder;
    const QString copy = folder.filePath(QStringLiteral("store.db"));
    if (!folder.isValid() || !detail::SqliteDb::copyWithWal(path, copy))
        return;
    {
        QFile file(copy);
        QByteArray header;
        if (file.open(QIODevice::ReadWrite) && (header = file.read(detail::SqlitePages::kHeaderSize)).size() ==
                                                    detail::SqlitePages::kHeaderSize) {
            QFile wal(copy + QStringLiteral("-wal"));
            const int walPageSize = wal.open(QIODevice::ReadOnly) ? detail::SqlitePages::walPageSize(wal.read(32)) : 0;
            if (detail::SqlitePages::mendHeader(header, walPageSize))
                file.seek(0) && file.write(header);
        }
    }
    detail::RegTree read;
    {
        detail::SqliteDb db;
        if (!db.openWorkingCopy(copy) || !read.load(db, detail::RegTree::Reading::ThroughDamage))
            read.clear();
    }
    detail::RegTree paged;
    if (!loadFromPages(copy, &paged))
        paged.clear();
    *tree = reached(paged).rows() > reached(read).rows() ? std::move(paged) : std::move(read);
}

// The damaged file is copied beside, and its content replaced with what can still be read from it.
// The file itself stays in place: other hosts with it open keep their journal and WAL index, see
// the new content as any change, and their handles name the same keys. Where it cannot be
// replaced, what could be read is read from memory, and changes are not kept.
bool replaceDamaged(Store& s, const QString& damage)
{
    const QString path = nativePath(s.openPath);
    QString why;
    // The new content is made whole in memory first, and then takes the file's in one step.
    detail::RegTree salvaged;
    salvage(s.openPath, &salvaged);
    detail::SqliteDb fresh;
    Content carried;
    const bool made = fresh.open(QStringLiteral(":memory:"), &why) == detail::SqliteDb::Opened::Writable
                      && createSchema(fresh) && (!salvaged.loaded() || writeTree(fresh, salvaged, &carried));
    salvaged.clear();
    const auto onlyRead = [&](const QString& text) {
        tell(s, RegistryTrouble::Damaged, text);
        if (!made)
            return s.db.openForReading(s.openPath);
        s.db.adoptForReading(fresh);
        return true;
    };
    const QString kept = keepCopy(s.openPath, &why);
    if (kept.isEmpty())
        return onlyRead(QStringLiteral("The registry store %1 is damaged (%2), and it cannot be kept beside (%3): "
                                       "it is only read, as far as it can be (%4), and changes are not kept.")
                            .arg(path, damage, why, carried.words()));
    if (!made || !detail::SqliteDb::replaceContent(s.openPath, fresh, &why)) {
        // The file holds what it held, and the copy is not needed.
        ::unlink(QFile::encodeName(kept).constData());
        ::unlink(QFile::encodeName(kept + QStringLiteral("-wal")).constData());
        return onlyRead(QStringLiteral("The registry store %1 is damaged (%2), and no new store can be made in its "
                                       "place (%3): it is only read, as far as it can be (%4), and changes are not "
                                       "kept.")
                            .arg(path, damage, why, carried.words()));
    }
    bool usable = s.db.open(s.openPath, &why) == detail::SqliteDb::Opened::Writable;
    if (usable) {
        s.db.prepareForWriting();
        usable = createSchema(s.db);
    }
    if (!usable) {
        s.db.close();
        tell(s, RegistryTrouble::Damaged,
             QStringLiteral("The registry store %1 is damaged (%2). It was kept as %3, but the new store made in its "
                            "place cannot be used (%4): changes are not kept.")
                 .arg(path, damage, nativePath(kept), why));
        return false;
    }
    tell(s, RegistryTrouble::Damaged,
         carried.rows() > 0
             ? QStringLiteral("The registry store %1 is damaged (%2). It was kept as %3, and a new store was made in "
                              "its place with what could still be read from it: %4.")
                   .arg(path, damage, nativePath(kept), carried.words())
             : QStringLiteral("The registry store %1 is damaged (%2). It was kept as %3, and a new, empty store was "
                              "made in its place: nothing could be read from it.")
                   .arg(path, damage, nativePath(kept)));
    return true;
}

// Reads the tree as the file holds it at one moment: its keys and its values are read in one read
// transaction, so that a commit of another process between them cannot give the keys of one
// commit with the values of the next (a key made again without its values). Inside this
// process's write transaction nobody else commits.
bool loadTree(Store& s)
{
    const bool own = !s.txActive && s.db.beginRead();
    const bool loaded = s.tree.load(s.db);
    if (own)
        s.db.rollback();  // nothing was written: the read transaction just ends
    return loaded;
}

// Reads the tree, which tells whether the file's key tree loops: a top key with a parent, which
// only damage gives it. The damage, in words; empty when there is none (or the tree cannot be
// read, which the reads that follow report).
QString loopIn(Store& s)
{
    int64_t version = 0;
    if (!s.db.dataVersion(&version) || !loadTree(s))
        return QString();
    s.treeVersion = version;
    const int64_t parentId = s.tree.topParent();
    if (parentId == 0)
        return QString();
    QString parent;
    for (const RegKey* k = s.tree.find(parentId); k; k = k->parent)
        parent = k->id == detail::RegTree::kTopId ? QStringLiteral("HKEY_LOCAL_MACHINE") + parent
                                                  : u'\\' + k->name + parent;
    if (!parent.startsWith(QStringLiteral("HKEY_LOCAL_MACHINE")))
        parent = QStringLiteral("key number %1, which it does not reach,").arg(parentId);
    s.tree.clear();
    return QStringLiteral("its top key names %1 as its parent, so that its key tree loops").arg(parent);
}

// One opening of the file with its check (see ensureOpen): whether it is in use, or nothing when it
// is damaged (closed untouched; `damage` says how).
std::optional<bool> openChecked(Store& s, QString* damage)
{
    const QString path = nativePath(s.openPath);
    QString why;
    switch (s.db.open(s.openPath, &why)) {
    case detail::SqliteDb::Opened::Writable:
        if (const QString loop = loopIn(s); !loop.isEmpty()) {
            s.db.closeUntouched();
            *damage = loop;
            return std::nullopt;
        }
        s.db.prepareForWriting();
        if (!createSchema(s.db)) {
            why = s.db.error();
            s.db.close();
            tell(s, RegistryTrouble::Unusable,
                 QStringLiteral("The registry store %1 cannot be made (%2): changes are not kept.").arg(path, why));
            return false;
        }
        return true;
    case detail::SqliteDb::Opened::ReadOnly:
        tell(s, RegistryTrouble::ReadOnly,
             QStringLiteral("The registry store %1 cannot be written (%2): it is only read, and changes are not "
                            "kept.")
                 .arg(path, why));
        return true;
    case detail::SqliteDb::Opened::Damaged:
        *damage = why;
        return std::nullopt;
    case detail::SqliteDb::Opened::Busy:
        tell(s, RegistryTrouble::Busy,
             QStringLiteral("The registry store %1 is busy: %2. Nothing was read from it yet; it is read at its "
                            "next use.")
                 .arg(path, why));
        return false;
    case detail::SqliteDb::Opened::Failed:
        break;
    }
    tell(s, RegistryTrouble::Unusable,
         QStringLiteral("The registry store %1 cannot be opened (%2): nothing is read from it, and changes are "
                        "not kept.")
             .arg(path, why));
    return false;
}

// Opens the file on first use, after a check: a damaged file is copied beside and replaced, one that
// cannot be written is only read (see RegistryTrouble), and so is one whose key tree loops where it
// cannot be replaced: the tree leaves out the link that makes it loop. Key ids are never reused (AUTOINCREMENT),
// so a handle to a key that was deleted, even if a key of the same name was made again since,
// stays deleted.
bool ensureOpen(Store& s)
{
    if (s.db.isOpen())
        return true;
    s.tree.clear();
    s.openPath = s.explicitPath.isEmpty() ? defaultPath() : s.explicitPath;
    const QString path = nativePath(s.openPath);
    const QString folder = QFileInfo(s.openPath).absolutePath();
    if (!QDir().mkpath(folder)) {
        tell(s, RegistryTrouble::Unusable,
             QStringLiteral("The registry store %1 cannot be used: its folder cannot be made. Nothing is read from "
                            "it, and changes are not kept.")
                 .arg(path));
        return false;
    }
    QString damage;
    if (const std::optional<bool> opened = openChecked(s, &damage))
        return *opened;
    // Hosts that found the store damaged at one moment mend it one after the other: under the
    // lock it is checked again, and a host that comes later uses the mended store.
    // Hosts that found the store damaged at one moment mend it one after the other, and a later
    // one finds it mended.
    const FolderLock lock(folder);
    if (const std::optional<bool> opened = openChecked(s, &damage))
        return *opened;
    return replaceDamaged(s, damage);
}

// Makes the tree the file's content: read anew when another connection has committed since it
// was read. Inside this process's own write transaction nobody else can commit, and the tree
// follows the transaction's writes.
bool current(Store& s, bool writing = false)
{
    if (!ensureOpen(s))
        return false;
    if ((s.txActive || (s.snapshots > 0 && !writing)) && s.tree.loaded())
        return true;
    int64_t version = 0;
    if (!s.db.dataVersion(&version)) {
        s.tree.clear();
        return false;
    }
    if (s.tree.loaded() && version == s.treeVersion)
        return true;
    if (!loadTree(s))
        return false;
    s.treeVersion = version;
    return true;
}

// The key id of a handle: ERROR_INVALID_HANDLE for unknown handles.
int32_t handleId(Store& s, HKEY key, int64_t* id)
{
    if (key == HKEY_LOCAL_MACHINE) {
        *id = kRootId;
        return ERROR_SUCCESS;
    }
    auto it = s.handles.find(key);
    if (it == s.handles.end())
        return ERROR_INVALID_HANDLE;
    *id = it->second;
    return ERROR_SUCCESS;
}

// The key of a handle in the tree, brought up to the file; ERROR_KEY_DELETED when the key is
// gone (deleted here or by another process).
int32_t keyOfHandle(Store& s, HKEY key, RegKey** out)
{
    // The values of one open key are mostly read one after another.
    auto& last = s.lastKey;
    if (key == last.handle && key != HKEY_LOCAL_MACHINE) {
        if (!current(s))
            return ERROR_REGISTRY_IO_FAILED;
        if (last.generation == s.tree.generation()) {
            *out = last.key;
            return ERROR_SUCCESS;
        }
    }
    int64_t id = 0;
    const int32_t rc = handleId(s, key, &id);
    if (rc != ERROR_SUCCESS)
        return rc;
    if (!current(s))
        return ERROR_REGISTRY_IO_FAILED;
    *out = s.tree.find(id);
    if (!*out)
        return ERROR_KEY_DELETED;
    last = {key, s.tree.generation(), *out};
    return ERROR_SUCCESS;
}

// Splits a key path into its components (views of `subKey`). One trailing '\' is allowed (as
// Win32 does); any other empty component, a component longer than 255 characters or one holding
// NUL makes the path bad.
bool splitPath(QStringView subKey, PathParts* parts)
{
    QStringView path = subKey;
    if (path.endsWith(u'\\'))
        path.chop(1);
    parts->clear();
    if (path.isEmpty() && subKey.size() <= 1)
        return true;
    for (QStringView part : path.tokenize(u'\\')) {
        if (part.isEmpty() || part.size() > kMaxKeyComponent || part.contains(QChar(0)))
            return false;
        parts->append(part);
    }
    return true;
}

RegKey* walkFrom(const detail::RegTree& tree, RegKey* base, const QStringView* parts, qsizetype count)
{
    RegKey* cur = base;
    for (qsizetype i = 0; i < count; ++i)
        if (!(cur = tree.child(cur, Folded(parts[i]).view())))
            return nullptr;
    return cur;
}

RegKey* walk(Store& s, RegKey* base, const PathParts& parts)
{
    if (parts.size() < 2)
        return walkFrom(s.tree, base, parts.data(), parts.size());
    auto& memo = s.walked;
    const qsizetype above = parts.size() - 1;
    const bool same = memo.generation == s.tree.generation() && memo.base == base && memo.parts.size() == above
                      && std::equal(parts.begin(), parts.begin() + above, memo.parts.begin(),
                                    [](QStringView a, const QString& b) { return a == b; });
    if (!same) {
        RegKey* parent = walkFrom(s.tree, base, parts.data(), above);
        if (!parent)
            return nullptr;
        memo.generation = s.tree.generation();
        memo.base = base;
        memo.parts.clear();
        for (qsizetype i = 0; i < above; ++i)
            memo.parts << parts[i].toString();
        memo.parent = parent;
    }
    return s.tree.child(memo.parent, Folded(parts.last()).view());
}

HKEY newHandle(Store& s, int64_t id)
{
    const HKEY h = s.nextHandle++;
    s.handles.emplace(h, id);
    return h;
}

// Runs one write: inside the open RegTransaction when there is one (behind a savepoint, so a
// failing write leaves nothing half done), else in a transaction of its own. The body changes
// the file and mirrors its changes into the tree; a body that fails after mirroring any change
// lets the tree go, since the file is rolled back under it.
template <class F>
int32_t write(Store& s, F&& body)
{
    if (!ensureOpen(s))
        return ERROR_REGISTRY_IO_FAILED;
    if (s.db.isReadOnly())
        return ERROR_ACCESS_DENIED;
    const bool own = !s.txActive;
    if (own ? !s.db.beginWrite() : (s.txDoomed || !s.db.exec("SAVEPOINT w")))
        return ERROR_REGISTRY_IO_FAILED;
    const bool fresh = current(s, true);
    const uint64_t edits = s.tree.edits();
    const int32_t rc = fresh ? body() : ERROR_REGISTRY_IO_FAILED;
    if (rc != ERROR_SUCCESS && s.tree.edits() != edits)
        s.tree.clear();
    if (!own) {
        if (rc != ERROR_SUCCESS)
            s.db.exec("ROLLBACK TO w");
        s.db.exec("RELEASE w");
        return rc;
    }
    if (rc != ERROR_SUCCESS) {
        s.db.rollback();
        return rc;
    }
    if (!s.db.commit()) {
        s.tree.clear();
        return ERROR_REGISTRY_IO_FAILED;
    }
    return ERROR_SUCCESS;
}

// Runs the body under the store's lock with the key of a handle brought up to the file, or
// gives the handle's error.
template <class F>
int32_t onKey(HKEY key, F&& body)
{
    Store& s = store();
    std::lock_guard lock(s.mutex);
    RegKey* k = nullptr;
    const int32_t rc = keyOfHandle(s, key, &k);
    return rc != ERROR_SUCCESS ? rc : body(s, k);
}

// The same with the key id of a handle, for writes, which find the key again inside their
// transaction.
template <class F>
int32_t onKeyId(HKEY key, F&& body)
{
    Store& s = store();
    std::lock_guard lock(s.mutex);
    int64_t id = 0;
    const int32_t rc = handleId(s, key, &id);
    return rc != ERROR_SUCCESS ? rc : body(s, id);
}

}  // namespace

int32_t RegOpenKeyEx(HKEY parent, const QString& subKey, HKEY* result)
{
    if (!result)
        return ERROR_INVALID_PARAMETER;
    return onKey(parent, [&](Store& s, RegKey* base) -> int32_t {
        PathParts parts;
        if (!splitPath(subKey, &parts))
            return ERROR_FILE_NOT_FOUND;
        RegKey* key = walk(s, base, parts);
        if (!key)
            return ERROR_FILE_NOT_FOUND;
        *result = newHandle(s, key->id);
        return ERROR_SUCCESS;
    });
}

int32_t RegCreateKeyEx(HKEY parent, const QString& subKey, HKEY* result, bool* created)
{
    if (!result)
        return ERROR_INVALID_PARAMETER;
    return onKeyId(parent, [&](Store& s, int64_t base) -> int32_t {
        if (!ensureOpen(s))
            return ERROR_REGISTRY_IO_FAILED;
        PathParts parts;
        if (!splitPath(subKey, &parts))
            return ERROR_INVALID_PARAMETER;
        if (s.db.isReadOnly()) {
            // A key that is there opens, as for reading; nothing can be made.
            if (!current(s))
                return ERROR_REGISTRY_IO_FAILED;
            RegKey* baseKey = s.tree.find(base);
            if (!baseKey)
                return ERROR_KEY_DELETED;
            RegKey* key = walk(s, baseKey, parts);
            if (!key)
                return ERROR_ACCESS_DENIED;
            *result = newHandle(s, key->id);
            if (created)
                *created = false;
            return ERROR_SUCCESS;
        }
        int64_t id = base;
        bool made = false;
        const int32_t rc = write(s, [&]() -> int32_t {
            RegKey* cur = s.tree.find(base);
            if (!cur)
                return ERROR_KEY_DELETED;
            made = false;
            for (QStringView part : parts) {
                const Folded folded(part);
                if (RegKey* next = s.tree.child(cur, folded.view())) {
                    cur = next;
                    made = false;
                    continue;
                }
                const QString name = part.toString();
                const QString folding = folded.toString();
                detail::SqliteStmt ins(s.db, "INSERT INTO keys(parent, name, fold) VALUES(?, ?, ?) RETURNING id");
                ins.bind(1, cur->id).bind(2, name).bind(3, folding);
                if (!ins.next())
                    return ERROR_REGISTRY_IO_FAILED;
                cur = s.tree.addChild(cur, ins.integer(0), name, folding);
                if (!cur)
                    return ERROR_REGISTRY_IO_FAILED;
                made = true;
            }
            id = cur->id;
            return ERROR_SUCCESS;
        });
        if (rc != ERROR_SUCCESS)
            return rc;
        *result = newHandle(s, id);
        if (created)
            *created = made;
        return ERROR_SUCCESS;
    });
}

int32_t RegCloseKey(HKEY key)
{
    if (key == HKEY_LOCAL_MACHINE)
        return ERROR_SUCCESS;
    Store& s = store();
    std::lock_guard lock(s.mutex);
    if (s.lastKey.handle == key)
        s.lastKey = {};
    return s.handles.erase(key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

int32_t RegQueryValueEx(HKEY key, const QString& name, uint32_t* type, void* data, uint32_t* size)
{
    if (data && !size)
        return ERROR_INVALID_PARAMETER;
    return onKey(key, [&](Store& s, RegKey* k) -> int32_t {
        const qsizetype index = k->values.find(Folded(name).view());
        if (index < 0)
            return ERROR_FILE_NOT_FOUND;
        const detail::RegValueList::Entry v = k->values.at(index);
        const auto needed = uint32_t(v.data.size());
        if (type)
            *type = v.type;
        if (data) {
            if (*size < needed) {
                *size = needed;
                return ERROR_MORE_DATA;
            }
            if (needed)
                std::memcpy(data, v.data.data(), needed);
        }
        if (size)
            *size = needed;
        return ERROR_SUCCESS;
    });
}

int32_t RegSetValueEx(HKEY key, const QString& name, uint32_t type, const void* data, uint32_t size)
{
    if ((!data && size) || name.size() > kMaxValueName || name.contains(QChar(0)))
        return ERROR_INVALID_PARAMETER;
    return onKeyId(key, [&](Store& s, int64_t id) -> int32_t {
        const QByteArray bytes = size ? QByteArray(static_cast<const char*>(data), qsizetype(size)) : QByteArray();
        const QString folded = Folded(name).toString();
        return write(s, [&]() -> int32_t {
            RegKey* k = s.tree.find(id);
            if (!k)
                return ERROR_KEY_DELETED;
            // Setting a value again keeps its place in the creation order and its first spelling.
            detail::SqliteStmt up(s.db,
                                  "INSERT INTO vals(key, name, fold, type, data) VALUES(?, ?, ?, ?, ?)"
                                  " ON CONFLICT(key, fold) DO UPDATE SET type = excluded.type, data = excluded.data");
            up.bind(1, id).bind(2, name).bind(3, folded).bind(4, int64_t(type)).bind(5, bytes);
            if (!up.run())
                return ERROR_REGISTRY_IO_FAILED;
            s.tree.setValue(k, name, folded, type, bytes);
            return ERROR_SUCCESS;
        });
    });
}

int32_t RegDeleteValue(HKEY key, const QString& name)
{
    return onKeyId(key, [&](Store& s, int64_t id) -> int32_t {
        const QString folded = Folded(name).toString();
        return write(s, [&]() -> int32_t {
            RegKey* k = s.tree.find(id);
            if (!k)
                return ERROR_KEY_DELETED;
            detail::SqliteStmt del(s.db, "DELETE FROM vals WHERE key = ? AND fold = ? RETURNING id");
            del.bind(1, id).bind(2, folded);
            if (!del.next())
                return del.failed() ? ERROR_REGISTRY_IO_FAILED : ERROR_FILE_NOT_FOUND;
            s.tree.removeValue(k, folded);
            return ERROR_SUCCESS;
        });
    });
}

int32_t RegEnumKeyEx(HKEY key, uint32_t index, QString* name)
{
    return onKey(key, [&](Store& s, RegKey* k) -> int32_t {
        if (index >= k->children.size())
            return ERROR_NO_MORE_ITEMS;
        if (name)
            *name = k->children[index]->name;
        return ERROR_SUCCESS;
    });
}

int32_t RegEnumValue(HKEY key, uint32_t index, QString* name, uint32_t* type, QByteArray* data)
{
    return onKey(key, [&](Store& s, RegKey* k) -> int32_t {
        if (qsizetype(index) >= k->values.size())
            return ERROR_NO_MORE_ITEMS;
        const detail::RegValueList::Entry v = k->values.at(qsizetype(index));
        if (name)
            *name = v.name.toString();
        if (type)
            *type = v.type;
        if (data)
            *data = v.data.toByteArray();
        return ERROR_SUCCESS;
    });
}

int32_t RegQueryInfoKey(HKEY key, uint32_t* subKeys, uint32_t* values)
{
    return onKey(key, [&](Store& s, RegKey* k) -> int32_t {
        if (subKeys)
            *subKeys = uint32_t(k->children.size());
        if (values)
            *values = uint32_t(k->values.size());
        return ERROR_SUCCESS;
    });
}

int32_t RegDeleteTree(HKEY parent, const QString& subKey)
{
    return onKeyId(parent, [&](Store& s, int64_t base) -> int32_t {
        PathParts parts;
        const bool good = splitPath(subKey, &parts);
        // An empty path would name the key itself; the root is never deleted this way.
        if (good && parts.isEmpty())
            return ERROR_INVALID_PARAMETER;
        return write(s, [&]() -> int32_t {
            RegKey* baseKey = s.tree.find(base);
            if (!baseKey)
                return ERROR_KEY_DELETED;
            if (!good)
                return ERROR_FILE_NOT_FOUND;
            RegKey* k = walk(s, baseKey, parts);
            if (!k)
                return ERROR_FILE_NOT_FOUND;
            // Never through the top key, and each key once, whatever parents a damaged file gives.
            detail::SqliteStmt vals(s.db,
                                    "WITH RECURSIVE t(id) AS (SELECT ?1 UNION"
                                    " SELECT k.id FROM keys k JOIN t ON k.parent = t.id WHERE k.id != 1)"
                                    " DELETE FROM vals WHERE key IN t");
            detail::SqliteStmt keys(s.db,
                                    "WITH RECURSIVE t(id) AS (SELECT ?1 UNION"
                                    " SELECT k.id FROM keys k JOIN t ON k.parent = t.id WHERE k.id != 1)"
                                    " DELETE FROM keys WHERE id IN t");
            vals.bind(1, k->id);
            keys.bind(1, k->id);
            if (!vals.run() || !keys.run())
                return ERROR_REGISTRY_IO_FAILED;
            s.tree.remove(k);
            return ERROR_SUCCESS;
        });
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

RegReadSnapshot::RegReadSnapshot()
{
    Store& s = store();
    std::lock_guard lock(s.mutex);
    current(s);  // the moment the reads see
    ++s.snapshots;
}

RegReadSnapshot::~RegReadSnapshot()
{
    Store& s = store();
    std::lock_guard lock(s.mutex);
    --s.snapshots;
}

RegTransaction::RegTransaction()
{
    Store& s = store();
    s.mutex.lock();
    m_generation = s.generation;
    if (!s.txActive) {
        m_owner = true;
        const bool begun = ensureOpen(s) && !s.db.isReadOnly() && s.db.beginWrite();
        const bool fresh = begun && current(s, true);  // the tree as the transaction finds the file
        s.txActive = true;
        s.txDoomed = !fresh;
    }
}

RegTransaction::~RegTransaction()
{
    Store& s = store();
    if (!m_done && m_generation == s.generation) {
        if (m_owner) {
            s.db.rollback();
            s.tree.clear();
            s.txActive = false;
        } else {
            s.txDoomed = true;  // an inner scope gave up: the whole transaction goes
        }
    }
    s.mutex.unlock();
}

bool RegTransaction::active() const
{
    const Store& s = store();
    return !m_done && m_generation == s.generation && s.txActive && !s.txDoomed;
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
    if (s.txDoomed || !s.db.commit()) {
        s.db.rollback();
        s.tree.clear();
        return ERROR_REGISTRY_IO_FAILED;
    }
    return ERROR_SUCCESS;
}

QString registryWriteFailure()
{
    Store& s = store();
    std::lock_guard lock(s.mutex);
    return s.db.writeFailure();
}

bool registryBusy()
{
    Store& s = store();
    std::lock_guard lock(s.mutex);
    return !s.db.writeFailure().isEmpty() && s.db.busy();
}

QString registryPath()
{
    Store& s = store();
    std::lock_guard lock(s.mutex);
    if (s.db.isOpen())
        return s.openPath;
    return s.explicitPath.isEmpty() ? defaultPath() : s.explicitPath;
}

RegistryNotice takeRegistryNotice()
{
    Store& s = store();
    std::lock_guard lock(s.mutex);
    return std::exchange(s.notice, RegistryNotice{});
}

void setRegistryPath(const QString& path)
{
    Store& s = store();
    std::lock_guard lock(s.mutex);
    s.db.close();
    s.notice = {};
    s.tree.clear();
    s.handles.clear();
    s.explicitPath = path;
    s.txActive = false;
    s.txDoomed = false;
    ++s.generation;
}

}  // namespace os
