/*
 * CKSFileDialog keeps its settings from construction. DoModal first offers the request to
 * ui::answerFileDialog, and builds and runs the Qt dialog through MakeDialog and ui::execDialog
 * only when that gives no answer. The first chosen path becomes the result.
 */
#include "iconeditor/files/ksfiledialog.h"

#include "ui/execdialog.h"
#include "ui/filedialogs.h"
#include "ui/messagebox.h"

#include <QFileDialog>
#include <QGuiApplication>
#include <QScreen>

CKSFileDialog::CKSFileDialog(bool openFileDialog, const QString& defaultExtension, const QString& fileName,
                             unsigned flags, const QString& filter, QWidget* parent)
    : m_open(openFileDialog), m_defaultExtension(defaultExtension), m_fileName(fileName), m_flags(flags),
      m_filter(filter), m_parent(parent)
{
}

std::unique_ptr<QFileDialog> CKSFileDialog::MakeDialog() const
{
    auto dialog = std::make_unique<QFileDialog>(m_parent, QString(), m_fileName, ui::filterFromPatterns(m_filter));
    dialog->setAcceptMode(m_open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    // Only an open with OFN_FILEMUSTEXIST demands an existing file; a save, or an open without the
    // flag, takes any name.
    dialog->setFileMode(m_open && (m_flags & OFN_FILEMUSTEXIST) ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog->setDefaultSuffix(m_defaultExtension);
    // Patterns match without case, as the window system matches file names.
    dialog->setFilter(dialog->filter() & ~QDir::CaseSensitive);
    QScreen* screen = m_parent ? m_parent->screen() : QGuiApplication::primaryScreen();
    // With no screen, the dialog keeps the position Qt gives it.
    if (screen)
        dialog->move(screen->geometry().center() - QPoint(230, 180));
    return dialog;
}

int CKSFileDialog::DoModal()
{
    // Cleared first so that a cancelled dialog leaves GetPathName empty.
    m_path.clear();
    QStringList answer;
    const ui::FileDialogRequest request{m_open ? ui::FileDialogKind::Open : ui::FileDialogKind::Save, {}, m_fileName,
                                        ui::filterFromPatterns(m_filter)};
    if (!ui::answerFileDialog(request, &answer)) {
        const std::unique_ptr<QFileDialog> dialog = MakeDialog();
        if (ui::execDialog(*dialog) == QDialog::Accepted)
            answer = dialog->selectedFiles();
    }
    // value(0) gives an empty string when nothing was chosen, which makes the result IDCANCEL.
    m_path = answer.value(0);
    return m_path.isEmpty() ? ui::IDCANCEL : ui::IDOK;
}
