#pragma once
// What every command item of a folder keeps: its name (its key's, its folder's and its label),
// its command (commandtext.h), the program it loads before the command runs, its lock, and its
// item folder on disk, which holds the icons, the program and the data files under their bare
// names. In the registry an item key holds COMMAND, the icon names, LOADPRG (texts) and LOCK
// (1 locked, anything else not), written in this order.
#include <QString>

class CRegistryKey;
class NodeKeyChange;

class ItemRecord {
public:
    virtual ~ItemRecord() = default;

    // Reads the values of the open item key; a missing text stays empty.
    void ReadValues(CRegistryKey& key);
    // Writes them into the open item key; false when one could not be written.
    bool WriteValues(CRegistryKey& key) const;
    // Makes the item key (below the key of the folder whose door `change` holds) when it is
    // missing and writes the values into it, as part of the change. False when the key cannot be
    // made or a value not written.
    bool WriteKey(NodeKeyChange& change, const QString& keyPath) const;

    QString GetName() const { return m_name; }
    void SetName(const QString& name) { m_name = name; }
    QString GetCommand() const { return m_command; }
    void SetCommand(const QString& command) { m_command = command; }
    QString GetLoadPrg() const { return m_loadPrg; }
    void SetLoadPrg(const QString& file) { m_loadPrg = file; }
    bool GetLock() const { return m_lock; }
    void SetLock(bool lock) { m_lock = lock; }
    // The item folder, with a trailing '/'.
    QString GetFolder() const { return m_folder; }
    void SetFolder(const QString& folder) { m_folder = folder; }

    // The program the item runs first: the item folder + LOADPRG, which for an item without a
    // program is the folder itself and loads nothing.
    QString ProgramPath() const { return m_folder + m_loadPrg; }
    // The full path of a file of the item folder; empty for an empty name.
    QString FilePath(const QString& name) const { return name.isEmpty() ? QString() : m_folder + name; }

protected:
    ItemRecord() = default;
    explicit ItemRecord(const QString& name) : m_name(name) {}

    virtual void ReadIcons(CRegistryKey& key) = 0;
    virtual bool WriteIcons(CRegistryKey& key) const = 0;
    static QString ReadText(CRegistryKey& key, const char* name);
    static bool WriteText(CRegistryKey& key, const char* name, const QString& text);

private:
    QString m_name;
    QString m_command;
    QString m_loadPrg;
    bool m_lock = false;
    QString m_folder;
};
