#pragma once
// The base of the six dialogs that create and change the items of the three command folders
// (New and Modify of Command List items, Software Tablet buttons and Command Tree nodes). Each
// collects the item's name, its command with the two command-line options, its icon (two for a
// list item), a program to load before the command runs, data files and its lock; checks them;
// and on OK makes the item folder and copies every file the item needs into it, so that the
// folder that opened the dialog only stores names. A Modify dialog whose name changed has moved
// the item's key and folder by then, through the mover the folder hands it.
//
// The dialog opens folded: the advanced section (program, data files, command wizards) shows
// after "Advance". The command wizards are in commanditemdlg_wizards.cpp, the icons and the
// files of OK in commanditemdlg_files.cpp.
#include "bar/nodes/barnode.h"
#include "commandfolders/items/commandtext.h"

#include <QDialog>
#include <QPixmap>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class CCmdDataListBox;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class CCommandItemDlg : public QDialog {
    Q_OBJECT
public:
    enum class Folder { CommandList, SoftTablet, CommandTree };

    // Control ids of the templates; each control's object name is "ctl<id>".
    enum : int {
        IDC_ITEM_NAME = 227,
        IDC_COMMAND = 228,
        IDC_LARGE_ICON_BROWSE = 238,
        IDC_LARGE_ICON_PATH = 239,
        IDC_SMALL_ICON_BROWSE = 236,
        IDC_SMALL_ICON_PATH = 235,
        IDC_LARGE_PREVIEW = 212,
        IDC_SMALL_PREVIEW = 237,
        IDC_LARGE_SIZE = 278,
        IDC_SMALL_SIZE = 279,
        IDC_LARGE_EDIT = 280,
        IDC_SMALL_EDIT = 281,
        IDC_ICON_BROWSE = 225,
        IDC_ICON_PATH = 230,
        IDC_PREVIEW = 210,
        IDC_SIZE = 284,
        IDC_ICON_EDIT = 283,
        IDC_CANCEL_PREVIOUS = 285,
        IDC_ENTER_AFTER = 286,
        IDC_LOCK = 257,
        IDC_ADVANCE = 242,
        IDC_FOLDED_END = 243,
        IDC_FULL_END = 244,
        IDC_LOADING = 399,
        IDC_PROGRAM = 326,
        IDC_DATA_LIST = 327,
        IDC_ADD = 400,
        IDC_REMOVE = 401,
        IDC_BOM_WIZARD = 402,
        IDC_MAIL_WIZARD = 403,
        IDC_FILE_OPEN_WIZARD = 404,
        IDC_DEV_WIZARD = 405,
    };
    // The icons: a list item has a large (0) and a small (1) one, the others one (0).
    enum Icon : int { kLargeIcon = 0, kSmallIcon = 1, kTheIcon = 0 };

    ~CCommandItemDlg() override;

    Folder GetFolderKind() const { return m_folderKind; }
    bool IsModify() const { return m_modify; }
    int IconCount() const { return int(m_icons.size()); }

    // ---- Inputs, set before the dialog runs ---------------------------------------------------
    // The folder in which the item folder is made (trailing '/').
    void SetFolderPath(const QString& folder) { m_folderPath = folder; }
    // The names of the items the item stands beside (a Modify's own name left out).
    void SetOtherNames(const QStringList& names) { m_otherNames = names; }
    // The names that a key or an entry of the folder had when the dialog opened: no item takes
    // one of them as its new name.
    void SetStoredNames(const QStringList& names) { m_storedNames = names; }
    void SetIconSize(int icon, QSize size);
    QSize IconSize(int icon) const;
    // Moves the item's key and folder from the old name to the new one (Modify); false when it
    // did not happen, and the user has been told.
    using ItemMover = std::function<bool(const QString& oldName, const QString& newName)>;
    void SetItemMover(ItemMover mover) { m_mover = std::move(mover); }
    // Renames the item's key from the old name to the new one (the list's or the tree's step).
    using KeyRenamer = std::function<bool(const QString& newName, const QString& oldName)>;
    // Where the item lives: the function folder that holds it (`owner`, which OK finds still held
    // as this host read it before it makes a file, else it says so and cancels), the key its key
    // lies below and the folder its folder lies in. Sets the folder path, the names stored there
    // now and the mover (MoveItemFolder, itemstorage.h, with `renameKey` as its key step; without
    // one the key tree is moved as it is).
    void SetItemPlace(CBarNode& owner, const QString& containerKey, const QString& folder, KeyRenamer renameKey = {});
    // Modify: the current name (kept to tell a rename), the stored command, the full paths of the
    // icons and of the program (empty when the item has none), the lock.
    void SetOldName(const QString& name);
    void SetStoredCommand(const QString& command) { m_storedCommand = command; }
    void SetIconPath(int icon, const QString& path);
    void SetProgramPath(const QString& path) { m_programPath = path; }
    void SetLock(bool lock) { m_lock = lock; }

    // ---- Outputs, read after OK ---------------------------------------------------------------
    QString GetName() const { return m_name; }
    // The command without prefix and suffix (commandtext::ComposeCommand adds them).
    QString GetCommand() const { return m_command; }
    bool GetCancelPrevious() const { return m_cancelPrevious; }
    bool GetEnterAfter() const { return m_enterAfter; }
    bool GetLock() const { return m_lock; }
    // The bare file names in the item folder; the program's is empty when there is none.
    QString GetIconFile(int icon) const;
    QString GetProgramFile() const { return m_programPath; }
    QStringList GetDataFiles() const { return m_dataFiles; }
    // The path a field holds now.
    QString GetIconPath(int icon) const;
    QString GetProgramPath() const { return m_programPath; }
    commandtext::CommandKind GetKind() const { return m_kind; }
    // The item folder: the folder path, the name and a '/'.
    QString ItemFolder() const { return m_folderPath + m_name + u'/'; }

    // ---- Handlers -----------------------------------------------------------------------------
    void OnInitDialog();
    void OnNameChanged();
    void OnAdvance();
    void OnBrowseIcon(int icon);
    void OnEditIcon(int icon);
    void OnLoadProgram();
    void OnBomWizard();
    void OnMailWizard();
    void OnFileOpenWizard();
    void OnDevWizard();
    void OnLock();
    // Takes the stored command apart into the command and the two options, and tells its kind.
    void ParseCommand();
    // Greys what the kind of command lets nobody change; a plain command folds or unfolds.
    void ApplyCommandKind();

    bool IsFolded() const { return m_folded; }
    // The control with a template id; null for an id this dialog does not have.
    QWidget* Control(int id) const;

public slots:
    void accept() override;

protected:
    CCommandItemDlg(Folder folder, bool modify, QWidget* parent);
    void showEvent(QShowEvent* event) override;

private:
    struct IconSlot {
        QSize required;
        QString letter;  // of a new icon's file name: "L", "S" or nothing
        QLineEdit* path = nullptr;
        QPushButton* browse = nullptr;
        QPushButton* edit = nullptr;
        QLabel* preview = nullptr;
        QLabel* size = nullptr;
        QString output;
    };

    void BuildControls();
    QWidget* BuildIcons();
    void Register(QWidget* control, int id);
    // Fields from the controls (true) or into them (false).
    void UpdateData(bool save);
    void SetEditingEnabled(bool enabled);
    void SetFolded(bool folded);
    // Shows the file in the icon's preview when it loads; the preview is emptied otherwise.
    bool ShowPreview(int icon, const QString& path);
    void ClearPreview(int icon);
    void LoadIconPreviews();
    void FillDataFileList();
    void RefuseImageSize(int icon);
    // The steps of OK (commanditemdlg_files.cpp). False when OK is refused.
    bool CheckName();
    bool CheckCommand();
    void MakeMissingIcons();
    bool CopyFiles();
    bool CopyInto(const QString& source, bool overwrite, QString& bareName);
    bool Refuse(int message, const QString& argument = {});
    // Whether `name` is taken: among the other names, or a key or an entry of the folder that
    // existed at opening (the item's own excepted).
    bool IsNameTaken(const QString& name) const;

    const Folder m_folderKind;
    const bool m_modify;
    bool m_initialised = false;
    bool m_folded = false;

    QString m_folderPath;
    QStringList m_otherNames;
    QStringList m_storedNames;
    ItemMover m_mover;
    QPointer<CBarNode> m_owner;
    QString m_oldName;
    QString m_storedCommand;

    QString m_name;
    QString m_command;
    bool m_cancelPrevious = true;
    bool m_enterAfter = true;
    bool m_lock = false;
    QString m_programPath;
    QStringList m_dataFiles;
    commandtext::CommandKind m_kind = commandtext::CommandKind::Plain;
    // Files of the item folder that the file-open wizard replaces: deleted when OK is confirmed.
    QStringList m_replacedDataFiles;

    std::vector<IconSlot> m_icons;
    QLineEdit* m_nameEdit = nullptr;
    QLineEdit* m_commandEdit = nullptr;
    QCheckBox* m_cancelBox = nullptr;
    QCheckBox* m_enterBox = nullptr;
    QCheckBox* m_lockBox = nullptr;
    QPushButton* m_advance = nullptr;
    QGroupBox* m_advanced = nullptr;
    QPushButton* m_loading = nullptr;
    QLineEdit* m_programEdit = nullptr;
    CCmdDataListBox* m_dataList = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_remove = nullptr;
    QPushButton* m_wizards[4] = {};
    std::vector<std::pair<int, QWidget*>> m_controls;
};
