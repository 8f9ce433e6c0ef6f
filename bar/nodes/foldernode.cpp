#include "foldernode.h"

#include "blocklistctrl.h"
#include "blocktreewnd.h"
#include "cliprecord.h"
#include "commandlistctrl.h"
#include "commandtreectrl.h"
#include "doctreewnd.h"
#include "gfxoutbarctrl.h"
#include "globals.h"
#include "maindockbar.h"
#include "messagetable.h"
#include "nodestorage.h"
#include "os/files.h"
#include "outbarpage.h"
#include "pathutils.h"
#include "registrykey.h"
#include "softtabletwnd.h"
#include "ui/messagebox.h"
#include "wordbankwnd.h"

CFolderNode::CFolderNode(COutBarPage* page, const QString& name, int32_t index)
{
    m_modified = 1;
    m_page = page;
    SetName(name);
    m_index = index;
    if (page) {
        m_bar = page->GetBar();
        m_regKey = page->GetChildKey() + name + u'\\';
        m_folder = page->GetFolder() + name + u'/';
    }
    Load();
    CreateContent();
}

CFolderNode::~CFolderNode()
{
    // The folder bar may have gone first and taken the window with it.
    delete m_window.data();
}

// ---- Storage ---------------------------------------------------------------------------------

bool CFolderNode::Load()
{
    CRegistryKey key;
    if (!key.KeyExists(os::HKEY_LOCAL_MACHINE, m_regKey) || !key.Open(os::HKEY_LOCAL_MACHINE, m_regKey))
        return false;
    uint32_t number = 0;
    auto flag = [&](const char* name, int32_t& value) {
        if (key.GetDword(QLatin1String(name), number))
            value = number != 0 ? 1 : 0;
    };
    auto asStored = [&](const char* name, int32_t& value) {
        if (key.GetDword(QLatin1String(name), number))
            value = int32_t(number);
    };
    m_type = key.GetDword(QStringLiteral("TYPE"), number) ? int32_t(number) : -1;
    flag("LOCK", m_lock);
    flag("USRDWGPATH", m_usrDwgPath);
    flag("HIDE", m_hide);
    asStored("LIMGX", m_limgX);
    asStored("LIMGY", m_limgY);
    asStored("SIMGX", m_simgX);
    asStored("SIMGY", m_simgY);
    QString text;
    if (key.GetString(QStringLiteral("BKIMG"), text))
        m_bkImg = text;
    if (key.GetString(QStringLiteral("Dir"), text))
        m_dir = text.isEmpty() ? m_folder : text;
    asStored("CUTIMG", m_cutImg);
    asStored("SMALLICON", m_smallIcon);
    asStored("MAXCOL", m_maxCol);
    asStored("GAPX", m_gapX);
    asStored("GAPY", m_gapY);
    asStored("BMPPOS", m_bmpPos);
    asStored("TEXTPOS", m_textPos);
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
    const QString childKey = GetChildKey();
    QWidget* owner = m_bar ? m_bar->Client() : nullptr;
    // A content that shows a directory starts from the folder's own folder when none is set.
    const QString directory = m_dir.isEmpty() ? m_folder : m_dir;
    switch (m_type) {
    case kBlockList: {
        auto* list = new CBlockListCtrl(m_index, childKey, owner);
        list->SetBkImg(m_bkImg);
        list->SetFolderPath(directory);
        list->SetCutImg(m_cutImg);
        list->SetImageSizes(m_limgX, m_limgY, m_simgX, m_simgY);
        list->SetNodeFolder(m_folder);
        list->SetFolderNode(this);
        m_blockList = list;
        m_window = list;
        break;
    }
    case kCommandList: {
        auto* list = new CCommandListCtrl(m_index, childKey, owner);
        list->SetLargeIconSize(m_limgX, m_limgY);
        list->SetSmallIconSize(m_simgX, m_simgY);
        list->SetFolder(m_folder);
        list->SetBkImg(m_bkImg);
        list->SetFolderNode(this);
        m_commandList = list;
        m_window = list;
        break;
    }
    case kCommandTree: {
        auto* tree = new CCommandTreeCtrl(m_index, childKey, owner);
        tree->SetLargeIconSize(m_limgX, m_limgY);
        tree->SetFolder(m_folder);
        tree->SetFolderNode(this);
        m_commandTree = tree;
        m_window = tree;
        break;
    }
    case kSoftTablet: {
        auto* tablet = new CSoftTabletWnd(m_index, childKey, owner);
        tablet->SetFolderNode(this);
        tablet->SetBmpPos(m_bmpPos);
        tablet->SetTextPos(m_textPos);
        m_softTablet = tablet;
        m_window = tablet;
        break;
    }
    case kBlockTree: {
        auto* frame = new CBlockTreeWnd(m_index, childKey, owner);
        frame->SetBkImg(m_bkImg);
        frame->SetRootPath(directory);
        frame->SetCutImg(m_cutImg);
        frame->SetImageSizes(m_limgX, m_limgY, m_simgX, m_simgY);
        frame->SetNodeFolder(m_folder);
        frame->SetSmallIconFlag(m_smallIcon != 0);
        frame->SetFolderNode(this);
        m_blockTree = frame;
        m_window = frame;
        break;
    }
    case kDocTree: {
        auto* frame = new CDocTreeWnd(m_index, childKey, owner);
        frame->SetBkImg(m_bkImg);
        frame->SetRootPath(directory);
        frame->SetNodeFolder(m_folder);
        frame->SetSmallIconFlag(m_smallIcon != 0);
        frame->SetFolderNode(this);
        m_docTree = frame;
        m_window = frame;
        break;
    }
    case kWordBank: {
        auto* frame = new CWordBankWnd(m_index, childKey, owner);
        frame->SetBkImg(m_bkImg);
        frame->SetDirectory(directory);
        frame->SetNodeFolder(m_folder);
        frame->SetFolderNode(this);
        m_wordBank = frame;
        m_window = frame;
        break;
    }
    default:
        break;
    }
    // A content window stays out of sight until the folder bar opens its folder.
    if (m_window)
        m_window->hide();
    return true;
}

void CFolderNode::SaveValues()
{
    CRegistryKey key;
    if (!key.Create(os::HKEY_LOCAL_MACHINE, m_regKey)) {
        ReportCreateKeyFail(m_regKey);
        return;
    }
    if (m_modified) {
        auto number = [&key](const char* name, int32_t value) { key.SetDword(QLatin1String(name), uint32_t(value)); };
        auto text = [&key](const char* name, const QString& value) { key.SetString(QLatin1String(name), value); };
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
    key.Close();
    if (!key.Create(os::HKEY_LOCAL_MACHINE, GetChildKey()))
        ReportCreateKeyFail(GetChildKey());
}

void CFolderNode::SaveItems()
{
    if (m_type == kCommandList && m_commandList)
        m_commandList->SaveItems();
    else if (m_type == kCommandTree && m_commandTree)
        m_commandTree->SaveItems();
}

void CFolderNode::Save()
{
    SaveValues();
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
    bool taken = StringArrayContains(newName, m_page->SkippedNames());
    for (const CFolderNode* folder : m_page->Folders())
        if (folder != this && folder->GetName().compare(newName, Qt::CaseInsensitive) == 0)
            taken = true;
    if (taken) {
        ui::MessageBox(nullptr, g_messageTable.Get(28));
        return false;
    }
    const QString newKey = m_page->GetChildKey() + newName + u'\\';
    const QString newFolder = m_page->GetFolder() + newName + u'/';
    if (!MoveNodeStorageForRename(m_name, newName, m_regKey, newKey, m_folder, newFolder, m_page->GetFolder()))
        return false;
    SetName(newName);
    UpdatePaths();
    return true;
}

void CFolderNode::UpdatePaths()
{
    if (m_page) {
        m_regKey = m_page->GetChildKey() + m_name + u'\\';
        m_folder = m_page->GetFolder() + m_name + u'/';
    }
    switch (m_type) {
    case kBlockList:
        if (!m_usrDwgPath && m_blockList) {
            m_dir = m_folder;
            m_blockList->SetFolderPath(m_dir);
        }
        break;
    case kBlockTree:
        if (!m_usrDwgPath && m_blockTree) {
            m_dir = m_folder;
            m_blockTree->SetRootPath(m_dir);
        }
        break;
    case kDocTree:
        if (!m_usrDwgPath && m_docTree) {
            m_dir = m_folder;
            m_docTree->SetRootPath(m_dir);
        }
        break;
    case kCommandList:
        if (m_commandList) {
            m_commandList->SetRegKey(GetChildKey());
            m_commandList->UpdateItemPaths();
        }
        break;
    case kCommandTree:
        if (m_commandTree) {
            m_commandTree->SetRegKey(GetChildKey());
            m_commandTree->UpdateItemPaths();
        }
        break;
    case kSoftTablet:
        if (m_softTablet) {
            m_softTablet->SetRegKey(GetChildKey());
            m_softTablet->UpdateItemPaths();
        }
        break;
    case kWordBank:
        if (m_wordBank) {
            m_dir = m_folder;
            m_wordBank->SetDirectory(m_dir);
            // The stored directory names the folder itself: a page or group renamed without saving
            // its folders would leave it on the old path, and the next start would show nothing.
            CRegistryKey key;
            if (key.Open(os::HKEY_LOCAL_MACHINE, m_regKey))
                key.SetString(QStringLiteral("DIR"), m_dir);
        }
        break;
    default:
        break;
    }
}

void CFolderNode::DeleteStorage()
{
    DeleteNodeKey(m_regKey);
    if (m_page)
        os::deleteTree(m_folder, m_page->GetFolder());
}

void CFolderNode::PurgeContent()
{
    if (m_type == kBlockList && m_blockList)
        m_blockList->DeleteScratchFiles();
}

bool CFolderNode::Copy() const
{
    return CopyNodeToClip(kClipFolder, m_name, m_regKey, m_folder);
}

// ---- Windows ---------------------------------------------------------------------------------

int CFolderNode::AddToOutBar()
{
    CGfxOutBarCtrl* control = m_page ? m_page->Control() : nullptr;
    if (!control || !m_window)
        return -1;
    if (m_softTablet)
        m_softTablet->SetGrid(m_maxCol, QSize(m_limgX + m_gapX, m_limgY + m_gapY), QSize(m_limgX, m_limgY),
                              QSize(m_simgX, m_simgY));
    const int position = control->AppendFolder(m_name, m_window, 0);
    control->SetFolderNode(position, this);
    if (m_blockList) {
        m_blockList->OnCreate();
        m_blockList->SetSmallIcons(m_smallIcon != 0);
    }
    else if (m_blockTree)
        m_blockTree->SetListViewStyle(m_smallIcon != 0);
    else if (m_docTree)
        m_docTree->SetListViewStyle(m_smallIcon != 0);
    if (position >= 0)
        control->OpenFolder(position);
    CreateModuleSubfolders(m_folder);
    return position;
}

QWidget* CFolderNode::ContentWindow() const
{
    return m_window;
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
    if (m_type == kBlockList && m_blockList)
        return m_blockList->IsSmallIcons() ? 1 : 0;
    if (m_type == kBlockTree && m_blockTree)
        return m_blockTree->IsSmallIcon() ? 1 : 0;
    if (m_type == kDocTree && m_docTree)
        return m_docTree->IsSmallIcon() ? 1 : 0;
    return 0;
}

void CFolderNode::SetType(int32_t type)
{
    m_type = type;
    m_modified = 1;
}

void CFolderNode::SetLockValue(int32_t lock)
{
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
