// A Chinese block dropped from the Block List onto the same Chinese drawing in four code pages,
// under Chinese systems: the block file is of another code page, the attribute value is typed,
// and the BOM record file is Chinese; ezdxf reads every text back as its characters.
#include "insertionfixture.h"
#include "../support/pipedrawings.h"

#include "bar/drawing/bomtag.h"
#include "blockfolders/blockinsertion.h"
#include "cad/dxf.h"

using namespace pipetest;

namespace {

class PipeBlockDrop : public InsertionTest {
protected:
    // 蝶閥.dwg: a circle and the attribute 編號, in the code page of the drawing `like`.
    void WriteButterflyValve(const char* like)
    {
        cad::Database model(false);
        ASSERT_EQ(cad::readDxfFile(model, PipePath(like).toStdString()), cad::Es::eOk);
        cad::Database db;
        db.setDwgCodePage(model.dwgCodePage());
        db.setDxfVersion(model.dxfVersion());
        {
            cad::ObjectPtr<cad::BlockTableRecord> ms(db.modelSpaceId(), cad::OpenMode::ForWrite);
            Append(*ms, new cad::Circle({0, 0, 0}, {0, 0, 1}, 5));
            Append(*ms, new cad::AttributeDefinition({0, 6, 0}, "蝶-1", "編號", "輸入編號", 2.5));
        }
        ASSERT_EQ(db.saveAs((folder + QStringLiteral("蝶閥.dwg")).toStdString()), cad::Es::eOk);
        ASSERT_TRUE(WriteBomRecordFile(folder + QStringLiteral("蝶閥.bom"), MakeBomTag("B閥", QStringLiteral("蝶閥"), "鑄鐵")));
    }
};

}  // namespace

// The typed value holds 阀, which Big5 lacks: stored as a \U+ sequence there.
TEST_F(PipeBlockDrop, ABlockOfAnotherCodePageWithATypedValueArrivesAsItsCharacters)
{
    ForEachPipeDrawing(kChineseSystems, [this](const PipeDrawing& d) {
        SetUp();
        WriteButterflyValve(d.other);
        cad::documentManager().closeAllDocuments();
        ASSERT_TRUE(cad::documentManager().openDocument(PipePath(d.file)));
        cad::queueInput({"蝶閥-一 阀", "40,20", "1", "0", "N"});  // value, point, scale, rotation, no more
        InsertDroppedBlock(0, 0, folder + QStringLiteral("蝶閥.bid"), folder, QStringLiteral("蝶閥"));
        EXPECT_FALSE(cad::inputStream().hasLines()) << Printed().toStdString();

        std::string expected = std::string("CODEPAGE ") + d.codePage + "\n" + kPipes +
                               "INSERT 蝶閥 ATTRIB 編號 蝶閥-一 阀\nINSERT 0 VANTREL B閥|蝶閥|鑄鐵\n";
        const std::string after = "BLOCK 風管 TEXT 風管\n";
        expected.insert(expected.find(after) + after.size(), "BLOCK 蝶閥 ATTDEF 編號 輸入編號 蝶-1\n");
        ExpectSavedPipes(*cad::curDoc()->database(), folder + QStringLiteral("dropped-") + QString::fromUtf8(d.file), expected);
    });
}
