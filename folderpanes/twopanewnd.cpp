/*
 * Keeps a folder node's settings and lays a directory tree over a list pane inside the frame, with
 * a splitter bar. The tree reaches the list only through the two callbacks set in the constructor.
 * Until FillPanes sets m_filled, a new root only reaches the tree's stored path, so settings taken
 * first feed the first fill.
 */
#include "folderpanes/twopanewnd.h"

#include "bar/controls/listbackground.h"
#include "bar/nodes/foldernode.h"
#include "folderpanes/dirtree.h"

CTwoPaneWnd::CTwoPaneWnd(int32_t index, const QString& childKey, QWidget* owner, CDirTree* tree)
    : m_index(index), m_childKey(childKey), m_owner(owner), m_tree(tree)
{
    SetListBackground(this);
    m_tree->setParent(this);
    m_tree->SetListPane([this] { return GetListFolder(); }, [this](const QString& folder) { ShowListFolder(folder); });
}

CTwoPaneWnd::~CTwoPaneWnd() = default;

void CTwoPaneWnd::SetSmallIcon(bool small)
{
    m_smallIcon = small;
    // Without a folder node only the flag changes; with one, the node is marked modified before
    // Save.
    if (m_folderNode) {
        m_folderNode->SetModified(true);
        m_folderNode->Save();
    }
}

void CTwoPaneWnd::SetRootPath(const QString& root)
{
    m_rootPath = root;
    m_tree->SetRootPath(root);
    if (!m_filled)
        return;
    m_tree->FillTree();
    ShowListFolder(m_tree->GetRootPath());
}

void CTwoPaneWnd::TakeFolderSettings(CFolderNode& folder)
{
    SetBkImg(folder.GetBkImg());
    SetNodeFolder(folder.GetFolder());
    SetSmallIconFlag(folder.GetSmallIcon() != 0);
    SetFolderNode(&folder);
    SetRootPath(folder.GetContentDir());
}

void CTwoPaneWnd::FillPanes()
{
    m_tree->FillTree();
    OnCreateList();
    m_filled = true;
}

// ---- The folder node's content ---------------------------------------------------------------

void CTwoPaneWnd::OnAddedToBar(const CFolderNode& folder)
{
    SetListViewStyle(folder.GetSmallIcon() != 0);
}

void CTwoPaneWnd::UpdatePaths(CFolderNode& folder)
{
    // When GetUsrDwgPath is zero, the root is reset to the node's GetDir after FollowFolder;
    // otherwise the root stays as it is.
    if (!folder.GetUsrDwgPath()) {
        folder.FollowFolder();
        SetRootPath(folder.GetDir());
    }
}

int32_t CTwoPaneWnd::IsSmallIconView() const
{
    return IsSmallIcon() ? 1 : 0;
}

// ---- Layout --------------------------------------------------------------------------------------

void CTwoPaneWnd::CreatePanes(QWidget* list)
{
    m_list = list;
    m_tree->setObjectName(QStringLiteral("tree%1").arg(int(kTreeId)));
    list->setParent(this);
    m_splitter = new CSplitterBar;
    m_splitter->Create(CSplitterBar::WS_VISIBLE, rect(), this, kSplitterId, true);
    OnCreate();
}

void CTwoPaneWnd::OnCreate()
{
    if (!m_list)
        return;
    const QRect client = rect();
    const int h = client.height();
    m_tree->setGeometry(client.left(), client.top(), client.width(), h / 2);
    // The list takes the remainder, so an odd height loses no row: h = 101 gives the tree 50 rows
    // and the list 51 from row 50.
    m_list->setGeometry(client.left(), client.top() + h / 2, client.width(), h - h / 2);
    m_splitter->setGeometry(client);
    m_splitter->SetPanes(m_tree, m_list);
}

void CTwoPaneWnd::OnSize()
{
    if (!m_list)
        return;
    const QRect client = rect();
    const int h = client.height();
    // With h = 100 the tree covers rows 0 to 39 and the list rows 60 to 99; the splitter's own
    // geometry is not reset here.
    const int treeBottom = int(0.4 * h);
    const int listTop = int(0.6 * h);
    m_tree->setGeometry(client.left(), client.top(), client.width(), treeBottom);
    m_list->setGeometry(client.left(), client.top() + listTop, client.width(), h - listTop);
    m_splitter->SetPanes(m_tree, m_list);
}

void CTwoPaneWnd::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    OnSize();
}
