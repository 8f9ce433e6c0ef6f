/*
 * Holds a page's function folders, which are built at construction from the child key's subkeys,
 * along with the stored folder order and the default folder name. SaveValues writes the default
 * and the order through the page's NodeKeyChange, and Save adds the folders only when that write
 * was accepted. The folder bar control is made lazily: CreateWindows sets m_windowsWanted, and the
 * control only appears when Control() or Show asks for it. MakeControl then replays the last
 * Layout and opens the default folder. The paste, delete and drop commands keep m_folders, m_order
 * and m_skipped in step.
 */
#include "bar/dockbar/outbarpage.h"

#include "bar/app/globals.h"
#include "bar/base/pathutils.h"
#include "bar/base/registrykey.h"
#include "bar/dockbar/gfxoutbarctrl.h"
#include "bar/dockbar/maindockbar.h"
#include "bar/nodes/appgroupnode.h"
#include "bar/nodes/cliprecord.h"
#include "bar/nodes/foldernode.h"
#include "bar/nodes/nodestorage.h"
#include "bar/nodes/pagenode.h"
#include "bar/texts/messagetable.h"

#include "cad/editor.h"

namespace {
// The order is kept under a subkey of this name below the page key; LoadFolders drops the name
// from the child names so it never becomes a folder.
const QString kPageOrderWord = QStringLiteral("TL_ITEM_SEQUENCE");
}  // namespace

// Load runs first because LoadFolders sorts the folders by the order it reads.
COutBarPage::COutBarPage(CPageNode* page, int32_t index) : m_page(page), m_index(index)
{
    m_bar = page->GetBar();
    m_contentTop = page->GetContentTop();
    m_regKey = page->GetRegKey();
    m_folder = page->GetFolder();
    Load();
    LoadFolders();
}

COutBarPage::~COutBarPage()
{
    // m_control is a QPointer, so it is null when the bar was never made or was deleted elsewhere,
    // and deleting null does nothing.
    delete m_control.data();
    for (qsizetype i = m_folders.size() - 1; i >= 0; --i)
        delete m_folders[i];
    m_folders.clear();
}

// ---- Storage ---------------------------------------------------------------------------------

bool COutBarPage::Load()
{
    CRegistryKey key;
    if (!key.Open(os::HKEY_LOCAL_MACHINE, m_regKey))
        return false;
    QString name;
    // SetDefault sets m_modified, so a loaded default is written back on the next SaveValues.
    if (key.GetString(QStringLiteral("Default"), name))
        SetDefault(name);
    key.Close();
    LoadOrder();
    return true;
}

void COutBarPage::LoadOrder()
{
    QStringList stored;
    ReadOrderKey(m_regKey + kPageOrderWord + u'\\', stored);
    // The stored names are appended to whatever the list already holds.
    m_order.append(stored);
}

bool COutBarPage::LoadFolders()
{
    CRegistryKey key;
    // A missing child key leaves m_foldersComplete true. A key that exists but cannot be opened
    // marks the list incomplete, so PurgeFolders removes nothing.
    if (!key.KeyExists(os::HKEY_LOCAL_MACHINE, GetChildKey()))
        return false;
    if (!key.Open(os::HKEY_LOCAL_MACHINE, GetChildKey())) {
        m_foldersComplete = false;
        return false;
    }
    QStringList names;
    m_foldersComplete = ReadSubKeyNames(key, names);
    key.Close();
    RemoveStringFromArray(names, kPageOrderWord);
    SortBySequence(names, m_order);
    for (const QString& name : names) {
        // A name that cannot be a folder and a key of its own is passed over, with a word why.
        if (!IsValidItemName(name)) {
            cad::print(QString::asprintf(g_messageTable.Get(MSG_SKIPPED_FOLDER_NAME).toUtf8().constData(),
                                         name.toUtf8().constData()));
            m_skipped.append(name);
            continue;
        }
        // The index counts only valid folders; for the names A, a skipped one and B, the indices
        // are 0 and 1.
        m_folders.append(new CFolderNode(this, name, int32_t(m_folders.size())));
    }
    return true;
}

bool COutBarPage::SaveValues()
{
    NodeKeyChange change(*m_page);
    if (!change.Held())
        return false;
    // When the page is not modified, written starts true and Default is left as stored. Each later
    // step runs only if every earlier one succeeded, and Commit gets the combined result.
    bool written = !m_modified || change.Key().SetString(QStringLiteral("Default"), m_default);
    CRegistryKey children;
    written = written && change.OpenBelow(GetChildKey(), children);
    children.Close();
    written = written && WriteOrderValues(change, m_regKey + kPageOrderWord + u'\\', m_order);
    return change.Commit(written);
}

void COutBarPage::SaveOrder()
{
    WriteOrderKey(*m_page, m_regKey + kPageOrderWord + u'\\', m_order);
}

void COutBarPage::SaveFolders()
{
    // Each folder writes to its own key as the store holds it now.
    for (CFolderNode* folder : m_folders)
        folder->Save();
}

void COutBarPage::Save()
{
    // A refused write leaves the folders unsaved and m_modified set, so a later Save tries again.
    if (!SaveValues())
        return;
    SaveFolders();
    m_modified = 0;
}

void COutBarPage::UpdatePaths()
{
    m_regKey = m_page->GetRegKey();
    m_folder = m_page->GetFolder();
    for (qsizetype i = m_folders.size() - 1; i >= 0; --i)
        m_folders[i]->UpdatePaths();
}

void COutBarPage::PurgeFolders()
{
    // The skipped names are kept first, so their disk folders survive the purge.
    QStringList keep = m_skipped;
    for (qsizetype i = m_folders.size() - 1; i >= 0; --i) {
        keep.append(m_folders[i]->GetName());
        m_folders[i]->PurgeContent();
    }
    // A stored folder that is not in memory would lose its disk folder: the folders are those of
    // the store as it is now (the root holds its write lock), with those in memory.
    if (m_foldersComplete && ReadStoredChildNames(GetChildKey(), keep))
        RemoveStaleSubfolders(m_folder, keep);
}

// ---- Windows ---------------------------------------------------------------------------------

int COutBarPage::CreateWindows()
{
    // A second call, or a page with no bar, does nothing.
    if (!m_bar || m_windowsWanted)
        return 0;
    m_windowsWanted = true;
    // On disk now, as the folder bar makes them; the bar itself when it is needed.
    for (CFolderNode* folder : m_folders)
        if (folder->CanGoInBar())
            CreateShownNodeFolder(*folder);
    return 0;
}

void COutBarPage::MakeControl()
{
    QRect work = m_bar->Client()->rect();
    CalcWorkRect(work);
    // Only the top changes: the control starts at the content top, below the tab strip, and keeps
    // the work rect's sides.
    work.setTop(m_contentTop);
    // Hidden until the page is shown: only then is the open folder's window made.
    auto* control = new CGfxOutBarCtrl;
    // The control id is 5500 plus the page index, so each page index gives its own id.
    control->Create(0, work, m_bar->Client(), 5500 + m_index, kControlFlags);
    control->SetOwnerWindow(m_bar->Client());
    control->SetPage(this);
    m_control = control;
    // This replays a Layout that arrived before the control existed.
    if (m_layout)
        Layout(*m_layout, false);

    int selected = 0;
    int added = 0;
    for (CFolderNode* folder : m_folders) {
        // A negative result means the folder is not in the bar, so selected counts only added
        // folders. For A (not added), B and C with the default "c", selected is 1.
        if (folder->AddToOutBar(false) < 0)
            continue;
        if (folder->GetName().compare(m_default, Qt::CaseInsensitive) == 0)
            selected = added;
        ++added;
    }
    control->OpenFolder(selected);
}

bool COutBarPage::Show(int showCommand)
{
    // Showing goes through Control(), which may create the bar; hiding uses only an existing one,
    // so hiding never creates it.
    if (CGfxOutBarCtrl* control = showCommand != 0 ? Control() : m_control.data())
        control->setVisible(showCommand != 0);
    return true;
}

void COutBarPage::Layout(const QRect& rect, bool floating)
{
    // The rectangle is kept even without a control, for MakeControl to use later.
    m_layout = rect;
    if (m_control)
        m_control->setGeometry(rect.left(), m_contentTop, rect.x() + rect.width(), rect.y() + rect.height() - 60);
}

// ---- Folder commands -------------------------------------------------------------------------

CFolderNode* COutBarPage::PasteFolder()
{
    // The new name has to differ from every loaded and every skipped folder name. An empty name
    // means nothing was pasted.
    const QString name = PasteNodeStorage(kClipFolder, FolderNames() + m_skipped, *m_page, GetChildKey(), m_folder);
    if (name.isEmpty())
        return nullptr;
    auto* folder = new CFolderNode(this, name, int32_t(m_folders.size()));
    m_folders.append(folder);
    folder->AddToOutBar();
    m_order.append(name);
    return folder;
}

bool COutBarPage::DeleteFolder(CFolderNode* folder)
{
    // A folder that is not on this page is refused before its storage is touched.
    if (!m_folders.contains(folder) || !folder->DeleteStorage())
        return false;
    DropFolder(folder);
    return true;
}

void COutBarPage::DropFolder(CFolderNode* folder)
{
    // The folder is deleted only when it was in the list, so a pointer that was already dropped is
    // not deleted twice.
    if (m_folders.removeAll(folder) > 0)
        delete folder;
}

CGfxOutBarCtrl* COutBarPage::Control() const
{
    // The const_cast lets const callers trigger the lazy creation; the result stays null until
    // CreateWindows has run.
    if (!m_control && m_windowsWanted && m_bar)
        const_cast<COutBarPage*>(this)->MakeControl();
    return m_control.data();
}

QStringList COutBarPage::FolderNames() const
{
    QStringList names;
    for (const CFolderNode* folder : m_folders)
        names.append(folder->GetName());
    return names;
}

void COutBarPage::SetDefault(const QString& name)
{
    m_default = name;
    // Any call, even with the same name, marks the page as modified.
    m_modified = 1;
}
