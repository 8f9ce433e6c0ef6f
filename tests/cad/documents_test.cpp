#include "testutil.h"

#include <QFile>

namespace {

// Records every event it is told of, as "event:title".
class Recorder : public cad::DocManagerReactor {
public:
    QStringList events;
    std::function<void(cad::Document*)> onToBeDestroyed;
    void documentCreated(cad::Document* d) override { events << QStringLiteral("created:") + d->docTitle(); }
    void documentToBeDestroyed(cad::Document* d) override
    {
        events << QStringLiteral("toBeDestroyed:") + d->docTitle();
        if (onToBeDestroyed)
            onToBeDestroyed(d);
    }
    void documentDestroyed(const QString& name) override { events << QStringLiteral("destroyed:") + name; }
    void documentActivated(cad::Document* d) override { events << QStringLiteral("activated:") + d->docTitle(); }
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
    EXPECT_EQ(dm.closeDocument(first), cad::Es::eInvalidInput);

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
    first.onToBeDestroyed = [&](cad::Document*) { dm.removeReactor(&second); };
    dm.addReactor(&first);
    dm.addReactor(&second);
    const QString title = dm.curDocument()->docTitle();
    dm.closeDocument(dm.curDocument());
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
        cad::DocData<int> data;
        data.docData(a) = 1;
        data.docData() = 2;  // the current document, b
        EXPECT_EQ(data.docData(a), 1);
        EXPECT_EQ(data.docData(b), 2);
        dm.closeDocument(a);
        EXPECT_FALSE(data.has(a));
        EXPECT_TRUE(data.has(b));
    }
    dm.closeDocument(b);  // the table is gone and unregistered: closing must not reach it
    EXPECT_EQ(dm.documentCount(), 0);
    EXPECT_EQ(dm.curDocument(), nullptr);
}

TEST_F(Documents, EachDocumentHasItsOwnDatabase)
{
    cad::DocumentManager& dm = cad::documentManager();
    cad::Document* a = dm.curDocument();
    cad::Document* b = dm.createNewDocument();
    ASSERT_TRUE(a->database() && b->database());
    EXPECT_TRUE(a->database()->registerApplication("VANTREL"));
    EXPECT_TRUE(a->database()->isApplicationRegistered("vantrel"));
    EXPECT_FALSE(b->database()->isApplicationRegistered("VANTREL"));

    const QString path = qEnvironmentVariable("VANTREL_TEST_WORK") + QStringLiteral("/Plan.dwg");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    cad::Es status = cad::Es::eOk;
    cad::Document* opened = dm.openDocument(path, &status);
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->fileName(), path);
    EXPECT_EQ(opened->docTitle(), QStringLiteral("Plan.dwg"));
    EXPECT_FALSE(dm.openDocument(path + QStringLiteral(".missing"), &status));
    EXPECT_EQ(status, cad::Es::eFileNotFound);
}
