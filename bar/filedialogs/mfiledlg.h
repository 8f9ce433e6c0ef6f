#pragma once
// The file dialog of the import and add-file commands that lets many files be chosen at once;
// every chosen path is returned, however long the selection.
#include <QFileDialog>
#include <QString>
#include <QStringList>

class MFileDlg : public QFileDialog {
    Q_OBJECT
public:
    // The filter in the window system's form ("All Files|*.*||"). A file dialog for opening
    // lets many existing files be chosen.
    MFileDlg(bool openFileDialog, const QString& defaultExtension = {}, const QString& fileName = {},
             const QString& filter = {}, QWidget* parent = nullptr);
    ~MFileDlg() override;

    // 1 (OK) with at least one file chosen, 2 (Cancel) otherwise. An installed file-dialog
    // answerer is asked instead of showing the dialog; where nobody can answer it is Cancel.
    int DoModal();
    // The chosen files after OK, in the order chosen.
    QStringList GetPathNames() const { return m_pathNames; }

private:
    QStringList m_pathNames;
};
