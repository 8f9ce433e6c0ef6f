#pragma once
// The base of every node of the bar's tree (root, application groups, pages, function folders)
// and of the page contents: where the node lives in the registry and on disk, its lock and hide
// flags, the geometry of its header row and the dock bar whose window hosts its windows.
#include <QObject>
#include <QRect>
#include <QString>
#include <QStringList>
#include <cstdint>

class CMainDockBar;
class CRegistryKey;

class CBarNode : public QObject {
    Q_OBJECT
public:
    CBarNode();
    ~CBarNode() override;

    // The node's registry key under HKEY_LOCAL_MACHINE and its disk folder, both with a trailing
    // separator. The setters do not mark the node modified.
    QString GetRegKey() const { return m_regKey; }
    QString GetFolder() const { return m_folder; }
    void SetRegKey(const QString& key) { m_regKey = key; }
    void SetFolder(const QString& folder) { m_folder = folder; }
    // The key under which the children lie: the key followed by "Container\".
    QString GetChildKey() const { return m_regKey + m_childWord; }
    QString GetChildWord() const { return m_childWord; }
    // The node's name, for messages; empty for the root and the page contents.
    virtual QString GetNodeName() const { return {}; }
    // The identity the node's key held when this host read it (nodestorage.h); empty for the root
    // and the page contents, and for a node whose key held none until it is given one.
    QString NodeId() const { return m_nodeId; }
    void SetNodeId(const QString& id) { m_nodeId = id; }

    // Turns the dock bar's client rectangle into the area of the node windows.
    static void CalcWorkRect(QRect& rect);

    int32_t GetLock() const { return m_lock; }
    void SetLock(int32_t lock) { m_lock = lock; }
    int32_t GetHide() const { return m_hide; }
    void SetHide(int32_t hide) { m_hide = hide; }
    bool IsModified() const { return m_modified != 0; }
    void SetModified(bool modified) { m_modified = modified ? 1 : 0; }
    int32_t GetContentTop() const { return m_contentTop; }
    int32_t GetHeaderHeight() const { return m_headerHeight; }
    CMainDockBar* GetBar() const { return m_bar; }
    void SetBar(CMainDockBar* bar) { m_bar = bar; }

    // The box every node shows when a key can be neither opened nor created; nothing is written.
    static void ReportCreateKeyFail(const QString& keyPath);
    // Appends the subkey names of the open key; true only when the whole list was read.
    static bool ReadSubKeyNames(CRegistryKey& key, QStringList& names);
    // The names of the subkeys of `childKey` as the store holds them now: empty when the key does
    // not exist; false when they cannot be read whole.
    static bool ReadStoredChildNames(const QString& childKey, QStringList& names);
    // Reads "ITEMNUM" and the texts "ITEM0", "ITEM1", ... of an order key into `order` (emptied
    // first); nothing when the key does not exist.
    static void ReadOrderKey(const QString& orderKey, QStringList& order);
    // Deletes the order key and writes it anew from `order`, in one transaction, below `node`'s key
    // through the door (NodeKeyChange): nothing is written when the store does not hold the node as
    // this host read it. True when written; anything else is said there.
    static bool WriteOrderKey(CBarNode& node, const QString& orderKey, const QStringList& order);

protected:
    QString m_regKey;
    QString m_childWord;
    int32_t m_lock = 0;
    int32_t m_contentTop = 0;
    int32_t m_headerHeight = 0;
    CMainDockBar* m_bar = nullptr;
    int32_t m_hide = 0;
    uint8_t m_modified = 0;
    QString m_folder;
    QString m_nodeId;
};
