// A word put into the drawing as a text: the passes with typed answers, and a word dragged out of
// the list onto the drawing view, whose text reaches the bar's BOM fan-out.
#include "wordbanktest.h"

#include "../bar/drawingfixture.h"
#include "../blockfolders/insertionfixture.h"
#include "../support/pipedrawings.h"
#include "bar/app/globals.h"
#include "bar/drawing/docdatamanager.h"
#include "bar/drawing/docreactor.h"
#include "cad/commands.h"
#include "cad/drawingtext.h"
#include "commandfolders/wordbank/wordtextinsert.h"
#include "drawingview.h"
#include "folderpanes/blockdrag.h"

#include <QAbstractItemView>
#include <QTest>
#include <QTimer>

using namespace wordtest;

namespace {

struct Placed {
    cad::Point3d position;
    double height = 0;
    double rotation = 0;
    std::string text;
    cad::XData xdata;
};

std::vector<Placed> Texts()
{
    std::vector<Placed> texts;
    cad::ObjectPtr<cad::BlockTableRecord> ms(cad::curDoc()->database()->modelSpaceId(), cad::OpenMode::ForRead);
    for (cad::ObjectId id : ms->entityIds()) {
        cad::ObjectPtr<cad::Text> text(id, cad::OpenMode::ForRead);
        if (!text)
            continue;
        texts.push_back({text->position(), text->height(), text->rotation(), text->textStringBytes(),
                         text->xData("VANTREL")});
    }
    return texts;
}

WordEntry Word(const char* definition, double height = 1, double angle = 0)
{
    WordEntry word;
    word.text = QStringLiteral("VALVE");
    word.definition = QString::fromLatin1(definition);
    word.height = height;
    word.angle = angle;
    return word;
}

class WordInsert : public InsertionTest {};

}  // namespace

TEST_F(WordInsert, EachPassFollowsTheDefinitionAndTheAnswers)
{
    struct Case {
        const char* label;
        WordEntry word;
        bool ortho;
        QStringList answers;
        int result;
        size_t texts;
        cad::Point3d position;  // of the last text
        double height;
        double rotation;
    };
    const Case cases[] = {
        {"own values: no prompts", Word("v", 2.5, 90), false, {"30,40", "N"}, 1, 1, {30, 40, 0}, 2.5, 90 * kDegreeToRadian},
        {"the defaults, as the list gives them", Word("*", 3, 10), false, {"5,5", "n"}, 1, 1, {5, 5, 0}, 3, 10 * kDegreeToRadian},
        {"asked: empty height, 45 typed with ORTHOMODE on", Word("u"), true, {"10,10", "", "45", "N"}, 1, 1,
         {10, 10, 0}, 1.0, 45 * kDegreeToRadian},
        {"asked: a point at 50 degrees with ORTHOMODE on", Word("U"), true, {"10,10", "2", "@6.427876097,7.660444431", "N"},
         1, 1, {10, 10, 0}, 2, 1.570796327},
        {"asked: exactly 45 degrees picked with ORTHOMODE on", Word("u"), true, {"1,1", "2", "@5,5", "N"}, 1, 1,
         {1, 1, 0}, 2, 0},
        {"asked: a height of 0 gives 1", Word("u"), false, {"2,0", "0", "30", "N"}, 1, 1, {2, 0, 0}, 1.0, 30 * kDegreeToRadian},
        {"asked: 0 and negative heights give 1", Word("u"), false, {"0,0", "0", "30", "Y", "1,0", "-3", "30", "N"}, 1, 2,
         {1, 0, 0}, 1.0, 30 * kDegreeToRadian},
        {"No, Y and Enter go on; only N ends", Word("v", 2), false, {"0,0", "No", "5,0", "Y", "9,0", "", "20,0", "N"}, 1, 4,
         {20, 0, 0}, 2, 0},
        {"a cancelled point takes the text away", Word("v", 2), false, {"^C"}, 0, 0, {}, 0, 0},
        {"a cancelled height leaves the text placed", Word("u"), false, {"3,3", "^C"}, 0, 1, {3, 3, 0}, 1, 0},
        {"a cancelled rotation leaves the text with its height", Word("u"), false, {"3,3", "4", "^C"}, 0, 1, {3, 3, 0}, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SetUp();
        cad::setVar(QStringLiteral("ORTHOMODE"), c.ortho ? 1 : 0);
        cad::queueInput(c.answers);
        WordEntry word = c.word;
        EXPECT_EQ(InsertWordText(0, 0, word), c.result);
        const std::vector<Placed> texts = Texts();
        ASSERT_EQ(texts.size(), c.texts) << Printed().toStdString();
        if (c.result == 1 || c.texts == 0) {
            EXPECT_TRUE(Printed().endsWith("\ncommand:")) << Printed().toStdString();
        }
        if (texts.empty())
            continue;
        const Placed& last = texts.back();
        ExpectNear(last.position, c.position);
        EXPECT_DOUBLE_EQ(last.height, c.height);
        EXPECT_NEAR(last.rotation, c.rotation, 1e-12);
        EXPECT_EQ(last.text, "VALVE");
    }
}

TEST_F(WordInsert, EveryTextCarriesTheBomDataAndTheWordIsCutWhole)
{
    // The word is cut to the 255 bytes the drawing keeps of it, never inside a character.
    struct Case {
        const char* label;
        const char* dxfVersion;
        const char* codePage;
        int chinese;  // characters after the "a"
        int kept;
    };
    const Case cases[] = {
        {"UTF-8: three bytes a character", "AC1024", "ANSI_1252", 100, 84},
        {"Big5: two bytes a character", "", "ANSI_950", 200, 127},
        {"Western: each one an escape of seven bytes", "", "ANSI_1252", 100, 36},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SetUp();
        cad::curDoc()->database()->setDxfVersion(c.dxfVersion);
        cad::curDoc()->database()->setDwgCodePage(c.codePage);
        WordEntry word = Word("v", 1);
        word.text = u'a' + QString(c.chinese, QChar(0x4E2D));
        cad::queueInput({"0,0", "Y", "1,1", "N"});
        ASSERT_EQ(InsertWordText(0, 0, word), 1);
        const QString cut = u'a' + QString(c.kept, QChar(0x4E2D));
        EXPECT_EQ(word.text, cut);
        const std::vector<Placed> texts = Texts();
        ASSERT_EQ(texts.size(), 2u);
        for (const Placed& p : texts) {
            EXPECT_LE(p.text.size(), 255u);
            EXPECT_EQ(cad::hostText(cad::curDoc()->database(), p.text), cut);
            // Without BOM data: the application and three empty strings.
            ASSERT_EQ(p.xdata.size(), 4u);
            EXPECT_EQ(*p.xdata[0].string(), "VANTREL");
            for (size_t i = 1; i < 4; ++i) {
                EXPECT_EQ(p.xdata[i].code, 1000);
                EXPECT_EQ(*p.xdata[i].string(), "");
            }
        }
    }
}

namespace {

// A word dragged from the list onto the host's drawing view, with a bar that records its fan-out.
class WordDrop : public InsertionTest {
protected:
    void SetUp() override
    {
        m_counts = {g_bomPageCount, g_genBomPageCount};
        g_bomPageCount = 1;
        g_mainBar = &bar;
        CreateDocReactor();
        InsertionTest::SetUp();
        ASSERT_TRUE(m_words.isValid());
        view = std::make_unique<DrawingView>();
        view->setGeometry(500, 0, 400, 300);
        view->show();
        // One unit a pixel: pixel (x, y) is the point (x, 300 - y).
        cad::curDoc()->database()->setViewWindow(cad::Extents3d({0, 0, 0}, {400, 300, 0}));
        QFile f(m_words.path() + "/WordBank.dat");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[WORDBANK_INFO]\r\nITEMNUM=1\r\n[ITEM0]\r\nSTRING=VALVE\r\nDEFINE=v\r\nHEIGHT=2.5\r\nANGLE=90\r\n"
                "BOMID=W-1\r\nBOMName=Washer\r\nBOMMemo=M8\r\n");
        f.close();
        list = std::make_unique<CWordListCtrl>();
        list->SetFolderPath(m_words.path());
        list->LoadWords();
        list->setGeometry(0, 0, 300, 300);
        list->show();
        bar.Take();
    }
    void TearDown() override
    {
        list.reset();
        view.reset();
        InsertionTest::TearDown();
        DeleteDocReactor();
        cad::documentManager().closeAllDocuments();
        g_mainBar = nullptr;
        std::tie(g_bomPageCount, g_genBomPageCount) = m_counts;
    }
    // The answers are queued once the drag has begun (its escape ends what the command line asks).
    void DragTo(const QPoint& global, const QStringList& answers = {})
    {
        QWidget* viewport = list->viewport();
        const QPoint at = list->visualItemRect(list->topLevelItem(0)).center();
        QTest::mousePress(viewport, Qt::LeftButton, {}, at);
        QTest::mouseMove(viewport, at + QPoint(30, 0));
        ASSERT_TRUE(list->IsDragging());
        cad::queueInput(answers);
        QTest::mouseMove(list.get(), list->mapFromGlobal(global));
        QTest::mouseRelease(list.get(), Qt::LeftButton, {}, list->mapFromGlobal(global));
    }

    drawingtest::RecordingBar bar;
    std::unique_ptr<DrawingView> view;
    std::unique_ptr<CWordListCtrl> list;

private:
    std::pair<int, int> m_counts;
    QTemporaryDir m_words;
};

}  // namespace

TEST_F(WordDrop, AWordDroppedOnTheDrawingBecomesATaggedText)
{
    // "@": the text goes where it was dropped.
    DragTo(QPoint(600, 50), {"@", "N"});
    EXPECT_FALSE(list->IsDragging());
    EXPECT_FALSE(list->IsInserting());
    const std::vector<Placed> texts = Texts();
    ASSERT_EQ(texts.size(), 1u) << Printed().toStdString();
    ExpectNear(texts[0].position, cad::Point3d(100, 250, 0));
    EXPECT_DOUBLE_EQ(texts[0].height, 2.5);
    EXPECT_NEAR(texts[0].rotation, 3.141592654 / 2, 1e-12);
    EXPECT_EQ(texts[0].xdata, (cad::XData{{1001, "VANTREL"}, {1000, "W-1"}, {1000, "Washer"}, {1000, "M8"}}));
    EXPECT_TRUE(bar.Take().contains(QStringLiteral("tagged %1 W-1").arg(cad::curDoc()->fileName().section(u'/', -1))));

    // Dropped back onto the list: nothing.
    DragTo(list->mapToGlobal(QPoint(100, 100)));
    EXPECT_EQ(Texts().size(), 1u);
}

// A drop with the mouse is one undo step of its own: after a LINE and a dropped word, U takes the
// text back and leaves the line, and the next U takes the line.
TEST_F(WordDrop, UTakesBackTheDropAloneAsOneStep)
{
    const auto lines = [] {
        cad::ObjectPtr<cad::BlockTableRecord> ms(cad::curDoc()->database()->modelSpaceId(), cad::OpenMode::ForRead);
        size_t n = 0;
        for (cad::ObjectId id : ms->entityIds())
            n += cad::ObjectPtr<cad::Line>(id, cad::OpenMode::ForRead) ? 1 : 0;
        return n;
    };
    cad::queueInput({"0,0", "50,50", ""});
    ASSERT_TRUE(cad::commandProcessor().runCommand(QStringLiteral("LINE")));
    ASSERT_EQ(lines(), 1u);
    DragTo(QPoint(600, 50), {"@", "N"});
    ASSERT_EQ(Texts().size(), 1u) << Printed().toStdString();
    // The drop's own "command:" line is the prompt: the host adds none below it.
    QCoreApplication::processEvents();
    EXPECT_TRUE(Printed().endsWith(QStringLiteral("\ncommand:"))) << Printed().toStdString();

    cad::commandProcessor().runCommand(QStringLiteral("U"));
    EXPECT_TRUE(Texts().empty());
    EXPECT_EQ(lines(), 1u);
    cad::commandProcessor().runCommand(QStringLiteral("U"));
    EXPECT_EQ(lines(), 0u);
    EXPECT_FALSE(Printed().contains(QStringLiteral("Everything has been undone"))) << Printed().toStdString();
}

// The first word dropped on a drawing just opened (saved without a view window, so shown by its
// extents) lands where the mouse clicks: the text parked far away meanwhile moves no pixel.
TEST_F(WordDrop, TheFirstDropOnAnOpenedDrawingLandsWhereTheMouseClicks)
{
    const QString path = folder + QStringLiteral("plant.dwg");
    {
        cad::Database db;
        cad::ObjectPtr<cad::BlockTableRecord> ms(db.modelSpaceId(), cad::OpenMode::ForWrite);
        auto* line = new cad::Line({0, 0, 0}, {200, 100, 0});
        ASSERT_EQ(ms->appendAcDbEntity(line), cad::Es::eOk);
        line->close();
        ms.close();
        ASSERT_FALSE(db.viewWindow());
        ASSERT_EQ(db.saveAs(path.toStdString()), cad::Es::eOk);
    }
    cad::documentManager().closeAllDocuments();
    ASSERT_TRUE(cad::documentManager().openDocument(path));
    const QPoint click(200, 150);
    cad::Point3d expected;
    ASSERT_TRUE(cad::coordFromPixelToWorld(view.get(), click, &expected));

    cad::setInteractive(true);
    QTimer::singleShot(20, [&] {
        QTest::mouseMove(view.get(), click - QPoint(10, 0));
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, click);
        cad::queueInput({"N"});
    });
    DragTo(view->mapToGlobal(QPoint(100, 100)));
    cad::setInteractive(false);
    const std::vector<Placed> texts = Texts();
    ASSERT_EQ(texts.size(), 1u) << Printed().toStdString();
    ExpectNear(texts[0].position, expected, 1e-6);
}

// A Chinese word with Chinese BOM data on the same Chinese drawing in four code pages, under
// Chinese systems: ezdxf reads the text and the data back as their characters (阀, which Big5
// lacks, as a \U+ sequence there).
TEST_F(WordInsert, AChineseWordIsStoredInTheDrawingsCodePage)
{
    using namespace pipetest;
    ForEachPipeDrawing(kChineseSystems, [this](const PipeDrawing& d) {
        SetUp();
        cad::documentManager().closeAllDocuments();
        ASSERT_TRUE(cad::documentManager().openDocument(PipePath(d.file)));
        WordEntry word = Word("v", 2.5);
        word.text = QStringLiteral("閘閥 阀");
        word.bomId = QStringLiteral("W閥");
        word.bomName = QStringLiteral("墊圈");
        word.bomMemo = QStringLiteral("鋼");
        cad::queueInput({"30,40", "N"});
        ASSERT_EQ(InsertWordText(0, 0, word), 1);
        ExpectSavedPipes(*cad::curDoc()->database(), folder + QStringLiteral("word-") + QString::fromUtf8(d.file),
                         std::string("CODEPAGE ") + d.codePage + "\n" + kPipes + "TEXT 0 VANTREL W閥|墊圈|鋼\nTEXT 0 閘閥 阀\n");
    });
}
