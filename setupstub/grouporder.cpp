/*
 * Reads and extends the registry list that orders the plug-in's groups, and tells which registry
 * key names a group. AppendToGroupOrder opens or creates the order key under HKEY_LOCAL_MACHINE,
 * reads the current list through readOrder, and writes back only what it appends.
 */
#include "grouporder.h"

#include "setupconstants.h"

#include "os/registry.h"

#include <QByteArray>

namespace setup {
namespace {

const QString kOrderWord = QStringLiteral("TL_ITEM_SEQUENCE");

QString rootKey()
{
    return QString::fromLatin1(kOwnKey);
}

bool listed(const QStringList& names, const QString& name)
{
    for (const QString& n : names)
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The names the order lists: no more than ITEMNUM and the values it holds, a missing one empty.
QStringList readOrder(os::HKEY key)
{
    // count starts at zero, so a missing ITEMNUM, or one that is not a DWORD, yields an empty
    // list.
    QStringList names;
    uint32_t count = 0, size = 4, type = 0;
    if (os::RegQueryValueEx(key, QStringLiteral("ITEMNUM"), &type, &count, &size) != os::ERROR_SUCCESS ||
        type != os::REG_DWORD)
        count = 0;
    uint32_t subKeys = 0, values = 0;
    // The count is capped by the number of values the key holds: an ITEMNUM of 10 on a key with 3
    // values reads only ITEM0 to ITEM2.
    if (os::RegQueryInfoKey(key, &subKeys, &values) == os::ERROR_SUCCESS)
        count = qMin(count, values);
    for (uint32_t i = 0; i < count; ++i) {
        QByteArray text(1024, '\0');
        uint32_t length = uint32_t(text.size());
        int32_t rc = os::RegQueryValueEx(key, QStringLiteral("ITEM%1").arg(i), &type, text.data(), &length);
        // A value longer than 1024 bytes answers ERROR_MORE_DATA with the length it needs; the
        // buffer grows to that and is read once more.
        if (rc == os::ERROR_MORE_DATA) {
            text.resize(qsizetype(length));
            rc = os::RegQueryValueEx(key, QStringLiteral("ITEM%1").arg(i), &type, text.data(), &length);
        }
        // The text is cut at its first NUL within the returned length, so a stored terminator is
        // not part of the name; a failed read or a non-string value adds an empty name, which
        // keeps every later name at its index.
        names << (rc == os::ERROR_SUCCESS && type == os::REG_SZ
                      ? QString::fromUtf8(text.constData(), qstrnlen(text.constData(), size_t(length)))
                      : QString());
    }
    return names;
}

}  // namespace

QString GroupOfKey(const QString& keyPath)
{
    // For example, rootKey() followed by "Container\\Tools\\" gives "Tools".
    // "Container\\Tools\\Sub" gives nothing, because it is deeper. The order key's own name gives
    // nothing either.
    const QString container = rootKey() + QStringLiteral("Container\\");
    QString path = keyPath;
    if (path.endsWith(QLatin1Char('\\')))
        path.chop(1);
    if (!path.startsWith(container, Qt::CaseInsensitive))
        return QString();
    const QString name = path.mid(container.size());
    return name.contains(QLatin1Char('\\')) || name.compare(kOrderWord, Qt::CaseInsensitive) == 0 ? QString() : name;
}

int32_t AppendToGroupOrder(const QStringList& groups, QString* failedKey)
{
    if (groups.isEmpty())
        return os::ERROR_SUCCESS;
    const QString orderKey = rootKey() + kOrderWord;
    *failedKey = orderKey;
    os::HKEY key = 0;
    int32_t rc = os::RegCreateKeyEx(os::HKEY_LOCAL_MACHINE, orderKey, &key);
    if (rc != os::ERROR_SUCCESS)
        return rc;
    QStringList order = readOrder(key);
    const qsizetype before = order.size();
    // Matching ignores case, and the list grows as the loop runs, so a group given twice is
    // appended once.
    for (const QString& group : groups)
        if (!group.isEmpty() && !listed(order, group))
            order << group;
    // Only the names from index `before` onward are written, so existing ITEMn values stay as they
    // are; the loop stops at the first failed write.
    for (qsizetype i = before; i < order.size() && rc == os::ERROR_SUCCESS; ++i)
        rc = os::RegSetString(key, QStringLiteral("ITEM%1").arg(i), order[i]);
    // ITEMNUM is rewritten only when something was appended and every new item was written.
    if (rc == os::ERROR_SUCCESS && order.size() > before)
        rc = os::RegSetDword(key, QStringLiteral("ITEMNUM"), uint32_t(order.size()));
    os::RegCloseKey(key);
    return rc;
}

}  // namespace setup
