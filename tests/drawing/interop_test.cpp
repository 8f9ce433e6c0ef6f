// DXF against an outside implementation: Debian's ezdxf reads our files, and we read its files,
// with the same content (compared through the same text description on both sides).
#include "cad/dxf.h"
#include "drawingfixture.h"

#include <QProcess>
#include <gtest/gtest.h>

using namespace cad;
using namespace drawingtest;
using ES = ErrorStatus;

namespace {

// Runs a script of the test with ezdxf's python; its standard output.
std::string runScript(const char* script, const QStringList& args)
{
    QProcess p;
    p.setProgram(QStringLiteral(VANTREL_PYTHON3));
    p.setArguments(QStringList{QStringLiteral(VANTREL_DRAWING_SCRIPTS "/") + QString::fromLatin1(script)} + args);
    p.start();
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << script << " failed: " << p.readAllStandardError().toStdString();
        return {};
    }
    return p.readAllStandardOutput().toStdString();
}

}  // namespace

TEST(Interop, EzdxfReadsOurDrawingWithTheSameContent)
{
    Database db;
    buildSampleDrawing(db);
    const std::string path = workPath("ours.dxf");
    ASSERT_EQ(writeDxfFile(db, path), ES::eOk);
    EXPECT_EQ(runScript("describe.py", {QString::fromStdString(path), QStringLiteral("--audit")}), describe(db));
}

TEST(Interop, EzdxfDrawingsOpenWithTheSameContent)
{
    for (const char* version : {"R2000", "R2013"}) {
        SCOPED_TRACE(version);
        const std::string path = workPath(std::string("ezdxf-") + version + ".dxf");
        runScript("make_ezdxf.py", {QString::fromLatin1(version), QString::fromStdString(path)});
        const std::string expected = runScript("describe.py", {QString::fromStdString(path)});
        ASSERT_FALSE(expected.empty());
        Database db(false);
        ASSERT_EQ(readDxfFile(db, path), ES::eOk);
        EXPECT_EQ(describe(db), expected);
        // The block's base point is off the origin: the scaled, turned reference puts the
        // block's circle (centred on the base point) at the insertion point.
        ObjectPtr<BlockTableRecord> ms(db.modelSpaceId(), OpenMode::ForRead);
        for (ObjectId id : ms->entityIds()) {
            ObjectPtr<BlockReference> ref(id, OpenMode::ForRead);
            if (!ref || ref->scaleFactors().sx != 2)
                continue;
            std::vector<std::unique_ptr<Entity>> pieces;
            ASSERT_EQ(ref->explode(pieces), ES::eOk);
            auto* circle = dynamic_cast<Circle*>(pieces.at(1).get());
            ASSERT_NE(circle, nullptr);
            EXPECT_TRUE(circle->center().isEqualTo({50, 0}, 1e-9));
            EXPECT_NEAR(circle->radius(), 2, 1e-12);
        }
    }
}
