#include "pagenode.h"

#include "appgroupnode.h"
#include "bompage.h"
#include "browserpage.h"
#include "cliprecord.h"
#include "genbompage.h"
#include "globals.h"
#include "messagetable.h"
#include "nodestorage.h"
#include "os/files.h"
#include "outbarpage.h"
#include "pathutils.h"
#include "registrykey.h"
#include "ui/messagebox.h"

CPageNode::CPageNode(CAppGroupNode* group, const QString& name, int32_t index)
{
    m_modified = 1;
    m_group = group;
    SetName(name);
    m_index = index;
    if (group) {
        m_bar = group->GetBar();
        m_contentTop = group->GetContentTop();
        m_regKey = group->GetChildKey() + name + u'\\';
        m_folder = group->GetFolder() + name + u'/';
    }
    Load();
}

CPageNode::~CPageNode()
{
    delete m_outBar;
    delete m_browser;
    delete m_bom;
    delete m_genBom;
}

// ---- Storage ---------------------------------------------------------------------------------

bool CPageNode::Load()
{
    CRegistryKey key;
    if (!key.KeyExists(os::HKEY_LOCAL_MACHINE, m_regKey) || !key.Open(os::HKEY_LOCAL_MACHINE, m_regKey))
        return false;
    uint32_t number = 0;
    if (key.GetDword(QStringLiteral("LOCK"), number)) {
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
    key.Close();
    CreateContent();
    return true;
}

void CPageNode::CreateContent()
{
    if (m_outBar || m_browser || m_bom || m_genBom)
        return;
    switch (m_type) {
    case kOutBar: m_outBar = new COutBarPage(this, m_index); break;
    case kBrowser: m_browser = new CBrowserPage(this, m_index); break;
    case kBom: m_bom = new CBomPage(this, m_index); break;
    case kGenBom: m_genBom = new CGenBomPage(this, m_index); break;
    default: break;
    }
}

void CPageNode::SaveValues()
{
    CRegistryKey key;
    if (!key.Create(os::HKEY_LOCAL_MACHINE, m_regKey)) {
        ReportCreateKeyFail(m_regKey);
        return;
    }
    if (m_modified) {
        key.SetDword(QStringLiteral("LOCK"), m_lock ? 1 : 0);
        key.SetDword(QStringLiteral("HIDE"), m_hide ? 1 : 0);
        key.SetDword(QStringLiteral("TYPE"), uint32_t(m_type));
    }
    key.Close();
    if (!key.Create(os::HKEY_LOCAL_MACHINE, GetChildKey()))
        ReportCreateKeyFail(GetChildKey());
}

void CPageNode::SaveContent()
{
    if (m_outBar)
        m_outBar->Save();
    else if (m_browser)
        m_browser->Save();
    else if (m_bom)
        m_bom->Save();
    else if (m_genBom)
        m_genBom->Save();
}

void CPageNode::Save()
{
    SaveValues();
    SaveContent();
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
    for (const CPageNode* page : m_group->Pages())
        if (page != this && page->GetName().compare(newName, Qt::CaseInsensitive) == 0)
            taken = true;
    if (taken) {
        ui::MessageBox(nullptr, g_messageTable.Get(28));
        return false;
    }
    const QString newKey = m_group->GetChildKey() + newName + u'\\';
    const QString newFolder = m_group->GetFolder() + newName + u'/';
    if (!MoveNodeStorageForRename(m_name, newName, m_regKey, newKey, m_folder, newFolder, m_group->GetFolder()))
        return false;
    SetName(newName);
    UpdatePaths();
    return true;
}

void CPageNode::UpdatePaths()
{
    if (m_group) {
        m_regKey = m_group->GetChildKey() + m_name + u'\\';
        m_folder = m_group->GetFolder() + m_name + u'/';
    }
    if (m_outBar)
        m_outBar->UpdatePaths();
    else if (m_browser)
        m_browser->UpdatePaths();
    else if (m_bom)
        m_bom->UpdatePaths();
    else if (m_genBom)
        m_genBom->UpdatePaths();
}

void CPageNode::DeleteStorage()
{
    DeleteNodeKey(m_regKey);
    // A page named like one of the group's event-list folders does not own that folder.
    if (m_group && !IsReservedPageName(m_name))
        os::deleteTree(m_folder, m_group->GetFolder());
}

void CPageNode::PurgeFolders()
{
    if (m_outBar)
        m_outBar->PurgeFolders();
}

bool CPageNode::Copy() const
{
    return CopyNodeToClip(kClipPage, m_name, m_regKey, m_folder);
}

// ---- Windows ---------------------------------------------------------------------------------

int CPageNode::CreateWindows()
{
    if (!m_windows) {
        if (m_outBar)
            m_outBar->CreateWindows();
        else if (m_browser)
            m_browser->CreateChildren();
        else if (m_bom)
            m_bom->CreateChildren();
        else if (m_genBom)
            m_genBom->CreateChildren();
        m_windows = true;
    }
    CreateModuleSubfolders(m_folder);
    return 0;
}

bool CPageNode::Show(int showCommand)
{
    if (m_outBar)
        m_outBar->Show(showCommand);
    else if (m_browser)
        m_browser->Show(showCommand);
    else if (m_bom)
        m_bom->Show(showCommand);
    else if (m_genBom)
        m_genBom->Show(showCommand);
    return true;
}

void CPageNode::Layout(const QRect& rect, bool floating)
{
    if (m_outBar)
        m_outBar->Layout(rect, floating);
    else if (m_browser)
        m_browser->Layout(rect, floating);
    else if (m_bom)
        m_bom->Layout(rect, floating);
    else if (m_genBom)
        m_genBom->Layout(rect, floating);
}

// ---- Content settings ------------------------------------------------------------------------

void CPageNode::SetHomeAddress(const QString& address)
{
    if (m_browser)
        m_browser->SetHomeUrl(address);
}

void CPageNode::SetArcLen(int32_t on)
{
    if (m_bom)
        m_bom->m_arcLen = on;
    else if (m_genBom)
        m_genBom->m_arcLen = on;
}

void CPageNode::SetCircleLen(int32_t on)
{
    if (m_bom)
        m_bom->m_circleLen = on;
    else if (m_genBom)
        m_genBom->m_circleLen = on;
}

void CPageNode::SetNumAcc(int32_t decimals)
{
    if (m_bom)
        m_bom->m_numAcc = decimals;
    else if (m_genBom)
        m_genBom->m_numAcc = decimals;
}

// ---- Drawing and entity events ---------------------------------------------------------------

void CPageNode::OnDrawingOpened(const QString& drawing)
{
    if (m_bom)
        m_bom->AddDrawing(drawing);
    else if (m_genBom)
        m_genBom->AddDrawing(drawing);
}

void CPageNode::OnDrawingClosed(const QString& drawing)
{
    if (m_bom)
        m_bom->RemoveDrawing(drawing);
    else if (m_genBom)
        m_genBom->RemoveDrawing(drawing);
}

void CPageNode::OnTaggedEntity(const QString& drawing, const cad::Entity* entity, const BomXData& data)
{
    if (m_bom)
        m_bom->AddEntity(drawing, entity, data);
}

void CPageNode::OnEntity(const QString& drawing, const cad::Entity* entity)
{
    if (m_genBom)
        m_genBom->AddEntity(drawing, entity);
}

void CPageNode::OnTaggedEntityErased(const QString& drawing, const cad::Entity* entity, const BomXData& data)
{
    if (m_bom)
        m_bom->RemoveEntity(drawing, entity, data);
}

void CPageNode::OnEntityErased(const QString& drawing, const cad::Entity* entity)
{
    if (m_genBom)
        m_genBom->RemoveEntity(drawing, entity);
}

// ---- Values ----------------------------------------------------------------------------------

void CPageNode::SetName(const QString& name)
{
    m_name = name;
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
