#pragma once
// The names of command items. An item's name becomes its registry key, its folder and part of
// the texts its command is run with, so every item name passes the node-name rule; beside the
// items of a Command List or a Software Tablet lies their order key, whose name no item may take.
#include <QString>
#include <QStringList>

// The key beside the items of a list or tablet that keeps their display order.
inline constexpr const char* kItemOrderKeyName = "TL_ITEM_SEQUENCE";

// True for the order key's name, case ignored.
bool IsItemOrderKeyName(const QString& name);
// The message entry that refuses `name` for an item, 0 when the name may be used; `besideOrder`
// for the items of a list or a tablet.
int ItemNameMessage(const QString& name, bool besideOrder);
// The subkeys of an item container that are items, in their order: the order key is left out
// (`besideOrder`), and every other name an item may not have is passed over with a printed line.
QStringList LoadableItemNames(const QStringList& subKeys, bool besideOrder);
// The names that a key below `containerKey` or an entry of `folder` has now, case kept: a new
// item name, or a new name for an item, must not be one of them.
QStringList StoredItemNames(const QString& containerKey, const QString& folder);
