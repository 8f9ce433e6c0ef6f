// The host's own commands that scripts and the system post: drawing, blocks, files.
#include "testutil.h"

#include "../support/dwggroups.h"
#include "../support/faultshim.h"

#include "cad/application.h"
#include "cad/commands.h"
#include "mainwindow.h"
#include "ui/filedialogs.h"
#include "ui/messagebox.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <cmath>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class HostCommands : public HostTest {
protected:
    static cad::Database& db() { return *cad::curDoc()->database(); }
    static QString work() { return qEnvironmentVariable("VANTREL_TEST_WORK"); }

    // Runs keys as a person would type them (one command and its answers).
    static void type(const QStringList& lines) { cad::postCommand(lines.join(u'\n') + u'\n'); }

    template <class T>
    static std::vector<T*> openAll(std::vector<cad::ObjectPtr<T>>& keep, cad::ObjectId block = {})
    {
        std::vector<T*> out;
        cad::ObjectPtr<cad::BlockTableRecord> btr(block.isNull() ? db().modelSpaceId() : block, cad::OpenMode::ForRead);
        for (cad::ObjectId id : btr->entityIds()) {
            keep.emplace_back(id, cad::OpenMode::ForRead);
            if (keep.back())
                out.push_back(keep.back().get());
            else
                keep.pop_back();
        }
        return out;
    }

    // A block TAG based at (5,0): a line and three attribute definitions (asked, preset, constant).
    static cad::ObjectId defineTagBlock()
    {
        const cad::DocumentLock lock(cad::curDoc());
        cad::ObjectPtr<cad::BlockTable> table(db().blockTableId(), cad::OpenMode::ForWrite);
        auto* block = new cad::BlockTableRecord;
        block->setName("TAG");
        block->setOrigin({5, 0, 0});
        cad::ObjectId id;
        EXPECT_EQ(table->add(id, block), cad::Es::eOk);
        auto add = [&](cad::Entity* e) {
            EXPECT_EQ(block->appendAcDbEntity(e), cad::Es::eOk);
            e->close();
        };
        add(new cad::Line({5, 0, 0}, {25, 0, 0}));
        add(new cad::AttributeDefinition({10, 5, 0}, "A-1", "PARTNO", "Part number", 2));
        auto* preset = new cad::AttributeDefinition({10, 8, 0}, "steel", "MAT", "Material", 2);
        preset->setPreset(true);
        add(preset);
        auto* constant = new cad::AttributeDefinition({10, 11, 0}, "B", "REV", "Revision", 2);
        constant->setConstant(true);
        add(constant);
        block->close();
        return id;
    }

    static QString writeDrawing(const QString& name, const cad::Point3d& base)
    {
        cad::Database d;
        d.setInsbase(base);
        {
            cad::ObjectPtr<cad::BlockTableRecord> ms(d.modelSpaceId(), cad::OpenMode::ForWrite);
            appendClosed(*ms, new cad::Circle({1, 1, 0}, cad::Vector3d::kZAxis, 3));
        }
        const QString path = work() + u'/' + name;
        EXPECT_EQ(d.saveAs(path.toStdString()), cad::Es::eOk);
        return path;
    }
};

std::map<std::string, std::string> attributeValues(const cad::BlockReference& ref)
{
    std::map<std::string, std::string> values;
    for (cad::ObjectId id : ref.attributeIds()) {
        cad::ObjectPtr<cad::Attribute> a(id, cad::OpenMode::ForRead);
        values[a->tag()] = a->textString();
    }
    return values;
}

}  // namespace

TEST_F(HostCommands, InsertAsksForAttributeValuesInOrder)
{
    const cad::ObjectId tag = defineTagBlock();
    type({"INSERT", "TAG", "100,50", "2", "", "90", "P-7"});
    EXPECT_TRUE(printed().contains(QStringLiteral("\nSpecify rotation angle <0>: 90\nEnter attribute values"
                                                  "\nPart number <A-1>: P-7\nCommand: ")))
        << printed().toStdString();
    EXPECT_FALSE(printed().contains(QStringLiteral("Material")));  // preset: not asked
    {
        std::vector<cad::ObjectPtr<cad::BlockReference>> keep;
        const auto refs = openAll(keep);
        ASSERT_EQ(refs.size(), 1u);
        const cad::BlockReference& ref = *refs[0];
        EXPECT_EQ(ref.blockTableRecord(), tag);
        expectNear(ref.position(), {100, 50, 0});
        EXPECT_EQ(ref.scaleFactors(), (cad::Scale3d{2, 2, 2}));
        EXPECT_NEAR(ref.rotation(), cad::kPi / 2, 1e-12);
        EXPECT_EQ(attributeValues(ref), (std::map<std::string, std::string>{{"PARTNO", "P-7"}, {"MAT", "steel"}}));
        // The attribute sits where the block puts its definition: (10,5) from the base (5,0), twice as
        // large and turned a quarter, at (100,50).
        cad::ObjectPtr<cad::Attribute> first(ref.attributeIds()[0], cad::OpenMode::ForRead);
        expectNear(first->position(), {90, 60, 0}, 1e-9);
        EXPECT_DOUBLE_EQ(first->height(), 4);
    }

    // ATTREQ 0: every attribute takes its default without a question; a cancel draws nothing.
    cad::setVar(QStringLiteral("ATTREQ"), 0);
    cad::clearCommandLineText();
    type({"INSERT", "TAG", "0,0", "", "", ""});
    EXPECT_FALSE(printed().contains(QStringLiteral("Enter attribute values")));
    cad::setVar(QStringLiteral("ATTREQ"), 1);
    type({"INSERT", "TAG", "0,0", "", "", "", QString(QChar(cad::kEscape))});
    std::vector<cad::ObjectPtr<cad::BlockReference>> keep;
    const auto refs = openAll(keep);
    ASSERT_EQ(refs.size(), 2u);
    EXPECT_EQ(attributeValues(*refs[1]), (std::map<std::string, std::string>{{"PARTNO", "A-1"}, {"MAT", "steel"}}));
}

// While the insertion point is asked, the block follows the cursor: the views are given its
// entities placed where a click there would put the reference.
TEST_F(HostCommands, InsertDragsTheBlockWhileItsPointIsAsked)
{
    const cad::ObjectId tag = defineTagBlock();
    std::vector<cad::ObjectId> blockEntities;
    {
        cad::ObjectPtr<cad::BlockTableRecord> block(tag, cad::OpenMode::ForRead);
        blockEntities = block->entityIds();
    }
    cad::setInteractive(true);
    cad::Tracking seen;
    QTimer::singleShot(0, [&] {
        cad::trackCursor({100, 50, 0});
        seen = cad::tracking();
        cad::inputStream().type(QStringLiteral("100,50\n\n\n\nP-7\n"));
    });
    QTimer::singleShot(5000, [] { cad::inputStream().type(QString(QChar(cad::kEscape))); });  // never stuck
    type({"INSERT", "TAG"});
    cad::setInteractive(false);
    EXPECT_EQ(seen.kind, cad::Tracking::Kind::Drag);
    EXPECT_EQ(seen.dragIds, blockEntities);
    expectNear(cad::Point3d(5, 0, 0).transformBy(seen.dragXform), {100, 50, 0});  // the block's base under the cursor
    expectNear(cad::Point3d(25, 0, 0).transformBy(seen.dragXform), {120, 50, 0});
    EXPECT_EQ(cad::tracking().kind, cad::Tracking::Kind::None);
    std::vector<cad::ObjectPtr<cad::BlockReference>> keep;
    const auto refs = openAll(keep);
    ASSERT_EQ(refs.size(), 1u);
    expectNear(refs[0]->position(), {100, 50, 0});
}

TEST_F(HostCommands, InsertReadsDrawingFilesAsBlocks)
{
    const QString door = writeDrawing(QStringLiteral("door.dwg"), {1, 1, 0});
    struct Case {
        QString name;
        QStringList more;  // answers after the block name
        QString block;     // the block inserted, empty when none
        QString message;
    };
    const Case cases[] = {
        {door, {"0,0", "", "", ""}, "door", {}},                                   // a path: named like the file
        {QStringLiteral("DOOR"), {"5,5", "", "", ""}, "door", {}},                 // now the block is there
        {QStringLiteral("Leaf=") + door, {"0,0", "", "", ""}, "Leaf", {}},         // name=file
        {door, {"N", "0,0", "", "", ""}, "door", "Block \"door\" already exists. Redefine it? [Yes/No] <N>: N"},
        {QStringLiteral("missing"), {}, {}, "\nCannot find block or drawing \"missing\"."},
        {QStringLiteral("Bad:name=") + door, {}, {}, "\nInvalid block name \"Bad:name\"."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        cad::clearCommandLineText();
        const int before = int(modelSpaceTypes().size());
        type(QStringList{QStringLiteral("INSERT"), c.name} + c.more);
        if (!c.message.isEmpty()) {
            EXPECT_TRUE(printed().contains(c.message)) << printed().toStdString();
        }
        const QStringList types = modelSpaceTypes();
        ASSERT_EQ(types.size(), before + (c.block.isEmpty() ? 0 : 1));
        if (c.block.isEmpty())
            continue;
        std::vector<cad::ObjectPtr<cad::BlockReference>> keep;
        const auto refs = openAll(keep);
        cad::ObjectPtr<cad::BlockTableRecord> block(refs.back()->blockTableRecord(), cad::OpenMode::ForRead);
        EXPECT_EQ(QString::fromStdString(block->getName()), c.block);
        expectNear(block->origin(), {1, 1, 0});  // the drawing's base point
    }
    cad::inputStream().clear();
}

TEST_F(HostCommands, DrawingCommandsMakeTheirEntities)
{
    const double r = 5;
    struct Case {
        QStringList keys;
        QStringList types;  // what model space holds afterwards
        std::function<void(const std::vector<cad::Entity*>&)> check;
    };
    auto arcFrom = [](const std::vector<cad::Entity*>& e) { return dynamic_cast<cad::Arc*>(e.back()); };
    const Case cases[] = {
        {{"LINE", "0,0", "10,0", "U", "20,0", "20,10", "C"},
         {"LINE", "LINE", "LINE"},
         [](const std::vector<cad::Entity*>& e) {
             expectNear(static_cast<cad::Line*>(e[0])->endPoint(), {20, 0, 0});  // undone and drawn again
             expectNear(static_cast<cad::Line*>(e[2])->endPoint(), {0, 0, 0});   // closed to the first point
         }},
        {{"CIRCLE", "2P", "0,0", "10,0"}, {"CIRCLE"},
         [](const std::vector<cad::Entity*>& e) {
             auto* c = static_cast<cad::Circle*>(e[0]);
             expectNear(c->center(), {5, 0, 0});
             EXPECT_DOUBLE_EQ(c->radius(), 5);
         }},
        {{"CIRCLE", "3P", "0,5", "5,0", "-5,0"}, {"CIRCLE"},
         [&](const std::vector<cad::Entity*>& e) { EXPECT_NEAR(static_cast<cad::Circle*>(e[0])->radius(), r, 1e-12); }},
        {{"CIRCLE", "1,1", "D", "4"}, {"CIRCLE"},
         [](const std::vector<cad::Entity*>& e) { EXPECT_DOUBLE_EQ(static_cast<cad::Circle*>(e[0])->radius(), 2); }},
        {{"CIRCLE", "3P", "0,0", "1,1", "2,2"}, {}, {}},  // on one line: no circle
        // Through three points either way round: the same counterclockwise arc over the top.
        {{"ARC", "5,0", "0,5", "-5,0"}, {"ARC"},
         [&](const std::vector<cad::Entity*>& e) {
             EXPECT_NEAR(arcFrom(e)->startAngle(), 0, 1e-12);
             EXPECT_NEAR(arcFrom(e)->endAngle(), cad::kPi, 1e-12);
         }},
        {{"ARC", "-5,0", "0,5", "5,0"}, {"ARC"},
         [&](const std::vector<cad::Entity*>& e) {
             EXPECT_NEAR(arcFrom(e)->startAngle(), 0, 1e-12);
             EXPECT_NEAR(arcFrom(e)->endAngle(), cad::kPi, 1e-12);
         }},
        {{"ARC", "C", "0,0", "0,-3", "3,0"}, {"ARC"},
         [&](const std::vector<cad::Entity*>& e) {
             EXPECT_NEAR(arcFrom(e)->startAngle(), 1.5 * cad::kPi, 1e-12);
             EXPECT_NEAR(arcFrom(e)->endAngle(), 0, 1e-12);
             EXPECT_DOUBLE_EQ(arcFrom(e)->radius(), 3);
         }},
        {{"TEXT", "MC", "50,20", "5", "90", "Two words"}, {"TEXT"},
         [](const std::vector<cad::Entity*>& e) {
             auto* t = static_cast<cad::Text*>(e[0]);
             EXPECT_EQ(t->textString(), "Two words");
             EXPECT_EQ(t->horizontalMode(), cad::TextHorzMode::Center);
             EXPECT_EQ(t->verticalMode(), cad::TextVertMode::Middle);
             expectNear(t->alignmentPoint(), {50, 20, 0});
             EXPECT_DOUBLE_EQ(t->height(), 5);
             EXPECT_NEAR(t->rotation(), cad::kPi / 2, 1e-12);
         }},
        {{"ATTDEF", "I", "P", "I", "", "size", "Size of it", "M8", "1,2", "", ""}, {"ATTDEF"},
         [](const std::vector<cad::Entity*>& e) {
             auto* d = static_cast<cad::AttributeDefinition*>(e[0]);
             EXPECT_EQ(d->tag(), "SIZE");
             EXPECT_EQ(d->prompt(), "Size of it");
             EXPECT_EQ(d->textString(), "M8");
             EXPECT_EQ(d->flags(), cad::kAttPreset);  // Invisible on, then off again
             EXPECT_DOUBLE_EQ(d->height(), 2.5);      // the current text height
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys.join(u'|').toStdString());
        cad::documentManager().closeAllDocuments();
        cad::documentManager().createNewDocument();
        type(c.keys);
        EXPECT_EQ(modelSpaceTypes(), c.types);
        std::vector<cad::ObjectPtr<cad::Entity>> keep;
        if (c.check)
            c.check(openAll(keep));
    }
}

TEST_F(HostCommands, BlockTakesTheSelectionAndWblockWritesIt)
{
    addEntity(new cad::Line({0, 0, 0}, {10, 0, 0}));
    addEntity(new cad::Circle({50, 50, 0}, cad::Vector3d::kZAxis, 2));
    type({"BLOCK", "PART", "0,0", "W", "-1,-1", "11,1", ""});
    EXPECT_EQ(modelSpaceTypes(), QStringList{"CIRCLE"});  // the line went into the block
    const cad::ObjectId part = db().blockId("PART");
    ASSERT_FALSE(part.isNull());
    {
        std::vector<cad::ObjectPtr<cad::Entity>> keep;
        ASSERT_EQ(openAll(keep, part).size(), 1u);
    }

    // Made again under the same name only when the person says so. A reference goes into it with
    // its attribute.
    cad::ObjectId mark;
    {
        const cad::DocumentLock lock(cad::curDoc());
        cad::ObjectPtr<cad::BlockTable> table(db().blockTableId(), cad::OpenMode::ForWrite);
        auto* record = new cad::BlockTableRecord;
        record->setName("MARK");
        ASSERT_EQ(table->add(mark, record), cad::Es::eOk);
        record->close();
    }
    const cad::ObjectId ref = addEntity(new cad::BlockReference({50, 50, 0}, mark));
    {
        const cad::DocumentLock lock(cad::curDoc());
        cad::ObjectPtr<cad::BlockReference> open(ref, cad::OpenMode::ForWrite);
        auto* att = new cad::Attribute({50, 50, 0}, "7", "NO", 1);
        ASSERT_EQ(open->appendAttribute(att), cad::Es::eOk);
        att->close();
    }
    type({"BLOCK", "PART", "N"});
    type({"BLOCK", "PART", "Y", "50,50", "ALL", ""});
    EXPECT_TRUE(modelSpaceTypes().isEmpty());
    {
        std::vector<cad::ObjectPtr<cad::Entity>> keep;
        const auto inBlock = openAll(keep, part);
        ASSERT_EQ(inBlock.size(), 2u);
        EXPECT_STREQ(inBlock[0]->dxfName(), "CIRCLE");
        const auto* ref = dynamic_cast<const cad::BlockReference*>(inBlock[1]);
        ASSERT_NE(ref, nullptr);
        ASSERT_EQ(ref->attributeIds().size(), 1u);
        EXPECT_EQ(cad::ObjectPtr<cad::Attribute>(ref->attributeIds()[0], cad::OpenMode::ForRead)->textString(), "7");
        cad::ObjectPtr<cad::BlockTableRecord> block(part, cad::OpenMode::ForRead);
        expectNear(block->origin(), {50, 50, 0});
    }

    // WBLOCK "=": the block named like the file becomes a drawing based at the block's base point.
    const QString path = work() + QStringLiteral("/PART.dwg");
    QFile::remove(path);
    type({"WBLOCK", path, "="});
    cad::Database written(false);
    ASSERT_EQ(written.readDwgFile(path.toStdString()), cad::Es::eOk);
    expectNear(written.insbase(), {50, 50, 0});
    EXPECT_EQ(int(cad::ObjectPtr<cad::BlockTableRecord>(written.modelSpaceId(), cad::OpenMode::ForRead)->entityIds().size()), 2);
    // The file is there now: replaced only on Yes.
    type({"WBLOCK", path, "N"});
    EXPECT_TRUE(printed().contains(QStringLiteral("Do you want to replace it? [Yes/No] <N>: N")));
    type({"WBLOCK", path, "NOSUCH"});
    EXPECT_FALSE(printed().contains(QStringLiteral("\"NOSUCH\" does not exist")));
    type({"WBLOCK", path, "Y", "NOSUCH"});
    EXPECT_TRUE(printed().contains(QStringLiteral("\nBlock \"NOSUCH\" does not exist.")));
}

TEST_F(HostCommands, UndoTakesBackCommandsAndGroups)
{
    type({"LINE", "0,0", "10,0", ""});
    type({"CIRCLE", "5,5", "2"});
    type({"U"});
    EXPECT_EQ(modelSpaceTypes(), QStringList({"LINE"}));

    // Between BEgin and End, commands and Lisp lines are one step.
    type({"UNDO", "be"});
    type({"LINE", "0,0", "1,1", "1,2", ""});
    type({"(command \"CIRCLE\" \"0,0\" \"1\")"});
    type({"UNDO", "End"});
    EXPECT_EQ(modelSpaceTypes(), QStringList({"LINE", "LINE", "LINE", "CIRCLE"}));
    type({"UNDO", ""});
    EXPECT_EQ(modelSpaceTypes(), QStringList({"LINE"}));

    // A Lisp line of the command line alone is a step too; UNDO takes a number of steps.
    type({"(command \"CIRCLE\" \"0,0\" \"1\")"});
    type({"CIRCLE", "9,9", "1"});
    type({"UNDO", "2"});
    EXPECT_EQ(modelSpaceTypes(), QStringList({"LINE"}));
    cad::clearCommandLineText();
    type({"UNDO", "5"});
    EXPECT_EQ(modelSpaceTypes(), QStringList());
    EXPECT_TRUE(printed().contains("\nEverything has been undone")) << printed().toStdString();
}

TEST_F(HostCommands, OpenSaveCloseAndNew)
{
    cad::DocumentManager& dm = cad::documentManager();
    cad::Document* first = dm.curDocument();
    type({"LINE", "0,0", "5,5", ""});
    ASSERT_TRUE(first->isModified());
    const QString path = work() + QStringLiteral("/Saved drawing.dwg");
    QFile::remove(path);
    type({"SAVE", work() + QStringLiteral("/Saved drawing")});  // ".dwg" is added
    EXPECT_EQ(first->fileName(), path);
    EXPECT_FALSE(first->isModified());
    EXPECT_TRUE(QFile::exists(path));

    // Saving again under its own name asks nothing.
    cad::clearCommandLineText();
    type({"SAVE", ""});
    EXPECT_FALSE(printed().contains(QStringLiteral("replace")));

    type({"NEW", "."});
    cad::Document* second = dm.curDocument();
    ASSERT_NE(second, first);
    type({"OPEN", QStringLiteral("\"") + path + QStringLiteral("\"")});
    EXPECT_EQ(dm.curDocument(), first);  // open already: made active
    type({"OPEN", work() + QStringLiteral("/nothing here")});
    EXPECT_TRUE(printed().contains(QStringLiteral("\nCannot find drawing \"%1/nothing here\".").arg(work())));

    // Closing a changed drawing asks; Cancel keeps it, No drops the changes.
    type({"CIRCLE", "0,0", "1"});
    type({"CLOSE", "C"});
    EXPECT_EQ(dm.curDocument(), first);
    type({"CLOSE", "N"});
    EXPECT_EQ(dm.curDocument(), second);
    cad::Database saved(false);
    ASSERT_EQ(saved.readDwgFile(path.toStdString()), cad::Es::eOk);
    EXPECT_EQ(int(cad::ObjectPtr<cad::BlockTableRecord>(saved.modelSpaceId(), cad::OpenMode::ForRead)->entityIds().size()), 1);

    // A new drawing closed with Enter at the question is saved under the name asked for.
    type({"LINE", "0,0", "1,1", ""});
    const QString other = work() + QStringLiteral("/Other.dxf");
    QFile::remove(other);
    type({"CLOSE", "", other});
    EXPECT_EQ(dm.documentCount(), 0);
    EXPECT_TRUE(QFile::exists(other));
    type({"LINE"});
    EXPECT_TRUE(printed().contains(QStringLiteral("\nCommand: LINE\nNo drawing is open.")));

    // A drawing of a version the writer has no form of is saved in the one it has, and says so.
    type({"OPEN", qEnvironmentVariable("VANTREL_TEST_DATA") + QStringLiteral("/drawing/r12.dxf")});
    const QString r12 = work() + QStringLiteral("/r12-saved.dxf");
    QFile::remove(r12);
    type({"SAVEAS", r12});
    EXPECT_TRUE(QFile::exists(r12));
    EXPECT_TRUE(printed().contains(QStringLiteral("\nThe drawing of version AC1009 was saved in version AC1015.")))
        << printed().toStdString();
}

// QUIT and the window's close button offer each modified drawing for saving, as long as a person
// may sit at the host: Cancel keeps the host and its drawings, No drops a drawing's changes, Yes
// saves it (a new drawing under the name chosen in the dialog). Headless, QUIT ends at once.
TEST_F(HostCommands, QuitAndClosingTheWindowOfferEachModifiedDrawingForSaving)
{
    cad::DocumentManager& dm = cad::documentManager();
    const QString named = work() + QStringLiteral("/Quit named.dwg");
    const QString chosen = work() + QStringLiteral("/Quit new.dwg");
    QStringList asked;
    QList<int> answers;
    const ui::MessageBoxAnswerer oldBoxes = ui::setMessageBoxAnswerer([&](const ui::MessageBoxRequest& box) {
        asked << box.text;
        return answers.isEmpty() ? ui::IDCANCEL : answers.takeFirst();
    });
    const ui::FileDialogAnswerer oldFiles =
        ui::setFileDialogAnswerer([&](const ui::FileDialogRequest&) { return QStringList{chosen}; });
    int quits = 0;
    cad::setQuitHandler([&] { ++quits; });

    const struct {
        bool headless;
        bool byWindow;
        QList<int> answers;
        int questions;
        bool quit;
        int savedCircles;  // in the named drawing's file: 1 as it was, 2 saved with the second
        bool newSaved;
    } cases[] = {
        {false, false, {ui::IDCANCEL}, 1, false, 1, false},
        {false, true, {ui::IDNO, ui::IDCANCEL}, 2, false, 1, false},
        {false, false, {ui::IDNO, ui::IDNO}, 2, true, 1, false},
        {false, true, {ui::IDYES, ui::IDYES}, 2, true, 2, true},
        {true, false, {}, 0, true, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answers.size());
        cad::setHeadless(false);
        cad::clearQuitRequest();
        dm.closeAllDocuments();
        QFile::remove(named);
        QFile::remove(chosen);
        dm.createEmptyDocument();
        type({"CIRCLE", "0,0", "1"});
        type({"SAVEAS", named});
        type({"CIRCLE", "5,0", "1"});
        const QString newTitle = dm.createEmptyDocument()->docTitle();
        type({"LINE", "0,0", "1,1", ""});
        dm.createEmptyDocument();  // unchanged: no question
        quits = 0;
        asked.clear();
        answers = c.answers;
        cad::setHeadless(c.headless);
        bool closed = true;
        if (c.byWindow) {
            MainWindow window;
            window.show();
            closed = window.close();
            EXPECT_EQ(window.isVisible(), !closed);
        } else {
            type({"QUIT"});
        }
        EXPECT_EQ(asked, QStringList({"Save changes to Quit named.dwg?", "Save changes to " + newTitle + "?"}).mid(0, c.questions));
        if (c.byWindow)
            EXPECT_EQ(closed, c.quit);
        EXPECT_EQ(cad::quitRequested(), c.quit);
        EXPECT_EQ(quits, c.quit ? 1 : 0);
        EXPECT_EQ(dm.documentCount(), 3);
        cad::Database saved(false);
        ASSERT_EQ(saved.readDwgFile(named.toStdString()), cad::Es::eOk);
        EXPECT_EQ(int(cad::ObjectPtr<cad::BlockTableRecord>(saved.modelSpaceId(), cad::OpenMode::ForRead)->entityIds().size()),
                  c.savedCircles);
        EXPECT_EQ(QFile::exists(chosen), c.newSaved);
    }

    // A save that fails (a folder took the drawing's place) keeps the host and the drawing.
    cad::setHeadless(false);
    cad::clearQuitRequest();
    dm.closeAllDocuments();
    dm.createEmptyDocument();
    QFile::remove(named);
    type({"SAVEAS", named});
    type({"CIRCLE", "0,0", "1"});
    ASSERT_TRUE(QFile::remove(named) && QDir().mkdir(named));
    answers = {ui::IDYES};
    type({"QUIT"});
    EXPECT_FALSE(cad::quitRequested());
    EXPECT_TRUE(dm.curDocument()->isModified());
    EXPECT_TRUE(printed().contains(QStringLiteral("Cannot save drawing \"%1\": it is a folder.").arg(named)))
        << printed().toStdString();
    QDir(named).removeRecursively();

    cad::setHeadless(true);
    cad::setQuitHandler(nullptr);
    ui::setMessageBoxAnswerer(oldBoxes);
    ui::setFileDialogAnswerer(oldFiles);
}

// A module prints its banner when a drawing opens, as it is given the drawing (without a "\n" of
// its own): the banner starts its own row after the OPEN that was typed, or after the answer.
TEST_F(HostCommands, WhatIsPrintedAfterATypedLineStartsARowOfItsOwn)
{
    struct Banner : cad::DocManagerReactor {
        void documentCreated(cad::Document*) override { cad::print(QStringLiteral("Module (Build:1) for tests")); }
    } banner;
    const QString drawing = writeDrawing(QStringLiteral("Banner.dwg"), {0, 0, 0});
    const ui::FileDialogAnswerer old =
        ui::setFileDialogAnswerer([&](const ui::FileDialogRequest&) { return QStringList{drawing}; });
    cad::documentManager().addReactor(&banner);
    cad::setInteractive(true);
    cad::commandProcessor();  // runs the keys as they arrive
    const struct {
        QString keys;
        bool byPerson;
        QString row;
    } cases[] = {
        {"OPEN\n", true, "\nCommand: OPEN\nModule (Build:1) for tests"},  // the file dialog
        {"OPEN\n" + drawing + "\n", false, "to open: " + drawing + "\nModule (Build:1) for tests"},
    };
    for (const auto& c : cases) {
        cad::documentManager().closeAllDocuments();
        cad::documentManager().createEmptyDocument();
        cad::clearCommandLineText();
        if (c.byPerson)
            cad::inputStream().typeByPerson(c.keys);
        else
            cad::postCommand(c.keys);
        EXPECT_TRUE(printed().contains(c.row)) << printed().toStdString();
        EXPECT_EQ(printed().count(QStringLiteral("Module (Build:1) for tests")), 1);
    }
    cad::setInteractive(false);
    cad::documentManager().removeReactor(&banner);
    ui::setFileDialogAnswerer(old);
}

// A save that fails says why, from the system's error, and leaves the drawing's file as it was; a
// folder in the way is said to be one, never taken for a drawing to replace.
TEST_F(HostCommands, SavesThatFailSayWhyAndKeepTheFile)
{
    const QString dir = work() + QStringLiteral("/failing saves");
    QDir(dir).removeRecursively();
    QDir().mkpath(dir + QStringLiteral("/folder.dwg"));
    QFile file(dir + QStringLiteral("/file.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QString kept = dir + QStringLiteral("/kept.dwg");
    type({"NEW", "."});
    type({"LINE", "0,0", "5,5", ""});
    type({"SAVEAS", kept});
    ASSERT_EQ(cad::curDoc()->fileName(), kept);
    type({"CIRCLE", "0,0", "1"});
    const auto linesKept = [&kept] {
        cad::Database saved(false);
        EXPECT_EQ(saved.readDwgFile(kept.toStdString()), cad::Es::eOk);
        cad::ObjectPtr<cad::BlockTableRecord> ms(saved.modelSpaceId(), cad::OpenMode::ForRead);
        return ms ? ms->entityIds().size() : 0;
    };
    struct Case {
        const char* name;
        const char* fault;  // of the shim, for the files in dir
        QStringList keys;
        QString said;
    };
    const QString wblock = dir + QStringLiteral("/part.dwg");
    const Case cases[] = {
        {"full disk", "ops=write;after=100;errno=ENOSPC", {"SAVE", ""},
         QStringLiteral("\nCannot save drawing \"%1\": the disk is full.").arg(kept)},
        {"read-only disk", "ops=open;errno=EROFS", {"SAVE", ""},
         QStringLiteral("\nCannot save drawing \"%1\": the disk is read-only.").arg(kept)},
        {"device error at the sync", "ops=fsync;errno=EIO", {"SAVE", ""},
         QStringLiteral("\nCannot save drawing \"%1\": the disk reported an input/output error.").arg(kept)},
        {"full disk under WBLOCK", "ops=write;errno=ENOSPC", {"WBLOCK", wblock, "*"},
         QStringLiteral("\nCannot write \"%1\": the disk is full.").arg(wblock)},
        {"a folder in the way", nullptr, {"SAVEAS", dir + QStringLiteral("/folder.dwg")},
         QStringLiteral("\nCannot save drawing \"%1/folder.dwg\": it is a folder.").arg(dir)},
        {"a folder in the way of WBLOCK", nullptr, {"WBLOCK", dir + QStringLiteral("/folder.dwg")},
         QStringLiteral("\nCannot write \"%1/folder.dwg\": it is a folder.").arg(dir)},
        {"a file where a folder belongs", nullptr, {"SAVEAS", dir + QStringLiteral("/file.txt/drawing.dwg")},
         QStringLiteral("\nCannot save drawing \"%1/file.txt/drawing.dwg\": a part of its path is a file, not a "
                        "folder.").arg(dir)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cad::clearCommandLineText();
        {
            std::optional<faultshim::Armed> armed;
            if (c.fault)
                armed.emplace(QStringLiteral("path=%1/;%2").arg(dir, QLatin1String(c.fault)));
            type(c.keys);
        }
        EXPECT_TRUE(printed().contains(c.said)) << printed().toStdString();
        EXPECT_FALSE(printed().contains(QStringLiteral("already exists"))) << printed().toStdString();
        EXPECT_EQ(linesKept(), 1u);
        EXPECT_EQ(cad::curDoc()->fileName(), kept);
        EXPECT_TRUE(cad::curDoc()->isModified());
    }
    EXPECT_FALSE(QFile::exists(wblock));
    EXPECT_TRUE(QFileInfo(dir + QStringLiteral("/folder.dwg")).isDir());
    EXPECT_EQ(QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("file.txt"), QStringLiteral("folder.dwg"), QStringLiteral("kept.dwg")}));
    type({"CLOSE", "N"});
}

// A drawing that cannot be opened is said to be missing, not a drawing the host reads, or damaged
// (for the host's .dwg, where), or why the system cannot read it.
TEST_F(HostCommands, OpeningSaysWhyADrawingCannotBeOpened)
{
    const QString dir = work() + QStringLiteral("/failing opens");
    QDir(dir).removeRecursively();
    QDir().mkpath(dir + QStringLiteral("/folder.dwg"));
    const auto write = [&dir](const char* name, const QByteArray& bytes) {
        QFile f(dir + u'/' + QLatin1String(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    };
    // Another program's .dwg: its release in the tag, then a header that is not the host's layout.
    QByteArray foreign("AC1032\0\0\0\0\0\x01\x01\x20\x00\x00\x00\x1F\x1E\x1E\x00", 21);
    foreign += QByteArray(11, '\x5A') + QByteArray(400, '\x17');
    QByteArray ours18 = foreign;
    ours18.replace(0, 6, "AC1018");
    // The host's own .dwg whose only record names a layer past its table of names.
    cad::Database one;
    {
        cad::ObjectPtr<cad::BlockTableRecord> ms(one.modelSpaceId(), cad::OpenMode::ForWrite);
        appendClosed(*ms, new cad::Line({0, 0, 0}, {1, 1, 0}));
    }
    const QString damaged = dir + QStringLiteral("/damaged.dwg");
    ASSERT_EQ(one.saveAs(damaged.toStdString()), cad::Es::eOk);
    QByteArray bytes;
    {
        QFile f(damaged);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        bytes = f.readAll();
    }
    const dwgtest::DrawingGroups groups = dwgtest::DrawingGroupsOf(bytes);
    ASSERT_EQ(groups.records.size(), 1u);
    bytes.replace(groups.records[0] + 10, 4, QByteArray(4, '\x7F'));
    write("damaged.dwg", bytes);

    ASSERT_EQ(::symlink("loop.dwg", QFile::encodeName(dir + QStringLiteral("/loop.dwg")).constData()), 0);
    const QString pipe = dir + QStringLiteral("/pipe.dxf");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0666), 0);
    struct Case {
        QString path;
        QString said;
    };
    const Case cases[] = {
        {dir + QStringLiteral("/missing.dwg"), QStringLiteral("Cannot find drawing \"%1/missing.dwg\".").arg(dir)},
        // Names that lead to no file for another reason than that it is missing.
        {dir + QStringLiteral("/loop.dwg"),
         QStringLiteral("Cannot open drawing \"%1/loop.dwg\": its path runs in a loop of symbolic links.").arg(dir)},
        {dir + u'/' + QString(300, u'n') + QStringLiteral(".dwg"),
         QStringLiteral("Cannot open drawing \"%1/%2.dwg\": its name is too long.").arg(dir, QString(300, u'n'))},
        {dir + QStringLiteral("/zip.dwg/inside.dwg"),
         QStringLiteral("Cannot open drawing \"%1/zip.dwg/inside.dwg\": a part of its path is a file, not a folder.").arg(dir)},
        {dir + QStringLiteral("/folder.dwg"), QStringLiteral("Cannot open drawing \"%1/folder.dwg\": it is a folder.").arg(dir)},
        // A named pipe nobody writes to: opening it must not wait for a writer.
        {pipe, QStringLiteral("Cannot open drawing \"%1\": it is not a drawing this host reads.").arg(pipe)},
        {QStringLiteral("/dev/zero"), QStringLiteral("Cannot open drawing \"/dev/zero\": it is not a drawing this host reads.")},
        {write("zip.dwg", "PK\3\4 an archive"),
         QStringLiteral("Cannot open drawing \"%1/zip.dwg\": it is not a drawing this host reads.").arg(dir)},
        {write("other.dwg", foreign),
         QStringLiteral("Cannot open drawing \"%1/other.dwg\": it is not a drawing this host reads.").arg(dir)},
        {write("other18.dwg", ours18),
         QStringLiteral("Cannot open drawing \"%1/other18.dwg\": it is not a drawing this host reads.").arg(dir)},
        {write("cut.dxf", "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n"),
         QStringLiteral("Cannot open drawing \"%1/cut.dxf\": the drawing is damaged (it ends at line 7, before its end).")
             .arg(dir)},
        // Cut after a whole value: where it ends is said, nothing of it opens.
        // A value that is not a number of its group's kind: the line is said.
        {write("comma.dxf", "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n1,5\n0\nENDSEC\n0\nEOF\n"),
         QStringLiteral("Cannot open drawing \"%1/comma.dxf\": the drawing is damaged (its line 8 is refused).").arg(dir)},
        {write("cutvalue.dxf", "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\nPipe\n0\nLINE\n8\nPipe\n"),
         QStringLiteral("Cannot open drawing \"%1/cutvalue.dxf\": the drawing is damaged (it ends at line 12, before its "
                        "end).").arg(dir)},
        {damaged, QStringLiteral("Cannot open drawing \"%1\": the drawing is damaged (its record at byte %2 is "
                                 "refused).").arg(damaged).arg(groups.recordGroups[0])},
    };
    for (const Case& c : cases) {
        cad::clearCommandLineText();
        type({"OPEN", QStringLiteral("\"") + c.path + QStringLiteral("\"")});
        EXPECT_TRUE(printed().contains(u'\n' + c.said)) << printed().toStdString();
    }
}

// OPEN and SAVEAS typed by a person show a file dialog (unless FILEDIA is 0); posted texts,
// scripts and Lisp keep answering the prompt with a path.
TEST_F(HostCommands, OpenAndSaveAsTypedByAPersonAskInAFileDialog)
{
    cad::DocumentManager& dm = cad::documentManager();
    const QString drawing = work() + QStringLiteral("/Picked.dwg");
    QFile::remove(drawing);
    QList<ui::FileDialogKind> asked;
    QString answer = drawing;
    const ui::FileDialogAnswerer old = ui::setFileDialogAnswerer([&](const ui::FileDialogRequest& r) {
        asked << r.kind;
        return answer.isEmpty() ? QStringList() : QStringList{answer};
    });
    cad::setInteractive(true);
    auto byPerson = [](const QString& keys) { cad::inputStream().typeByPerson(keys); };

    byPerson(QStringLiteral("SAVEAS\n"));
    EXPECT_EQ(asked, QList<ui::FileDialogKind>{ui::FileDialogKind::Save});
    EXPECT_EQ(dm.curDocument()->fileName(), drawing);
    type({"NEW", "."});
    byPerson(QStringLiteral("OPEN\n"));
    EXPECT_EQ(asked, (QList<ui::FileDialogKind>{ui::FileDialogKind::Save, ui::FileDialogKind::Open}));
    EXPECT_EQ(dm.curDocument()->fileName(), drawing);
    // Cancel in the dialog opens nothing.
    answer.clear();
    type({"NEW", "."});
    byPerson(QStringLiteral("OPEN\n"));
    EXPECT_EQ(asked.size(), 3);
    EXPECT_FALSE(dm.curDocument()->isNamed());

    // Posted texts and Lisp, and a person while FILEDIA is 0: the prompt takes the path.
    asked.clear();
    const QString other = work() + QStringLiteral("/Typed.dwg");
    QFile::remove(other);
    type({"SAVEAS", other});
    EXPECT_EQ(dm.curDocument()->fileName(), other);
    type({"NEW", "."});
    type({QStringLiteral("(command \"OPEN\" \"") + drawing + QStringLiteral("\")")});
    EXPECT_EQ(dm.curDocument()->fileName(), drawing);
    cad::setVar(QStringLiteral("FILEDIA"), 0);
    type({"NEW", "."});
    byPerson(QStringLiteral("OPEN\n") + other + QStringLiteral("\n"));
    EXPECT_EQ(dm.curDocument()->fileName(), other);
    EXPECT_TRUE(asked.isEmpty());

    cad::setInteractive(false);
    ui::setFileDialogAnswerer(old);
}

TEST_F(HostCommands, ControlCharactersBeforeACommandCancelWithoutAWord)
{
    // What the system posts to clear the command line: a running prompt ends, nothing is echoed.
    const QString clear(3, QChar(cad::kFileSeparator));
    cad::postCommand(QStringLiteral("LINE\n0,0\n") + clear + QStringLiteral("CIRCLE\n5,5\n1\n"));
    EXPECT_EQ(modelSpaceTypes(), QStringList{"CIRCLE"});
    EXPECT_FALSE(printed().contains(QStringLiteral("*Cancel*")));
    EXPECT_TRUE(printed().contains(QStringLiteral("\nSpecify next point or [Undo]: \nCommand: CIRCLE")));
}
