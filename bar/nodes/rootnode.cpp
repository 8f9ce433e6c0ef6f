#include "bar/nodes/rootnode.h"

#include "bar/app/globals.h"
#include "bar/base/pathutils.h"
#include "bar/base/registrykey.h"
#include "bar/controls/forwardbutton.h"
#include "bar/dockbar/groupselector.h"
#include "bar/dockbar/maindockbar.h"
#include "bar/nodes/appgroupnode.h"
#include "bar/nodes/cliprecord.h"
#include "bar/nodes/nodestorage.h"
#include "bar/texts/messagetable.h"
#include "cad/editor.h"

#include <QCursor>

namespace {
const QString kRootOrderWord = QStringLiteral("TL_ITEM_SEQUENCE");
// The menu button's picture.
constexpr int kMenuButtonBitmap = 308;
}  // namespace

CRootNode::CRootNode(CMainDockBar* bar)
{
    m_modified = 1;
    m_headerHeight = 20;
    m_contentTop = 25;
    m_bar = bar;
    m_regKey = QLatin1String(kRootRegistryKey);
    m_folder = GetModuleFolder() + QStringLiteral("Container/");
    // A move that a killed host left half done is finished or undone before the tree is read, so
    // that every node finds its folder; one that cannot be is said.
    QString unsettled;
    if (!SettleNodeMoves(&unsettled))
        ReportUnsettledMoves(unsettled);
    {
        // The tree is read in many steps while other hosts may rename or delete groups and pages:
        // it is read as the store was at one moment, never a group whose key went meanwhile.
        const os::RegReadSnapshot snapshot;
        const bool rootRead = Load();
        const bool groupsRead = LoadGroups();
        m_loadComplete = rootRead && groupsRead;
    }
    // Nodes of a store of an older version get their identities now.
    GiveNodeIds();
    m_modified = 0;
}

CRootNode::~CRootNode()
{
    for (qsizetype i = m_groups.size() - 1; i >= 0; --i)
        delete m_groups[i];
    m_groups.clear();
    delete m_menuButton.data();
    delete m_selector.data();
}

bool CRootNode::Load()
{
    CRegistryKey key;
    if (!key.Open(os::HKEY_LOCAL_MACHINE, m_regKey))
        return false;
    QString text;
    if (key.GetString(QStringLiteral("TITLE"), text))
        m_title = text;
    uint32_t number = 0;
    if (key.GetDword(QStringLiteral("LOCK"), number))
        m_lock = number != 0 ? 1 : 0;
    if (key.GetDword(QStringLiteral("DY"), number)) {
        m_headerHeight = int32_t(number);
        m_contentTop = int32_t(number) + 5;
    }
    if (key.GetDword(QStringLiteral("DYNALOAD"), number))
        m_dynaLoad = number == 0 ? 0 : 1;
    if (key.GetDword(QStringLiteral("DYNAGENBOM"), number))
        m_dynaGenBom = number == 1 ? 1 : 0;
    if (!m_dynaGenBom)
        LowerGenBomCountAtLoad();
    if (key.GetString(QStringLiteral("Default"), text))
        m_default = text;
    key.Close();
    LoadOrder();
    return true;
}

void CRootNode::LoadOrder()
{
    ReadOrderKey(m_regKey + kRootOrderWord + u'\\', m_order);
    m_storedOrder = m_order;
}

bool CRootNode::LoadGroups()
{
    CRegistryKey key;
    if (!key.Open(os::HKEY_LOCAL_MACHINE, GetChildKey()))
        return false;
    QStringList names;
    bool complete = ReadSubKeyNames(key, names);
    key.Close();
    RemoveStringFromArray(names, kRootOrderWord);
    SortBySequence(names, m_order);
    for (const QString& name : names) {
        // A name that cannot be a folder and a key of its own is passed over, with a word why.
        if (!IsValidItemName(name)) {
            cad::print(QString::asprintf(g_messageTable.Get(MSG_SKIPPED_GROUP_NAME).toUtf8().constData(),
                                         name.toUtf8().constData()));
            m_skipped.append(name);
            continue;
        }
        auto* group = new CAppGroupNode(this, name, int32_t(m_groups.size()));
        m_groups.append(group);
        if (!group->IsLoadComplete())
            complete = false;
    }
    return complete;
}

void CRootNode::SaveValues()
{
    // The values go together: a write that fails leaves the stored ones as they were, is said, and
    // the change is written again at the next save.
    os::RegTransaction transaction;
    CRegistryKey key;
    if (!key.Create(os::HKEY_LOCAL_MACHINE, m_regKey)) {
        ReportCreateKeyFail(m_regKey);
        return;
    }
    // Another host on the same store may have changed the other values since this one read
    // them: a change writes what it changed. A root marked modified by nothing but
    // SetModified writes all of them.
    bool written = true;
    if (m_modified) {
        const unsigned changed = m_changed ? m_changed : ~0u;
        auto setNumber = [&](const char* name, int32_t value) {
            written = key.SetDword(QLatin1String(name), uint32_t(value)) == os::ERROR_SUCCESS && written;
        };
        auto setText = [&](const char* name, const QString& text) {
            written = key.SetString(QLatin1String(name), text) && written;
        };
        if (changed & kTitleChanged)
            setText("TITLE", m_title);
        if (!m_changed) {
            setNumber("LOCK", m_lock ? 1 : 0);
            setNumber("DY", m_headerHeight);
        }
        if (changed & kDynaLoadChanged)
            setNumber("DYNALOAD", m_dynaLoad ? 1 : 0);
        if (changed & kDynaGenBomChanged)
            setNumber("DYNAGENBOM", m_dynaGenBom ? 1 : 0);
        if (changed & kDefaultChanged)
            setText("Default", m_default);
    }
    key.Close();
    if (!written || transaction.commit() != os::ERROR_SUCCESS) {
        ReportCreateKeyFail(m_regKey);
        return;
    }
    m_changed = 0;
    // The order, only when it was changed here.
    if (m_order != m_storedOrder)
        SaveOrder();
}

void CRootNode::SaveOrder()
{
    if (WriteOrderKey(*this, m_regKey + kRootOrderWord + u'\\', m_order))
        m_storedOrder = m_order;
}

void CRootNode::AppendToOrder(const QString& name)
{
    // Read and written in one transaction: the names another host appended stay.
    NodeKeyChange change(*this);
    if (!change.Held())
        return;
    QStringList order;
    ReadOrderKey(m_regKey + kRootOrderWord + u'\\', order);
    order.append(name);
    if (!change.Commit(WriteOrderValues(change, m_regKey + kRootOrderWord + u'\\', order)))
        return;
    m_order = order;
    m_storedOrder = order;
}

void CRootNode::SetTitle(const QString& title)
{
    m_title = title;
    m_changed |= kTitleChanged;
    m_modified = 1;
}

void CRootNode::SetDefault(const QString& name)
{
    m_default = name;
    m_changed |= kDefaultChanged;
    m_modified = 1;
}

void CRootNode::SetDynaLoad(int32_t on)
{
    m_dynaLoad = on ? 1 : 0;
    m_changed |= kDynaLoadChanged;
}

void CRootNode::SetDynaGenBom(int32_t on)
{
    m_dynaGenBom = on ? 1 : 0;
    m_changed |= kDynaGenBomChanged;
}

void CRootNode::BuildGroupSelector()
{
    if (!m_bar || m_selector)
        return;
    QWidget* client = m_bar->Client();
    QRect work = client->rect();
    CalcWorkRect(work);
    const int h = m_headerHeight;

    auto* button = new CForwardButton(client);
    button->setGeometry(work.left(), work.top(), 20, h);
    button->SetBitmapResource(kMenuButtonBitmap, 16, 15);
    button->SetImagePos(-1, 1);
    CMainDockBar* bar = m_bar;
    QObject::connect(button, &QPushButton::clicked, bar, [bar] {
        try {
            bar->ShowMainMenu(QCursor::pos());
        } catch (...) {
            // A failed command stays in the bar.
        }
    });
    button->show();
    m_menuButton = button;

    auto* selector = new CGroupSelector(client);
    selector->setGeometry(work.left() + 20, work.top(), work.width() - 20, h);
    selector->SetRoot(this);
    selector->show();
    m_selector = selector;

    CAppGroupNode* start = nullptr;
    int startRow = -1;
    for (CAppGroupNode* group : m_groups) {
        if (group->GetHide())
            continue;
        if (m_dynaLoad == 0) {
            group->SetBar(m_bar);
            group->Activate();
        }
        const int row = selector->AddGroupRow(group->GetName(), group->GetIcon(), group);
        if (!start && group->GetName().compare(m_default, Qt::CaseInsensitive) == 0) {
            start = group;
            startRow = row;
        }
    }

    if (selector->count() > 0) {
        if (!start) {
            start = selector->GroupAt(0);
            startRow = 0;
        }
        if (m_dynaLoad == 0) {
            for (CAppGroupNode* group : m_groups)
                if (group != start && group->IsActivated())
                    group->Show(0);
        }
        if (!start->IsActivated()) {
            start->SetBar(m_bar);
            start->Activate();
        }
        start->Show(5);
        selector->setCurrentIndex(startRow);
        selector->SetPreviousRow(startRow);
    } else {
        selector->AddGroupRow(g_messageTable.Get(70), QPixmap(), nullptr);
        selector->setCurrentIndex(0);
        selector->SetPreviousRow(0);
    }
}

void CRootNode::Layout(const QRect& rect, bool floating)
{
    const int h = m_headerHeight;
    if (m_menuButton)
        m_menuButton->setGeometry(rect.left() + 5, rect.top() + 3, 25, h);
    if (m_selector)
        m_selector->setGeometry(rect.left() + 30, rect.top() + 3, rect.width() - 30, h);
    for (CAppGroupNode* group : m_groups)
        if (group->IsActivated())
            group->Layout(rect, floating);
}

CAppGroupNode* CRootNode::PasteGroup()
{
    QStringList taken = m_skipped;
    for (const CAppGroupNode* group : m_groups)
        taken.append(group->GetName());
    const QString name = PasteNodeStorage(kClipGroup, taken, *this, GetChildKey(), m_folder);
    if (name.isEmpty())
        return nullptr;
    auto* group = new CAppGroupNode(this, name, int32_t(m_groups.size()));
    group->LoadValues();
    m_groups.append(group);
    group->SetBar(m_bar);
    group->CreateListFolders();
    return group;
}

void CRootNode::PurgeFolders()
{
    // With part of the tree unread, its folders would look as if they belonged to nothing.
    if (!m_loadComplete)
        return;
    // Another host on the same store may have made groups, pages and folders since this one read
    // its tree: what belongs to nothing is decided from the store as it is now, under its write
    // lock, so that no Paste is half way while the folders go. A move whose folder may not have
    // followed its key is settled first; while one cannot be, no folder goes.
    os::RegTransaction lock;
    QStringList keep;
    if (!lock.active() || !SettleNodeMoves() || !ReadStoredChildNames(GetChildKey(), keep))
        return;
    for (qsizetype i = m_groups.size() - 1; i >= 0; --i) {
        m_groups[i]->PurgeFolders();
        keep.append(m_groups[i]->GetName());
    }
    keep.append(m_skipped);
    RemoveStaleSubfolders(m_folder, keep);
    lock.commit();  // nothing was written
}
