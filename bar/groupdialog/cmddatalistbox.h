#pragma once
// The data file list of a command item dialog: full paths of files that the dialog copies into
// the item's folder when it is confirmed. No file is touched by the list itself.
#include "bar/groupdialog/menulistbox.h"

#include <QStringList>

class CCmdDataListBox : public CMenuListBox {
    Q_OBJECT
public:
    explicit CCmdDataListBox(QWidget* parent = nullptr);

    // Lets the user choose files; appends each path the list does not hold yet (case ignored).
    void AddFiles();
    // Appends the path unless the list holds it already (case ignored); true when appended.
    bool AddPath(const QString& path);
    void RemoveSelected();
    void RemoveAll();

    // The menu of the program lists: Add, Remove, Remove All, Cancel.
    std::unique_ptr<QMenu> BuildMenu() override;
    void OnMenuCommand(int id) override;
};
