/*
 * Configures a non-native Qt file dialog for one or many files from window-system style arguments.
 * DoModal then either takes the paths of an installed file-dialog answerer or, in an interactive
 * session, runs the dialog, and it keeps every chosen path for GetPathNames.
 */
#include "bar/filedialogs/mfiledlg.h"

#include "cad/application.h"
#include "ui/filedialogs.h"
#include "ui/messagebox.h"
#include "ui/modalrun.h"

MFileDlg::MFileDlg(bool openFileDialog, const QString& defaultExtension, const QString& fileName,
                   const QString& filter, QWidget* parent)
    : QFileDialog(parent)
{
    setOption(QFileDialog::DontUseNativeDialog);
    setAcceptMode(openFileDialog ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    if (openFileDialog)
        setFileMode(QFileDialog::ExistingFiles);
    if (!defaultExtension.isEmpty())
        setDefaultSuffix(defaultExtension);
    if (!filter.isEmpty())
        setNameFilter(ui::filterFromPatterns(filter));
    // The name given is not shown: the dialog starts with an empty selection.
    Q_UNUSED(fileName);
}

MFileDlg::~MFileDlg() = default;

int MFileDlg::DoModal()
{
    m_pathNames.clear();
    QStringList answer;
    const ui::FileDialogKind kind =
        fileMode() == QFileDialog::ExistingFiles ? ui::FileDialogKind::OpenMany : ui::FileDialogKind::Save;
    if (ui::answerFileDialog({kind, windowTitle(), directory().absolutePath(), nameFilters().join(QStringLiteral(";;"))},
                             &answer)) {
        // Empty paths in an answer are dropped, and if none remain the result is Cancel.
        for (const QString& path : answer)
            if (!path.isEmpty())
                m_pathNames << path;
        return m_pathNames.isEmpty() ? ui::IDCANCEL : ui::IDOK;
    }
    if (!cad::isInteractive())
        return ui::IDCANCEL;
    const ui::ModalRun run;
    if (exec() != QDialog::Accepted)
        return ui::IDCANCEL;
    m_pathNames = selectedFiles();
    return m_pathNames.isEmpty() ? ui::IDCANCEL : ui::IDOK;
}
