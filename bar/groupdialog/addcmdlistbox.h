#pragma once
// The command list of one event list of an application group. It keeps the commands in a
// registry key (one REG_DWORD value 1 per command, named by the command text) and writes every
// change there at once; its right-click menu offers New, Remove, Remove All and Cancel.
#include "bar/groupdialog/menulistbox.h"

#include <QPointer>
#include <QStringList>

class CBarNode;

class CAddCmdListBox : public CMenuListBox {
    Q_OBJECT
public:
    // Menu commands.
    static constexpr int ID_NEW = 32804;
    static constexpr int ID_REMOVE = 32805;
    static constexpr int ID_REMOVE_ALL = 32806;
    static constexpr int ID_CANCEL = 32832;

    explicit CAddCmdListBox(QWidget* parent = nullptr);

    // The full key under HKEY_LOCAL_MACHINE, with its trailing '\', and the group whose key holds
    // it (every write goes through the group's door, nodestorage.h: nothing is written when the
    // store does not hold the group as this host read it, and none without a group); set before
    // loading.
    void SetKeyPath(const QString& keyPath, CBarNode* group);
    QString GetKeyPath() const { return m_keyPath; }

    // Adds an entry per REG_DWORD value of the key (a value without a name is passed over); a
    // missing key adds nothing. The list is not emptied first.
    void LoadFromKey();
    // Rewrites the key from the entries, in list order, in one transaction. Only a key strictly
    // below the plug-in's base key whose last name ends in "_CMD" is touched.
    void SaveToKey();
    // Runs the New Command dialog; on OK adds its command and writes it into the key, which is
    // made when missing. A blank command is refused; a command that was not written is said and
    // not added.
    void AddCommand();
    // Deletes the selected entries; when any went, rewrites the key.
    void RemoveSelected();
    // Empties the list and the key (the key itself stays, guarded as SaveToKey is).
    void RemoveAll();

    // The right-click menu.
    std::unique_ptr<QMenu> BuildMenu() override;
    void OnMenuCommand(int id) override;

    // True for a key that the list may delete and rewrite.
    static bool IsCommandListKey(const QString& keyPath);

private:
    // The key anew from `commands` (guarded as SaveToKey is); false, said, when not written.
    bool StoreCommands(const QStringList& commands);

    QString m_keyPath;
    QPointer<CBarNode> m_group;
};
