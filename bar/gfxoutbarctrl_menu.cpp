// The folder menu of the Outlook-style folder bar and its commands.
#include "gfxoutbarctrl.h"

#include "cliprecord.h"
#include "foldernode.h"
#include "messagetable.h"
#include "outbarpage.h"
#include "ui/messagebox.h"

#include <QAction>
#include <QMenu>

std::unique_ptr<QMenu> CGfxOutBarCtrl::BuildFolderMenu(const QPoint& point)
{
    // The point, hit kind and folder index are kept so the later command acts on what was clicked.
    // A hit anywhere but a folder header leaves the index at -1, and TargetFolder then falls back
    // to the open folder.
    m_rightClickPoint = point;
    m_rightClickFolder = -1;
    m_rightClickHit = HitTest(point, m_rightClickFolder);
    if (m_rightClickHit != htFolder)
        m_rightClickFolder = -1;

    auto menu = std::make_unique<QMenu>(this);
    auto add = [&menu](int id, const QString& text) {
        QAction* action = menu->addAction(text);
        action->setData(id);
        return action;
    };
    add(ID_NEW_FOLDER, tr("New Folder"));
    QAction* remove = add(ID_DELETE_FOLDER, tr("Delete Folder"));
    QAction* modify = add(ID_MODIFY_FOLDER, tr("Modify"));
    menu->addSeparator();
    QAction* manage = add(ID_MANAGE_FOLDERS, tr("Manage"));
    QAction* copy = add(ID_COPY_FOLDER, tr("Copy"));
    QAction* paste = add(ID_PASTE_FOLDER, tr("Paste"));
    menu->addSeparator();
    add(ID_FOLDER_CANCEL, tr("Cancel"));

    // Paste starts enabled only when the clipboard holds a folder record, and the branches below
    // may still switch it off.
    paste->setEnabled(CanPasteNode(kClipFolder));
    if (m_folders.isEmpty()) {
        // With no folders, Copy and Paste are switched off, while Delete, Modify and Manage only
        // get the "inert" property.
        copy->setEnabled(false);
        paste->setEnabled(false);
        // Disabled without looking it.
        for (QAction* action : {remove, modify, manage})
            action->setProperty("inert", true);
    } else if (const CFolderNode* node = GetFolderNode(TargetFolder())) {
        // A locked target folder cannot be copied, but Paste keeps the clipboard's verdict.
        if (node->GetLock())
            copy->setEnabled(false);
    } else {
        // When there is no node for the target index, neither Copy nor Paste applies.
        copy->setEnabled(false);
        paste->setEnabled(false);
    }
    return menu;
}

int CGfxOutBarCtrl::TargetFolder() const
{
    // A folder under the right click wins; otherwise the command applies to the open folder.
    return m_rightClickHit == htFolder ? m_rightClickFolder : m_openFolder;
}

void CGfxOutBarCtrl::OnMenuCommand(int id)
{
    switch (id) {
    case ID_NEW_FOLDER: OnNewFolder(); break;
    case ID_DELETE_FOLDER: OnDeleteFolder(); break;
    case ID_MODIFY_FOLDER: OnModifyFolder(); break;
    case ID_MANAGE_FOLDERS: OnManageFolders(); break;
    case ID_COPY_FOLDER: OnCopyFolder(); break;
    case ID_PASTE_FOLDER: OnPasteFolder(); break;
    default: break;  // Cancel: the menu closes
    }
}

void CGfxOutBarCtrl::OnNewFolder()
{
    // The New Folder dialog, then the new node added and opened: with the folder dialogs.
}

void CGfxOutBarCtrl::OnModifyFolder()
{
    // The folder's setting dialog, then the rename and the values: with the folder dialogs.
}

void CGfxOutBarCtrl::OnManageFolders()
{
    // The Manage Function Folder dialog: with the manage dialogs.
}

void CGfxOutBarCtrl::OnDeleteFolder()
{
    if (m_folders.isEmpty() || !m_page)
        return;
    const int index = TargetFolder();
    CFolderNode* node = GetFolderNode(index);
    if (!node)
        return;
    // The message-table entry is a printf-style format that takes the folder name as one UTF-8
    // string.
    const QString text = QString::asprintf(g_messageTable.Get(111).toUtf8().constData(), node->GetName().toUtf8().constData());
    if (ui::MessageBox(this, text, {}, ui::MB_OKCANCEL) != ui::IDOK)
        return;
    // The bar drops the folder and opens another one first; only then does the page delete the
    // node.
    RemoveFolderAndReopen(index);
    m_page->DeleteFolder(node);
}

void CGfxOutBarCtrl::RemoveFolderAndReopen(int index)
{
    // Removing index 2 while it is open opens 1, removes 2, then opens 0. Removing 0 while it is
    // open only removes it and opens the folder now at index 0.
    const int open = m_openFolder;
    if (index > 0)
        OpenFolder(index - 1);
    RemoveFolder(index);
    if (index == open)
        OpenFolder(0);
}

void CGfxOutBarCtrl::OnCopyFolder()
{
    if (const CFolderNode* node = GetFolderNode(TargetFolder()))
        node->Copy();
}

void CGfxOutBarCtrl::OnPasteFolder()
{
    // Pasting needs a page and an existing target folder.
    if (!m_page || !GetFolderNode(TargetFolder()))
        return;
    m_page->PasteFolder();
}
