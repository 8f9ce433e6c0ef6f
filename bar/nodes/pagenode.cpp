/*
 * Connects one tab page to the registry key, the disk folder and the content object that its TYPE
 * selects, and passes the page's calls on to that content. The key and the folder are both built
 * from the group's child key or folder plus the page name. Load reads the stored values and then
 * makes the content. Save writes the values through a node key change and, only if that is held
 * and committed, the content. Every setter raises the modified flag, and only a completed Save
 * lowers it. The BOM settings and drawing events reach the content only through BomCounter, so
 * pages of other kinds drop them.
 */
#include "bar/nodes/pagenode.h"

#include "bar/app/globals.h"
#include "bar/base/pathutils.h"
#include "bar/base/registrykey.h"
#include "bar/dockbar/maindockbar.h"
#include "bar/dockbar/outbarpage.h"
#include "bar/nodes/appgroupnode.h"
#include "bar/nodes/bomcounter.h"
#include "bar/nodes/cliprecord.h"
#include "bar/nodes/contentkinds.h"
#include "bar/nodes/nodestorage.h"
#include "bar/texts/messagetable.h"
#include "os/files.h"
#include "ui/messagebox.h"

CPageNode::CPageNode(CAppGroupNode* group, const QString& name, int32_t index)
{
    m_modified = 1;
    m_group = group;
    SetName(name);
    m_index = index;
    // Key, folder, bar and content top are set only when there is a group; Load runs in either
    // case.
    if (group) {
        m_bar = group->GetBar();
        m_contentTop = group->GetContentTop();
        // The key ends with a backslash and the folder with a slash: a group child key K and the
        // name "Tools" give K + "Tools\".
        m_regKey = group->GetChildKey() + name + u'\\';
        m_folder = group->GetFolder() + name + u'/';
    }
    // Content is made only when the key opens, so a page whose key does not exist yet has none
    // until CreateContent is called.
    Load();
}

CPageNode::~CPageNode() = default;

// ---- Storage ---------------------------------------------------------------------------------

bool CPageNode::Load()
{
    CRegistryKey key;
    if (!key.Open(os::HKEY_LOCAL_MACHINE, m_regKey))
        return false;
    uint32_t number = 0;
    if (key.GetDword(QStringLiteral("LOCK"), number)) {
        // Any nonzero stored number reads as 1.
        m_lock = number != 0 ? 1 : 0;
        m_modified = 1;
    }
    if (key.GetDword(QStringLiteral("HIDE"), number)) {
        m_hide = number != 0 ? 1 : 0;
        m_modified = 1;
    }
    if (key.GetDword(QStringLiteral("TYPE"), number)) {
        m_type = int32_t(number);
        m_modified = 1;
    }
    ReadNodeId(*this, key);
    key.Close();
    // The content is made after TYPE is read, so its kind follows the stored TYPE.
    CreateContent();
    return true;
}

void CPageNode::CreateContent()
{
    // An existing content is kept. After SetType on a page that already has content, this call
    // changes nothing.
    if (!m_content)
        m_content.reset(CreatePageContent(m_type, *this, m_index));
}

bool CPageNode::SaveValues()
{
    NodeKeyChange change(*this);
    // When not held, nothing is written, and Save then skips the content as well.
    if (!change.Held())
        return false;
    CRegistryKey& key = change.Key();
    bool written = true;
    // The values are written only when modified, but the child key below is opened in either case.
    if (m_modified) {
        // The && stops at the first failed write, so the later values are not tried and Commit
        // receives false.
        written = key.SetDword(QStringLiteral("LOCK"), m_lock ? 1 : 0) == os::ERROR_SUCCESS
                  && key.SetDword(QStringLiteral("HIDE"), m_hide ? 1 : 0) == os::ERROR_SUCCESS
                  && key.SetDword(QStringLiteral("TYPE"), uint32_t(m_type)) == os::ERROR_SUCCESS;
    }
    CRegistryKey children;
    written = written && change.OpenBelow(GetChildKey(), children);
    children.Close();
    return change.Commit(written);
}

void CPageNode::SaveContent()
{
    if (m_content)
        m_content->Save();
}

void CPageNode::Save()
{
    // A page the store no longer holds as this host read it gets nothing of its content either.
    if (!SaveValues())
        return;
    SaveContent();
    // Cleared even though the content's own Save reports no result.
    m_modified = 0;
}

bool CPageNode::Rename(const QString& newName)
{
    if (!m_group)
        return false;
    if (const int message = InvalidItemNameMessage(newName)) {
        ui::MessageBox(nullptr, g_messageTable.Get(message));
        return false;
    }
    // A page of an event-list folder's name would share that folder, and deleting the page
    // would empty it.
    bool taken = IsReservedPageName(newName);
    // Compared case-insensitively with the other pages only, so "Tools" clashes with a sibling
    // "tools", while recasing the page's own name passes.
    for (const CPageNode* page : m_group->Pages())
        if (page != this && page->GetName().compare(newName, Qt::CaseInsensitive) == 0)
            taken = true;
    if (taken) {
        ui::MessageBox(nullptr, g_messageTable.Get(28));
        return false;
    }
    const QString newKey = m_group->GetChildKey() + newName + u'\\';
    const QString newFolder = m_group->GetFolder() + newName + u'/';
    // m_name still holds the old name here. The name and paths change only after the move
    // succeeds, so a failed move leaves them as they were.
    if (!MoveNodeStorageForRename(*this, m_name, newName, m_regKey, newKey, m_folder, newFolder, m_group->GetFolder()))
        return false;
    SetName(newName);
    // Recomputes the same newKey and newFolder from m_name and then tells the content.
    UpdatePaths();
    return true;
}

void CPageNode::UpdatePaths()
{
    if (m_group) {
        m_regKey = m_group->GetChildKey() + m_name + u'\\';
        m_folder = m_group->GetFolder() + m_name + u'/';
    }
    if (m_content)
        m_content->UpdatePaths();
}

bool CPageNode::DeleteStorage()
{
    // A page named like one of the group's event-list folders does not own that folder.
    const bool ownsFolder = m_group && !IsReservedPageName(m_name);
    // An empty folder is passed for a reserved-name page or a page without a group.
    return DeleteNodeStorageOrSay(*this, m_name, m_regKey, ownsFolder ? m_folder : QString(),
                                  m_group ? m_group->GetFolder() : QString());
}

void CPageNode::PurgeFolders()
{
    if (m_content)
        m_content->PurgeFolders();
}

bool CPageNode::Copy() const
{
    return CopyNodeToClip(kClipPage, m_name, m_regKey, m_folder);
}

// ---- Windows ---------------------------------------------------------------------------------

int CPageNode::CreateWindows()
{
    // m_windows is set even when there is no content, so a second call never tries again; the
    // folder is made on every call.
    if (!m_windows) {
        if (m_content) {
            m_content->CreateWindows();
            // Placed as the bar places its pages when its size changes: a page made while the
            // bar is up (New Page, Paste) gets no such change.
            if (m_bar)
                m_content->Layout(m_bar->Client()->rect(), m_bar->isFloating());
        }
        m_windows = true;
    }
    CreateShownNodeFolder(*this);
    return 0;
}

bool CPageNode::Show(int showCommand)
{
    if (m_content)
        m_content->Show(showCommand);
    // Returns true whether or not there is content.
    return true;
}

void CPageNode::Layout(const QRect& rect, bool floating)
{
    if (m_content)
        m_content->Layout(rect, floating);
}

// ---- Content settings ------------------------------------------------------------------------

void CPageNode::SetHomeAddress(const QString& address)
{
    if (m_content)
        m_content->SetHomeUrl(address);
}

void CPageNode::SetArcLen(int32_t on)
{
    // Non-BOM kinds give a null counter, so the setting is dropped.
    if (IBomCounter* counter = BomCounter())
        counter->SetArcLen(on);
}

void CPageNode::SetCircleLen(int32_t on)
{
    if (IBomCounter* counter = BomCounter())
        counter->SetCircleLen(on);
}

void CPageNode::SetNumAcc(int32_t decimals)
{
    if (IBomCounter* counter = BomCounter())
        counter->SetNumAcc(decimals);
}

// ---- Drawing and entity events ---------------------------------------------------------------

void CPageNode::OnDrawingOpened(const QString& drawing)
{
    if (IBomCounter* counter = BomCounter())
        counter->AddDrawing(drawing);
}

void CPageNode::OnDrawingClosed(const QString& drawing)
{
    if (IBomCounter* counter = BomCounter())
        counter->RemoveDrawing(drawing);
}

void CPageNode::OnDrawingRenamed(const QString& from, const QString& to)
{
    if (IBomCounter* counter = BomCounter())
        counter->RenameDrawing(from, to);
}

void CPageNode::OnTaggedEntity(const QString& drawing, const cad::Entity* entity, const BomXData& data)
{
    if (IBomCounter* counter = BomCounter())
        counter->AddTaggedEntity(drawing, entity, data);
}

void CPageNode::OnEntity(const QString& drawing, const cad::Entity* entity)
{
    if (IBomCounter* counter = BomCounter())
        counter->AddEntity(drawing, entity);
}

void CPageNode::OnTaggedEntityErased(const QString& drawing, const cad::Entity* entity, const BomXData& data)
{
    if (IBomCounter* counter = BomCounter())
        counter->RemoveTaggedEntity(drawing, entity, data);
}

void CPageNode::OnEntityErased(const QString& drawing, const cad::Entity* entity)
{
    if (IBomCounter* counter = BomCounter())
        counter->RemoveEntity(drawing, entity);
}

// ---- Values ----------------------------------------------------------------------------------

COutBarPage* CPageNode::OutBarPage() const
{
    // The dynamic_cast gives null for a content of another kind or for no content.
    return ContentAs<COutBarPage>();
}

IBomCounter* CPageNode::BomCounter() const
{
    return m_content ? m_content->BomCounter() : nullptr;
}

void CPageNode::SetName(const QString& name)
{
    m_name = name;
    // The flag makes the next Save write LOCK, HIDE and TYPE together, not just the value that
    // changed.
    m_modified = 1;
}

void CPageNode::SetType(int32_t type)
{
    m_type = type;
    m_modified = 1;
}

void CPageNode::SetLockValue(int32_t lock)
{
    m_lock = lock ? 1 : 0;
    m_modified = 1;
}

void CPageNode::SetHideValue(int32_t hide)
{
    m_hide = hide ? 1 : 0;
    m_modified = 1;
}
