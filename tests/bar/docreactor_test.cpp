// The drawing reactors with real host drawings: what reaches the bar's fan-out when drawings
// open, change and close, with and without BOM pages, the scan of the open drawings, and the
// per-document records.
#include "drawingfixture.h"

#include "bar/app/globals.h"
#include "bar/drawing/bomscan.h"
#include "bar/drawing/dbreactor.h"
#include "bar/drawing/docdatamanager.h"
#include "bar/drawing/docreactor.h"

#include <QRegularExpression>
#include <QTemporaryDir>

using namespace drawingtest;

namespace {

// Each test starts with no open drawings, no per-document records, both page counters at zero and
// a RecordingBar as the global main bar, so every fan-out call is captured; TearDown undoes these
// and restores the saved counters.
class DrawingReactors : public ::testing::Test {
protected:
    void SetUp() override
    {
        cad::documentManager().closeAllDocuments();
        g_docDataMgr.RemoveAll();
        // The counters found before the test are kept so that TearDown can put them back.
        m_counts = {g_bomPageCount, g_genBomPageCount};
        g_bomPageCount = 0;
        g_genBomPageCount = 0;
        // The fixture owns the bar; g_mainBar only points at it and is cleared in TearDown before
        // the bar is deleted.
        m_bar = new RecordingBar;
        g_mainBar = m_bar;
        CreateDocReactor();
        CreateDocReactor();  // a second start-up call makes no second reactor
        ASSERT_TRUE(m_dir.isValid());
    }
    void TearDown() override
    {
        DeleteDocReactor();
        cad::documentManager().closeAllDocuments();
        g_mainBar = nullptr;
        delete m_bar;
        std::tie(g_bomPageCount, g_genBomPageCount) = m_counts;
    }

    // The entity of model space whose BOM ID (or, untagged, kind) is `key`.
    static cad::ObjectId Find(cad::Document* doc, const QString& key)
    {
        // Takes the first match in model-space order; an entity whose BOM ID is empty is keyed by
        // its DXF name, so Find(doc, "LINE") on the tagged drawing returns the plain line, which
        // was appended before the line tagged without an ID.
        cad::ObjectId found;
        ForEachModelSpaceEntity(doc->database(), [&](const cad::Entity& entity) {
            BomXData record;
            ParseBomXData(entity.xData(kBomApplication), record);
            const QString id = record.id.empty() ? QString::fromLatin1(entity.dxfName()) : QString::fromStdString(record.id);
            if (id == key && !found)
                found = entity.objectId();
        });
        return found;
    }
    static void Modify(cad::ObjectId id)
    {
        // Writes need the drawing locked, and the lock is taken on the document that owns the
        // entity's database, not on the current one.
        cad::DocumentLock lock(cad::documentManager().documentOf(id.database()));
        cad::ObjectPtr<cad::Entity> entity(id, cad::OpenMode::ForWrite);
        ASSERT_TRUE(entity);
        // Any write will do to fire the modification; the colour chosen does not matter to the
        // tests.
        entity->setColorIndex(1);
    }
    static void Erase(cad::ObjectId id, bool erasing)
    {
        cad::DocumentLock lock(cad::documentManager().documentOf(id.database()));
        // Opened with the extra flag set so that the same helper can reopen an already erased
        // entity to unerase it.
        cad::ObjectPtr<cad::Entity> entity(id, cad::OpenMode::ForWrite, true);
        ASSERT_TRUE(entity);
        ASSERT_EQ(entity->erase(erasing), cad::Es::eOk);
    }
    static bool HasDbReactor(cad::Document* doc)
    {
        const CDocData* record = g_docDataMgr.Find(doc);
        // A drawing has a database reactor only when it has a record and that record holds one.
        return record && record->m_dbReactor;
    }

    // A drawing file: A1 tagged; B2 tagged after another application's data; a plain line; a
    // line tagged without an ID; K9 tagged inside a block definition.
    QString MakeTaggedDrawing()
    {
        // Built in a new document, then saved and closed, so that tests reopen it from file and
        // see the events of a real open; Take drops the events of building it.
        cad::Document* doc = cad::documentManager().createNewDocument();
        {
            cad::DocumentLock lock(doc);
            cad::ObjectPtr<cad::BlockTable> table(doc->database()->blockTableId(), cad::OpenMode::ForWrite);
            // BLK must exist before the last Append, which targets it.
            auto* block = new cad::BlockTableRecord;
            block->setName("BLK");
            EXPECT_EQ(table->add(block), cad::Es::eOk);
            block->close();
        }
        Append(NewLine(0), Bom("A1"));
        // Another application's group comes before the BOM group, so finding B2 shows the BOM data
        // is still read when it does not come first.
        cad::XData other{{1001, "OTHER"}, {1000, "x"}};
        const cad::XData bom = Bom("B2");
        other.insert(other.end(), bom.begin(), bom.end());
        Append(NewLine(1), other);
        Append(NewLine(2));
        Append(NewLine(3), Bom(""));
        Append(NewLine(4), Bom("K9"), "BLK");
        const QString path = m_dir.filePath("tagged.dwg");
        EXPECT_EQ(cad::documentManager().saveDocumentAs(doc, path), cad::Es::eOk);
        cad::documentManager().closeDocument(doc);
        m_bar->Take();
        return path;
    }

    RecordingBar* m_bar = nullptr;
    std::pair<int32_t, int32_t> m_counts;
    QTemporaryDir m_dir;
};

TEST_F(DrawingReactors, EachDrawingEventReachesTheFanOutOnce)
{
    struct Case {
        const char* what;
        int32_t bomPages, genBomPages;
        QStringList open, modifyA1, modifyB2, eraseA1, uneraseA1, modifyPlain, modifyInBlock, eraseInBlock, close;
    };
    // Expected on close in both counting cases: the close lists run, then two closed events for
    // the drawing.
    const QStringList closing{"close lists", "closed tagged.dwg", "closed tagged.dwg"};
    // Only the first two cases have a positive page counter; with the General BOM counter at 1 -
    // 1000, only the open lists run and no reactor is attached.
    const Case cases[] = {
        {"a BOM page",
         1, 0,
         {"open lists", "opened tagged.dwg", "tagged tagged.dwg A1", "tagged tagged.dwg B2"},
         {"tagged tagged.dwg A1"},
         {"tagged tagged.dwg B2"},
         {"tagged erased tagged.dwg A1"},
         {"tagged tagged.dwg A1"},
         // A changed entity without BOM data reaches the BOM pages with an empty record, so that
         // rows it may still have go.
         {"tagged tagged.dwg "},
         {},
         {},  // inside a block definition nothing was counted: its erasure reaches no page either
         closing},
        {"a General BOM page counting",
         0, 1,
         {"open lists", "opened tagged.dwg", "tagged tagged.dwg A1", "entity tagged.dwg A1", "tagged tagged.dwg B2",
          "entity tagged.dwg B2", "entity tagged.dwg LINE"},
         {"tagged tagged.dwg A1", "entity tagged.dwg A1"},
         {"tagged tagged.dwg B2", "entity tagged.dwg B2"},
         {"tagged erased tagged.dwg A1", "entity erased tagged.dwg A1"},
         {"tagged tagged.dwg A1", "entity tagged.dwg A1"},
         {"entity tagged.dwg LINE"},
         {},
         {},
         closing},
        {"General BOM pages with dynamic counting off, no BOM page",
         0, 1 - 1000,
         {"open lists"}, {}, {}, {}, {}, {}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Zeroed while the drawing is built so that building it reaches no page; the case's
        // counters apply from the open on.
        g_bomPageCount = 0;
        g_genBomPageCount = 0;
        const QString path = MakeTaggedDrawing();
        g_bomPageCount = c.bomPages;
        g_genBomPageCount = c.genBomPages;

        cad::Document* doc = cad::documentManager().openDocument(path);
        ASSERT_TRUE(doc);
        EXPECT_EQ(m_bar->Take(), c.open);
        // A database reactor is attached only when some counter is positive, so the third case
        // gets none.
        EXPECT_EQ(HasDbReactor(doc), c.bomPages > 0 || c.genBomPages > 0);

        // Each Take empties the bar's list, so every expectation covers only the step just done.
        Modify(Find(doc, "A1"));
        EXPECT_EQ(m_bar->Take(), c.modifyA1);
        Modify(Find(doc, "B2"));
        EXPECT_EQ(m_bar->Take(), c.modifyB2);
        // Kept because the erase and the unerase must act on the same entity.
        const cad::ObjectId a1 = Find(doc, "A1");
        Erase(a1, true);
        EXPECT_EQ(m_bar->Take(), c.eraseA1);
        Erase(a1, false);
        EXPECT_EQ(m_bar->Take(), c.uneraseA1);
        // "LINE" finds the plain line, not the line tagged without an ID (see Find).
        Modify(Find(doc, "LINE"));
        EXPECT_EQ(m_bar->Take(), c.modifyPlain);

        // Read from the block record because Find looks only in model space; BLK holds just K9's
        // line.
        cad::ObjectId inBlock;
        {
            cad::ObjectPtr<cad::BlockTableRecord> block(doc->database()->blockId("BLK"), cad::OpenMode::ForRead);
            ASSERT_TRUE(block);
            ASSERT_EQ(block->entityIds().size(), 1u);
            inBlock = block->entityIds()[0];
        }
        Modify(inBlock);
        // A change inside a block definition reaches no page in any case.
        EXPECT_EQ(m_bar->Take(), c.modifyInBlock);
        Erase(inBlock, true);
        EXPECT_EQ(m_bar->Take(), c.eraseInBlock);

        cad::documentManager().closeDocument(doc);
        EXPECT_EQ(m_bar->Take(), c.close);
        // Closing removes the drawing's record, leaving none.
        EXPECT_EQ(g_docDataMgr.Count(), 0);
    }
}

TEST_F(DrawingReactors, CountersFallingToZeroSilenceAnAttachedReactor)
{
    g_bomPageCount = 1;
    const QString path = MakeTaggedDrawing();
    cad::Document* doc = cad::documentManager().openDocument(path);
    m_bar->Take();
    g_bomPageCount = 0;
    // The reactor stays attached after the counter falls to zero but passes nothing on.
    Modify(Find(doc, "A1"));
    EXPECT_EQ(m_bar->Take(), QStringList());
    EXPECT_TRUE(HasDbReactor(doc));
    // No BOM page: closing runs no close-drawing list either.
    cad::documentManager().closeDocument(doc);
    EXPECT_EQ(m_bar->Take(), QStringList());
    EXPECT_EQ(g_docDataMgr.Count(), 0);
}

TEST_F(DrawingReactors, ADrawingWhoseModelSpaceCannotBeReadPassesNoEntities)
{
    g_bomPageCount = 1;
    cad::Document* doc = cad::documentManager().createNewDocument();
    Append(NewLine(), Bom("A1"));
    m_bar->Take();
    {
        // The block table is open for write elsewhere: the reactor cannot read it.
        cad::DocumentLock lock(doc);
        // Holding the block table open for write makes the reactor's read of model space fail.
        cad::ObjectPtr<cad::BlockTable> table(doc->database()->blockTableId(), cad::OpenMode::ForWrite);
        ASSERT_TRUE(table);
        // Called directly while the table is still held; only the open lists and the opened event
        // result, with no entity events.
        g_docReactor->documentCreated(doc);
    }
    EXPECT_EQ(m_bar->Take(), QStringList({"open lists", "opened " + doc->fileName()}));
}

TEST_F(DrawingReactors, TheScanWalksEveryDrawingAndAttachesOnlyWhilePagesCount)
{
    const QString path = MakeTaggedDrawing();
    cad::Document* first = cad::documentManager().openDocument(path);
    cad::Document* second = cad::documentManager().createNewDocument();
    Append(NewLine(), Bom("C3"));
    m_bar->Take();
    cad::clearCommandLineText();
    QString printed;  // every text as printed; the command line keeps only the last row of them
    const QMetaObject::Connection spy = QObject::connect(&cad::commandLineOutput(), &cad::CommandLineOutput::printed,
                                                         [&](const QString& text) { printed += text; });

    // Both counters are zero, so the scan reports every entity of each open drawing, prints its
    // progress and attaches nothing.
    ScanDrawingsForBom();
    QObject::disconnect(spy);
    const QString second_ = second->fileName();
    // Each entity gives an entity event before its tagged one; the two LINE events are the plain
    // line and the line tagged with an empty ID, which gets no tagged event; K9 inside BLK is not
    // reported.
    EXPECT_EQ(m_bar->Take(), QStringList({"opened tagged.dwg", "entity tagged.dwg A1", "tagged tagged.dwg A1",
                                          "entity tagged.dwg B2", "tagged tagged.dwg B2", "entity tagged.dwg LINE",
                                          "entity tagged.dwg LINE", "opened " + second_, "entity " + second_ + " C3",
                                          "tagged " + second_ + " C3"}));
    const QString blanks(18, u' ');
    const QString path_ = first->fileName();
    // The command line keeps only the last progress row, the second drawing's, which ends with the
    // newline.
    EXPECT_EQ(cad::commandLineText(), " Process " + second_ + " , 1 entitys" + blanks + "\n");
    // The first entity and the total of each drawing; a drawing of one entity shows it once.
    EXPECT_EQ(printed, "\r Process " + path_ + " , 1 entitys" + blanks + "\r Process " + path_ + " , 4 entitys"
                           + blanks + "\r Process " + second_ + " , 1 entitys" + blanks + "\n");
    EXPECT_FALSE(HasDbReactor(first));
    EXPECT_FALSE(HasDbReactor(second));

    // With a BOM page counted, each scan attaches a reactor to every open drawing.
    g_bomPageCount = 1;
    ScanDrawingsForBom();
    ScanDrawingsForBom();  // a drawing with a reactor gets no second one
    EXPECT_TRUE(HasDbReactor(first));
    EXPECT_TRUE(HasDbReactor(second));
    m_bar->Take();
    Modify(Find(first, "A1"));
    // Only the tagged event arrives because only the BOM page counter is set.
    EXPECT_EQ(m_bar->Take(), QStringList({"tagged tagged.dwg A1"}));
    // The scan leaves the current drawing unlocked.
    EXPECT_FALSE(second->isWriteLocked());
}

TEST_F(DrawingReactors, TheScanShowsItsProgressEveryThousandEntitiesAndTheTotal)
{
    cad::Document* doc = cad::documentManager().createNewDocument();
    // 2001 plain lines give progress rows for the first entity, each thousand and the total.
    for (int i = 0; i < 2001; ++i)
        Append(NewLine(i));
    m_bar->Take();
    cad::clearCommandLineText();
    QStringList counts;  // the count of every progress line printed
    const QRegularExpression line(QStringLiteral("^ Process .* , (\\d+) entitys +$"));
    const QMetaObject::Connection spy =
        QObject::connect(&cad::commandLineOutput(), &cad::CommandLineOutput::printed, [&](const QString& text) {
            // Carriage returns separate the overwritten rows, so each part is matched on its own.
            for (const QString& part : text.split(u'\r', Qt::SkipEmptyParts))
                if (const QRegularExpressionMatch m = line.match(part); m.hasMatch())
                    counts << m.captured(1);
        });
    ScanDrawingsForBom();
    QObject::disconnect(spy);
    // 1 is the first entity, 1000 and 2000 the thousands, and 2001 the total.
    EXPECT_EQ(counts, QStringList({"1", "1000", "2000", "2001"}));
    EXPECT_EQ(cad::commandLineText(), " Process " + doc->fileName() + " , 2001 entitys" + QString(18, u' ') + "\n");
}

}  // namespace
