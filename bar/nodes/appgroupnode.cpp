/*
 * Holds one application group of the bar: its values and five command lists live in a registry key
 * below the root's child key, its pages in the subkeys of its own child key, and its files in a
 * folder below the root's folder. The constructor derives key and folder from the name, loads
 * values and then pages, and records whether both were read in full; Save rewrites the values only
 * when a setter has marked the group. Activate builds the page tab strip once, shows the default
 * page and runs the start lists, and the drawing and entity events reach the pages only after
 * that. Rename, delete, copy and paste move the key and folder together through the shared node
 * storage helpers.
 */
#include "bar/nodes/appgroupnode.h"

#include "bar/app/globals.h"
#include "bar/app/startsplash.h"
#include "bar/base/loadbmpfile.h"
#include "bar/base/pathutils.h"
#include "bar/base/registrykey.h"
#include "bar/dockbar/maindockbar.h"
#include "bar/dockbar/pagetabctrl.h"
#include "bar/drawing/bomscan.h"
#include "bar/nodes/cliprecord.h"
#include "bar/nodes/nodestorage.h"
#include "bar/nodes/pagenode.h"
#include "bar/nodes/rootnode.h"
#include "bar/texts/messagetable.h"
#include "cad/application.h"
#include "cad/editor.h"
#include "os/files.h"
#include "ui/messagebox.h"

#include <QList>
#include <QMainWindow>

namespace {

// The subkey holding the page order; LoadPages removes it from the subkey names so it is not taken
// for a page.
const QString kOrderWord = QStringLiteral("TL_ITEM_SEQUENCE");

// The command key words of the five lists.
const QString kStartCmd = QStringLiteral("START_CMD");
const QString kEndCmd = QStringLiteral("END_CMD");
const QString kDwgLoadCmd = QStringLiteral("DWGLOAD_CMD");
const QString kDwgSaveCmd = QStringLiteral("DWGSAVE_CMD");
const QString kSwitchAppCmd = QStringLiteral("SWITCHAPP_CMD");

// The names of the REG_DWORD values of an open key, in the order they were made. The key's
// default value (no name) is no command: posted, it would be a bare Enter at every event.
void ReadDwordNames(CRegistryKey& key, QStringList& names)
{
    // Enumeration goes on while RegEnumValue returns success, so it ends at the first index past
    // the last value or at any error; only value names are kept, the data is not looked at.
    QString name;
    uint32_t type = 0;
    QByteArray data;
    for (uint32_t i = 0; os::RegEnumValue(key.Handle(), i, &name, &type, &data) == os::ERROR_SUCCESS; ++i)
        if (type == os::REG_DWORD && !name.isEmpty())
            names.append(name);
}

}  // namespace

const QStringList& CAppGroupNode::ListFolderNames()
{
    // The six list folders of a group; they are also names no page may take, as TakenPageNames and
    // PurgeFolders show.
    static const QStringList names{
        QStringLiteral("StartLoad"),   QStringLiteral("EndLoad"),  QStringLiteral("OpenDwgLoad"),
        QStringLiteral("SaveDwgLoad"), QStringLiteral("DepFiles"), QStringLiteral("SwitchAppLoad"),
    };
    return names;
}

CAppGroupNode::CAppGroupNode(CRootNode* root, const QString& name, int32_t index)
{
    // 20 is the tab height only until LoadValues reads TABDY, which through SetTabHeight becomes
    // 22 when the value is missing.
    m_headerHeight = 20;
    m_root = root;
    m_index = index;
    m_bar = root ? root->GetBar() : nullptr;
    SetName(name);
    if (root) {
        // Key and folder both end in a separator so child names can be appended directly; with no
        // root they are left unset.
        m_regKey = root->GetChildKey() + name + u'\\';
        m_folder = root->GetFolder() + name + u'/';
    }
    // Pages are loaded even when the values fail, and m_loadComplete is true only when both loads
    // succeeded.
    const bool valuesRead = LoadValues();
    m_pagesComplete = LoadPages();
    m_loadComplete = valuesRead && m_pagesComplete;
    // The setters called while loading set m_modified, so it is reset here: a freshly loaded group
    // counts as unchanged.
    m_modified = 0;
}

CAppGroupNode::~CAppGroupNode()
{
    // The tab strip made by Activate is deleted first, then every page, from the last to the
    // first.
    delete m_tabStrip.data();
    for (qsizetype i = m_pages.size() - 1; i >= 0; --i)
        delete m_pages[i];
    m_pages.clear();
}

// ---- Storage ---------------------------------------------------------------------------------

bool CAppGroupNode::LoadValues()
{
    CRegistryKey key;
    // Without the group key no value, page order or command list is read, and the constructor
    // records the load as incomplete.
    if (!key.Open(os::HKEY_LOCAL_MACHINE, m_regKey))
        return false;
    QString text;
    if (key.GetString(QStringLiteral("Company"), text))
        SetCompany(text);
    if (key.GetString(QStringLiteral("TEL"), text))
        SetTel(text);
    if (key.GetString(QStringLiteral("URL"), text))
        SetUrl(text);
    if (key.GetString(QStringLiteral("ADDR"), text))
        SetAddress(text);
    if (key.GetString(QStringLiteral("ExtPackingPath"), text))
        SetExtPackingPath(text);
    if (key.GetString(QStringLiteral("EMAIL"), text))
        SetEmail(text);

    uint32_t number = 0;
    // LOCK and HIDE are reduced to 0 or 1; an absent value leaves the member as it was.
    if (key.GetDword(QStringLiteral("LOCK"), number))
        m_lock = number != 0 ? 1 : 0;
    if (key.GetDword(QStringLiteral("HIDE"), number))
        m_hide = number != 0 ? 1 : 0;
    // An absent PACKING becomes 1 and an absent TABDY 22; SetTabHeight also moves m_contentTop and
    // marks the group.
    m_packing = key.GetDword(QStringLiteral("PACKING"), number) ? int32_t(number) : 1;
    SetTabHeight(key.GetDword(QStringLiteral("TABDY"), number) ? int32_t(number) : 22);

    if (key.GetString(QStringLiteral("Default"), text))
        m_defaultPage = text;
    if (key.GetString(QStringLiteral("Image"), text)) {
        m_image = text;
        QPixmap icon;
        // A bitmap that cannot be loaded leaves a null icon rather than the previous one.
        m_icon = LoadBmpFile(m_folder + m_image, icon) ? icon : QPixmap();
    }
    if (key.GetString(QStringLiteral("SPLASH"), text))
        m_splash = text;

    // A stored 0 falls back to 16 by 15, the row image size of the group selector.
    if (key.GetDword(QStringLiteral("IMGX"), number))
        m_imageWidth = number != 0 ? int32_t(number) : 16;
    if (key.GetDword(QStringLiteral("IMGY"), number))
        m_imageHeight = number != 0 ? int32_t(number) : 15;
    ReadNodeId(*this, key);
    key.Close();

    // The page order is read here, before the constructor calls LoadPages, which sorts the page
    // names by it.
    LoadPageOrder();
    LoadCommandLists();
    return true;
}

void CAppGroupNode::LoadCommandLists()
{
    // Each list is paired with its key; the names of the key's REG_DWORD values are the list's
    // commands, and Save pairs them the same way.
    const std::pair<QStringList*, QString> lists[] = {
        {&m_startCommands, GetStartCmdKey()},    {&m_endCommands, GetEndCmdKey()},
        {&m_closeDwgCommands, GetDwgSaveCmdKey()}, {&m_openDwgCommands, GetDwgLoadCmdKey()},
        {&m_switchCommands, GetSwitchAppCmdKey()},
    };
    for (const auto& [commands, keyPath] : lists) {
        // Cleared first, so a list whose key is missing ends up empty.
        commands->clear();
        CRegistryKey key;
        if (key.Open(os::HKEY_LOCAL_MACHINE, keyPath))
            ReadDwordNames(key, *commands);
    }
}

void CAppGroupNode::LoadPageOrder()
{
    ReadOrderKey(m_regKey + kOrderWord + u'\\', m_pageOrder);
}

bool CAppGroupNode::LoadPages()
{
    CRegistryKey key;
    if (!key.KeyExists(os::HKEY_LOCAL_MACHINE, GetChildKey()))
        return true;  // nothing stored below the group: its pages in memory are all of them
    if (!key.Open(os::HKEY_LOCAL_MACHINE, GetChildKey()))
        return false;
    QStringList names;
    const bool listed = ReadSubKeyNames(key, names);
    key.Close();
    // The order subkey is dropped before sorting, and SortBySequence arranges the names after
    // m_pageOrder.
    RemoveStringFromArray(names, kOrderWord);
    SortBySequence(names, m_pageOrder);
    for (const QString& name : names) {
        // A name that cannot be a folder and a key of its own is passed over, with a word why.
        if (!IsValidItemName(name)) {
            cad::print(QString::asprintf(g_messageTable.Get(MSG_SKIPPED_PAGE_NAME).toUtf8().constData(),
                                         name.toUtf8().constData()));
            m_skippedPages.append(name);
            continue;
        }
        // Each page's index is its position in m_pages at creation, so skipped names leave no gap
        // in the numbering.
        m_pages.append(new CPageNode(this, name, int32_t(m_pages.size())));
    }
    // The result reflects only the subkey enumeration; skipped names do not make the load
    // incomplete.
    return listed;
}

bool CAppGroupNode::Save()
{
    // NodeKeyChange holds the group's key for the whole save; if it cannot be held nothing is
    // written, and at the end Commit receives whether every write succeeded.
    NodeKeyChange change(*this);
    if (!change.Held())
        return false;
    CRegistryKey& key = change.Key();
    bool written = true;
    // The write is evaluated before the && with written, so after one failure the remaining values
    // are still written while written stays false.
    auto text = [&](const char* name, const QString& value) { written = key.SetString(QLatin1String(name), value) && written; };
    auto number = [&](const char* name, uint32_t value) {
        written = key.SetDword(QLatin1String(name), value) == os::ERROR_SUCCESS && written;
    };
    // Values are rewritten only when a setter has marked the group; the child key, command lists
    // and page order are handled on every save.
    if (m_modified) {
        text("Company", m_company);
        text("TEL", m_tel);
        text("URL", m_url);
        text("ADDR", m_address);
        text("EMAIL", m_email);
        text("ExtPackingPath", m_extPackingPath);
        text("SPLASH", m_splash);
        number("LOCK", m_lock ? 1 : 0);
        number("HIDE", m_hide ? 1 : 0);
        number("PACKING", uint32_t(m_packing));
        // TABDY is saved from m_headerHeight, which SetTabHeight keeps.
        number("TABDY", uint32_t(m_headerHeight));
        text("Default", m_defaultPage);
        // Only the file name of the image is stored; LoadValues joins it back onto the group
        // folder.
        text("Image", ExtractFileName(m_image));
        number("IMGX", uint32_t(m_imageWidth));
        number("IMGY", uint32_t(m_imageHeight));
    }
    CRegistryKey list;
    // Makes sure the child key for the pages exists; a failure here skips every command list and
    // the page order.
    written = written && change.OpenBelow(GetChildKey(), list);
    list.Close();

    // A list whose key exists keeps what the group dialog's pages wrote there.
    const std::pair<const QStringList*, QString> lists[] = {
        {&m_startCommands, GetStartCmdKey()},    {&m_endCommands, GetEndCmdKey()},
        {&m_closeDwgCommands, GetDwgSaveCmdKey()}, {&m_openDwgCommands, GetDwgLoadCmdKey()},
        {&m_switchCommands, GetSwitchAppCmdKey()},
    };
    for (const auto& [commands, keyPath] : lists) {
        // A list is written only when its key is missing, as for a group not yet stored, and after
        // any failure every later list is skipped.
        if (!written || list.KeyExists(os::HKEY_LOCAL_MACHINE, keyPath))
            continue;
        written = change.OpenBelow(keyPath, list);
        for (const QString& command : *commands)
            written = written && list.SetDword(command, 1) == os::ERROR_SUCCESS;
        list.Close();
    }
    written = written && WriteOrderValues(change, m_regKey + kOrderWord + u'\\', m_pageOrder);
    return change.Commit(written);
}

void CAppGroupNode::SavePageOrder()
{
    // Writes only the page order, apart from a full Save.
    WriteOrderKey(*this, m_regKey + kOrderWord + u'\\', m_pageOrder);
}

void CAppGroupNode::CreateListFolders()
{
    // Makes the six list folders named by ListFolderNames below the group folder.
    for (const QString& name : ListFolderNames())
        CreateModuleSubfolders(m_folder + name + u'/');
}

bool CAppGroupNode::Rename(const QString& newName)
{
    if (!m_root)
        return false;
    // A name InvalidItemNameMessage rejects yields a nonzero message id; the user sees that
    // message and nothing is moved.
    if (const int message = InvalidItemNameMessage(newName)) {
        ui::MessageBox(nullptr, g_messageTable.Get(message));
        return false;
    }
    const QString newKey = m_root->GetChildKey() + newName + u'\\';
    const QString newFolder = m_root->GetFolder() + newName + u'/';
    // Key and folder are moved first; the name and paths in memory change only when the move
    // succeeded.
    if (!MoveNodeStorageForRename(*this, m_name, newName, m_regKey, newKey, m_folder, newFolder, m_root->GetFolder()))
        return false;
    SetName(newName);
    m_regKey = newKey;
    m_folder = newFolder;
    // The pages are told only after m_regKey and m_folder hold the new values.
    for (qsizetype i = m_pages.size() - 1; i >= 0; --i)
        m_pages[i]->UpdatePaths();
    return true;
}

bool CAppGroupNode::DeleteStorage()
{
    // With no root, empty folder strings are passed, so no folder is named for deletion.
    return DeleteNodeStorageOrSay(*this, m_name, m_regKey, m_root ? m_folder : QString(),
                                  m_root ? m_root->GetFolder() : QString());
}

void CAppGroupNode::PurgeFolders()
{
    // A stored page that is not in memory would lose its folder: the pages are those of the
    // store as it is now (the root holds its write lock), with those in memory.
    QStringList keep;
    if (!m_pagesComplete || !ReadStoredChildNames(GetChildKey(), keep))
        return;
    // List folders and skipped page names are kept as well, so neither is taken for a stale
    // folder.
    keep += ListFolderNames() + m_skippedPages;
    for (qsizetype i = m_pages.size() - 1; i >= 0; --i) {
        // Each page purges its own subfolders before its name is added to those kept.
        m_pages[i]->PurgeFolders();
        keep.append(m_pages[i]->GetName());
    }
    RemoveStaleSubfolders(m_folder, keep);
}

// ---- Windows ---------------------------------------------------------------------------------

QString CAppGroupNode::GetSplashBitmapPath() const
{
    // A splash file that is set and exists in the group folder wins; otherwise the splash below
    // the module folder is used.
    if (!m_splash.isEmpty() && FileExists(m_folder + m_splash))
        return m_folder + m_splash;
    return GetModuleFolder() + QStringLiteral("TVTLSYS/SplashScreen.bmp");
}

int CAppGroupNode::Activate()
{
    // A splash already up is closed so that the group's own splash replaces it.
    if (CurrentSplash())
        CloseSplash();
    EnableSplash(true);
    SetSplashBitmap(GetSplashBitmapPath());
    ShowSplash(cad::mainWindow());

    // The strip and the page windows are built only once; a later call only shows the splash and
    // runs the start lists again.
    if (m_bar && !m_tabStrip) {
        QRect work = m_bar->Client()->rect();
        CalcWorkRect(work);
        const int tabHeight = m_headerHeight;
        auto* strip = new CPageTabCtrl(m_bar->Client());
        // The strip sits just above m_contentTop: with a content top of 64 and a tab height of 22
        // it spans y 42 to 64.
        strip->setGeometry(work.left(), m_contentTop - tabHeight, work.width(), tabHeight);
        strip->SetMinTabWidth(20);
        strip->SetGroup(this);
        strip->SetShownTab(m_selectedTab);
        m_tabStrip = strip;

        // Each visible page makes its windows and gets a tab; the default page is shown and
        // remembered, the others hidden.
        int defaultTab = -1;
        for (CPageNode* page : m_pages) {
            if (page->GetHide())
                continue;
            page->CreateWindows();
            const int tab = strip->AddPageTab(page->GetName(), page);
            // The default page is matched without regard to case, and only the first match becomes
            // the default tab.
            if (defaultTab < 0 && page->GetName().compare(m_defaultPage, Qt::CaseInsensitive) == 0) {
                defaultTab = tab;
                page->Show(5);
            } else {
                page->Show(0);
            }
        }
        // With no visible page a placeholder tab with no page is added, so the strip always has a
        // tab.
        if (strip->count() == 0) {
            strip->AddPageTab(g_messageTable.Get(89), nullptr);
            m_selectedTab = 0;
        } else {
            // Without a matching default the first tab is selected and its page shown.
            m_selectedTab = defaultTab >= 0 ? defaultTab : 0;
            strip->setCurrentIndex(m_selectedTab);
            if (CPageNode* page = strip->PageAt(m_selectedTab))
                page->Show(5);
        }
        strip->SetShownTab(m_selectedTab);
        strip->show();
    }

    // The start lists run on each call; setting m_activated afterwards lets the drawing and entity
    // events through.
    RunStartLists();
    PostStartCommands();
    m_activated = 1;
    return 0;
}

bool CAppGroupNode::Show(int showCommand)
{
    if (m_tabStrip) {
        // Any nonzero command shows the strip and zero hides it; only the page of the current tab
        // follows it.
        m_tabStrip->setVisible(showCommand != 0);
        if (m_tabStrip->count() > 0 && !m_pages.isEmpty())
            if (CPageNode* page = m_tabStrip->PageAt(m_tabStrip->currentIndex()))
                page->Show(showCommand);
    }
    return true;
}

void CAppGroupNode::Layout(const QRect& rect, bool floating)
{
    if (m_tabStrip) {
        // As wide as the rectangle's right coordinate, not its width: with a left margin the
        // strip reaches past the right edge by that margin.
        const int right = rect.x() + rect.width();
        m_tabStrip->setGeometry(rect.x(), m_contentTop - m_headerHeight, right, m_headerHeight);
    }
    // Every page is laid out, hidden ones included, with the full rectangle and floating state.
    for (CPageNode* page : m_pages)
        page->Layout(rect, floating);
}

void CAppGroupNode::SetTabHeight(int32_t height)
{
    m_headerHeight = height;
    // With a root content top of 30 and a height of 22, the content starts at 30 + 22 + 12 = 64;
    // without a root it starts at 34.
    m_contentTop = (m_root ? m_root->GetContentTop() : 0) + height + 12;
    // Marks the group so that Save writes TABDY.
    m_modified = 1;
}

// ---- Events: passed to the pages, from the last to the first, once activated -----------------

void CAppGroupNode::OnDrawingOpened(const QString& drawing)
{
    if (!m_activated)
        return;
    for (qsizetype i = m_pages.size() - 1; i >= 0; --i)
        m_pages[i]->OnDrawingOpened(drawing);
}

void CAppGroupNode::OnDrawingClosed(const QString& drawing)
{
    if (!m_activated)
        return;
    for (qsizetype i = m_pages.size() - 1; i >= 0; --i)
        m_pages[i]->OnDrawingClosed(drawing);
}

void CAppGroupNode::OnDrawingRenamed(const QString& from, const QString& to)
{
    if (!m_activated)
        return;
    for (qsizetype i = m_pages.size() - 1; i >= 0; --i)
        m_pages[i]->OnDrawingRenamed(from, to);
}

void CAppGroupNode::OnTaggedEntity(const QString& drawing, const cad::Entity* entity, const BomXData& data)
{
    if (!m_activated)
        return;
    for (qsizetype i = m_pages.size() - 1; i >= 0; --i)
        m_pages[i]->OnTaggedEntity(drawing, entity, data);
}

void CAppGroupNode::OnEntity(const QString& drawing, const cad::Entity* entity)
{
    if (!m_activated)
        return;
    for (qsizetype i = m_pages.size() - 1; i >= 0; --i)
        m_pages[i]->OnEntity(drawing, entity);
}

void CAppGroupNode::OnTaggedEntityErased(const QString& drawing, const cad::Entity* entity, const BomXData& data)
{
    if (!m_activated)
        return;
    for (qsizetype i = m_pages.size() - 1; i >= 0; --i)
        m_pages[i]->OnTaggedEntityErased(drawing, entity, data);
}

void CAppGroupNode::OnEntityErased(const QString& drawing, const cad::Entity* entity)
{
    if (!m_activated)
        return;
    for (qsizetype i = m_pages.size() - 1; i >= 0; --i)
        m_pages[i]->OnEntityErased(drawing, entity);
}

// ---- Page commands ---------------------------------------------------------------------------

QStringList CAppGroupNode::TakenPageNames() const
{
    // The names a pasted page may not take: the list folders, the skipped names and the current
    // pages.
    QStringList names = ListFolderNames() + m_skippedPages;
    for (const CPageNode* page : m_pages)
        names.append(page->GetName());
    return names;
}

CPageNode* CAppGroupNode::PastePage()
{
    // An empty name from the paste leaves the group unchanged.
    const QString name = PasteNodeStorage(kClipPage, TakenPageNames(), *this, GetChildKey(), m_folder);
    if (name.isEmpty())
        return nullptr;
    auto* page = new CPageNode(this, name, int32_t(m_pages.size()));
    m_pages.append(page);
    // The pasted page makes its windows at once, whether or not the group has been activated.
    page->CreateWindows();
    // A BOM page counts the open drawings.
    if (page->GetType() == CPageNode::kBom || page->GetType() == CPageNode::kGenBom)
        ScanDrawingsForBom();
    return page;
}

bool CAppGroupNode::DeletePage(CPageNode* page)
{
    // A page not held by this group, or whose storage cannot be deleted, stays in the list and in
    // memory.
    if (!m_pages.contains(page) || !page->DeleteStorage())
        return false;
    DropPage(page);
    return true;
}

void CAppGroupNode::DropPage(CPageNode* page)
{
    // The page is deleted only when it was in the list, so a pointer the group does not hold is
    // left alone.
    if (m_pages.removeAll(page) > 0)
        delete page;
}

bool CAppGroupNode::Copy() const
{
    // Puts the group's name, key and folder on the clip as kClipGroup.
    return CopyNodeToClip(kClipGroup, m_name, m_regKey, m_folder);
}

// ---- Values ----------------------------------------------------------------------------------

void CAppGroupNode::SetName(const QString& name)
{
    // Every setter marks the group, and Save then rewrites all values, not only the one changed.
    m_name = name;
    m_modified = 1;
}

void CAppGroupNode::SetCompany(const QString& text)
{
    m_company = text;
    m_modified = 1;
}

void CAppGroupNode::SetTel(const QString& text)
{
    m_tel = text;
    m_modified = 1;
}

void CAppGroupNode::SetUrl(const QString& text)
{
    m_url = text;
    m_modified = 1;
}

void CAppGroupNode::SetAddress(const QString& text)
{
    m_address = text;
    m_modified = 1;
}

void CAppGroupNode::SetEmail(const QString& text)
{
    m_email = text;
    m_modified = 1;
}

void CAppGroupNode::SetExtPackingPath(const QString& text)
{
    m_extPackingPath = text;
    m_modified = 1;
}

void CAppGroupNode::SetImage(const QString& text)
{
    m_image = text;
    m_modified = 1;
}

void CAppGroupNode::SetSplash(const QString& text)
{
    m_splash = text;
    m_modified = 1;
}

void CAppGroupNode::SetDefaultPage(const QString& text)
{
    m_defaultPage = text;
    m_modified = 1;
}

// Folder paths end in '/' and key paths in '\', as m_folder and m_regKey are built in the
// constructor.
QString CAppGroupNode::GetStartLoadFolder() const { return m_folder + QStringLiteral("StartLoad/"); }
QString CAppGroupNode::GetEndLoadFolder() const { return m_folder + QStringLiteral("EndLoad/"); }
QString CAppGroupNode::GetOpenDwgLoadFolder() const { return m_folder + QStringLiteral("OpenDwgLoad/"); }
QString CAppGroupNode::GetSaveDwgLoadFolder() const { return m_folder + QStringLiteral("SaveDwgLoad/"); }
QString CAppGroupNode::GetDepFilesFolder() const { return m_folder + QStringLiteral("DepFiles/"); }
QString CAppGroupNode::GetSwitchAppLoadFolder() const { return m_folder + QStringLiteral("SwitchAppLoad/"); }
QString CAppGroupNode::GetStartCmdKey() const { return m_regKey + kStartCmd + u'\\'; }
QString CAppGroupNode::GetEndCmdKey() const { return m_regKey + kEndCmd + u'\\'; }
QString CAppGroupNode::GetDwgLoadCmdKey() const { return m_regKey + kDwgLoadCmd + u'\\'; }
QString CAppGroupNode::GetDwgSaveCmdKey() const { return m_regKey + kDwgSaveCmd + u'\\'; }
QString CAppGroupNode::GetSwitchAppCmdKey() const { return m_regKey + kSwitchAppCmd + u'\\'; }
