/*
 * Holds one function folder's settings, loaded from its registry key at construction and written
 * back by SaveValues through a NodeKeyChange, and makes its content lazily through the
 * content-kind table on first use. Three members carry the content state: m_made stops any second
 * creation, the QPointer m_window tells whether the content still lives, and m_inBar records that
 * AddToOutBar gave the folder a bar position, so a window made later is attached there. Rename and
 * DeleteStorage go through the node-storage helpers. Setters change memory only and set m_modified
 * for the next Save.
 */
#include "bar/nodes/foldernode.h"

#include "bar/app/globals.h"
#include "bar/base/pathutils.h"
#include "bar/base/registrykey.h"
#include "bar/dockbar/gfxoutbarctrl.h"
#include "bar/dockbar/maindockbar.h"
#include "bar/dockbar/outbarpage.h"
#include "bar/nodes/cliprecord.h"
#include "bar/nodes/contentkinds.h"
#include "bar/nodes/nodestorage.h"
#include "bar/texts/messagetable.h"
#include "os/files.h"
#include "ui/messagebox.h"

#include <QStringBuilder>

#include <utility>

namespace {

// The key and the folder of the page's folder of that name, each built in one piece: a page
// holds many folders.
QString KeyIn(const COutBarPage& page, const QString& name)
{
    // QStringBuilder joins the four parts in one allocation; the trailing backslash makes the
    // result a key path to which child names are appended directly.
    return page.GetRegKey() % page.GetChildWord() % name % u'\\';
}

QString FolderIn(const COutBarPage& page, const QString& name)
{
    return page.GetFolder() % name % u'/';
}

}  // namespace

CFolderNode::CFolderNode(COutBarPage* page, const QString& name, int32_t index)
{
    m_modified = 1;
    m_page = page;
    SetName(name);
    m_index = index;
    // Key, folder and bar all come from the page; a folder built without a page keeps them empty.
    if (page) {
        m_bar = page->GetBar();
        m_regKey = KeyIn(*page, name);
        m_folder = FolderIn(*page, name);
    }
    // Load runs last because it opens m_regKey, which must be set first; no content is made here.
    Load();
}

CFolderNode::~CFolderNode()
{
    // The folder bar may have gone first and taken the window with it, and with the window the
    // content, which is its own window.
    if (m_window)
        delete m_content;
}

// ---- Storage ---------------------------------------------------------------------------------

bool CFolderNode::Load()
{
    CRegistryKey key;
    // A missing key returns before TYPE is read, so m_type keeps its default 0 instead of the -1
    // that an existing key without TYPE gives.
    if (!key.Open(os::HKEY_LOCAL_MACHINE, m_regKey))
        return false;
    uint32_t number = 0;
    auto flag = [&](const QString& name, int32_t& value) {
        // Any nonzero DWORD becomes 1; for example a stored 5 for HIDE loads as 1. A value that is
        // absent leaves the member unchanged.
        if (key.GetDword(name, number))
            value = number != 0 ? 1 : 0;
    };
    auto asStored = [&](const QString& name, int32_t& value) {
        if (key.GetDword(name, number))
            value = int32_t(number);
    };
    // -1 matches no content kind, so such a folder gets no content and CanGoInBar is false.
    m_type = key.GetDword(QStringLiteral("TYPE"), number) ? int32_t(number) : -1;
    flag(QStringLiteral("LOCK"), m_lock);
    flag(QStringLiteral("USRDWGPATH"), m_usrDwgPath);
    flag(QStringLiteral("HIDE"), m_hide);
    asStored(QStringLiteral("LIMGX"), m_limgX);
    asStored(QStringLiteral("LIMGY"), m_limgY);
    asStored(QStringLiteral("SIMGX"), m_simgX);
    asStored(QStringLiteral("SIMGY"), m_simgY);
    QString text;
    if (key.GetString(QStringLiteral("BKIMG"), text))
        m_bkImg = text;
    // An empty stored directory maps to the folder's own folder; a missing one leaves m_dir as it
    // was.
    if (key.GetString(QStringLiteral("Dir"), text))
        m_dir = text.isEmpty() ? m_folder : text;
    asStored(QStringLiteral("CUTIMG"), m_cutImg);
    asStored(QStringLiteral("SMALLICON"), m_smallIcon);
    asStored(QStringLiteral("MAXCOL"), m_maxCol);
    asStored(QStringLiteral("GAPX"), m_gapX);
    asStored(QStringLiteral("GAPY"), m_gapY);
    asStored(QStringLiteral("BMPPOS"), m_bmpPos);
    asStored(QStringLiteral("TEXTPOS"), m_textPos);
    // ReadNodeId sets the node's identity, or queues the node for GiveNodeIds when the key holds
    // none.
    ReadNodeId(*this, key);
    key.Close();
    if (m_page)
        m_contentTop = m_page->GetContentTop();
    m_modified = 1;
    return true;
}

bool CFolderNode::CreateContent()
{
    if (HasContent())
        return true;
    QWidget* owner = m_bar ? m_bar->Client() : nullptr;
    // A TYPE without a kind gets null, and then m_window stays null.
    m_content = CreateFolderContent(m_type, *this, owner);
    m_window = m_content ? m_content->Window() : nullptr;
    // Without a window m_made stays false, so the next Content call tries to make the content
    // again.
    if (!m_window)
        return true;
    // From here on the content is never made again, even after Qt deletes its window.
    m_made = true;
    // A content window stays out of sight until the folder bar opens its folder.
    m_window->hide();
    // AddToOutBar may have placed the folder before the content existed; its window is attached
    // now.
    if (m_inBar)
        PutInBar();
    return true;
}

bool CFolderNode::SaveValues()
{
    // NodeKeyChange opens a transaction and checks the node's identity; when it is not held, it
    // has already told the user.
    NodeKeyChange change(*this);
    if (!change.Held())
        return false;
    CRegistryKey& key = change.Key();
    bool written = true;
    // An unmodified folder writes no values; only the child key below is ensured.
    if (m_modified) {
        auto number = [&](const char* name, int32_t value) {
            // The call comes before && written, so every write is still attempted after an earlier
            // one failed.
            written = key.SetDword(QLatin1String(name), uint32_t(value)) == os::ERROR_SUCCESS && written;
        };
        auto text = [&](const char* name, const QString& value) {
            written = key.SetString(QLatin1String(name), value) && written;
        };
        auto sizes = [&] {
            number("LIMGX", m_limgX);
            number("LIMGY", m_limgY);
            number("SIMGX", m_simgX);
            number("SIMGY", m_simgY);
        };
        // A folder that shows its own folder stores no directory: the own folder moves with it.
        const QString dir = m_usrDwgPath ? m_dir : QString();
        number("LOCK", m_lock ? 1 : 0);
        number("USRDWGPATH", m_usrDwgPath ? 1 : 0);
        number("HIDE", m_hide ? 1 : 0);
        number("TYPE", m_type);
        if (m_type == kCommandTree || m_type == kBlockTree) {
            number("LIMGX", m_limgX);
            number("LIMGY", m_limgY);
        }
        // The TYPE selects the values. A Block Tree, for example, writes the four image sizes,
        // BKIMG, DIR, CUTIMG and SMALLICON.
        if (m_type == kBlockList || m_type == kCommandList || m_type == kBlockTree) {
            sizes();
            text("BKIMG", m_bkImg);
        }
        if (m_type == kBlockList || m_type == kBlockTree) {
            text("DIR", dir);
            number("CUTIMG", m_cutImg);
            number("SMALLICON", IsSmallIconView());
        }
        if (m_type == kDocTree) {
            text("DIR", dir);
            number("SMALLICON", IsSmallIconView());
            text("BKIMG", m_bkImg);
        }
        // Word Bank stores m_dir as it is, whatever USRDWGPATH says.
        if (m_type == kWordBank) {
            text("DIR", m_dir);
            text("BKIMG", m_bkImg);
        }
        if (m_type == kSoftTablet) {
            sizes();
            number("MAXCOL", m_maxCol);
            number("GAPX", m_gapX);
            number("GAPY", m_gapY);
            number("BMPPOS", m_bmpPos);
            number("TEXTPOS", m_textPos);
        }
    }
    CRegistryKey children;
    // OpenBelow refuses a path outside the node's key. Commit(false) discards every write of this
    // change and reports it.
    written = written && change.OpenBelow(GetChildKey(), children);
    children.Close();
    return change.Commit(written);
}

void CFolderNode::SaveItems()
{
    if (IFolderContent* content = Content())
        content->SaveItems();
}

void CFolderNode::Save()
{
    // A folder the store no longer holds as this host read it gets nothing of its items either.
    if (!SaveValues())
        return;
    // SaveItems goes through Content, so saving makes a content that was not made yet.
    SaveItems();
    m_modified = 0;
}

bool CFolderNode::Rename(const QString& newName)
{
    if (!m_page)
        return false;
    if (const int message = InvalidItemNameMessage(newName)) {
        ui::MessageBox(nullptr, g_messageTable.Get(message));
        return false;
    }
    // Siblings compare case-insensitively and the folder itself is skipped, so changing only the
    // case of its own name passes this check.
    bool taken = StringArrayContains(newName, m_page->SkippedNames());
    for (const CFolderNode* folder : m_page->Folders())
        if (folder != this && folder->GetName().compare(newName, Qt::CaseInsensitive) == 0)
            taken = true;
    if (taken) {
        ui::MessageBox(nullptr, g_messageTable.Get(28));
        return false;
    }
    const QString newKey = KeyIn(*m_page, newName);
    const QString newFolder = FolderIn(*m_page, newName);
    // The storage moves before the name changes; on failure the name, key and folder stay as they
    // were.
    if (!MoveNodeStorageForRename(*this, m_name, newName, m_regKey, newKey, m_folder, newFolder, m_page->GetFolder()))
        return false;
    SetName(newName);
    UpdatePaths();
    return true;
}

void CFolderNode::UpdatePaths()
{
    if (m_page) {
        m_regKey = KeyIn(*m_page, m_name);
        m_folder = FolderIn(*m_page, m_name);
    }
    // A made content learns the new paths only while its window lives; Content returns null after
    // that.
    if (m_made) {
        if (IFolderContent* content = Content())
            content->UpdatePaths(*this);
        return;
    }
    // A content made now takes the new paths, and follows them as a made one does (a directory
    // that goes with the folder) before it goes into the folder bar and shows what lies there.
    const bool inBar = std::exchange(m_inBar, false);
    CreateContent();
    m_inBar = inBar;
    if (HasContent()) {
        m_content->UpdatePaths(*this);
        if (m_inBar)
            PutInBar();
    }
}

void CFolderNode::FollowFolder()
{
    // m_modified is not set, so the next Save writes no DIR for this change.
    m_dir = m_folder;
}

void CFolderNode::WriteDir()
{
    NodeKeyChange change(*this);
    // DIR goes out in its own transaction; a node that is not held was already reported by the
    // door.
    if (change.Held())
        change.Commit(change.Key().SetString(QStringLiteral("DIR"), m_dir));
}

bool CFolderNode::DeleteStorage()
{
    // Without a page the folder path is empty, so only the key tree is deleted.
    return DeleteNodeStorageOrSay(*this, m_name, m_regKey, m_page ? m_folder : QString(),
                                  m_page ? m_page->GetFolder() : QString());
}

// Three cases: a live window lets the content purge; a content never made lets its kind purge from
// the settings; a made content whose window is gone purges nothing.
void CFolderNode::PurgeContent()
{
    if (m_window)
        m_content->DeleteScratchFiles();
    else if (!m_made)
        PurgeFolderScratch(m_type, *this);
}

bool CFolderNode::Copy() const
{
    return CopyNodeToClip(kClipFolder, m_name, m_regKey, m_folder);
}

// ---- Windows ---------------------------------------------------------------------------------

int CFolderNode::AddToOutBar(bool open)
{
    CGfxOutBarCtrl* control = m_page ? m_page->Control() : nullptr;
    // -1 when the page has no folder bar or the TYPE has no content.
    if (!control || !CanGoInBar())
        return -1;
    // A bar made just now holds every folder of the page already.
    int position = control->FolderIndexOf(this);
    // A folder already in the bar is only opened, never appended twice.
    if (position < 0) {
        position = control->AppendFolder(m_name, nullptr, 0);
        control->SetFolderNode(position, this);
        m_inBar = true;
        if (HasContent())
            PutInBar();
    }
    if (open)
        control->OpenFolder(position);
    // The disk folder is made on each call; CreateShownNodeFolder skips a gone node or a place
    // named by an unsettled move.
    CreateShownNodeFolder(*this);
    return position;
}

bool CFolderNode::CanGoInBar() const
{
    // A made content whose window has gone gives false, since m_made stops it being made again.
    return HasContent() || (!m_made && HasFolderKind(m_type));
}

void CFolderNode::PutInBar()
{
    if (CGfxOutBarCtrl* control = m_page ? m_page->Control() : nullptr) {
        control->AttachFolderWindow(this, m_window);
        m_content->OnAddedToBar(*this);
    }
}

QWidget* CFolderNode::ContentWindow() const
{
    // Content is called to make the content on first use, then the guarded window is returned.
    return Content() ? m_window : nullptr;
}

IFolderContent* CFolderNode::Content() const
{
    // Made on first use; a content whose window went is not made again.
    if (!m_made)
        const_cast<CFolderNode*>(this)->CreateContent();
    return m_window ? m_content : nullptr;
}

bool CFolderNode::HasContent() const
{
    return m_window != nullptr;
}

// ---- Values ----------------------------------------------------------------------------------

void CFolderNode::SetName(const QString& name)
{
    m_name = name;
    m_modified = 1;
}

void CFolderNode::SetDir(const QString& dir)
{
    m_dir = dir;
    m_modified = 1;
}

int32_t CFolderNode::IsSmallIconView() const
{
    // A live content answers itself; a content never made answers from SMALLICON; a made one whose
    // window has gone gives 0.
    if (m_window)
        return m_content->IsSmallIconView();
    // A content not made yet would show what the settings say.
    return !m_made && m_smallIcon != 0 ? 1 : 0;
}

void CFolderNode::SetType(int32_t type)
{
    m_type = type;
    m_modified = 1;
}

void CFolderNode::SetLockValue(int32_t lock)
{
    // Lock, hide and USRDWGPATH are stored as 0 or 1, while SetCutImg and SetSmallIcon keep the
    // value as given.
    m_lock = lock ? 1 : 0;
    m_modified = 1;
}

void CFolderNode::SetHideValue(int32_t hide)
{
    m_hide = hide ? 1 : 0;
    m_modified = 1;
}

void CFolderNode::SetImageSizes(int32_t limgX, int32_t limgY, int32_t simgX, int32_t simgY)
{
    m_limgX = limgX;
    m_limgY = limgY;
    m_simgX = simgX;
    m_simgY = simgY;
    m_modified = 1;
}

void CFolderNode::SetBkImg(const QString& path)
{
    m_bkImg = path;
    m_modified = 1;
}

void CFolderNode::SetUsrDwgPath(int32_t on)
{
    m_usrDwgPath = on ? 1 : 0;
    m_modified = 1;
}

void CFolderNode::SetCutImg(int32_t cut)
{
    m_cutImg = cut;
    m_modified = 1;
}

void CFolderNode::SetSmallIcon(int32_t on)
{
    m_smallIcon = on;
    m_modified = 1;
}

void CFolderNode::SetMaxCol(int32_t columns)
{
    m_maxCol = columns;
    m_modified = 1;
}

void CFolderNode::SetGaps(int32_t gapX, int32_t gapY)
{
    m_gapX = gapX;
    m_gapY = gapY;
    m_modified = 1;
}

void CFolderNode::SetBmpPos(int32_t pos)
{
    m_bmpPos = pos;
    m_modified = 1;
}

void CFolderNode::SetTextPos(int32_t pos)
{
    m_textPos = pos;
    m_modified = 1;
}
