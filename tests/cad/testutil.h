#pragma once
// Helpers shared by the host API's tests.
#include "../support/hosttest.h"

#include "cad/documents.h"
#include "cad/editor.h"
#include "cad/entities.h"

#include <QString>
#include <QStringList>
#include <ostream>
#include <gtest/gtest.h>

// Appends a new entity to a block open for write, and closes it.
inline void appendClosed(cad::BlockTableRecord& block, cad::Entity* entity)
{
    EXPECT_EQ(block.appendAcDbEntity(entity), cad::Es::eOk);
    entity->close();
}

// Adds an entity to the current drawing's model space, under a lock as the host wants.
inline cad::ObjectId addEntity(cad::Entity* entity)
{
    const cad::DocumentLock lock(cad::curDoc());
    cad::ObjectPtr<cad::BlockTableRecord> ms(cad::curDoc()->database()->modelSpaceId(), cad::OpenMode::ForWrite);
    cad::ObjectId id;
    EXPECT_EQ(ms->appendAcDbEntity(id, entity), cad::Es::eOk);
    entity->close();
    return id;
}

// The model space entities of the current drawing, by their type names.
inline QStringList modelSpaceTypes()
{
    QStringList types;
    cad::ObjectPtr<cad::BlockTableRecord> ms(cad::curDoc()->database()->modelSpaceId(), cad::OpenMode::ForRead);
    for (cad::ObjectId id : ms->entityIds()) {
        cad::ObjectPtr<cad::Entity> e(id, cad::OpenMode::ForRead);
        types << QString::fromLatin1(e->dxfName());
    }
    return types;
}

// The text getInput gives.
inline QString inputText()
{
    QString text;
    cad::getInput(&text);
    return text;
}

inline void expectNear(const cad::Point3d& a, const cad::Point3d& b, double tol = 1e-9)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// Readable failure output for texts.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join(u'|').toStdString() << ']'; }
QT_END_NAMESPACE

// Counts the occurrences of `what` in `text`.
inline int countOf(const QString& text, const QString& what) { return int(text.count(what)); }
