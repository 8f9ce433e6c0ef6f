// The icon values of the three kinds of items.
#include "commandfolders/items/commanditem.h"
#include "commandfolders/items/tabletitem.h"
#include "commandfolders/items/treecommanditem.h"

// A value that cannot be read stays empty.
void CommandItem::ReadIcons(CRegistryKey& key)
{
    m_limg = ReadText(key, "LIMG");
    m_simg = ReadText(key, "SIMG");
}

bool CommandItem::WriteIcons(CRegistryKey& key) const
{
    // LIMG's result is kept aside so SIMG is still written when LIMG fails; false when either
    // fails.
    const bool large = WriteText(key, "LIMG", m_limg);
    return WriteText(key, "SIMG", m_simg) && large;
}

void TreeCommandItem::ReadIcons(CRegistryKey& key)
{
    // Tree nodes and tablet buttons share the one value name IMG.
    m_img = ReadText(key, "IMG");
}

bool TreeCommandItem::WriteIcons(CRegistryKey& key) const
{
    return WriteText(key, "IMG", m_img);
}

void TabletItem::ReadIcons(CRegistryKey& key)
{
    m_image = ReadText(key, "IMG");
}

bool TabletItem::WriteIcons(CRegistryKey& key) const
{
    return WriteText(key, "IMG", m_image);
}
