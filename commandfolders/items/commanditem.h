#pragma once
// One item of a Command List folder: a row of the list with a large and a small icon
// (LIMG, SIMG), and the data files its dialog copied into its folder (kept in memory only).
#include "commandfolders/items/itemrecord.h"

#include <QStringList>

class CommandItem : public ItemRecord {
public:
    CommandItem() = default;
    explicit CommandItem(const QString& name) : ItemRecord(name) {}

    QString GetLimg() const { return m_limg; }
    void SetLimg(const QString& file) { m_limg = file; }
    QString GetSimg() const { return m_simg; }
    void SetSimg(const QString& file) { m_simg = file; }
    QStringList GetDataFiles() const { return m_dataFiles; }
    void SetDataFiles(const QStringList& files) { m_dataFiles = files; }

protected:
    void ReadIcons(CRegistryKey& key) override;
    bool WriteIcons(CRegistryKey& key) const override;

private:
    QString m_limg;
    QString m_simg;
    QStringList m_dataFiles;
};
