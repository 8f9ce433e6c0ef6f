/*
 * Shared storage helpers of the bar nodes: the inset of the node work area, the box for a key that
 * cannot be made, and reads of subkey names and order keys under HKEY_LOCAL_MACHINE. The readers
 * open their own keys and report completeness through their result; the order write goes through a
 * NodeKeyChange and writes only while it holds the node.
 */
#include "bar/nodes/barnode.h"

#include "bar/base/registrykey.h"
#include "bar/nodes/nodestorage.h"
#include "ui/messagebox.h"

CBarNode::CBarNode() : m_childWord(QStringLiteral("Container\\")) {}

CBarNode::~CBarNode() = default;

void CBarNode::CalcWorkRect(QRect& rect)
{
    // A 200x300 client rectangle at 0,0 becomes 189x264 at 3,16.
    rect.adjust(3, 16, -8, -20);
}

void CBarNode::ReportCreateKeyFail(const QString& keyPath)
{
    ui::MessageBox(nullptr, StoreFailureMessage(QStringLiteral("Create %1 Registry Key Fail").arg(keyPath)));
}

bool CBarNode::ReadSubKeyNames(CRegistryKey& key, QStringList& names)
{
    if (!key.IsHeld())
        return false;
    QString name;
    uint32_t index = 0;
    int32_t result = os::ERROR_SUCCESS;
    while ((result = os::RegEnumKeyEx(key.Handle(), index, &name)) == os::ERROR_SUCCESS) {
        names.append(name);
        ++index;
    }
    // Names read before a failure stay appended; only running out of subkeys counts as whole.
    return result == os::ERROR_NO_MORE_ITEMS;
}

bool CBarNode::ReadStoredChildNames(const QString& childKey, QStringList& names)
{
    CRegistryKey key;
    if (!key.KeyExists(os::HKEY_LOCAL_MACHINE, childKey))
        return key.LastResult() == os::ERROR_FILE_NOT_FOUND;
    return key.Open(os::HKEY_LOCAL_MACHINE, childKey) && ReadSubKeyNames(key, names);
}

void CBarNode::ReadOrderKey(const QString& orderKey, QStringList& order)
{
    order.clear();
    CRegistryKey key;
    if (!key.Open(os::HKEY_LOCAL_MACHINE, orderKey))
        return;
    uint32_t count = 0;
    if (!key.GetDword(QStringLiteral("ITEMNUM"), count))
        count = 0;
    // A count beyond the values the key holds names nothing more, and must not run for ever.
    uint32_t subKeys = 0, values = 0;
    if (os::RegQueryInfoKey(key.Handle(), &subKeys, &values) == os::ERROR_SUCCESS)
        count = qMin(count, values);
    for (uint32_t i = 0; i < count; ++i) {
        QString name;
        // A missing entry still holds its place, as an empty name that matches no child.
        key.GetString(QLatin1String("ITEM") + QString::number(i), name);
        order.append(name);
    }
}

bool CBarNode::WriteOrderKey(CBarNode& node, const QString& orderKey, const QStringList& order)
{
    NodeKeyChange change(node);
    // Commit runs only once the change holds the node.
    return change.Held() && change.Commit(WriteOrderValues(change, orderKey, order));
}
