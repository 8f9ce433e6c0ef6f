/*
 * Keeps a list box in step with one program folder: loading lists the folder's files by bare name,
 * adding copies the chosen files into it, and removing deletes the files there at once. Every
 * delete is bounded by the plug-in's Container/ folder, which ContainerFolder derives from the
 * module folder; an empty module folder gives an empty root, and removal then only drops entries.
 * The right-click menu built by BuildFileMenu carries each command id in its action's data, and
 * OnMenuCommand dispatches on it. Loading, adding and removing do nothing while no folder path is
 * set.
 */
#include "bar/groupdialog/selfilelistbox.h"

#include "bar/base/fileentry.h"
#include "bar/base/pathutils.h"
#include "bar/filedialogs/mfiledlg.h"
#include "bar/groupdialog/nocaselistitem.h"
#include "bar/texts/messagetable.h"
#include "os/files.h"
#include "ui/messagebox.h"

#include <QMenu>

CSelFileListBox::CSelFileListBox(QWidget* parent) : CMenuListBox(parent) {}

QString CSelFileListBox::ContainerFolder()
{
    const QString module = GetModuleFolder();
    // With a module folder of /opt/bar/ this gives /opt/bar/Container/; an empty module folder
    // yields an empty string, which the remove methods take as no root.
    return module.isEmpty() ? QString() : module + QStringLiteral("Container/");
}

void CSelFileListBox::LoadFromFolder()
{
    if (m_folderPath.isEmpty())
        return;
    CFileEntryArray files;
    // The first false keeps the scan to the folder itself, where RemoveAll passes true; no sorting
    // is asked since the list box orders the names through CNoCaseListItem.
    files.CollectFiles(m_folderPath, QStringLiteral("*.*"), false, kSortNone, false);
    for (const FileEntry& file : files)
        AddNoCaseItem(*this, ExtractFileName(file.path));
}

void CSelFileListBox::AddFiles()
{
    if (m_folderPath.isEmpty())
        return;
    MFileDlg dialog(true, QString(), QString(),
                    QStringLiteral("Lisp File (*.Lsp)|*.lsp|ARX File (*.arx)|*.arx|Execute File (*.exe)|*.exe||"), this);
    dialog.setWindowTitle(g_messageTable.Get(76));
    // Any result but OK, a closed dialog included, leaves the list and the folder as they were.
    if (dialog.DoModal() != ui::IDOK)
        return;
    const QStringList chosen = dialog.GetPathNames();
    for (const QString& path : chosen) {
        const QString name = ExtractFileName(path);
        // A path with no file-name part would give an empty entry and a copy onto the folder path
        // itself, so it is passed over.
        if (name.isEmpty())
            continue;
        AddNoCaseItem(*this, name);
        // A copy onto the file itself is skipped, so a program picked from its own folder stays.
        os::copyFile(path, m_folderPath + name, true);
    }
}

void CSelFileListBox::RemoveSelected()
{
    if (m_folderPath.isEmpty())
        return;
    const QString root = ContainerFolder();
    // Walking from the last row down keeps the indexes of the rows not yet visited valid while
    // takeItem removes rows.
    for (int i = count() - 1; i >= 0; --i) {
        if (!item(i)->isSelected())
            continue;
        const QString name = item(i)->text();
        delete takeItem(i);
        // The file is deleted only for a non-empty name without '/', and only when a Container/
        // root exists to bound deleteTree; otherwise the entry leaves the list but the file stays.
        if (!root.isEmpty() && !name.isEmpty() && !name.contains(u'/'))
            os::deleteTree(m_folderPath + name, root);
    }
}

void CSelFileListBox::RemoveAll()
{
    const QString root = ContainerFolder();
    // An empty folder path, an empty root or a folder that fails isStrictlyInside against the root
    // stops before any file is touched.
    if (m_folderPath.isEmpty() || root.isEmpty() || !os::isStrictlyInside(m_folderPath, root))
        return;
    CFileEntryArray files;
    // Here the scan reaches subfolders too, and each file found is deleted with Container/ as the
    // bound.
    files.CollectFiles(m_folderPath, QStringLiteral("*.*"), true, kSortNone, false);
    for (const FileEntry& file : files)
        os::deleteTree(file.path, root);
    clear();
}

std::unique_ptr<QMenu> CSelFileListBox::BuildMenu()
{
    return BuildFileMenu(this);
}

std::unique_ptr<QMenu> CSelFileListBox::BuildFileMenu(QWidget* parent)
{
    auto menu = std::make_unique<QMenu>(parent);
    // Each action carries its command id as data, the id OnMenuCommand switches on.
    menu->addAction(tr("Add"))->setData(ID_ADD);
    menu->addAction(tr("Remove"))->setData(ID_REMOVE);
    menu->addAction(tr("Remove All"))->setData(ID_REMOVE_ALL);
    menu->addSeparator();
    menu->addAction(tr("Cancel"))->setData(ID_CANCEL);
    return menu;
}

void CSelFileListBox::OnMenuCommand(int id)
{
    switch (id) {
    case ID_ADD: AddFiles(); break;
    case ID_REMOVE: RemoveSelected(); break;
    case ID_REMOVE_ALL: RemoveAll(); break;
    // ID_CANCEL and any unknown id land here and do nothing.
    default: break;
    }
}
