#pragma once
// The order in which the plug-in shows its application groups: the key TL_ITEM_SEQUENCE beside
// the groups' Container key, with ITEMNUM and the names ITEM0, ITEM1, ... A group that the order
// does not list comes after the listed ones, in no order a package can choose, so the installer
// lists the groups it brings.
#include <QString>
#include <QStringList>
#include <cstdint>

namespace setup {

// The group that a key of the registry text is, when it is one (the key right below the
// plug-in's Container key); empty otherwise.
QString GroupOfKey(const QString& keyPath);

// Adds the groups that the order does not list yet to its end, in the given order. The store's
// answer; `failedKey` names the key that could not be written.
int32_t AppendToGroupOrder(const QStringList& groups, QString* failedKey);

}  // namespace setup
