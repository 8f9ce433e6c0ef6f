// The folder menu of the Outlook-style folder bar and its commands.
#include "bar/dockbar/gfxoutbarctrl.h"

#include "bar/dialogs/foldersettingdlg.h"
#include "bar/dialogs/managefoldersdlg.h"
#include "bar/dialogs/newfolderdlg.h"
#include "bar/dockbar/outbarpage.h"
#include "bar/nodes/cliprecord.h"
#include "bar/nodes/foldernode.h"
#include "bar/nodes/nodestorage.h"
#include "bar/nodes/pagenode.h"
#include "bar/texts/messagetable.h"
#include "ui/execdialog.h"
#include "ui/messagebox.h"

#include <QAction>
#include <QMenu>

std::unique_ptr<QMenu> CGfxOutBarCtrl::BuildFolderMenu(const QPoint& point)
{
    m_rightClickPoint = point;
    // HitTest sets the index only over a caption, so it starts at -1; any other hit forces -1
    // again, and TargetFolder then falls back to the open folder.
    m_rightClickFolder = -1;
    m_rightClickHit = HitTest(point, m_rightClickFolder);
    if (m_rightClickHit != htFolder)
        m_rightClickFolder = -1;

    auto menu = std::make_unique<QMenu>(this);
    // Each action carries its command id as data, so a chosen action maps straight to an
    // OnMenuCommand id.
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

    // Paste starts from whether the clip record can give a folder; the branches below only ever
    // turn it off.
    paste->setEnabled(CanPasteNode(kClipFolder));
    if (m_folders.isEmpty()) {
        copy->setEnabled(false);
        paste->setEnabled(false);
        // Disabled without looking it.
        for (QAction* action : {remove, modify, manage})
            action->setProperty("inert", true);
    } else if (const CFolderNode* node = GetFolderNode(TargetFolder())) {
        if (node->GetLock())
            copy->setEnabled(false);
    } else {
        // The target index has no node, e.g. a folder added without one, so there is nothing to
        // copy or paste beside.
        copy->setEnabled(false);
        paste->setEnabled(false);
    }
    return menu;
}

int CGfxOutBarCtrl::TargetFolder() const
{
    // The hit kept by the last BuildFolderMenu decides: a right click on caption 2 gives 2, a
    // click on the content area gives the open folder.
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
    // Unknown ids fall here too and do nothing.
    default: break;  // Cancel: the menu closes
    }
}

void CGfxOutBarCtrl::OnNewFolder()
{
    if (!m_page)
        return;
    CNewFolderDlg dialog(this);
    // Every folder of the page counts, those without a place in the bar too.
    dialog.SetOtherNames(m_page->FolderNames() + m_page->SkippedNames());
    dialog.SetBaseFolder(m_page->GetFolder());
    if (ui::execDialog(dialog) != QDialog::Accepted)
        return;

    const QString name = dialog.GetName();
    // No node is made unless the page has its page node and a store key for the name could be
    // made.
    if (!m_page->GetPage() || !CreateNewNodeKeyOrSay(*m_page->GetPage(), name))
        return;
    // The index is the page's folder count before the append, so it is the new folder's position:
    // with 3 folders it gets 3.
    auto* node = new CFolderNode(m_page, name, int32_t(m_page->Folders().size()));
    m_page->Folders().append(node);
    node->SetType(dialog.GetType());
    node->SetImageSizes(dialog.GetFirstSize(), dialog.GetSecondSize(), dialog.GetThirdSize(), dialog.GetFourthSize());
    node->SetCutImg(dialog.GetCutImage());
    node->SetLockValue(dialog.GetLock());
    node->SetDir(dialog.GetFolder());
    node->SetUsrDwgPath(dialog.GetSharedFolderFlag());
    node->SetMaxCol(dialog.GetColumns());
    node->SetGaps(dialog.GetGapX(), dialog.GetGapY());
    node->SetBmpPos(dialog.GetImagePos());
    node->SetTextPos(dialog.GetTextPos());
    node->CreateContent();
    node->AddToOutBar();
    node->Save();
    if (dialog.GetDefault()) {
        m_page->SetDefault(name);
        m_page->SaveValues();
    }
    // The new name goes last in the stored order.
    m_page->OrderList().append(name);
    m_page->SaveOrder();
}

void CGfxOutBarCtrl::OnModifyFolder()
{
    if (m_folders.isEmpty() || !m_page)
        return;
    const int index = TargetFolder();
    CFolderNode* node = GetFolderNode(index);
    if (!node)
        return;
    CFolderSettingDlg dialog(this);
    // The folder's own name is left out, so keeping it is not refused as a duplicate.
    QStringList others = m_page->SkippedNames();
    for (const CFolderNode* folder : m_page->Folders())
        if (folder != node)
            others.append(folder->GetName());
    dialog.SetOtherNames(others);
    dialog.SetName(node->GetName());
    dialog.SetLock(node->GetLock());
    dialog.SetHide(node->GetHide());
    dialog.SetDefault(node->GetName().compare(m_page->GetDefault(), Qt::CaseInsensitive) == 0);
    if (ui::execDialog(dialog) != QDialog::Accepted)
        return;

    const QString name = dialog.GetName();
    // Only a case-insensitive change renames: "Parts" to "PARTS" neither renames the node nor
    // changes the caption, yet SetDefault below takes the dialog's spelling.
    if (name.compare(node->GetName(), Qt::CaseInsensitive) != 0) {
        // A refused or failed rename has told the user why; nothing else changes then.
        if (!node->Rename(name))
            return;
        SetFolderCaption(index, name);
        update();
    }
    // Lock and hide are taken and saved whether or not the name changed.
    node->SetLockValue(dialog.GetLock());
    node->SetHideValue(dialog.GetHide());
    if (dialog.GetDefault()) {
        m_page->SetDefault(name);
        m_page->Save();
    }
    node->SaveValues();
}

void CGfxOutBarCtrl::OnManageFolders()
{
    if (!m_page)
        return;
    // The new order and default show at the bar's next start, as the dialog says.
    CManageFoldersDlg dialog(m_page, this);
    ui::execDialog(dialog);
}

void CGfxOutBarCtrl::OnDeleteFolder()
{
    if (m_folders.isEmpty() || !m_page)
        return;
    const int index = TargetFolder();
    CFolderNode* node = GetFolderNode(index);
    if (!node)
        return;
    // The message-table text is the format and the folder name its argument.
    const QString text = QString::asprintf(g_messageTable.Get(111).toUtf8().constData(), node->GetName().toUtf8().constData());
    if (ui::MessageBox(this, text, {}, ui::MB_OKCANCEL) != ui::IDOK)
        return;
    // A folder the store no longer holds as this host read it stays until the bar reads the store
    // anew; a delete that failed leaves it as it was.
    if (!node->DeleteStorage())
        return;
    // The control lets go of the record before the page drops the node, which owns the folder's
    // window.
    RemoveFolderAndReopen(index);
    m_page->DropFolder(node);
}

void CGfxOutBarCtrl::RemoveFolderAndReopen(int index)
{
    // The open index is read before any OpenFolder call changes it.
    const int open = m_openFolder;
    // With four folders, 2 open, deleting 2: opens 1, removes 2, then opens 0 since 2 was open;
    // deleting 0 skips the first OpenFolder.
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
    // Paste needs a target folder with a node, though PasteFolder is not given it.
    if (!m_page || !GetFolderNode(TargetFolder()))
        return;
    m_page->PasteFolder();
}
