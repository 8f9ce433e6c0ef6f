#pragma once
// The program list of one event list of an application group: the files of its program folder,
// by bare name. Adding copies the chosen files into the folder, removing deletes them there, at
// once; the right-click menu offers Add, Remove, Remove All and Cancel.
#include "bar/groupdialog/menulistbox.h"

#include <QStringList>

class CSelFileListBox : public CMenuListBox {
    Q_OBJECT
public:
    // Menu commands (shared with the data file list of the item dialogs).
    static constexpr int ID_ADD = 32801;
    static constexpr int ID_REMOVE = 32802;
    static constexpr int ID_REMOVE_ALL = 32803;
    static constexpr int ID_CANCEL = 32839;

    explicit CSelFileListBox(QWidget* parent = nullptr);

    // The program folder, with its trailing '/'; set before loading.
    void SetFolderPath(const QString& folder) { m_folderPath = folder; }
    QString GetFolderPath() const { return m_folderPath; }

    // Adds the names of the folder's own files (no subfolders).
    void LoadFromFolder();
    // Lets the user choose Lisp, module and program files and copies each into the folder under
    // its name (overwriting a file of that name; a file chosen in the folder itself stays whole).
    void AddFiles();
    // Deletes the selected entries and their files in the folder; nothing is asked.
    void RemoveSelected();
    // Deletes every file of the folder and of its subfolders (the folders stay), then empties the
    // list. Acts only on a folder inside the plug-in's Container/ folder.
    void RemoveAll();

    std::unique_ptr<QMenu> BuildMenu() override;
    // The menu of the file lists, Add, Remove, Remove All and Cancel, owned by the caller.
    static std::unique_ptr<QMenu> BuildFileMenu(QWidget* parent);
    void OnMenuCommand(int id) override;

    // The Container/ folder of the plug-in, the root of every delete of these lists.
    static QString ContainerFolder();

private:
    QString m_folderPath;
};
