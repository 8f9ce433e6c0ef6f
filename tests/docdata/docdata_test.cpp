// Per-document records and their database reactors going away in every order the host and the
// plug-in can make them go: a drawing closing, a reactor deleted first, the plug-in unloading with
// drawings still open, and the module's own objects destroyed at exit.
#include "bar/app/globals.h"
#include "bar/drawing/dbreactor.h"
#include "bar/drawing/docdatamanager.h"
#include "bar/drawing/docreactor.h"

#include "cad/documents.h"
#include "cad/entities.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

cad::ObjectId AddLine(cad::Document* doc)
{
    cad::DocumentLock lock(doc);
    cad::ObjectPtr<cad::BlockTableRecord> space(doc->database()->modelSpaceId(), cad::OpenMode::ForWrite);
    auto* line = new cad::Line(cad::Point3d(0, 0, 0), cad::Point3d(1, 1, 0));
    cad::ObjectId id;
    EXPECT_EQ(space->appendAcDbEntity(id, line), cad::Es::eOk);
    line->close();
    return id;
}

// Changes and erases the entity: every database reactor still attached is told.
void Touch(cad::Document* doc, cad::ObjectId id)
{
    cad::DocumentLock lock(doc);
    {
        cad::ObjectPtr<cad::Entity> entity(id, cad::OpenMode::ForWrite);
        ASSERT_TRUE(entity);
        entity->setColorIndex(3);
    }
    cad::ObjectPtr<cad::Entity> entity(id, cad::OpenMode::ForWrite);
    entity->erase();
}

class Records : public ::testing::Test {
protected:
    void SetUp() override
    {
        cad::documentManager().closeAllDocuments();
        g_bomPageCount = 1;
        for (int i = 0; i < 3; ++i) {
            docs[i] = cad::documentManager().createNewDocument();
            lines[i] = AddLine(docs[i]);
            ASSERT_TRUE(AttachDbReactor(docs[i]));
        }
        ASSERT_EQ(g_docDataMgr.Count(), 3);
    }
    void TearDown() override
    {
        cad::documentManager().closeAllDocuments();
        g_bomPageCount = 0;
    }
    cad::Document* docs[3] = {};
    cad::ObjectId lines[3];
};

TEST_F(Records, ADrawingClosingTakesItsRecordAndReactor)
{
    cad::documentManager().closeDocument(docs[1]);
    EXPECT_EQ(g_docDataMgr.Count(), 2);
    Touch(docs[0], lines[0]);
    Touch(docs[2], lines[2]);
}

TEST_F(Records, AReactorDeletedFirstLeavesItsRecordEmpty)
{
    delete g_docDataMgr.DocData(docs[0]).m_dbReactor;
    EXPECT_EQ(g_docDataMgr.Find(docs[0])->m_dbReactor, nullptr);
    Touch(docs[0], lines[0]);
    g_docDataMgr.Remove(docs[0]);
    EXPECT_EQ(g_docDataMgr.Count(), 2);
}

TEST_F(Records, UnloadWithDrawingsOpenDetachesEveryReactor)
{
    g_docDataMgr.RemoveAll();
    EXPECT_EQ(g_docDataMgr.Count(), 0);
    for (int i = 0; i < 3; ++i)
        Touch(docs[i], lines[i]);
    // The document reactor of a later start still works on fresh records.
    CreateDocReactor();
    cad::Document* doc = cad::documentManager().createNewDocument();
    EXPECT_NE(g_docDataMgr.Find(doc), nullptr);
    DeleteDocReactor();
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // The module's own objects go at exit with drawings still open and reactors attached.
    g_bomPageCount = 1;
    for (int i = 0; i < 2; ++i)
        AttachDbReactor(cad::documentManager().createNewDocument());
    return result;
}
