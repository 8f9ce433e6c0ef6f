// The drawing utilities on real host drawings: appending, texts, names of the tables, writing a
// selection out, converting a drawing file in place, and choosing drawings by name.
#include "bar/drawing/drawingutils.h"

#include "drawingfixture.h"

#include "cad/drawingfile.h"
#include "cad/drawingtext.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace drawingtest;

namespace {

// Each test gets one new drawing as the current one and an empty command line; TearDown closes
// every drawing and resets the system variables, including the ATTREQ values set below.
class DrawingUtils : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        cad::documentManager().closeAllDocuments();
        m_doc = cad::documentManager().createNewDocument();
        cad::clearCommandLineText();
    }
    void TearDown() override
    {
        cad::documentManager().closeAllDocuments();
        cad::resetSysVars();
    }
    // IDs in the order the entities were appended, so back() is the newest.
    std::vector<cad::ObjectId> ModelSpace() const
    {
        cad::ObjectPtr<cad::BlockTableRecord> space(m_doc->database()->modelSpaceId(), cad::OpenMode::ForRead);
        return space->entityIds();
    }
    static QByteArray ReadAll(const QString& path)
    {
        QFile f(path);
        // An unreadable file reads as empty instead of failing the helper.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    cad::Document* m_doc = nullptr;
    QTemporaryDir m_dir;
};

TEST_F(DrawingUtils, AppendGivesTheDrawingsDefaultsAndFailsCleanly)
{
    // The drawing's current colour is set so that the appended line can be seen to take it.
    m_doc->database()->setCecolor(3);
    auto line = NewLine();
    ASSERT_TRUE(AppendObjectToDatabase(line.get()));
    EXPECT_TRUE(line->isWriteEnabled());  // open until the caller closes it
    EXPECT_EQ(line->colorIndex(), 3);
    line.release()->close();
    EXPECT_EQ(ModelSpace().size(), 1u);
    // Appending leaves the drawing unlocked once it returns.
    EXPECT_FALSE(m_doc->isWriteLocked());

    // Model space is open for write elsewhere: nothing appended, the caller keeps the entity.
    cad::DocumentLock lock(m_doc);
    cad::ObjectPtr<cad::BlockTableRecord> space(m_doc->database()->modelSpaceId(), cad::OpenMode::ForWrite);
    auto second = NewLine();
    EXPECT_FALSE(AppendObjectToDatabase(second.get()));
    // The entity has no database, so the caller still owns it and the unique_ptr deletes it.
    EXPECT_FALSE(second->database());
    EXPECT_EQ(cad::commandLineText(), "Unable to open model space block.\n");
}

TEST_F(DrawingUtils, TextsAreMiddleAlignedVerticallyAndByTheirAlignment)
{
    // Alignment 0 gives middle, 1 left, 2 right, and any other value, such as 7, falls back to
    // left.
    const struct {
        int alignment;
        cad::TextHorzMode mode;
    } cases[] = {{0, cad::TextHorzMode::Middle}, {1, cad::TextHorzMode::Left}, {2, cad::TextHorzMode::Right},
                 {7, cad::TextHorzMode::Left}};
    const cad::XData data = Bom("A1");
    // The BOM application is registered so that the data can be attached to each text.
    m_doc->database()->registerApplication(kBomApplication);
    for (const auto& c : cases) {
        // Position, rotation 0.5, text, height 2.5, data and alignment, as the checks below read
        // them back.
        EXPECT_TRUE(AddTextEntity(cad::Point3d(1, 2, 0), 0.5, "\xe7\xae\xa1", 2.5, &data, c.alignment));
        cad::ObjectPtr<cad::Text> text(ModelSpace().back(), cad::OpenMode::ForRead);
        ASSERT_TRUE(text);
        EXPECT_EQ(text->horizontalMode(), c.mode) << c.alignment;
        EXPECT_EQ(text->verticalMode(), cad::TextVertMode::Middle);
        EXPECT_EQ(text->alignmentPoint(), cad::Point3d(1, 2, 0));
        EXPECT_EQ(QString::fromStdString(text->textString()), QStringLiteral("管"));
        EXPECT_EQ(std::make_pair(text->height(), text->rotation()), std::make_pair(2.5, 0.5));
        EXPECT_EQ(text->xData(kBomApplication), data);
    }
    // The text goes in as the drawing's code page holds it.
    m_doc->database()->setDwgCodePage("ANSI_950");
    EXPECT_TRUE(AddTextEntity(cad::Point3d(1, 2, 0), 0, QStringLiteral("管"), 2.5, nullptr, 0));
    EXPECT_EQ(cad::ObjectPtr<cad::Text>(ModelSpace().back(), cad::OpenMode::ForRead)->textStringBytes(), "\xBA\xDE");
    // No drawing to append to: still true, nothing kept.
    cad::documentManager().closeAllDocuments();
    // With every drawing closed it still reports success, though nothing is kept.
    EXPECT_TRUE(AddTextEntity(cad::Point3d(), 0, "x", 1, nullptr, 0));
}

TEST_F(DrawingUtils, LayerAndLinetypeNamesUpperCaseInTableOrder)
{
    {
        cad::DocumentLock lock(m_doc);
        cad::ObjectPtr<cad::LayerTable> table(m_doc->database()->layerTableId(), cad::OpenMode::ForWrite);
        auto* layer = new cad::LayerTableRecord;
        layer->setName("Wall");
        ASSERT_EQ(table->add(layer), cad::Es::eOk);
        layer->close();
    }
    // The list is appended to, not cleared: "kept" stays first, followed by the names in table
    // order, upper-cased.
    QStringList names{"kept"};
    GetLayerNames(names);
    EXPECT_EQ(names, QStringList({"kept", "0", "WALL"}));
    names.clear();
    GetLinetypeNames(names);
    EXPECT_EQ(names, QStringList({"BYBLOCK", "BYLAYER", "CONTINUOUS"}));
    EXPECT_FALSE(m_doc->isWriteLocked());
}

TEST_F(DrawingUtils, ConversionReplacesTheFileOnlyWhenItWorked)
{
    Append(NewLine());
    const QString old = m_dir.filePath("old.dwg");
    // Written as an AC1014 file so that there is something to convert.
    ASSERT_EQ(cad::writeDrawingFile(*m_doc->database(), old.toStdString(), {"AC1014", true}), cad::Es::eOk);
    EXPECT_TRUE(ConvertOldDwgFile(old));
    const QByteArray converted = ReadAll(old);
    // The file now starts with the current version tag and still holds the one line.
    EXPECT_TRUE(converted.startsWith(cad::kCurrentVersionTag));
    cad::Database db(false);
    ASSERT_EQ(db.readDwgFile(old.toStdString()), cad::Es::eOk);
    cad::ObjectPtr<cad::BlockTableRecord> space(db.modelSpaceId(), cad::OpenMode::ForRead);
    EXPECT_EQ(space->entityIds().size(), 1u);

    // A file that cannot be read stays as it was, with no work file beside it.
    const QString bad = m_dir.filePath("bad.dwg");
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("AC1014 but nothing else");
    f.close();
    // A file holding only the tag cannot be read, so conversion fails.
    EXPECT_FALSE(ConvertOldDwgFile(bad));
    EXPECT_EQ(ReadAll(bad), "AC1014 but nothing else");
    // Only the two test files remain, so no work file was left behind.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList({"bad.dwg", "old.dwg"}));
}

TEST_F(DrawingUtils, WblockWritesTheSelectionWithItsPreview)
{
    const cad::ObjectId line = Append(NewLine(5));
    Append(NewLine(9));
    cad::SelectionSetName set;
    // Only the first line goes into the selection.
    ASSERT_EQ(cad::ssAdd(line, {}, &set), cad::RTNORM);
    const QString path = m_dir.filePath("piece one.dwg");
    // The base point becomes the insertion base of the written file.
    WblockSelectionToFile(set, cad::Point3d(0, 5, 0), path);
    EXPECT_EQ(cad::commandLineText(), path + " saved.\n");
    cad::Database db(false);
    ASSERT_EQ(db.readDwgFile(path.toStdString()), cad::Es::eOk);
    EXPECT_FALSE(cad::drawingPreview(db).isEmpty());
    cad::ObjectPtr<cad::BlockTableRecord> space(db.modelSpaceId(), cad::OpenMode::ForRead);
    EXPECT_EQ(space->entityIds().size(), 1u);
    EXPECT_EQ(db.insbase(), cad::Point3d(0, 5, 0));
    cad::ssFree(set);

    // A set that is not there writes nothing and says nothing.
    cad::clearCommandLineText();
    // The set was freed above, so nothing is written.
    WblockSelectionToFile(set, cad::Point3d(), m_dir.filePath("none.dwg"));
    EXPECT_FALSE(QFile::exists(m_dir.filePath("none.dwg")));
    EXPECT_TRUE(cad::commandLineText().isEmpty());
    EXPECT_FALSE(m_doc->isWriteLocked());
}

TEST_F(DrawingUtils, DrawingsOpenAndActivateByName)
{
    const QString path = m_dir.filePath("Plan.dwg");
    ASSERT_EQ(cad::documentManager().saveDocumentAs(m_doc, path), cad::Es::eOk);
    cad::Document* other = cad::documentManager().createNewDocument();
    ASSERT_EQ(cad::curDoc(), other);
    // Names match without regard to case: PLAN.DWG activates Plan.dwg.
    ActivateDrawingByName(m_dir.filePath("PLAN.DWG"));
    EXPECT_EQ(cad::curDoc(), m_doc);
    // A name with no open drawing leaves the current drawing unchanged.
    ActivateDrawingByName(m_dir.filePath("missing.dwg"));
    EXPECT_EQ(cad::curDoc(), m_doc);
    EXPECT_FALSE(m_doc->isWriteLocked());

    cad::documentManager().closeDocument(m_doc);
    // The closed drawing is opened from its file and becomes current.
    OpenDrawingFile(path);
    ASSERT_TRUE(cad::curDoc());
    EXPECT_EQ(cad::curDoc()->fileName(), path);

    // GetAttReqVar reads back each ATTREQ setting; TearDown resets the variable.
    cad::setVar("ATTREQ", 0);
    EXPECT_EQ(GetAttReqVar(), 0);
    cad::setVar("ATTREQ", 1);
    EXPECT_EQ(GetAttReqVar(), 1);
}

}  // namespace
