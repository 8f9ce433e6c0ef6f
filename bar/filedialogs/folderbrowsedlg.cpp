/*
 * Runs a folder chooser. An installed file-dialog answerer is asked first; otherwise a non-native
 * Qt folder dialog is shown, with a status label added below its layout that follows the current
 * folder. m_dialog and m_status are set only while DoModal runs, so SetSelection and SetStatusText
 * do nothing outside it.
 */
#include "bar/filedialogs/folderbrowsedlg.h"

#include "bar/base/pathutils.h"
#include "ui/filedialogs.h"
#include "ui/keepabove.h"
#include "ui/modalrun.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>

namespace {

QString Title()
{
    return QCoreApplication::translate("CFolderBrowseDlg", "Current Selection");
}

}  // namespace

CFolderBrowseDlg::CFolderBrowseDlg(const QString& initialFolder, QWidget* owner)
    : m_initialFolder(initialFolder), m_owner(owner)
{
}

CFolderBrowseDlg::~CFolderBrowseDlg() = default;

int CFolderBrowseDlg::DoModal()
{
    // The path is reset to the initial folder on each run. Browsing updates it through
    // OnSelChanged, and OK replaces it with the selection.
    m_folderPath = m_initialFolder;
    QStringList answer;
    if (ui::answerFileDialog({ui::FileDialogKind::Folder, Title(), m_initialFolder, {}}, &answer)) {
        // An answer whose first path is empty counts as Cancel.
        if (answer.isEmpty() || answer.first().isEmpty())
            return 2;
        m_folderPath = WithoutTrailing(answer.first(), u'/');
        return 1;
    }

    QFileDialog dialog(m_owner, Title());
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    // The dialog owns the label, and both die when DoModal returns, which is why the pointers are
    // cleared before it does.
    m_status = new QLabel(&dialog);
    m_status->setObjectName(QStringLiteral("statusText"));
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
        grid->addWidget(m_status, grid->rowCount(), 0, 1, grid->columnCount());
    m_dialog = &dialog;
    QObject::connect(&dialog, &QFileDialog::currentChanged, &dialog, [this](const QString& path) {
        // A highlighted file rather than a folder passes an empty path, which empties both the
        // folder path and the status line.
        OnSelChanged(QFileInfo(path).isDir() ? path : QString());
    });
    // This must come after m_dialog and m_status are set, because both setters do nothing while
    // those pointers are null.
    OnInitialized();
    const ui::KeepAbove above(dialog);
    const ui::ModalRun run;
    const bool accepted = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    if (accepted)
        m_folderPath = WithoutTrailing(dialog.selectedFiles().first(), u'/');
    m_dialog = nullptr;
    m_status = nullptr;
    return accepted ? 1 : 2;
}

void CFolderBrowseDlg::OnInitialized()
{
    SetSelection(m_initialFolder);
    SetStatusText(ShortenPath(m_initialFolder));
}

void CFolderBrowseDlg::OnSelChanged(const QString& folder)
{
    m_folderPath = WithoutTrailing(folder, u'/');
    SetStatusText(ShortenPath(m_folderPath));
}

void CFolderBrowseDlg::SetSelection(const QString& path)
{
    if (m_dialog && !path.isEmpty())
        m_dialog->setDirectory(path);
}

void CFolderBrowseDlg::SetStatusText(const QString& text)
{
    if (m_status)
        m_status->setText(text);
}

QString CFolderBrowseDlg::ShortenPath(const QString& text)
{
    // A 40-character path gives its first 35 characters plus "...", 38 characters in all. A path
    // of 35 characters or fewer comes back unchanged.
    return text.size() > 35 ? text.left(35) + QStringLiteral("...") : text;
}
