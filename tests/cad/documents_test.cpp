/*
 * Tests the host's document manager: reactor events for created, activated, renamed and closed
 * documents, per-document data tables, a separate database for each document, opening and saving
 * DWG and DXF files, new drawings made from a template, locks that control write access, and
 * loading linetype files. Recorder turns each document callback into an "event:title" string, and
 * DbRecorder does the same for database callbacks, so tests compare ordered lists of events.
 * Helpers write a small drawing through a standalone database and list the entity types in a model
 * space. All tests use the shared manager from HostTest and start from whatever document is
 * current.
 */
#include "testutil.h"

#include "cad/commands.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Records every event it is told of, as "event:title".
class Recorder : public cad::DocManagerReactor {
public:
    QStringList events;
    // Optional hook run during documentToBeDestroyed, so a test can act in the middle of a
    // notification.
    std::function<void(cad::Document*)> onToBeDestroyed;
    void documentCreated(cad::Document* d) override { events << QStringLiteral("created:") + d->docTitle(); }
    void documentToBeDestroyed(cad::Document* d) override
    {
        events << QStringLiteral("toBeDestroyed:") + d->docTitle();
        if (onToBeDestroyed)
            onToBeDestroyed(d);
    }
    // The document is already gone, so only a name arrives; in the save-and-close test that name
    // is the full file path, not the title.
    void documentDestroyed(const QString& name) override { events << QStringLiteral("destroyed:") + name; }
    void documentActivated(cad::Document* d) override { events << QStringLiteral("activated:") + d->docTitle(); }
    void documentRenamed(cad::Document* d, const QString& old) override
    {
        // The old name is a path; it is cut to the file name so it can be compared with docTitle.
        events << QStringLiteral("renamed:") + QFileInfo(old).fileName() + u'>' + d->docTitle();
    }
};

using Documents = HostTest;

}  // namespace

TEST_F(Documents, ReactorsHearEachEventOnce)
{
    cad::DocumentManager& dm = cad::documentManager();
    Recorder r;
    dm.addReactor(&r);
    dm.addReactor(&r);  // twice: still told once

    cad::Document* first = dm.curDocument();
    const QString f = first->docTitle();
    cad::Document* doc = dm.createNewDocument();
    ASSERT_TRUE(doc);
    const QString t = doc->docTitle();
    EXPECT_EQ(dm.curDocument(), doc);
    EXPECT_EQ(dm.activateDocument(first), cad::Es::eOk);
    EXPECT_EQ(dm.activateDocument(first), cad::Es::eOk);  // active already: no event
    EXPECT_EQ(dm.closeDocument(first), cad::Es::eOk);
    EXPECT_EQ(dm.curDocument(), doc);  // the remaining one becomes active
    // The closed document is no longer known to the manager, so closing it again returns
    // eInvalidInput.
    EXPECT_EQ(dm.closeDocument(first), cad::Es::eInvalidInput);

    // A new document reports created and then activated. Closing reports toBeDestroyed, then
    // destroyed, then the activation of the document that remains. The second activateDocument
    // adds nothing.
    EXPECT_EQ(r.events, (QStringList{"created:" + t, "activated:" + t, "activated:" + f, "toBeDestroyed:" + f,
                                     "destroyed:" + f, "activated:" + t}));

    dm.removeReactor(&r);
    r.events.clear();
    dm.createNewDocument();
    EXPECT_TRUE(r.events.isEmpty());
}

TEST_F(Documents, AReactorRemovedDuringAnEventIsNotToldAnyMore)
{
    cad::DocumentManager& dm = cad::documentManager();
    Recorder first, second;
    // second would be told after first, but first removes it during toBeDestroyed, so second must
    // hear neither that event nor destroyed.
    first.onToBeDestroyed = [&](cad::Document*) { dm.removeReactor(&second); };
    dm.addReactor(&first);
    dm.addReactor(&second);
    const QString title = dm.curDocument()->docTitle();
    dm.closeDocument(dm.curDocument());
    // first is removed before it goes out of scope, so the shared manager keeps no pointer to a
    // dead local.
    dm.removeReactor(&first);
    EXPECT_EQ(first.events, (QStringList{"toBeDestroyed:" + title, "destroyed:" + title}));
    EXPECT_TRUE(second.events.isEmpty());
}

TEST_F(Documents, PerDocumentDataGoesWithItsDocument)
{
    cad::DocumentManager& dm = cad::documentManager();
    cad::Document* a = dm.curDocument();
    cad::Document* b = dm.createNewDocument();
    {
        // A table keyed by document; docData() without an argument uses the current document.
        cad::DocData<int> data;
        data.docData(a) = 1;
        data.docData() = 2;  // the current document, b
        EXPECT_EQ(data.docData(a), 1);
        EXPECT_EQ(data.docData(b), 2);
        // Closing a drops its entry, and b's entry stays.
        dm.closeDocument(a);
        EXPECT_FALSE(data.has(a));
        EXPECT_TRUE(data.has(b));
    }
    dm.closeDocument(b);  // the table is gone and unregistered: closing must not reach it
    // Closing both documents leaves the manager with none, and curDocument returns null.
    EXPECT_EQ(dm.documentCount(), 0);
    EXPECT_EQ(dm.curDocument(), nullptr);
}

namespace {

// Records what a database tells, as "event:type".
class DbRecorder : public cad::DatabaseReactor {
public:
    QStringList events;
    void objectAppended(const cad::Database*, const cad::DbObject* o) override { events << "appended:" + type(o); }
    void objectModified(const cad::Database*, const cad::DbObject* o) override { events << "modified:" + type(o); }
    void objectErased(const cad::Database*, const cad::DbObject* o, bool erased) override
    {
        events << (erased ? QStringLiteral("erased:") : QStringLiteral("unerased:")) + type(o);
    }

private:
    // Events are named by the object's DXF type name, for example "LINE".
    static QString type(const cad::DbObject* o) { return QString::fromLatin1(o->dxfName()); }
};

QString work() { return qEnvironmentVariable("VANTREL_TEST_WORK"); }

// A drawing file with a line and a circle, written by a database of its own.
QString writePlan(const QString& name)
{
    // A standalone database belongs to no document, so writing to it needs no lock.
    cad::Database db;
    {
        // The inner block ends the model space pointer before saveAs runs.
        cad::ObjectPtr<cad::BlockTableRecord> ms(db.modelSpaceId(), cad::OpenMode::ForWrite);
        appendClosed(*ms, new cad::Line({0, 0, 0}, {10, 0, 0}));
        appendClosed(*ms, new cad::Circle({5, 5, 0}, cad::Vector3d::kZAxis, 2));
    }
    const QString path = work() + u'/' + name;
    EXPECT_EQ(db.saveAs(path.toStdString()), cad::Es::eOk);
    return path;
}

QStringList typesIn(const cad::Database& db)
{
    QStringList types;
    cad::ObjectPtr<cad::BlockTableRecord> ms(db.modelSpaceId(), cad::OpenMode::ForRead);
    // Entities come back in the order they were appended, so the plan lists LINE before CIRCLE.
    for (cad::ObjectId id : ms->entityIds()) {
        cad::ObjectPtr<cad::Entity> e(id, cad::OpenMode::ForRead);
        types << QString::fromLatin1(e->dxfName());
    }
    return types;
}

}  // namespace

TEST_F(Documents, EachDocumentHasItsOwnDatabase)
{
    cad::DocumentManager& dm = cad::documentManager();
    cad::Document* a = dm.curDocument();
    cad::Document* b = dm.createNewDocument();
    ASSERT_TRUE(a->database() && b->database());
    EXPECT_NE(a->database(), b->database());
    EXPECT_TRUE(a->database()->registerApplication("VANTREL"));
    // Application names compare without case, and each registration stays in its own database.
    EXPECT_TRUE(a->database()->isApplicationRegistered("vantrel"));
    EXPECT_FALSE(b->database()->isApplicationRegistered("VANTREL"));
    EXPECT_EQ(dm.documentOf(b->database()), b);
    // A new document has no file until it is saved.
    EXPECT_FALSE(b->isNamed());
}

TEST_F(Documents, OpenSaveAndCloseWithTheirReactors)
{
    cad::DocumentManager& dm = cad::documentManager();
    const QString path = writePlan(QStringLiteral("Plan.dwg"));
    Recorder docEvents;
    dm.addReactor(&docEvents);
    int changes = 0;
    const QMetaObject::Connection counting =
        QObject::connect(&dm, &cad::DocumentManager::databaseChanged, [&](cad::Document*) { ++changes; });

    // Starts at a value that openDocument has to overwrite, so a status left unset would show.
    cad::Es status = cad::Es::eNotImplemented;
    cad::Document* doc = dm.openDocument(path, &status);
    ASSERT_TRUE(doc);
    EXPECT_EQ(status, cad::Es::eOk);
    EXPECT_EQ(doc->fileName(), path);
    EXPECT_TRUE(doc->isNamed());
    EXPECT_FALSE(doc->isModified());
    EXPECT_EQ(typesIn(*doc->database()), (QStringList{"LINE", "CIRCLE"}));
    // Opening the same path again returns the open document; the count of 2 is the document that
    // was already current plus this one.
    EXPECT_EQ(dm.openDocument(path), doc);  // open already: only made active
    EXPECT_EQ(dm.documentCount(), 2);

    // The database reactors are told of the changes of the real drawing.
    DbRecorder dbEvents;
    doc->database()->addReactor(&dbEvents);
    {
        // Writes to a document's database need its lock (see WritesNeedAWriteLock), which is held
        // for this block.
        const cad::DocumentLock lock(doc);
        const std::vector<cad::ObjectId> ids =
            cad::ObjectPtr<cad::BlockTableRecord>(doc->database()->modelSpaceId(), cad::OpenMode::ForRead)->entityIds();
        // ids[0] is the line and ids[1] the circle, because writePlan appended them in that order.
        cad::ObjectPtr<cad::Line>(ids[0], cad::OpenMode::ForWrite)->setEndPoint({20, 0, 0});
        cad::ObjectPtr<cad::Circle>(ids[1], cad::OpenMode::ForWrite)->erase();
        cad::ObjectPtr<cad::BlockTableRecord> ms(doc->database()->modelSpaceId(), cad::OpenMode::ForWrite);
        auto* text = new cad::Text({0, 5, 0}, "Plan", 2);
        ms->appendAcDbEntity(text);
        text->close();
    }
    doc->database()->removeReactor(&dbEvents);
    EXPECT_EQ(dbEvents.events, (QStringList{"modified:LINE", "erased:CIRCLE", "appended:TEXT"}));
    // Each of the three changes raises one databaseChanged signal.
    EXPECT_EQ(changes, 3);
    EXPECT_TRUE(doc->isModified());

    EXPECT_EQ(dm.saveDocument(doc), cad::Es::eOk);
    EXPECT_FALSE(doc->isModified());
    cad::Database reread(false);
    ASSERT_EQ(reread.readDwgFile(path.toStdString()), cad::Es::eOk);
    // Reading the file back shows the erased circle is gone and the new text was saved.
    EXPECT_EQ(typesIn(reread), (QStringList{"LINE", "TEXT"}));

    // Saved under another name (DXF), the document belongs to that file.
    int renamed = 0;
    const QMetaObject::Connection renaming =
        QObject::connect(&dm, &cad::DocumentManager::documentRenamed, [&](cad::Document*) { ++renamed; });
    const QString dxf = work() + QStringLiteral("/Plan copy.dxf");
    // Saving under a new path also renames the document: one documentRenamed signal and one
    // renamed reactor event.
    EXPECT_EQ(dm.saveDocumentAs(doc, dxf), cad::Es::eOk);
    EXPECT_EQ(doc->fileName(), dxf);
    EXPECT_EQ(renamed, 1);
    EXPECT_EQ(dm.findDocument(dxf), doc);
    // After the rename, the old path no longer finds the document.
    EXPECT_EQ(dm.findDocument(path), nullptr);
    cad::Database fromDxf(false);
    ASSERT_EQ(fromDxf.readDwgFile(dxf.toStdString()), cad::Es::eOk);
    EXPECT_EQ(typesIn(fromDxf), (QStringList{"LINE", "TEXT"}));

    EXPECT_EQ(dm.closeDocument(doc), cad::Es::eOk);
    QObject::disconnect(counting);
    QObject::disconnect(renaming);
    dm.removeReactor(&docEvents);
    // The events use the title Plan.dwg until the rename and the new title afterwards; destroyed
    // gets the full path; the document that remains is then activated.
    EXPECT_EQ(docEvents.events, (QStringList{"created:Plan.dwg", "activated:Plan.dwg", "renamed:Plan.dwg>Plan copy.dxf",
                                             "toBeDestroyed:Plan copy.dxf",
                                             "destroyed:" + dxf, "activated:" + dm.curDocument()->docTitle()}));
}

TEST_F(Documents, FilesThatCannotBeOpenedOrSaved)
{
    cad::DocumentManager& dm = cad::documentManager();
    Recorder events;
    dm.addReactor(&events);
    QFile junk(work() + QStringLiteral("/junk.dwg"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // A file with a drawing's extension whose contents are not a drawing.
    junk.write("AC1018 this is not a drawing");
    junk.close();
    cad::Es status = cad::Es::eOk;
    EXPECT_EQ(dm.openDocument(junk.fileName(), &status), nullptr);
    EXPECT_NE(status, cad::Es::eOk);
    EXPECT_EQ(dm.openDocument(work() + QStringLiteral("/missing.dwg"), &status), nullptr);
    // A missing file is reported as eFileNotFound, unlike the broken file, which only has to fail.
    EXPECT_EQ(status, cad::Es::eFileNotFound);
    EXPECT_TRUE(events.events.isEmpty());  // nobody is told of a drawing that did not open
    dm.removeReactor(&events);

    cad::Document* doc = dm.curDocument();
    EXPECT_EQ(dm.saveDocument(doc), cad::Es::eInvalidInput);  // never saved: it has no file yet
    // The folder does not exist, so saving fails and the document stays unnamed.
    EXPECT_NE(dm.saveDocumentAs(doc, work() + QStringLiteral("/no such folder/a.dwg")), cad::Es::eOk);
    EXPECT_FALSE(doc->isNamed());
}

TEST_F(Documents, NewDrawingsCopyTheTemplate)
{
    cad::DocumentManager& dm = cad::documentManager();
    const QString support = work() + QStringLiteral("/support/");
    QDir().mkpath(support);
    // A template in the support folder, used by createNewDocument when it is called without a
    // template.
    const QString plan = writePlan(QStringLiteral("support/acad.dwt"));
    cad::setSupportFolder(support);

    cad::Document* fromDefault = dm.createNewDocument();
    ASSERT_TRUE(fromDefault);
    EXPECT_EQ(typesIn(*fromDefault->database()), (QStringList{"LINE", "CIRCLE"}));
    EXPECT_FALSE(fromDefault->isNamed());
    // A new drawing has a "Drawing..." name but no file.
    EXPECT_TRUE(fromDefault->fileName().startsWith(QStringLiteral("Drawing")));
    // createEmptyDocument does not use the template.
    EXPECT_TRUE(typesIn(*dm.createEmptyDocument()->database()).isEmpty());
    cad::Es status = cad::Es::eOk;
    // An explicit template that does not exist returns no document, with eFileNotFound.
    EXPECT_EQ(dm.createNewDocument(work() + QStringLiteral("/none.dwt"), &status), nullptr);
    EXPECT_EQ(status, cad::Es::eFileNotFound);
    // Without a support folder, new drawings are empty again, as the next line checks.
    cad::setSupportFolder({});
    EXPECT_TRUE(typesIn(*dm.createNewDocument()->database()).isEmpty());
}

TEST_F(Documents, WritesNeedAWriteLock)
{
    cad::DocumentManager& dm = cad::documentManager();
    cad::Document* doc = dm.curDocument();
    const cad::ObjectId line = addEntity(new cad::Line({0, 0, 0}, {1, 0, 0}));
    auto openForWrite = [&] {
        cad::ObjectPtr<cad::Line> l(line, cad::OpenMode::ForWrite);
        return l.openStatus();
    };
    EXPECT_EQ(doc->lockMode(), cad::LockMode::NotLocked);
    // Without a lock a write open is refused, while a read open succeeds.
    EXPECT_EQ(openForWrite(), cad::Es::eLockViolation);
    EXPECT_EQ(cad::ObjectPtr<cad::Line>(line, cad::OpenMode::ForRead).openStatus(), cad::Es::eOk);
    {
        cad::ObjectPtr<cad::Line> l(line, cad::OpenMode::ForRead);
        // Upgrading a read open to a write open is refused as well.
        EXPECT_EQ(l->upgradeOpen(), cad::Es::eLockViolation);
    }
    cad::Database other;  // not a document's: free
    EXPECT_EQ(cad::ObjectPtr<cad::BlockTableRecord>(other.modelSpaceId(), cad::OpenMode::ForWrite).openStatus(), cad::Es::eOk);
    {
        cad::ObjectId block;
        // Inserting into the document's database counts as a write and is refused without a lock.
        EXPECT_EQ(doc->database()->insert(block, "B", &other), cad::Es::eLockViolation);
    }

    // A read lock still refuses write opens.
    EXPECT_EQ(dm.lockDocument(doc, cad::LockMode::Read), cad::Es::eOk);
    EXPECT_EQ(doc->lockMode(), cad::LockMode::Read);
    EXPECT_EQ(openForWrite(), cad::Es::eLockViolation);
    // Without a mode, lockDocument takes a write lock, as the lockMode check after the next call
    // shows.
    EXPECT_EQ(dm.lockDocument(doc), cad::Es::eOk);
    EXPECT_EQ(dm.lockDocument(doc), cad::Es::eOk);  // locks nest
    EXPECT_EQ(doc->lockMode(), cad::LockMode::Write);
    // Locks nest: after one of the two write locks is released writing still works, after both it
    // is refused, and a third release returns eNotApplicable.
    EXPECT_EQ(dm.unlockDocument(doc), cad::Es::eOk);
    EXPECT_EQ(openForWrite(), cad::Es::eOk);
    EXPECT_EQ(dm.unlockDocument(doc), cad::Es::eOk);
    EXPECT_EQ(openForWrite(), cad::Es::eLockViolation);
    EXPECT_EQ(dm.unlockDocument(doc), cad::Es::eNotApplicable);
    // The remaining read lock is released by naming its mode.
    EXPECT_EQ(dm.unlockDocument(doc, cad::LockMode::Read), cad::Es::eOk);

    // A command runs under its document's lock.
    cad::Es inCommand = cad::Es::eNotImplemented;
    ASSERT_EQ(cad::commandStack().addCommand(QStringLiteral("LOCKTEST"), QStringLiteral("LOCKTEST_WRITE"), {}, cad::CMD_MODAL,
                                             [&] { inCommand = openForWrite(); }),
              cad::Es::eOk);
    // The command's write open succeeds, and the document is unlocked again once the command
    // returns.
    cad::postCommand(QStringLiteral("LOCKTEST_WRITE\n"));
    cad::commandStack().removeGroup(QStringLiteral("LOCKTEST"));
    EXPECT_EQ(inCommand, cad::Es::eOk);
    EXPECT_EQ(doc->lockMode(), cad::LockMode::NotLocked);

    // A lock whose document closes meanwhile lets go of nothing else.
    {
        // The lock outlives its document; when the block ends it must not unlock the new document
        // that replaced it.
        const cad::DocumentLock lock(doc);
        dm.closeDocument(doc);
        cad::Document* next = dm.createNewDocument();
        EXPECT_EQ(next->lockMode(), cad::LockMode::NotLocked);
    }
    EXPECT_EQ(dm.curDocument()->lockMode(), cad::LockMode::NotLocked);
}

// A linetype's name and description are texts of the file, kept in the drawing's code page: a
// Chinese name loads once, reads back as it was written, and a name no symbol may have is refused.
TEST_F(Documents, LinetypeNamesAreTextsOfTheDrawing)
{
    const QString file = work() + QStringLiteral("/chinese.lin");
    QFile lin(file);
    ASSERT_TRUE(lin.open(QIODevice::WriteOnly));
    // Two entries: one whose name and description are the multibyte texts checked below, and one
    // named A<B.
    lin.write("*\xe9\x96\xa5\xe7\xb7\x9a,\xe9\x96\x98\xe9\x96\xa5 line\r\nA,.5,-.25\r\n*A<B,bad\r\nA,1,-1\r\n");
    lin.close();
    // The same results are expected under both code pages.
    for (const char* codePage : {"ANSI_950", "ANSI_1252"}) {
        SCOPED_TRACE(codePage);
        cad::Database db;
        db.setDwgCodePage(codePage);
        EXPECT_EQ(db.loadLineTypeFile("\xe9\x96\xa5\xe7\xb7\x9a", file.toStdString()), cad::Es::eOk);
        // Loading the same name a second time returns eDuplicateRecordName.
        EXPECT_EQ(db.loadLineTypeFile("\xe9\x96\xa5\xe7\xb7\x9a", file.toStdString()), cad::Es::eDuplicateRecordName);
        // A name with "<" is refused with eInvalidInput.
        EXPECT_EQ(db.loadLineTypeFile("A<B", file.toStdString()), cad::Es::eInvalidInput);
        cad::ObjectPtr<cad::LinetypeTableRecord> loaded(db.linetypeId("\xe9\x96\xa5\xe7\xb7\x9a"), cad::OpenMode::ForRead);
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->getName(), "\xe9\x96\xa5\xe7\xb7\x9a");
        EXPECT_EQ(loaded->comments(), "\xe9\x96\x98\xe9\x96\xa5 line");
    }
}

TEST_F(Documents, LinetypesLoadIntoEachDrawingMadeCurrentUnderALock)
{
    cad::DocumentManager& dm = cad::documentManager();
    const QString support = work() + QStringLiteral("/linsupport/");
    QDir().mkpath(support);
    QFile lin(support + QStringLiteral("test.lin"));
    ASSERT_TRUE(lin.open(QIODevice::WriteOnly));
    // A comment line, then DASHED, GAS_LINE with an embedded text, BROKEN with a value that is not
    // a number, and LAST with no pattern line.
    lin.write(";; linetypes of the test\r\n*DASHED,Dashed __ __ __\r\nA,.5,-.25\r\n"
              "*GAS_LINE,Gas line ----GAS----\r\nA,.5,-.2,[\"GAS\",STANDARD,S=.1,R=0.0,X=-0.1,Y=-.05],-.25\r\n"
              "*BROKEN,Broken\r\nA,1,x\r\n*LAST,No pattern follows\r\n");
    lin.close();
    // Linetype files given without a folder are found in the support folder.
    cad::setSupportFolder(support);

    cad::Document* first = cad::curDoc();
    cad::Document* second = dm.createNewDocument();
    ASSERT_EQ(cad::curDoc(), second);
    for (cad::Document* doc : {first, second}) {
        // Makes the document current under a write lock without activating it.
        ASSERT_EQ(dm.setCurDocument(doc, cad::LockMode::Write), cad::Es::eOk);
        EXPECT_EQ(cad::curDoc(), doc);
        EXPECT_TRUE(doc->isWriteLocked());
        // The lower-case "dashed" finds the DASHED entry in the file.
        EXPECT_EQ(doc->database()->loadLineTypeFile("dashed", "test.lin"), cad::Es::eOk);
        EXPECT_EQ(dm.unlockDocument(doc), cad::Es::eOk);
    }
    EXPECT_EQ(dm.mdiActiveDocument(), second);  // made current, never activated
    ASSERT_EQ(dm.activateDocument(second), cad::Es::eOk);
    EXPECT_EQ(cad::curDoc(), second);
    for (cad::Document* doc : {first, second}) {
        cad::ObjectPtr<cad::LinetypeTableRecord> dashed(doc->database()->linetypeId("DASHED"), cad::OpenMode::ForRead);
        ASSERT_TRUE(dashed);
        EXPECT_EQ(dashed->getName(), "DASHED");  // as the file spells it
        EXPECT_EQ(dashed->comments(), "Dashed __ __ __");
        EXPECT_EQ(dashed->dashes(), (std::vector<double>{0.5, -0.25}));
    }

    cad::Database& db = *second->database();
    const struct {
        const char* name;
        QString file;
        cad::Es status;
    } cases[] = {
        {"DASHED", QStringLiteral("test.lin"), cad::Es::eDuplicateRecordName},
        {"Gas_Line", support + QStringLiteral("test.lin"), cad::Es::eOk},
        {"BROKEN", QStringLiteral("test.lin"), cad::Es::eInvalidInput},
        {"LAST", QStringLiteral("test.lin"), cad::Es::eInvalidInput},
        {"HIDDEN", QStringLiteral("test.lin"), cad::Es::eKeyNotFound},
        {"DASHED", QStringLiteral("missing.lin"), cad::Es::eFileNotFound},
    };
    for (const auto& c : cases)
        EXPECT_EQ(db.loadLineTypeFile(c.name, c.file.toStdString()), c.status) << c.name;
    cad::ObjectPtr<cad::LinetypeTableRecord> gas(db.linetypeId("GAS_LINE"), cad::OpenMode::ForRead);
    ASSERT_TRUE(gas);
    EXPECT_EQ(gas->dashes(), (std::vector<double>{0.5, -0.2, -0.25}));  // the text's place stays a gap
    // A failed load adds no record.
    EXPECT_TRUE(db.linetypeId("BROKEN").isNull());

    // A drawing made current and then closed leaves the active one current.
    dm.setCurDocument(first);
    dm.closeDocument(first);
    // Closing the current document that was never activated makes the active document current
    // again.
    EXPECT_EQ(cad::curDoc(), second);
    // Resets the support folder so later tests do not search it.
    cad::setSupportFolder({});
}
