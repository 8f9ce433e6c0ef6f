/*
 * Keeps an event's command list in step with a registry key. Entries are loaded from the key's
 * named DWORD values. Each add, remove or clear writes through a change held on the owning group
 * node, which commits only when every write succeeded. StoreCommands rebuilds the whole key and
 * refuses any key that IsCommandListKey rejects, while AddCommand writes a single value.
 */
#include "bar/groupdialog/addcmdlistbox.h"

#include "bar/app/globals.h"
#include "bar/base/pathutils.h"
#include "bar/base/registrykey.h"
#include "bar/groupdialog/newcommanddlg.h"
#include "bar/groupdialog/nocaselistitem.h"
#include "bar/nodes/barnode.h"
#include "bar/nodes/nodestorage.h"
#include "bar/texts/messagetable.h"
#include "ui/execdialog.h"
#include "ui/messagebox.h"

#include <QMenu>

CAddCmdListBox::CAddCmdListBox(QWidget* parent) : CMenuListBox(parent) {}

bool CAddCmdListBox::IsCommandListKey(const QString& keyPath)
{
    const QString base = QLatin1String(kRootRegistryKey);
    const QString key = WithoutTrailing(keyPath, u'\\');
    // The key, with its trailing '\' removed, must be longer than the base and start with it,
    // ignoring case. Its last name must be over four characters and end in "_CMD", so
    // "...\Start_CMD\" passes and "...\_CMD\" does not.
    if (key.size() <= base.size() || !key.startsWith(base, Qt::CaseInsensitive))
        return false;
    const QString last = key.mid(key.lastIndexOf(u'\\') + 1);
    return last.size() > 4 && last.endsWith(QLatin1String("_CMD"), Qt::CaseInsensitive);
}

void CAddCmdListBox::LoadFromKey()
{
    CRegistryKey key;
    if (!key.Open(os::HKEY_LOCAL_MACHINE, m_keyPath))
        return;
    QMap<QString, uint32_t> values;
    key.EnumDwordValues(values);
    key.Close();
    // QMap iterates in sorted key order, so entries are added sorted by command text,
    // case-sensitively.
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        if (!it.key().isEmpty())  // the key's default value is no command
            AddNoCaseItem(*this, it.key());
}

void CAddCmdListBox::SetKeyPath(const QString& keyPath, CBarNode* group)
{
    m_keyPath = keyPath;
    m_group = group;
}

bool CAddCmdListBox::StoreCommands(const QStringList& commands)
{
    if (!IsCommandListKey(m_keyPath) || !m_group)
        return false;
    NodeKeyChange change(*m_group);
    // Without the change being held on the group, nothing is written.
    if (!change.Held())
        return false;
    CRegistryKey key;
    // The key is deleted and reopened empty before the values go in. Once any write fails, the &&
    // skips every later write.
    bool written = change.DeleteBelow(m_keyPath) && change.OpenBelow(m_keyPath, key);
    for (const QString& command : commands)
        if (!command.trimmed().isEmpty())
            written = written && key.SetDword(command, 1) == os::ERROR_SUCCESS;
    key.Close();
    return change.Commit(written);  // else the key keeps what it held
}

void CAddCmdListBox::SaveToKey()
{
    StoreCommands(Entries());
}

void CAddCmdListBox::AddCommand()
{
    CNewCommandDlg dialog(this);
    if (ui::execDialog(dialog) != QDialog::Accepted)
        return;
    const QString command = dialog.GetFullCommand();
    // A blank command would post a bare Enter at every event.
    if (command.trimmed().isEmpty()) {
        ui::MessageBox(this, g_messageTable.Get(27));
        return;
    }
    if (!m_group)
        return;
    NodeKeyChange change(*m_group);
    if (!change.Held())
        return;
    CRegistryKey key;
    const bool written = change.OpenBelow(m_keyPath, key) && key.SetDword(command, 1) == os::ERROR_SUCCESS;
    key.Close();
    // The entry appears in the list only after the commit succeeds.
    if (change.Commit(written))
        AddNoCaseItem(*this, command);
}

void CAddCmdListBox::RemoveSelected()
{
    bool removed = false;
    // Walking backwards keeps the indices of items not yet visited valid while items are taken
    // out.
    for (int i = count() - 1; i >= 0; --i) {
        if (item(i)->isSelected()) {
            delete takeItem(i);
            removed = true;
        }
    }
    if (removed)
        SaveToKey();
}

void CAddCmdListBox::RemoveAll()
{
    // The list empties even when the key cannot be rewritten.
    clear();
    StoreCommands({});
}

std::unique_ptr<QMenu> CAddCmdListBox::BuildMenu()
{
    auto menu = std::make_unique<QMenu>(this);
    const struct {
        int id;
        QString text;
    } rows[] = {{ID_NEW, tr("New")}, {ID_REMOVE, tr("Remove")}, {ID_REMOVE_ALL, tr("Remove All")},
                {ID_CANCEL, tr("Cancel")}};
    for (const auto& row : rows)
        menu->addAction(row.text)->setData(row.id);
    return menu;
}

void CAddCmdListBox::OnMenuCommand(int id)
{
    switch (id) {
    case ID_NEW: AddCommand(); break;
    case ID_REMOVE: RemoveSelected(); break;
    case ID_REMOVE_ALL: RemoveAll(); break;
    default: break;  // Cancel: the menu closes
    }
}
