#pragma once
// What the insertion and trim tests share: one drawing with a drawing view, a folder of block
// drawings written by the host, and readers of the drawing's model space.
#include "cad/application.h"
#include "cad/documents.h"
#include "cad/editor.h"
#include "cad/entities.h"
#include "cad/inputstream.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <functional>
#include <memory>
#include <gtest/gtest.h>

// Adds an entity to the current drawing's model space.
inline cad::ObjectId AddToModelSpace(cad::Entity* e)
{
    const cad::DocumentLock lock(cad::curDoc());
    cad::ObjectPtr<cad::BlockTableRecord> ms(cad::curDoc()->database()->modelSpaceId(), cad::OpenMode::ForWrite);
    cad::ObjectId id;
    EXPECT_EQ(ms->appendAcDbEntity(id, e), cad::Es::eOk);
    e->close();
    return id;
}

class InsertionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        cad::setHeadless(true);
        cad::setInteractive(false);
        cad::inputStream().clear();
        cad::documentManager().closeAllDocuments();
        cad::documentManager().createEmptyDocument();
        cad::curDoc()->database()->registerApplication("VANTREL");
        cad::freeAllSelectionSets();
        cad::clearTemporaryVectors();
        cad::resetSysVars();
        cad::clearCommandLineText();
        ASSERT_TRUE(dir.isValid());
        folder = dir.path() + u'/';
    }
    void TearDown() override
    {
        cad::inputStream().clear();
        cad::setInteractive(false);
        cad::documentManager().closeAllDocuments();  // no drawing left open for the next test
    }

    // Writes <folder><name>.dwg holding what `draw` appends to model space (open for write).
    void WriteBlock(const QString& name, const std::function<void(cad::BlockTableRecord&)>& draw,
                    const cad::Point3d& basePoint = {})
    {
        cad::Database db;
        db.setInsbase(basePoint);
        {
            cad::ObjectPtr<cad::BlockTableRecord> ms(db.modelSpaceId(), cad::OpenMode::ForWrite);
            draw(*ms);
        }
        ASSERT_EQ(db.saveAs((folder + name + QStringLiteral(".dwg")).toStdString()), cad::Es::eOk);
    }

    static void Append(cad::BlockTableRecord& block, cad::Entity* e)
    {
        ASSERT_EQ(block.appendAcDbEntity(e), cad::Es::eOk);
        e->close();
    }

    // A 10 x 4 box about the origin with an attribute definition above it.
    void WriteValve(const QString& name = QStringLiteral("valve"), const cad::Point3d& basePoint = {})
    {
        WriteBlock(name, [](cad::BlockTableRecord& ms) {
            Append(ms, new cad::Line({-5, -2, 0}, {5, -2, 0}));
            Append(ms, new cad::Line({5, -2, 0}, {5, 2, 0}));
            Append(ms, new cad::Line({5, 2, 0}, {-5, 2, 0}));
            Append(ms, new cad::Line({-5, 2, 0}, {-5, -2, 0}));
            auto* def = new cad::AttributeDefinition({1, 3, 0}, "V-1", "TAG", "Tag number", 1.0);
            Append(ms, def);
        }, basePoint);
    }

    void WriteFile(const QString& name, const QByteArray& bytes)
    {
        QFile f(folder + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // Adds an entity to the drawing's model space.
    static cad::ObjectId AddEntity(cad::Entity* e) { return AddToModelSpace(e); }

    // The ids of the drawing's model space entities of a type ("INSERT", "LINE", ...; all when empty).
    static std::vector<cad::ObjectId> ModelSpace(const char* type = "")
    {
        std::vector<cad::ObjectId> ids;
        cad::ObjectPtr<cad::BlockTableRecord> ms(cad::curDoc()->database()->modelSpaceId(), cad::OpenMode::ForRead);
        for (cad::ObjectId id : ms->entityIds()) {
            cad::ObjectPtr<cad::Entity> e(id, cad::OpenMode::ForRead);
            if (!*type || QString::fromLatin1(e->dxfName()) == QLatin1String(type))
                ids.push_back(id);
        }
        return ids;
    }

    static QString Printed() { return cad::commandLineText(); }

    QTemporaryDir dir;
    QString folder;
};

inline void ExpectNear(const cad::Point3d& a, const cad::Point3d& b, double tol = 1e-6)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}
