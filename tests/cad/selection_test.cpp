// Selection sets: windows, crossings, picks, filters and the sets the host keeps.
#include "testutil.h"

namespace {

// A small drawing: two lines, a circle, a text and two block references, one line on layer WALL.
// The block PAIR holds two references to the block DOOR (a line), 100 apart.
class Selection : public HostTest {
protected:
    void SetUp() override
    {
        HostTest::SetUp();
        cad::Database* db = cad::curDoc()->database();
        {
            const cad::DocumentLock lock(cad::curDoc());
            cad::ObjectPtr<cad::LayerTable> layers(db->layerTableId(), cad::OpenMode::ForWrite);
            auto* wall = new cad::LayerTableRecord;
            wall->setName("WALL");
            ASSERT_EQ(layers->add(wall), cad::Es::eOk);
            wall->close();
            cad::ObjectPtr<cad::BlockTable> blocks(db->blockTableId(), cad::OpenMode::ForWrite);
            auto* door = new cad::BlockTableRecord;
            door->setName("DOOR");
            ASSERT_EQ(blocks->add(m_door, door), cad::Es::eOk);
            appendClosed(*door, new cad::Line({0, 0, 0}, {5, 0, 0}));
            door->close();
            auto* pair = new cad::BlockTableRecord;
            pair->setName("PAIR");
            ASSERT_EQ(blocks->add(m_pair, pair), cad::Es::eOk);
            appendClosed(*pair, new cad::BlockReference({0, 0, 0}, m_door));
            appendClosed(*pair, new cad::BlockReference({100, 0, 0}, m_door));
            pair->close();
        }
        l1 = addEntity(new cad::Line({10, 10, 0}, {20, 20, 0}));
        auto* l2e = new cad::Line({40, 40, 0}, {80, 80, 0});
        l2e->setLayer("WALL");
        l2 = addEntity(l2e);
        circle = addEntity(new cad::Circle({100, 100, 0}, cad::Vector3d::kZAxis, 5));
        text = addEntity(new cad::Text({5, 30, 0}, "AB", 2.5));
        pairRef = addEntity(new cad::BlockReference({200, 10, 0}, m_pair));  // doors at x 200 and 300
        ref = addEntity(new cad::BlockReference({60, 10, 0}, m_door));
    }

    static std::vector<cad::ObjectId> idsOf(cad::SelectionSetName set) { return cad::selectionSetIds(set); }

    cad::ObjectId m_door, m_pair;
    cad::ObjectId l1, l2, circle, text, pairRef, ref;
};

}  // namespace

TEST_F(Selection, ByModeCornersAndFilter)
{
    using F = std::vector<std::pair<int, QString>>;
    struct Case {
        const char* mode;
        std::optional<cad::Point3d> p1, p2;
        F filter;
        int rc;
        std::vector<cad::ObjectId> expected;
        QStringList answers = {};  // a person's picks and windows, for the mode without a letter
    };
    const Case cases[] = {
        {"W", cad::Point3d(0, 0, 0), cad::Point3d(50, 50, 0), {}, cad::RTNORM, {l1, text}},
        {"W", cad::Point3d(50, 50, 0), cad::Point3d(0, 0, 0), {}, cad::RTNORM, {l1, text}},
        {"C", cad::Point3d(0, 0, 0), cad::Point3d(50, 50, 0), {}, cad::RTNORM, {l1, l2, text}},
        {"C", cad::Point3d(0, 0, 0), cad::Point3d(61, 50, 0), {}, cad::RTNORM, {l1, l2, text, ref}},
        {"C", cad::Point3d(0, 0, 0), cad::Point3d(61, 50, 0), {{0, "LINE"}}, cad::RTNORM, {l1, l2}},
        {"_X", {}, {}, {}, cad::RTNORM, {l1, l2, circle, text, pairRef, ref}},
        {"X", {}, {}, {{8, "wall"}}, cad::RTNORM, {l2}},
        {"X", {}, {}, {{0, "circle,INSERT"}}, cad::RTNORM, {circle, pairRef, ref}},
        {"X", {}, {}, {{0, "INSERT"}, {2, "D?O*"}}, cad::RTNORM, {ref}},
        {"X", {}, {}, {{0, "LINE"}, {8, "0"}}, cad::RTNORM, {l1}},
        {"L", {}, {}, {}, cad::RTNORM, {ref}},
        {"W", cad::Point3d(200, 200, 0), cad::Point3d(300, 300, 0), {}, cad::RTERROR, {}},
        {"W", {}, {}, {}, cad::RTREJ, {}},
        {"Q", {}, {}, {}, cad::RTREJ, {}},
        // The second door of PAIR is a copy of the first: a pick on it finds the reference, and
        // a window around the first door alone does not hold the whole reference.
        {"", {}, {}, {}, cad::RTNORM, {pairRef}, {"302,10", ""}},
        {"W", cad::Point3d(195, 5, 0), cad::Point3d(210, 15, 0), {}, cad::RTERROR, {}},
        {"W", cad::Point3d(195, 5, 0), cad::Point3d(310, 15, 0), {}, cad::RTNORM, {pairRef}},
        {"C", cad::Point3d(295, 5, 0), cad::Point3d(310, 15, 0), {}, cad::RTNORM, {pairRef}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        cad::inputStream().clear();
        cad::queueInput(c.answers);
        cad::SelectionFilter filter{c.filter};
        cad::SelectionSetName set;
        EXPECT_EQ(cad::ssGet(QString::fromLatin1(c.mode), c.p1 ? &*c.p1 : nullptr, c.p2 ? &*c.p2 : nullptr, &filter, &set),
                  c.rc);
        EXPECT_EQ(idsOf(set), c.expected);
    }
}

TEST_F(Selection, ThePersonPicksAndDrawsWindowsUntilAnEmptyAnswer)
{
    // A pick on a line, a crossing drawn from a point beside everything to the left, the last
    // entity again, an answer that means nothing, then Enter.
    cad::queueInput({"15,15", "99,1", "0,50", "L", "zz", ""});
    cad::SelectionSetName set;
    ASSERT_EQ(cad::ssGet(QString(), nullptr, nullptr, nullptr, &set), cad::RTNORM);
    EXPECT_EQ(idsOf(set), (std::vector<cad::ObjectId>{l1, l2, text, ref}));
    EXPECT_TRUE(printed().contains(QStringLiteral("\nSelect objects: 15,15\n1 found")));
    EXPECT_TRUE(printed().contains(QStringLiteral("\nSpecify opposite corner: 0,50\n4 found")));
    EXPECT_TRUE(printed().contains(QStringLiteral("\n*Invalid selection*")));
    cad::ObjectPtr<cad::Entity> e(l1, cad::OpenMode::ForRead);
    EXPECT_FALSE(e->isHighlighted());  // the highlight goes with the prompt

    // A window to the right takes only what lies inside it; a cancel selects nothing.
    cad::inputStream().clear();
    cad::queueInput({"0,5", "50,35", ""});
    ASSERT_EQ(cad::ssGet(QString(), nullptr, nullptr, nullptr, &set), cad::RTNORM);
    EXPECT_EQ(idsOf(set), (std::vector<cad::ObjectId>{l1, text}));
    cad::queueInput({"W", "0,0", "^C"});
    EXPECT_EQ(cad::ssGet(QString(), nullptr, nullptr, nullptr, &set), cad::RTCAN);
    EXPECT_TRUE(set.isNull());
    cad::queueInput({""});
    EXPECT_EQ(cad::ssGet(QString(), nullptr, nullptr, nullptr, &set), cad::RTERROR);
}

TEST_F(Selection, SetsAreKeptUntilFreed)
{
    cad::SelectionSetName set;
    ASSERT_EQ(cad::ssAdd(l1, {}, &set), cad::RTNORM);
    EXPECT_EQ(cad::ssAdd(l2, set, &set), cad::RTNORM);
    EXPECT_EQ(cad::ssAdd(l1, set, &set), cad::RTNORM);  // once only
    int32_t n = 0;
    EXPECT_EQ(cad::ssLength(set, &n), cad::RTNORM);
    EXPECT_EQ(n, 2);
    cad::ObjectId id;
    EXPECT_EQ(cad::ssName(set, 1, &id), cad::RTNORM);
    EXPECT_EQ(id, l2);
    EXPECT_EQ(cad::ssName(set, 2, &id), cad::RTERROR);
    EXPECT_EQ(cad::ssName(set, -1, &id), cad::RTERROR);
    EXPECT_EQ(cad::ssMemb(l2, set), cad::RTNORM);
    EXPECT_EQ(cad::ssDel(l2, set), cad::RTNORM);
    EXPECT_EQ(cad::ssMemb(l2, set), cad::RTERROR);
    EXPECT_EQ(cad::ssDel(l2, set), cad::RTERROR);
    EXPECT_EQ(cad::ssFree(set), cad::RTNORM);
    EXPECT_EQ(cad::ssLength(set, &n), cad::RTERROR);
    EXPECT_EQ(cad::ssAdd(l1, set, &set), cad::RTERROR);
    EXPECT_EQ(cad::ssFree(set), cad::RTERROR);
}
