// The BOM pages on the same Chinese drawing in four code pages, under Chinese systems: the rows,
// the text export, Modify BOM and the General BOM page's rule groups hold the drawing's
// characters, and what Modify BOM writes reads back in ezdxf as those characters.
#include "../support/dialogscript.h"
#include "../support/pipedrawings.h"
#include "bomtest.h"
#include "bom/bomexport.h"
#include "bom/exportbomtextdlg.h"
#include "bom/modifybomdlg.h"
#include "os/profile.h"

#include <QFile>
#include <QLineEdit>

using namespace bomtest;
using namespace pipetest;
using dialogtest::DialogScript;

namespace {

class PipeBom : public BomPageTest {
protected:
    // A fresh bar over the drawing alone.
    void OpenDrawing(const PipeDrawing& d)
    {
        TearDown();
        SetUp();
        cad::documentManager().closeAllDocuments();
        ASSERT_TRUE(cad::documentManager().openDocument(PipePath(d.file)));
    }
    CBomPage* OpenBomPage() { return OpenPage<CBomPage>("B", 3); }
    void WriteRules(const QByteArray& rules)
    {
        const QString file = PageFolder("N") + "GENBOM.dat";
        os::FlushPrivateProfile(file);
        QDir().mkpath(PageFolder("N"));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(rules);
    }
    static QByteArray ReadAll(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QString WorkFile(const PipeDrawing& d, const char* what) const
    {
        return m_work.filePath(QString::fromUtf8(what) + u'-' + QString::fromUtf8(d.file));
    }
    QTemporaryDir m_work;
};

const QStringList kPipeRows = {"dwg||1|10.000000|", "  P閥1|閘閥|1|10.000000|鋼管", "    #|LINE|1|10.000000|"};

TEST_F(PipeBom, TheBomPageAndItsTextExportHoldTheDrawingsCharacters)
{
    ForEachPipeDrawing(kChineseSystems, [this](const PipeDrawing& d) {
        OpenDrawing(d);
        CBomPage* page = OpenBomPage();
        ASSERT_TRUE(page && page->Tree());
        EXPECT_EQ(Rows(page->Tree()), kPipeRows);

        const BomCounts counts = page->Tree()->GetCounts();
        CExportBomTextDlg choices;
        choices.m_mode = 0;
        choices.m_fileName = WorkFile(d, "export") + ".txt";
        choices.m_chosenLabels = BomDrawingLabels(counts);
        ASSERT_TRUE(WriteBomTextFiles(nullptr, choices, counts));
        EXPECT_TRUE(ReadAll(choices.m_fileName).endsWith("\r\n\"P閥1\" , \"閘閥\" , \"1\" , \"10.000000\" , \"鋼管\"\r\n"))
            << ReadAll(choices.m_fileName).toStdString();
    });
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
}

// Characters the drawing's code page lacks (the simplified 阀 in Big5, every Chinese one in
// Windows-1252) are stored as \U+ sequences and still read as themselves.
TEST_F(PipeBom, ModifyBomStoresChineseDataInTheDrawingsCodePage)
{
    ForEachPipeDrawing(kChineseSystems, [this](const PipeDrawing& d) {
        OpenDrawing(d);
        CBomPage* page = OpenBomPage();
        ASSERT_TRUE(page && page->Tree());
        CColumnTree* tree = page->Tree();
        tree->expandAll();
        tree->SetContextPoint(tree->visualItemRect(tree->TopRow(0)->child(0)).center());
        DialogScript script;
        script.Then<CModifyBomDlg>([](CModifyBomDlg& dialog) {
            EXPECT_EQ(dialog.IdEdit()->text(), "P閥1");
            dialog.IdEdit()->setText("P閥3");
            dialog.NameEdit()->setText("蝶閥");
            dialog.MemoEdit()->setText("鑄鐵管 阀");
            dialog.accept();
        });
        tree->RunCommand(CColumnTree::ID_MODIFY_BOM);
        EXPECT_EQ(Rows(tree), QStringList({"dwg||1|10.000000|", "  P閥3|蝶閥|1|10.000000|鑄鐵管 阀", "    #|LINE|1|10.000000|"}));

        std::string expected = std::string("CODEPAGE ") + d.codePage + "\n" + kPipes;
        expected.replace(expected.find("P閥1|閘閥|鋼管"), std::string("P閥1|閘閥|鋼管").size(), "P閥3|蝶閥|鑄鐵管 阀");
        ExpectSavedPipes(*cad::curDoc()->database(), WorkFile(d, "modified"), expected);
    });
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
}

// A rule on the layer 管線 takes the line on it; by block, 水管 and 風管 (whose Big5 names decode
// alike when taken for UTF-8) are two groups.
TEST_F(PipeBom, TheGeneralBomPageGroupsByTheDrawingsNames)
{
    ForEachPipeDrawing(kChineseSystems, [this](const PipeDrawing& d) {
        OpenDrawing(d);
        WriteRules("[GENBOM_INFO]\r\nITEMNUM=2\r\n"
                   "[ITEM0]\r\nENTNAME=\r\nUSINGBLK= \r\nLAYER=管線\r\nCOLOR=\r\nLINETYPE=\r\nBOMID=管1\r\nBOMName=管線\r\nBOMMemo=鋼\r\n"
                   "[ITEM1]\r\nENTNAME=\r\nUSINGBLK=V\r\n");
        CGenBomPage* page = OpenPage<CGenBomPage>("N", 4);
        ASSERT_TRUE(page && page->Tree());
        QStringList groups;
        for (const QString& row : Rows(page->Tree()))
            if (row.startsWith("  ") && !row.startsWith("    "))
                groups << row.trimmed().section(u'|', 0, 1);
        groups.sort();
        EXPECT_EQ(groups, QStringList({"水管|水管", "管1|管線", "閥門|閥門", "風管|風管"}));
    });
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
}

}  // namespace
