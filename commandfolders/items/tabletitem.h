#pragma once
// One button of a Software Tablet folder: one image (IMG), and the folder of the application
// group that owns the tablet, which replaces %APPPATH% when the button runs.
#include "commandfolders/items/itemrecord.h"

class TabletItem : public ItemRecord {
public:
    TabletItem() = default;
    explicit TabletItem(const QString& name) : ItemRecord(name) {}

    QString GetImage() const { return m_image; }
    void SetImage(const QString& file) { m_image = file; }
    QString GetGroupFolder() const { return m_groupFolder; }
    void SetGroupFolder(const QString& folder) { m_groupFolder = folder; }

protected:
    void ReadIcons(CRegistryKey& key) override;
    bool WriteIcons(CRegistryKey& key) const override;

private:
    QString m_image;
    QString m_groupFolder;
};
