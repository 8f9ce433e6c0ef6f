#pragma once
// The application group dialog of the group selector's New and Modify: the group's name, owner
// details, icon, splash bitmap, packing folder and flags, and, on six pages reached through
// "Advance", the programs and commands of its event lists and its reference files. The dialog
// writes no registry value of the group: on OK it copies the icon and the splash bitmap into the
// group folder and hands its results to the caller. Its lists (Modify only) write the event
// folders and command keys at once; Cancel does not undo that.
#include <QDialog>
#include <QPixmap>
#include <QStringList>
#include <cstdint>
#include <memory>

class CAddCmdListBox;
class CBarNode;
class ScratchFolder;
class CDisabledTabCtrl;
class CEventListPage;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class CAppGroupDlg : public QDialog {
    Q_OBJECT
public:
    // The size every group icon has.
    static constexpr int kIconWidth = 16;
    static constexpr int kIconHeight = 15;

    // The values the dialog shows and returns. The icon and splash paths are full paths while
    // the dialog runs and bare file names after OK; the packing folder ends in '/' or is empty.
    struct Fields {
        QString name;
        QString company;
        QString address;
        QString tel;
        QString url;
        QString email;
        QString iconPath;
        QString splashPath;
        QString packingFolder;
        int32_t isDefault = 1;
        int32_t packing = 1;
        int32_t lock = 0;
        int32_t startWithoutLoad = 0;
    };

    // Where the event lists of a group live (Modify): six program folders, five command keys.
    struct EventLists {
        QString startFolder, endFolder, openDwgFolder, saveDwgFolder, depFilesFolder, switchFolder;
        QString startKey, endKey, openDwgKey, saveDwgKey, switchKey;
        CBarNode* group = nullptr;  // whose key holds the command keys
    };

    explicit CAppGroupDlg(QWidget* parent = nullptr);
    ~CAppGroupDlg() override;

    // ---- Inputs, set before the dialog runs -----------------------------------------------------
    Fields& Values() { return m_fields; }
    const Fields& Values() const { return m_fields; }
    // The names of the other groups, which the name must differ from (case ignored).
    void SetOtherNames(const QStringList& names) { m_otherNames = names; }
    // The folder below which a new group's folder is made (the root's folder).
    void SetBaseFolder(const QString& folder) { m_baseFolder = folder; }
    // Modify: the group's folder, its icon and splash paths as they were, its event lists.
    void SetModify(bool modify) { m_modify = modify; }
    void SetGroupFolder(const QString& folder) { m_groupFolder = folder; }
    void SetPreviousIconPath(const QString& path) { m_previousIconPath = path; }
    void SetPreviousSplashPath(const QString& path) { m_previousSplashPath = path; }
    void SetEventLists(const EventLists& lists) { m_eventLists = lists; }

    // ---- Results after OK: the command lists, each from its last entry to its first --------------
    const QStringList& StartCommands() const { return m_commands[0]; }
    const QStringList& EndCommands() const { return m_commands[1]; }
    const QStringList& CloseDwgCommands() const { return m_commands[2]; }
    const QStringList& OpenDwgCommands() const { return m_commands[3]; }
    const QStringList& SwitchCommands() const { return m_commands[4]; }

    // New: the folder holding the new group's pictures lies under a name of its own until the
    // caller writes the group's key; with the store's write lock held, this renames it to the
    // group's folder (into a folder of that name already there, the pictures join it, a picture of
    // the same name there staying). False when it could not be put there.
    bool PutNewFolderInPlace(const QString& folder);
    // Back under its own name, when the key could not be written.
    void TakeNewFolderBack();

    // ---- The pages, in tab order: Start, End, DWG Save, DWG Open, Reference files, Switch --------
    CEventListPage* Page(int tab) const { return m_pages[tab]; }
    static constexpr int kPageCount = 6;
    bool IsExpanded() const;

    // ---- Handlers -----------------------------------------------------------------------------
    // Runs once, when the dialog is first shown: fills the controls, loads the lists (Modify),
    // shows the icon and applies the user's rights and the group's lock.
    void OnInitDialog();
    void OnAdvance();
    void OnBrowseIcon();
    void OnModifyIcon();
    void OnBrowseSplash();
    void OnModifySplash();
    void OnClearSplash();
    void OnBrowsePackingFolder();
    void OnClearPackingFolder();

    // Moves the fields into the controls (false) or the controls' values into the fields (true).
    void UpdateData(bool fromControls);

public slots:
    // Refuses a name of another group (emptied), an empty name and an invalid one, each with a
    // message and the dialog left open; otherwise copies the pictures into the group folder (New:
    // a folder of its own, see PutNewFolderInPlace) and hands the results over.
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ShowIcon();
    void ClearIcon();

    Fields m_fields;
    QStringList m_otherNames;
    QString m_baseFolder;
    bool m_modify = false;
    QString m_groupFolder;
    QString m_previousIconPath;
    QString m_previousSplashPath;
    EventLists m_eventLists;
    std::unique_ptr<ScratchFolder> m_newFolder;
    QStringList m_commands[5];
    bool m_initialised = false;
    QPixmap m_iconBitmap;

    QLineEdit* m_name = nullptr;
    QLineEdit* m_company = nullptr;
    QLineEdit* m_address = nullptr;
    QLineEdit* m_tel = nullptr;
    QLineEdit* m_url = nullptr;
    QLineEdit* m_email = nullptr;
    QLineEdit* m_iconPath = nullptr;
    QLineEdit* m_splashPath = nullptr;
    QLineEdit* m_packingFolder = nullptr;
    QPushButton* m_browseIcon = nullptr;
    QPushButton* m_modifyIcon = nullptr;
    QPushButton* m_modifySplash = nullptr;
    QCheckBox* m_default = nullptr;
    QCheckBox* m_packing = nullptr;
    QCheckBox* m_lock = nullptr;
    QCheckBox* m_startWithoutLoad = nullptr;
    QLabel* m_picture = nullptr;
    QPushButton* m_advance = nullptr;
    CDisabledTabCtrl* m_tabs = nullptr;
    CEventListPage* m_pages[kPageCount] = {};
};
