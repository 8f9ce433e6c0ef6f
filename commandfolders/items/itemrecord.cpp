/*
 * Reads and writes the registry values shared by all items. The subclass's ReadIcons and
 * WriteIcons handle the icon values between COMMAND and LOADPRG.
 */
#include "commandfolders/items/itemrecord.h"

#include "bar/base/registrykey.h"
#include "bar/nodes/nodestorage.h"

QString ItemRecord::ReadText(CRegistryKey& key, const char* name)
{
    QString text;
    // A failed read yields an empty text.
    if (!key.GetString(QLatin1String(name), text))
        text.clear();
    return text;
}

bool ItemRecord::WriteText(CRegistryKey& key, const char* name, const QString& text)
{
    return key.SetString(QLatin1String(name), text);
}

void ItemRecord::ReadValues(CRegistryKey& key)
{
    m_command = ReadText(key, "COMMAND");
    ReadIcons(key);
    m_loadPrg = ReadText(key, "LOADPRG");
    uint32_t lock = 0;
    // A missing LOCK, or any value other than 1, means unlocked.
    m_lock = key.GetDword(QStringLiteral("LOCK"), lock) && lock == 1;
}

bool ItemRecord::WriteValues(CRegistryKey& key) const
{
    bool written = WriteText(key, "COMMAND", m_command);
    // Each write is still tried after an earlier failure, because the call stands before the &&.
    written = WriteIcons(key) && written;
    written = WriteText(key, "LOADPRG", m_loadPrg) && written;
    // SetDword reports a status code, compared here with ERROR_SUCCESS.
    return key.SetDword(QStringLiteral("LOCK"), m_lock ? 1 : 0) == os::ERROR_SUCCESS && written;
}

bool ItemRecord::WriteKey(NodeKeyChange& change, const QString& keyPath) const
{
    CRegistryKey key;
    // Nothing is written when the key cannot be opened or made.
    return change.OpenBelow(keyPath, key) && WriteValues(key);
}
