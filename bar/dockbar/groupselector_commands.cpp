// The group selector's menu and its six commands: New, Delete, Modify, Manage, Copy and Paste of
// application groups.
#include "bar/dockbar/groupselector.h"

#include "bar/base/loadbmpfile.h"
#include "bar/base/registrykey.h"
#include "bar/dialogs/managegroupsdlg.h"
#include "bar/drawing/bomscan.h"
#include "bar/groupdialog/appgroupdlg.h"
#include "bar/nodes/appgroupnode.h"
#include "bar/nodes/cliprecord.h"
#include "bar/nodes/nodestorage.h"
#include "bar/nodes/rootnode.h"
#include "bar/texts/messagetable.h"
#include "os/registry.h"
#include "ui/execdialog.h"
#include "ui/messagebox.h"
#include "ui/modalrun.h"

#include <QMenu>
#include <QMouseEvent>

namespace {

// The bitmap of a group's icon, or none.
QPixmap GroupBitmap(const CAppGroupNode* group)
{
    QPixmap bitmap;
    if (!LoadBmpFile(group->GetFolder() + group->GetImage(), bitmap))
        return QPixmap();
    return bitmap;
}

CAppGroupDlg::EventLists EventListsOf(CAppGroupNode& group)
{
    CAppGroupDlg::EventLists lists;
    lists.group = &group;
    lists.startFolder = group.GetStartLoadFolder();
    lists.endFolder = group.GetEndLoadFolder();
    lists.openDwgFolder = group.GetOpenDwgLoadFolder();
    lists.saveDwgFolder = group.GetSaveDwgLoadFolder();
    lists.depFilesFolder = group.GetDepFilesFolder();
    lists.switchFolder = group.GetSwitchAppLoadFolder();
    lists.startKey = group.GetStartCmdKey();
    lists.endKey = group.GetEndCmdKey();
    lists.openDwgKey = group.GetDwgLoadCmdKey();
    lists.saveDwgKey = group.GetDwgSaveCmdKey();
    lists.switchKey = group.GetSwitchAppCmdKey();
    return lists;
}

// The owner details and flags the dialog returns, into the group.
void TakeDialogValues(CAppGroupNode& group, const CAppGroupDlg::Fields& values)
{
    group.SetCompany(values.company);
    group.SetTel(values.tel);
    group.SetUrl(values.url);
    group.SetAddress(values.address);
    group.SetEmail(values.email);
    group.SetExtPackingPath(values.packingFolder);
    group.SetPacking(values.packing ? 1 : 0);
    group.SetLock(values.lock ? 1 : 0);
    group.SetHide(values.startWithoutLoad ? 1 : 0);
    group.SetSplash(values.splashPath);
    group.SetModified(true);
}

}  // namespace

template <class Fn> void CGroupSelector::Guarded(Fn fn)
{
    try {
        fn();
    } catch (...) {
        // A failed command leaves the bar as it is.
    }
}

QStringList CGroupSelector::OtherGroupNames(const CAppGroupNode* except) const
{
    QStringList names;
    if (!m_root)
        return names;
    for (const CAppGroupNode* group : m_root->Groups())
        if (group != except)
            names << group->GetName().toUpper();
    return names;
}

// ---- The menu ------------------------------------------------------------------------------------

std::unique_ptr<QMenu> CGroupSelector::BuildGroupMenu()
{
    auto menu = std::make_unique<QMenu>(this);
    auto add = [&menu](int id, const QString& text) {
        QAction* action = menu->addAction(text);
        action->setData(id);
        return action;
    };
    const bool noRow = count() == 0;
    add(ID_NEW, tr("New Application"));
    add(ID_DELETE, tr("Delete Application"))->setEnabled(!noRow);
    add(ID_MODIFY, tr("Modify"))->setEnabled(!noRow);
    menu->addSeparator();
    add(ID_MANAGE, tr("Manage"))->setEnabled(!noRow);
    QAction* copy = add(ID_COPY, tr("Copy"));
    QAction* paste = add(ID_PASTE, tr("Paste"));
    menu->addSeparator();
    add(ID_CANCEL, tr("Cancel"));

    paste->setEnabled(CanPasteNode(kClipGroup));
    const CAppGroupNode* group = GroupAt(currentIndex());
    if (!group) {
        copy->setEnabled(false);
        paste->setEnabled(false);
    } else if (group->GetPacking() == 0 || group->GetLock() != 0) {
        copy->setEnabled(false);
    }
    return menu;
}

void CGroupSelector::OnRButtonDown(const QPoint& globalPos)
{
    std::unique_ptr<QMenu> menu = BuildGroupMenu();
    const ui::ModalRun run;
    QAction* chosen = menu->exec(globalPos);
    if (chosen && chosen->isEnabled())
        OnMenuCommand(chosen->data().toInt());
}

void CGroupSelector::OnMenuCommand(int id)
{
    switch (id) {
    case ID_NEW: OnNew(); break;
    case ID_DELETE: OnDelete(); break;
    case ID_MODIFY: OnModify(); break;
    case ID_MANAGE: OnManage(); break;
    case ID_COPY: OnCopy(); break;
    case ID_PASTE: OnPaste(); break;
    default: break;  // Cancel: the menu closes
    }
}

void CGroupSelector::mousePressEvent(QMouseEvent* event)
{
    // The menu opens wherever the selector is right-clicked.
    if (event->button() == Qt::RightButton) {
        Guarded([&] { OnRButtonDown(event->globalPosition().toPoint()); });
        event->accept();
        return;
    }
    QComboBox::mousePressEvent(event);
}

// ---- Commands ------------------------------------------------------------------------------------

void CGroupSelector::AppendAndShow(CAppGroupNode* group)
{
    const int row = AddGroupRow(group->GetName(), GroupBitmap(group), group);
    if (count() > 1)
        if (CAppGroupNode* shown = GroupAt(m_previousRow); shown && shown != group)
            shown->Show(0);
    group->Show(5);
    setCurrentIndex(row);
    m_previousRow = row;
}

void CGroupSelector::OnNew()
{
    Guarded([this] {
        if (!m_root)
            return;
        CAppGroupDlg dialog(this);
        dialog.SetOtherNames(OtherGroupNames(nullptr));
        dialog.SetBaseFolder(m_root->GetFolder());
        if (ui::execDialog(dialog) != QDialog::Accepted)
            return;
        const CAppGroupDlg::Fields& values = dialog.Values();

        // The folder the dialog filled takes the group's name in one transaction with the key
        // that names it: a purge of another host never finds it belonging to nothing.
        // The name is checked against the store as it is now: another host may have made a group
        // of that name since this one read it.
        NewNodeKey made = NewNodeKey::Failed;
        {
            os::RegTransaction transaction;
            made = CreateNewNodeKey(*m_root, values.name);
            const bool placed = made == NewNodeKey::Made
                                && dialog.PutNewFolderInPlace(m_root->GetFolder() + values.name + u'/');
            if (made == NewNodeKey::Made && transaction.commit() != os::ERROR_SUCCESS) {
                made = NewNodeKey::Failed;
                if (placed)
                    dialog.TakeNewFolderBack();
            }
        }
        if (!SayNewNodeKey(made, *m_root, values.name))
            return;

        // Its values are not written yet: the group keeps its defaults.
        auto* group = new CAppGroupNode(m_root, values.name, int32_t(m_root->Groups().size()));
        TakeDialogValues(*group, values);
        group->SetImage(values.iconPath);
        if (values.isDefault) {
            m_root->SetDefault(values.name);
            m_root->SaveValues();
        }
        m_root->AppendToOrder(values.name);

        group->SetTabHeight(22);
        group->StartCommands() = dialog.StartCommands();
        group->EndCommands() = dialog.EndCommands();
        group->CloseDwgCommands() = dialog.CloseDwgCommands();
        group->OpenDwgCommands() = dialog.OpenDwgCommands();
        group->SwitchCommands() = dialog.SwitchCommands();
        m_root->Groups().append(group);
        group->Save();  // its command keys do not exist yet: the lists are written
        group->SetModified(false);

        group->SetBar(m_root->GetBar());
        group->Activate();  // runs its start lists
        group->SetActivated(true);
        group->CreateListFolders();

        if (count() > 0 && itemText(0).compare(g_messageTable.Get(70), Qt::CaseInsensitive) == 0) {
            removeItem(0);
            if (m_previousRow > 0)
                --m_previousRow;
        }
        AppendAndShow(group);
    });
}

void CGroupSelector::OnDelete()
{
    Guarded([this] {
        const int row = currentIndex();
        CAppGroupNode* group = GroupAt(row);
        if (!group || !m_root)
            return;
        const QString question = QString::asprintf(g_messageTable.Get(73).toUtf8().constData(),
                                                   group->GetName().toUtf8().constData());
        if (ui::MessageBox(this, question, QString(), ui::MB_OKCANCEL) != ui::IDOK)
            return;
        // A group the store no longer holds as this host read it stays until the bar reads the
        // store anew; a delete that failed leaves it as it was.
        if (!group->DeleteStorage())
            return;
        QList<CAppGroupNode*>& groups = m_root->Groups();
        for (qsizetype i = groups.size() - 1; i >= 0; --i)
            if (groups[i] == group)
                groups.removeAt(i);
        delete group;
        removeItem(row);

        if (count() > 0) {
            CAppGroupNode* first = GroupAt(0);
            if (first && !first->IsActivated()) {
                first->SetBar(m_root->GetBar());
                first->Activate();
                first->SetActivated(true);
            }
            setCurrentIndex(0);
            m_previousRow = 0;
            if (first)
                first->Show(5);
        } else {
            AddGroupRow(g_messageTable.Get(70), QPixmap(), nullptr, 0);
            setCurrentIndex(0);
            m_previousRow = 0;
        }
    });
}

void CGroupSelector::OnModify()
{
    Guarded([this] {
        const int row = currentIndex();
        CAppGroupNode* group = GroupAt(row);
        if (!group || !m_root)
            return;
        CAppGroupDlg dialog(this);
        dialog.SetOtherNames(OtherGroupNames(group));
        CAppGroupDlg::Fields& values = dialog.Values();
        values.name = group->GetName();
        values.company = group->GetCompany();
        values.address = group->GetAddress();
        values.tel = group->GetTel();
        values.url = group->GetUrl();
        values.email = group->GetEmail();
        values.packingFolder = group->GetExtPackingPath();
        values.iconPath = group->GetFolder() + group->GetImage();
        dialog.SetPreviousIconPath(values.iconPath);
        dialog.SetGroupFolder(group->GetFolder());
        values.splashPath = group->GetSplash().isEmpty() ? QString() : group->GetFolder() + group->GetSplash();
        dialog.SetPreviousSplashPath(values.splashPath);
        dialog.SetBaseFolder(m_root->GetFolder());
        values.packing = group->GetPacking() ? 1 : 0;
        values.lock = group->GetLock();
        values.startWithoutLoad = group->GetHide();
        values.isDefault = m_root->GetDefault().compare(group->GetName(), Qt::CaseInsensitive) == 0 ? 1 : 0;
        dialog.SetEventLists(EventListsOf(*group));
        dialog.SetModify(true);
        // The pages have written their changes already; Cancel does not undo them.
        if (ui::execDialog(dialog) != QDialog::Accepted)
            return;

        TakeDialogValues(*group, values);
        group->SetImage(values.iconPath);
        setItemIcon(row, QIcon(RowImage(GroupBitmap(group))));

        group->SetTabHeight(22);
        group->LoadCommandLists();  // takes over what the pages wrote
        if (values.name.compare(group->GetName(), Qt::CaseInsensitive) != 0) {
            // The stored order is not rewritten: it names the old name until it is saved again.
            if (group->Rename(values.name))
                setItemText(row, values.name);
        }
        if (values.isDefault) {
            m_root->SetDefault(group->GetName());
            m_root->SaveValues();
        }
        group->Save();
        group->SetModified(false);
        update();
    });
}

void CGroupSelector::OnManage()
{
    Guarded([this] {
        if (!m_root)
            return;
        // The dialog applies what the user changes itself.
        CManageGroupsDlg dialog(m_root, this);
        ui::execDialog(dialog);
    });
}

void CGroupSelector::OnCopy()
{
    Guarded([this] {
        if (const CAppGroupNode* group = GroupAt(currentIndex()))
            group->Copy();
    });
}

void CGroupSelector::OnPaste()
{
    Guarded([this] {
        if (!m_root || !GroupAt(currentIndex()))
            return;
        // The copy is not in the root's order list: it follows the ordered groups at the next start.
        CAppGroupNode* group = m_root->PasteGroup();
        if (!group)
            return;
        group->Activate();
        group->SetActivated(true);
        // Its BOM and General BOM pages count the open drawings, as a group activated by a switch.
        ScanDrawingsForBom();
        AppendAndShow(group);
    });
}
