// The root node: its values as stored, the order of the groups, the start of the bar with
// DYNALOAD on and off, switching groups in the selector, and the purge of stale folders.
#include "nodetest.h"

#include "../support/faultshim.h"

#include "bar/dockbar/groupselector.h"
#include "bar/nodes/appgroupnode.h"
#include "bar/nodes/rootnode.h"
#include "bar/texts/messagetable.h"

#include <QSet>

#include <functional>

using namespace nodetest;

namespace {

class RootNode : public NodeTest {};

QStringList Names(const QList<CAppGroupNode*>& groups)
{
    QStringList names;
    for (const CAppGroupNode* group : groups)
        names << group->GetName();
    return names;
}

}  // namespace

TEST_F(RootNode, ValuesAsStoredAndWrittenBack)
{
    struct Case {
        const char* label;
        std::function<void()> store;
        QString title;
        int lock, header, top, dynaLoad, dynaGenBom, counter;
        QString defaultGroup;
    };
    const Case cases[] = {
        {"nothing stored", [] {}, "", 0, 20, 25, 1, 0, 0, ""},
        {"odd numbers",
         [] {
             SetText(kBase, "TITLE", "Title");
             SetNumber(kBase, "LOCK", 7);
             SetNumber(kBase, "DY", 30);
             SetNumber(kBase, "DYNALOAD", 5);
             SetNumber(kBase, "DYNAGENBOM", 5);
             SetText(kBase, "Default", "Tools");
         },
         "Title", 1, 30, 35, 1, 0, -1000, "Tools"},
        {"switches flipped",
         [] {
             SetNumber(kBase, "DYNALOAD", 0);
             SetNumber(kBase, "DYNAGENBOM", 1);
         },
         "", 0, 20, 25, 0, 1, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        DeleteConfiguration();
        g_genBomPageCount = 0;
        c.store();
        CRootNode root(nullptr);
        EXPECT_EQ(root.GetTitle(), c.title);
        EXPECT_EQ(root.GetLock(), c.lock);
        EXPECT_EQ(root.GetHeaderHeight(), c.header);
        EXPECT_EQ(root.GetContentTop(), c.top);
        EXPECT_EQ(root.GetDynaLoad(), c.dynaLoad);
        EXPECT_EQ(root.GetDynaGenBom(), c.dynaGenBom);
        EXPECT_EQ(root.GetDefault(), c.defaultGroup);
        EXPECT_EQ(g_genBomPageCount, c.counter);
        EXPECT_FALSE(root.IsModified());

        // Written back as read: the switches as 0 or 1, the header height as DY.
        root.SetModified(true);
        root.SaveValues();
        EXPECT_EQ(Number(kBase, "LOCK"), uint32_t(c.lock));
        EXPECT_EQ(Number(kBase, "DY"), uint32_t(c.header));
        EXPECT_EQ(Number(kBase, "DYNALOAD"), uint32_t(c.dynaLoad));
        EXPECT_EQ(Number(kBase, "DYNAGENBOM"), uint32_t(c.dynaGenBom));
        EXPECT_EQ(Text(kBase, "TITLE"), c.title);
        EXPECT_EQ(Text(kBase, "Default"), c.defaultGroup);
    }
}

TEST_F(RootNode, UnmodifiedRootWritesOnlyTheOrder)
{
    SetNumber(kBase, "DYNAGENBOM", 5);
    CRootNode root(nullptr);
    root.OrderList() = QStringList{"A"};
    root.SaveValues();
    EXPECT_EQ(Number(kBase, "DYNAGENBOM"), 5u);
    EXPECT_EQ(Text(kBase + "TL_ITEM_SEQUENCE\\", "ITEM0"), QString("A"));
}

// A store whose disk is full: the change is said not to be kept, the stored values stay as they
// were, and the next save writes the change.
TEST_F(RootNode, ValuesTheStoreCannotTakeAreSaidAndWrittenAtTheNextSave)
{
    SetText(kBase, "Default", "G1");
    SetNumber(kBase, "DYNALOAD", 1);
    CRootNode root(nullptr);
    root.SetDefault("G2");
    root.SetDynaLoad(0);
    {
        faultshim::Armed full("path=" + QFile::decodeName(qgetenv("CADHOST_REGISTRY")) + ";ops=write;errno=ENOSPC");
        root.SaveValues();
    }
    EXPECT_EQ(boxes, QStringList{"Create " + kBase + " Registry Key Fail"});
    EXPECT_EQ(Text(kBase, "Default"), "G1");
    EXPECT_EQ(Number(kBase, "DYNALOAD"), 1u);

    boxes.clear();
    root.SaveValues();
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'|').toStdString();
    EXPECT_EQ(Text(kBase, "Default"), "G2");
    EXPECT_EQ(Number(kBase, "DYNALOAD"), 0u);
}

TEST_F(RootNode, GroupsFollowTheSavedOrder)
{
    for (const char* name : {"B", "A", "C", "D"})
        MakeKey(GroupKey(name));
    MakeKey(GroupKey("tl_item_sequence"));  // the order key's name is never a group
    SetOrder(kBase, {"C", "a", "Gone"});

    CRootNode root(nullptr);
    EXPECT_EQ(Names(root.Groups()), (QStringList{"C", "A", "D", "B"}));
    for (int i = 0; i < root.Groups().size(); ++i)
        EXPECT_EQ(root.Groups()[i]->GetIndex(), i);
    EXPECT_EQ(root.OrderList(), (QStringList{"C", "a", "Gone"}));

    // Rewritten whole: entries of the longer old order do not survive.
    root.OrderList() = QStringList{"D", "C"};
    root.SaveOrder();
    const QString order = kBase + "TL_ITEM_SEQUENCE\\";
    EXPECT_EQ(ValueNames(order), (QStringList{"ITEMNUM", "ITEM0", "ITEM1"}));
    EXPECT_EQ(Number(order, "ITEMNUM"), 2u);
    EXPECT_EQ(Text(order, "ITEM0"), QString("D"));
    EXPECT_EQ(Text(order, "ITEM1"), QString("C"));

    // A count far beyond the entries the key holds reads what is there and stops.
    SetNumber(order, "ITEMNUM", 0xFFFFFFFFu);
    CRootNode again(nullptr);
    EXPECT_EQ(Names(again.Groups()), (QStringList{"D", "C", "B", "A"}));
}

// A store of an older version holds no identities: the first host to read its tree gives every
// group, page and function folder one, under the store's write lock, and the next host reads the
// same; a key that holds one keeps it.
TEST_F(RootNode, NodesReadWithoutIdentitiesAreGivenOne)
{
    SetNumber(PageKey("G1", "P"), "TYPE", 1);
    MakeKey(FolderKey("G1", "P", "F"));
    SetText(GroupKey("G2"), "NODEID", "kept");
    const QStringList nodes{GroupKey("G1"), PageKey("G1", "P"), FolderKey("G1", "P", "F"), GroupKey("G2")};

    CRootNode first(nullptr);
    QStringList ids;
    for (const QString& node : nodes)
        ids << Text(node, "NODEID").value_or(QString());
    EXPECT_EQ(ids.last(), "kept");
    EXPECT_FALSE(ids.contains(QString()));
    EXPECT_EQ(QSet<QString>(ids.begin(), ids.end()).size(), ids.size());
    const auto idOf = [](const CRootNode& root, const QString& name) {
        for (const CAppGroupNode* group : root.Groups())
            if (group->GetName() == name)
                return group->NodeId();
        return QStringLiteral("(no group %1)").arg(name);
    };
    EXPECT_EQ(idOf(first, "G1"), ids[0]);

    CRootNode next(nullptr);
    EXPECT_EQ(idOf(next, "G1"), ids[0]);
    EXPECT_EQ(idOf(next, "G2"), "kept");
}

TEST_F(RootNode, GroupWithAnInvalidNameIsPassedOverWithAPrintedLine)
{
    MakeKey(GroupKey("Good"));
    MakeKey(GroupKey("Bad:Name"));
    CRootNode root(nullptr);
    EXPECT_EQ(Names(root.Groups()), QStringList{"Good"});
    EXPECT_EQ(root.SkippedNames(), QStringList{"Bad:Name"});
    EXPECT_TRUE(cad::commandLineText().contains("Application group Bad:Name passed over")) << cad::commandLineText().toStdString();
    EXPECT_TRUE(root.IsLoadComplete());
}

namespace {

// Three groups: G1 hidden, G2 and G3 with icons.
void StoreThreeGroups(uint32_t dynaLoad, const QString& defaultGroup, const QString& container)
{
    SetNumber(kBase, "DYNALOAD", dynaLoad);
    SetText(kBase, "Default", defaultGroup);
    SetOrder(kBase, {"G1", "G2", "G3"});
    SetNumber(GroupKey("G1"), "HIDE", 1);
    for (const char* name : {"G2", "G3"}) {
        SetText(GroupKey(name), "Image", "icon.bmp");
        WriteIcon(container + name + "/icon.bmp", QString(name) == "G2" ? qRgb(255, 0, 0) : qRgb(0, 128, 255));
    }
}

struct Shown {
    QStringList activated;
    QStringList visible;
};

Shown StateOf(CRootNode* root)
{
    Shown state;
    for (CAppGroupNode* group : root->Groups()) {
        if (group->IsActivated())
            state.activated << group->GetName();
        if (group->TabStrip() && !group->TabStrip()->isHidden())
            state.visible << group->GetName();
    }
    return state;
}

}  // namespace

TEST_F(RootNode, StartsTheDefaultGroupOrEveryVisibleGroup)
{
    struct Case {
        uint32_t dynaLoad;
        const char* defaultGroup;
        QStringList activated;
        QString shown;
        int row;
    };
    const Case cases[] = {
        {1, "g3", {"G3"}, "G3", 1},          // names compare without case
        {0, "G3", {"G2", "G3"}, "G3", 1},    // every visible group activated, one shown
        {1, "G1", {"G2"}, "G2", 0},          // a hidden default: the first row starts
        {0, "Nobody", {"G2", "G3"}, "G2", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "DYNALOAD " << c.dynaLoad << " Default " << c.defaultGroup);
        DeleteMainBar();
        DeleteConfiguration();
        StoreThreeGroups(c.dynaLoad, c.defaultGroup, Container());
        CMainDockBar* bar = MakeBar();
        CRootNode* root = bar->GetRoot();
        ASSERT_TRUE(root);
        CGroupSelector* selector = root->Selector();
        ASSERT_TRUE(selector);
        ASSERT_EQ(selector->count(), 2);
        EXPECT_EQ(selector->itemText(0), QString("G2"));
        EXPECT_EQ(selector->itemText(1), QString("G3"));
        EXPECT_FALSE(selector->itemIcon(0).isNull());
        EXPECT_EQ(selector->GroupAt(0), root->Groups()[1]);

        const Shown state = StateOf(root);
        EXPECT_EQ(state.activated, c.activated);
        EXPECT_EQ(state.visible, QStringList{c.shown});
        EXPECT_EQ(selector->currentIndex(), c.row);
        EXPECT_EQ(selector->GetPreviousRow(), c.row);
        EXPECT_FALSE(root->Groups()[0]->IsActivated());  // a hidden group never is
    }
}

TEST_F(RootNode, ChoosingARowSwitchesTheShownGroup)
{
    StoreThreeGroups(1, "G3", Container());
    CRootNode* root = MakeBar()->GetRoot();
    CGroupSelector* selector = root->Selector();

    selector->setCurrentIndex(0);
    emit selector->activated(0);
    Shown state = StateOf(root);
    EXPECT_EQ(state.activated, (QStringList{"G2", "G3"}));
    EXPECT_EQ(state.visible, QStringList{"G2"});
    EXPECT_EQ(selector->GetPreviousRow(), 0);

    // The row already shown: hidden and shown again.
    emit selector->activated(0);
    EXPECT_EQ(StateOf(root).visible, QStringList{"G2"});

    selector->setCurrentIndex(1);
    emit selector->activated(1);
    EXPECT_EQ(StateOf(root).visible, QStringList{"G3"});
    EXPECT_EQ(selector->GetPreviousRow(), 1);
}

TEST_F(RootNode, WithoutVisibleGroupsTheSelectorInvitesToMakeOne)
{
    for (bool hiddenGroup : {false, true}) {
        SCOPED_TRACE(hiddenGroup ? "one hidden group" : "empty registry");
        DeleteMainBar();
        DeleteConfiguration();
        if (hiddenGroup)
            SetNumber(GroupKey("G1"), "HIDE", 1);
        CRootNode* root = MakeBar()->GetRoot();
        CGroupSelector* selector = root->Selector();
        ASSERT_EQ(selector->count(), 1);
        EXPECT_EQ(selector->itemText(0), g_messageTable.Get(70));
        EXPECT_EQ(selector->GroupAt(0), nullptr);
        EXPECT_EQ(selector->currentIndex(), 0);
        emit selector->activated(0);  // a row without a group does nothing
        EXPECT_TRUE(StateOf(root).activated.isEmpty());
        EXPECT_EQ(HasKey(kBase), hiddenGroup);  // nothing was written
    }
}

TEST_F(RootNode, HeaderRowFollowsTheBarsSize)
{
    SetNumber(kBase, "DY", 24);
    MakeKey(GroupKey("G1"));
    CMainDockBar* bar = MakeBar();
    CRootNode* root = bar->GetRoot();
    root->Layout(QRect(0, 0, 300, 500), false);
    EXPECT_EQ(root->MenuButton()->geometry(), QRect(5, 3, 25, 24));
    EXPECT_EQ(root->Selector()->geometry(), QRect(30, 3, 270, 24));
    // The activated group's strip: 12 below the header's content top, the group's tab height high.
    CAppGroupNode* group = root->Groups()[0];
    EXPECT_EQ(group->TabStrip()->geometry(), QRect(0, 29 + 12, 300, 22));
}

TEST_F(RootNode, PurgeRemovesOnlyFoldersOfNothingAndOnlyAfterAWholeLoad)
{
    struct Case {
        const char* label;
        std::function<void()> store;
        bool unload;   // the plug-in unloads: no purge on that path
        bool purged;
    };
    const Case cases[] = {
        {"empty registry", [] {}, false, false},
        {"group without pages", [] { MakeKey(GroupKey("G1")); MakeKey(GroupKey("Bad:Name")); }, false, true},
        {"root key without groups", [] { SetNumber(kBase, "DY", 20); }, false, false},
        {"a stored page",
         [] { MakeKey(GroupKey("G1") + "Container\\P1\\"); MakeKey(GroupKey("Bad:Name")); }, false, true},
        {"unload", [] { MakeKey(GroupKey("G1")); }, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        StartAfresh();
        c.store();
        WriteFile(Container() + "G1/StartLoad/start.lsp");
        WriteFile(Container() + "G1/g.bmp");
        WriteFile(Container() + "G1/P1/page.txt");
        WriteFile(Container() + "Old/old.txt");
        WriteFile(Container() + "Bad:Name/kept.txt");
        WriteFile(Container() + "loose.txt");

        MakeBar();
        if (!c.unload) {
            // The host's window goes first and the plug-in, still holding its bar, is unloaded after.
            DestroyHostWindow();
            EXPECT_NE(g_mainBar, nullptr);
        }
        DeleteMainBar();
        EXPECT_EQ(g_mainBar, nullptr);

        EXPECT_TRUE(QFile::exists(Container() + "G1/StartLoad/start.lsp"));
        EXPECT_TRUE(QFile::exists(Container() + "G1/g.bmp"));
        EXPECT_TRUE(QFile::exists(Container() + "loose.txt"));
        EXPECT_TRUE(QFile::exists(Container() + "Bad:Name/kept.txt"));
        // A page's folder belongs to it.
        EXPECT_EQ(QFile::exists(Container() + "G1/P1/page.txt"), !c.purged || HasKey(GroupKey("G1") + "Container\\P1\\"));
        EXPECT_EQ(QFile::exists(Container() + "Old/old.txt"), !c.purged);
    }
}
