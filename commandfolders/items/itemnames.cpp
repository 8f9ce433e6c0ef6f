/*
 * Applies the item-name rules: the general node-name rule plus the reserved order-key name. It
 * also filters registry subkeys down to loadable items and collects the names that are already in
 * use.
 */
#include "commandfolders/items/itemnames.h"

#include "bar/app/globals.h"
#include "bar/base/pathutils.h"
#include "bar/base/registrykey.h"
#include "bar/nodes/barnode.h"
#include "bar/texts/messagetable.h"

#include "cad/editor.h"
#include "os/files.h"

bool IsItemOrderKeyName(const QString& name)
{
    // For example, "tl_item_sequence" matches.
    return name.compare(QLatin1String(kItemOrderKeyName), Qt::CaseInsensitive) == 0;
}

int ItemNameMessage(const QString& name, bool besideOrder)
{
    if (const int message = InvalidItemNameMessage(name))
        return message;
    // The general rule is checked first, so its message wins; the reserved name is refused only
    // beside an order key.
    return besideOrder && IsItemOrderKeyName(name) ? MSG_ITEM_NAME_RESERVED : 0;
}

QStringList LoadableItemNames(const QStringList& subKeys, bool besideOrder)
{
    QStringList names;
    for (const QString& name : subKeys) {
        // The order key is skipped silently; any other invalid name is printed and skipped.
        if (besideOrder && IsItemOrderKeyName(name))
            continue;
        if (!IsValidItemName(name)) {
            cad::print(QString::asprintf(g_messageTable.Get(MSG_SKIPPED_ITEM_NAME).toUtf8().constData(),
                                         name.toUtf8().constData()));
            continue;
        }
        names << name;
    }
    return names;
}

QStringList StoredItemNames(const QString& containerKey, const QString& folder)
{
    QStringList names;
    CRegistryKey key;
    // When the key does not open, only the folder's entries are returned; a name present in both
    // places appears twice.
    if (key.Open(os::HKEY_LOCAL_MACHINE, containerKey))
        CBarNode::ReadSubKeyNames(key, names);
    if (!folder.isEmpty())
        for (const os::DirEntry& entry : os::listFolder(folder))
            names << entry.name;
    return names;
}
