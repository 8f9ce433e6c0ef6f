#pragma once
// One node of a Command Tree folder: one icon (IMG) and the full key of the node, below its
// parent's container key; its children lie under that key + "Container\" and in its folder.
#include "commandfolders/items/itemrecord.h"

class TreeCommandItem : public ItemRecord {
public:
    TreeCommandItem() = default;
    explicit TreeCommandItem(const QString& name) : ItemRecord(name) {}

    QString GetImg() const { return m_img; }
    void SetImg(const QString& file) { m_img = file; }
    // The node's key with a trailing '\'.
    QString GetRegKey() const { return m_regKey; }
    void SetRegKey(const QString& key) { m_regKey = key; }
    // The key its children lie under.
    QString GetChildKey() const { return m_regKey + QStringLiteral("Container\\"); }

protected:
    void ReadIcons(CRegistryKey& key) override;
    bool WriteIcons(CRegistryKey& key) const override;

private:
    QString m_img;
    QString m_regKey;
};
