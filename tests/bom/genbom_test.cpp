// The General BOM page: its rule file, matching, live counting by the rules, and the rule list's
// commands with their dialog.
#include "../support/dialogscript.h"
#include "../support/faultshim.h"
#include "../support/pipedrawings.h"
#include "../support/windowsrecord.h"
#include "bomtest.h"
#include "blockfolders/blockinsertion.h"
#include "blockfolders/blocklistctrl.h"
#include "blockfolders/insertsetting.h"
#include "cad/commands.h"
#include "bar/controls/selectcolordlg.h"
#include "bom/tree/columntreeframe.h"
#include "bom/genbomruledlg.h"
#include "bom/genbomrulewnd.h"
#include "os/profile.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

using namespace bomtest;
using dialogtest::DialogScript;

namespace {

QByteArray ReadBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteBytes(const QString& path, const QByteArray& bytes)
{
    os::FlushPrivateProfile(path);
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

class GenBomTest : public BomPageTest {
protected:
    QString RuleFile() const { return PageFolder("N") + "GENBOM.dat"; }
    CGenBomPage* Open(const QByteArray& rules)
    {
        WriteBytes(RuleFile(), rules);
        page = OpenPage<CGenBomPage>("N", 4);
        return page;
    }
    QStringList ListRows() const
    {
        QStringList rows;
        CGenBomRuleList* list = page->RuleWnd()->List();
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QStringList texts;
            for (int c = 0; c < 8; ++c)
                texts << list->topLevelItem(i)->text(c);
            rows << texts.join(u'|');
        }
        return rows;
    }
    CGenBomPage* page = nullptr;
};

const QByteArray kTwoRules = "[GENBOM_INFO]\r\nITEMNUM=2\r\n"
                             "[ITEM0]\r\nENTNAME=\r\nUSINGBLK=V\r\n"
                             "[ITEM1]\r\nENTNAME=\r\nUSINGBLK= \r\nLAYER=WALLS\r\nCOLOR=\r\nLINETYPE=\r\nBOMID=W1\r\nBOMName=Wall\r\nBOMMemo=m\r\n";

TEST_F(GenBomTest, TheRuleFileReadsItsDefaultsAndIsWrittenBackByteForByte)
{
    WriteBytes(RuleFile(), kTwoRules + "[ITEM2]\r\nENTNAME=LINE\r\n");
    QList<GenBomRule> rules = ReadGenBomRules(RuleFile());
    ASSERT_EQ(rules.size(), 2);
    EXPECT_TRUE(rules[0].byBlock);
    EXPECT_EQ(rules[1].layer, "WALLS");
    EXPECT_EQ(rules[1].bomMemo, "m");
    // A section without COLOR and LINETYPE reads them as 1.0 and 0.0; a count beyond the
    // sections, up to the largest there is, reads only the sections the file holds.
    WriteBytes(RuleFile(), "[GENBOM_INFO]\r\nITEMNUM=2147483647\r\n[ITEM0]\r\nENTNAME= Line \r\n"
                           "[ITEM4]\r\nENTNAME=ARC\r\n");
    rules = ReadGenBomRules(RuleFile());
    ASSERT_EQ(rules.size(), 2);
    EXPECT_EQ(rules[0].entName, "Line");
    EXPECT_EQ(rules[0].color, "1.0");
    EXPECT_EQ(rules[0].linetype, "0.0");
    EXPECT_EQ(rules[1].entName, "ARC");

    // Written: the stale section of a third rule goes.
    WriteBytes(RuleFile(), kTwoRules + "[ITEM2]\r\nENTNAME=LINE\r\n");
    ASSERT_TRUE(WriteGenBomRules(RuleFile(), ReadGenBomRules(RuleFile())));
    EXPECT_EQ(ReadBytes(RuleFile()), kTwoRules);
    EXPECT_EQ(ReadGenBomRules(RuleFile()), ReadGenBomRules(RuleFile()));
}

TEST_F(GenBomTest, TheFirstRuleAnEntityMeetsDecidesItsGroup)
{
    struct Case {
        const char* label;
        GenBomRule rule;
        bool matches;
        const char* id;
    };
    GenBomRule layerRule{"", "walls", "", "", "W", "Wall", "", false};
    GenBomRule colourRule{"", "", "1", "", "R", "Red", "", false};
    GenBomRule byBlock;
    byBlock.byBlock = true;
    GenBomRule kindRule{"line", "", "", "", "L", "Line", "", false};
    GenBomRule defaults{"", "", "1.0", "0.0", "D", "D", "", false};
    const Case cases[] = {
        {"layer, case ignored", layerRule, true, "W"},
        {"colour 1 only", colourRule, true, "R"},
        {"by block never takes lines", byBlock, false, ""},
        {"kind", kindRule, true, "L"},
        {"colour 1.0 and a linetype named 0.0", defaults, false, ""},
    };
    // A red line on layer WALLS.
    auto line = std::make_unique<cad::Line>(cad::Point3d(0, 0, 0), cad::Point3d(1, 0, 0));
    AddLayer("WALLS");
    line->setLayer("WALLS");
    line->setColorIndex(1);
    for (const Case& c : cases) {
        BomGroupRef group;
        EXPECT_EQ(MatchRule({c.rule}, *line, group), c.matches) << c.label;
        EXPECT_EQ(group.id, c.id) << c.label;
    }
    // Two rules that both match: the first counts.
    BomGroupRef group;
    ASSERT_TRUE(MatchRule({colourRule, layerRule}, *line, group));
    EXPECT_EQ(group.id, "R");
}

// Blocks whose Chinese names differ only in their last character are groups of their own, however
// many bytes of the drawing's code page (Big5, GBK, or UTF-8 from R2007 on) the names take past a
// BOM field's 127: what is read is kept whole, and so are a rule's texts.
TEST_F(GenBomTest, GroupsKeepTheirNamesWhole)
{
    const struct {
        const char* version;
        const char* codePage;
        const char* characters;
        int width;  // bytes of one character
    } drawings[] = {{"AC1015", "ANSI_950", "許功蓋回英管線", 2},
                    {"AC1015", "ANSI_936", "區過管线", 2},
                    {"AC1021", "ANSI_950", "許功蓋回英", 3}};
    GenBomRule byBlock;
    byBlock.byBlock = true;
    for (const auto& d : drawings) {
        SCOPED_TRACE(std::string(d.codePage) + " " + d.version);
        cad::documentManager().closeAllDocuments();
        cad::Database* db = cad::documentManager().createNewDocument()->database();
        db->setDxfVersion(d.version);
        db->setDwgCodePage(d.codePage);
        const QString unit = QString::fromUtf8(d.characters);
        auto chinese = [&](int count) {
            QString text;
            for (int i = 0; i < count; ++i)
                text += unit[i % unit.size()];
            return text;
        };
        const int fitting = 127 / d.width;
        const QString blocks[] = {
            chinese(44) + unit[3] + unit[4], chinese(44) + unit[4] + unit[3],  // 46 characters
            chinese(fitting) + "A",                                            // 127 bytes: N
            chinese(fitting) + "AB",                                           // N + 1
            chinese(fitting + 1),
        };
        for (const QString& name : blocks) {
            {
                cad::DocumentLock lock(cad::curDoc());
                cad::ObjectPtr<cad::BlockTable> table(db->blockTableId(), cad::OpenMode::ForWrite);
                auto* block = new cad::BlockTableRecord;
                block->setName(name.toStdString());
                ASSERT_EQ(table->add(block), cad::Es::eOk);
                block->close();
            }
            const cad::ObjectId id = Append(std::make_unique<cad::BlockReference>(
                cad::Point3d(0, 0, 0), db->blockId(name.toStdString())));
            cad::ObjectPtr<cad::Entity> reference(id, cad::OpenMode::ForRead);
            BomGroupRef group;
            ASSERT_TRUE(MatchRule({byBlock}, *reference, group));
            EXPECT_EQ(group.id, name);
            EXPECT_EQ(group.name, name);
        }
        const GenBomRule longTexts{"", "", "", "", chinese(fitting + 1), chinese(fitting) + "AB", chinese(128) + "AB", false};
        auto line = std::make_unique<cad::Line>(cad::Point3d(0, 0, 0), cad::Point3d(1, 0, 0));
        const cad::ObjectId id = Append(std::move(line));
        cad::ObjectPtr<cad::Entity> appended(id, cad::OpenMode::ForRead);
        BomGroupRef group;
        ASSERT_TRUE(MatchRule({longTexts}, *appended, group));
        EXPECT_EQ(group.id, chinese(fitting + 1));
        EXPECT_EQ(group.name, chinese(fitting) + "AB");
        EXPECT_EQ(group.memo, chinese(128) + "AB");
    }
}

// Rules meet the layer and block names of a drawing as their characters, whatever its code
// page: a rule on 管線 takes the line on it, and the blocks 水管 and 風管 (whose Big5 names
// decode alike when taken for UTF-8) are two groups.
TEST_F(GenBomTest, RulesMeetTheNamesOfDrawingsOfEveryCodePage)
{
    const GenBomRule onLayer{"", QStringLiteral("管線"), "", "", "P", "Pipe", "", false};
    GenBomRule byBlock;
    byBlock.byBlock = true;
    for (const char* file : {"pipes-950.dxf", "pipes-936.dxf", "pipes-1252.dxf", "pipes-2018.dxf"}) {
        SCOPED_TRACE(file);
        cad::documentManager().closeAllDocuments();
        ASSERT_TRUE(cad::documentManager().openDocument(qEnvironmentVariable("VANTREL_TEST_DATA") + "/drawing/" + file));
        QStringList groups;
        cad::ObjectPtr<cad::BlockTableRecord> ms(cad::curDoc()->database()->modelSpaceId(), cad::OpenMode::ForRead);
        for (cad::ObjectId id : ms->entityIds()) {
            cad::ObjectPtr<cad::Entity> e(id, cad::OpenMode::ForRead);
            BomGroupRef group;
            if (MatchRule({onLayer, byBlock}, *e, group))
                groups << group.id;
        }
        EXPECT_EQ(groups, (QStringList{QStringLiteral("閥門"), QStringLiteral("水管"), QStringLiteral("風管"), "P"}));
    }
}

// Another program's drawing whose entities on layer 0 are all block references, which the first
// rule counts by their blocks' names: a block dropped on it with the mouse, then U. The drop and
// the block it defined go; the erasure of the block's own entities (on layer 0, inside the block)
// takes nothing off the page, and no failure is told.
TEST_F(GenBomTest, UAfterADropOnAnotherProgramsDrawingTellsNoFailure)
{
    cad::documentManager().closeAllDocuments();
    ASSERT_TRUE(cad::documentManager().openDocument(pipetest::PipePath("furniture.dxf")));
    ASSERT_TRUE(Open("[GENBOM_INFO]\r\nITEMNUM=2\r\n[ITEM0]\r\nENTNAME=\r\nUSINGBLK=V\r\n[ITEM1]\r\nENTNAME=\r\n"
                     "USINGBLK= \r\nLAYER=0\r\nCOLOR=\r\nLINETYPE=\r\nBOMID=P-1\r\nBOMName=Pipe\r\nBOMMemo=\r\n"));
    CColumnTree* tree = page->Tree();
    ASSERT_TRUE(tree);
    const QStringList before = Rows(tree);
    ASSERT_EQ(before, QStringList({"dwg||1||", "  CHAIR|CHAIR|1|0|", "    #|BLOCK|1|0.000000|"}));

    // A Block List folder with a block of two lines, placed where it is dropped.
    QTemporaryDir blocks;
    const QString folder = blocks.path() + u'/';
    {
        cad::Database db;
        cad::ObjectPtr<cad::BlockTableRecord> ms(db.modelSpaceId(), cad::OpenMode::ForWrite);
        for (auto* line : {new cad::Line({-5, 0, 0}, {5, 0, 0}), new cad::Line({0, -2, 0}, {0, 2, 0})}) {
            ASSERT_EQ(ms->appendAcDbEntity(line), cad::Es::eOk);
            line->close();
        }
        ms.close();
        ASSERT_EQ(db.saveAs((folder + "valve.dwg").toStdString()), cad::Es::eOk);
    }
    InsertSetting setting = DefaultInsertSetting();
    setting.askAngle = setting.askScale = 0;
    setting.scaleX = setting.scaleY = setting.scaleZ = 1;
    ASSERT_TRUE(WriteInsertSettingFile(folder + "valve.bid", setting));
    QWidget view;
    view.setGeometry(500, 0, 400, 300);
    view.show();
    cad::registerDrawingView(&view);
    CBlockListCtrl list(0, QString(), nullptr);
    list.SetFolderPath(folder);
    list.SetImageSizes(32, 32, 16, 15);
    list.OnCreate();
    list.setGeometry(0, 0, 300, 300);
    list.show();
    ASSERT_EQ(list.GetItemCount(), 1);
    QWidget* viewport = static_cast<QAbstractItemView*>(list.CurrentView())->viewport();
    const QPoint at = viewport->mapFrom(&list, list.GetItemRect(0).center());
    QTest::mousePress(viewport, Qt::LeftButton, {}, at);
    QTest::mouseMove(viewport, at + QPoint(30, 0));
    ASSERT_TRUE(list.IsDragging());
    cad::queueInput({QStringLiteral("@"), QStringLiteral("N")});
    const QPoint drop = list.mapFromGlobal(view.mapToGlobal(QPoint(200, 150)));
    QTest::mouseMove(&list, drop);
    QTest::mouseRelease(&list, Qt::LeftButton, {}, drop);
    EXPECT_TRUE(Rows(tree).contains("  valve|valve|1|0|")) << Rows(tree).join(u'\n').toStdString();

    cad::commandProcessor().runCommand(QStringLiteral("U"));
    cad::unregisterDrawingView(&view);
    EXPECT_EQ(Rows(tree), before);
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
}

TEST_F(GenBomTest, CountsByTheRulesAndMovesAnEntityThatChangedLayer)
{
    ASSERT_TRUE(Open(kTwoRules));
    CColumnTree* tree = page->Tree();
    ASSERT_TRUE(tree);
    AddLayer("WALLS");
    AddLayer("OTHER");
    auto onWalls = NewLine();
    onWalls->setLayer("WALLS");
    const cad::ObjectId line = Append(std::move(onWalls));
    Append(NewLine(3));  // layer 0: no rule
    EXPECT_EQ(Rows(tree), QStringList({"dwg||1|10.000000|", "  W1|Wall|1|10.000000|m", "    #|LINE|1|10.000000|"}));
    // Moved to a layer no rule names: not counted any more.
    Change<cad::Entity>(line, [](cad::Entity& e) { e.setLayer("OTHER"); });
    EXPECT_EQ(Rows(tree), QStringList({"dwg||0|0.000000|"}));
    Change<cad::Entity>(line, [](cad::Entity& e) { e.setLayer("WALLS"); });
    EXPECT_EQ(Rows(tree), QStringList({"dwg||1|10.000000|", "  W1|Wall|1|10.000000|m", "    #|LINE|1|10.000000|"}));
    Erase(line);
    EXPECT_EQ(Rows(tree), QStringList({"dwg||0|0.000000|"}));
    // A dimension is a reference to its block: the by-block rule counts it by the block's name,
    // of the kind BLOCK.
    {
        cad::DocumentLock lock(cad::curDoc());
        cad::ObjectPtr<cad::BlockTable> table(cad::curDoc()->database()->blockTableId(), cad::OpenMode::ForWrite);
        auto* block = new cad::BlockTableRecord;
        block->setName("*D1");
        ASSERT_EQ(table->add(block), cad::Es::eOk);
        block->close();
    }
    auto dimension = std::make_unique<cad::Dimension>();
    dimension->setDimBlockId(cad::curDoc()->database()->blockId("*D1"));
    dimension->setLayer("WALLS");
    Append(std::move(dimension));
    EXPECT_EQ(Rows(tree), QStringList({"dwg||1|0.000000|", "  *D1|*D1|1|0|", "    #|BLOCK|1|0.000000|"}));
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
}

// In an R2007 drawing (UTF-8), blocks of names of 50 Chinese characters that differ only in the
// last one, and two rules whose group names do the same, count in four groups, by block and by
// rule: 150 bytes are more than a BOM field holds, and nothing read is cut.
TEST_F(GenBomTest, LongNamesThatDifferAtTheirEndCountInGroupsOfTheirOwn)
{
    const QString base = QStringLiteral("許功蓋回英").repeated(10).left(49);
    const QString one = base + QStringLiteral("閥"), two = base + QStringLiteral("管");
    const QByteArray rules = "[GENBOM_INFO]\r\nITEMNUM=3\r\n"
                             "[ITEM0]\r\nENTNAME=\r\nUSINGBLK=V\r\n"
                             "[ITEM1]\r\nENTNAME=\r\nUSINGBLK= \r\nLAYER=L1\r\nCOLOR=\r\nLINETYPE=\r\nBOMID=R\r\nBOMName="
                             + one.toUtf8() + "\r\nBOMMemo=\r\n"
                             "[ITEM2]\r\nENTNAME=\r\nUSINGBLK= \r\nLAYER=L2\r\nCOLOR=\r\nLINETYPE=\r\nBOMID=R\r\nBOMName="
                             + two.toUtf8() + "\r\nBOMMemo=\r\n";
    cad::curDoc()->database()->setDxfVersion("AC1032");
    ASSERT_TRUE(Open(rules));
    CColumnTree* tree = page->Tree();
    ASSERT_TRUE(tree);
    AddLayer("L1");
    AddLayer("L2");
    for (const QString& name : {one, two}) {
        cad::DocumentLock lock(cad::curDoc());
        cad::ObjectPtr<cad::BlockTable> table(cad::curDoc()->database()->blockTableId(), cad::OpenMode::ForWrite);
        auto* block = new cad::BlockTableRecord;
        block->setName(name.toStdString());
        ASSERT_EQ(table->add(block), cad::Es::eOk);
        block->close();
    }
    const std::pair<QString, int> counted[] = {{one, 1}, {two, 2}};
    for (const auto& [name, count] : counted)
        for (int i = 0; i < count; ++i) {
            Append(std::make_unique<cad::BlockReference>(cad::Point3d(0, 0, 0),
                                                         cad::curDoc()->database()->blockId(name.toStdString())));
            auto line = NewLine(i);
            line->setLayer(name == one ? "L1" : "L2");
            Append(std::move(line));
        }
    QStringList groups;
    for (const QString& row : Rows(tree))
        if (row.startsWith("  ") && !row.startsWith("    "))
            groups << row.section(u'|', 0, 2);
    QStringList expected{"  R|" + one + "|1", "  R|" + two + "|2", "  " + one + "|" + one + "|1",
                         "  " + two + "|" + two + "|2"};
    groups.sort();
    expected.sort();
    EXPECT_EQ(groups, expected);
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
}

// The rule dialog's ID, name and memo hold what the BOM record's fields hold, counted as a new
// record is written (Big5 under Traditional Chinese, UTF-8 for Chinese under a Western system):
// what is typed beyond is refused with the note. A rule read with a longer text shows it whole.
TEST_F(GenBomTest, TheRuleDialogsTextsHoldTheBytesOfTheirFields)
{
    const QString chinese = windowsrecord::Cycle(QStringLiteral("許功蓋回英"), 130);
    const auto note = [](const char* label, int bytes) {
        const QString field = QCoreApplication::translate("CGenBomRuleDlg", label).remove(u':').remove(QChar(0xFF1A));
        return g_messageTable.Format(MSG_TEXT_BEYOND_FIELD, field.trimmed(), QString::number(bytes));
    };
    for (const auto& [language, width] : {std::pair{"zh_TW.UTF-8", 2}, {"C", 3}}) {
        SCOPED_TRACE(language);
        const pipetest::SystemLanguage system(language);
        CGenBomRuleDlg dialog;
        dialog.m_rule.layer = "0";
        dialog.m_rule.bomName = chinese;
        dialog.show();
        const QLabel* shown = dialog.findChild<QLabel*>("note");
        ASSERT_TRUE(shown);
        EXPECT_EQ(dialog.NameEdit()->text(), chinese);
        EXPECT_TRUE(shown->isHidden());
        dialogtest::KeyClicks(dialog.IdEdit(), chinese.left(64));
        EXPECT_EQ(dialog.IdEdit()->text(), chinese.left(127 / width));
        EXPECT_EQ(shown->text(), note("M. ID:", 127));
        dialogtest::KeyClicks(dialog.MemoEdit(), chinese.left(255 / width) + "AB");
        EXPECT_EQ(dialog.MemoEdit()->text(), chinese.left(255 / width) + (width == 2 ? "A" : ""));
        EXPECT_EQ(shown->text(), note("M. Memo:", 255));
        dialog.accept();
        EXPECT_EQ(dialog.m_rule.bomName, chinese);
        EXPECT_EQ(dialog.m_rule.bomId, chinese.left(127 / width));
    }
}

TEST_F(GenBomTest, TheRuleListAddsDeletesAndModifiesAndSavesAtOnce)
{
    ASSERT_TRUE(Open(kTwoRules));
    CGenBomRuleList* list = page->RuleWnd()->List();
    EXPECT_EQ(ListRows(), QStringList({"|V||||||", "||WALLS|||W1|Wall|m"}) );
    {
        DialogScript script;
        // Nothing chosen: refused, the dialog stays; then a colour alone is enough.
        script.Then<CGenBomRuleDlg>([&](CGenBomRuleDlg& d) {
            EXPECT_EQ(d.LayerBox()->currentText(), "");
            d.accept();
            EXPECT_EQ(boxes.value(0), "Error: at least need a condition");
            d.ColorEdit()->setText("3");
            d.IdEdit()->setText("G");
            d.accept();
        });
        list->OnAdd();
    }
    EXPECT_EQ(page->Rules().size(), 3);
    EXPECT_EQ(ReadGenBomRules(page->RuleFile()).value(2).color, "3");
    {
        // A second by-block rule is refused.
        DialogScript script;
        script.Then<CGenBomRuleDlg>([](CGenBomRuleDlg& d) {
            d.ByBlockCheck()->setChecked(true);
            d.accept();
        });
        list->OnAdd();
    }
    EXPECT_EQ(boxes.value(1), "Cancel : condition exist !");
    EXPECT_EQ(page->Rules().size(), 3);

    // Del on the by-block row.
    list->m_contextRow = 0;
    ASSERT_EQ(list->topLevelItem(0)->text(1), "V");
    list->OnDel();
    EXPECT_EQ(ReadGenBomRules(page->RuleFile()).size(), 2);
    EXPECT_FALSE(ReadGenBomRules(page->RuleFile()).value(0).byBlock);
    // A click outside the rows: Del and Modify do nothing.
    list->m_contextRow = -1;
    list->OnDel();
    list->OnModify();
    EXPECT_EQ(page->Rules().size(), 2);
}

// The blanks a rule's texts lose are the code pages' blank bytes: an ideographic space is a
// character of the name, the same after the first write and after a restart.
TEST_F(GenBomTest, IdeographicSpacesStayInTheRulesTexts)
{
    ASSERT_TRUE(Open(kTwoRules));
    struct Field {
        QLineEdit* (CGenBomRuleDlg::*edit)() const;
        const char* typed;
        const char* kept;
        QString GenBomRule::*text;
    };
    const Field fields[] = {{&CGenBomRuleDlg::ColorEdit, " 3\t", "3", &GenBomRule::color},
                            {&CGenBomRuleDlg::IdEdit, "  管1", "管1", &GenBomRule::bomId},
                            {&CGenBomRuleDlg::NameEdit, "\u3000給水管\u3000", "\u3000給水管\u3000", &GenBomRule::bomName},
                            {&CGenBomRuleDlg::MemoEdit, " \t鋼\u3000", "鋼\u3000", &GenBomRule::bomMemo}};
    {
        DialogScript script;
        script.Then<CGenBomRuleDlg>([&](CGenBomRuleDlg& d) {
            d.LayerBox()->setEditText(QStringLiteral(" \u3000管線\u3000 "));
            for (const Field& f : fields)
                (d.*f.edit)()->setText(QString::fromUtf8(f.typed));
            d.accept();
        });
        page->RuleWnd()->List()->OnAdd();
    }
    const auto expectKept = [&](const GenBomRule& rule, const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(rule.layer, QStringLiteral("\u3000管線\u3000"));
        for (const Field& f : fields)
            EXPECT_EQ(rule.*f.text, QString::fromUtf8(f.kept)) << f.typed;
    };
    ASSERT_EQ(page->Rules().size(), 3);
    expectKept(page->Rules()[2], "added");
    expectKept(ReadGenBomRules(page->RuleFile()).value(2), "written");
    os::DiscardPrivateProfile(page->RuleFile());
    page = OpenPage<CGenBomPage>("N", 4);
    ASSERT_TRUE(page && page->Rules().size() == 3);
    expectKept(page->Rules()[2], "after a restart");
}

// A rule file that cannot be written (a full disk, a device error): the user is told, and the
// list shows the rules the file holds, which are the ones the next start reads.
TEST_F(GenBomTest, ARuleThatCannotBeSavedIsReportedAndNotShownAsKept)
{
    ASSERT_TRUE(Open(kTwoRules));
    CGenBomRuleList* list = page->RuleWnd()->List();
    for (const char* spec : {"ops=write;errno=ENOSPC", "ops=rename;errno=EIO"}) {
        SCOPED_TRACE(spec);
        boxes.clear();
        {
            faultshim::Armed armed(QStringLiteral("path=GENBOM.dat;%1").arg(QLatin1String(spec)));
            DialogScript script;
            script.Then<CGenBomRuleDlg>([](CGenBomRuleDlg& d) {
                d.ColorEdit()->setText("3");
                d.IdEdit()->setText("G");
                d.accept();
            });
            list->OnAdd();
        }
        EXPECT_EQ(boxes, QStringList{"Can't write the rule file " + RuleFile() + ": its changes are not kept"});
        EXPECT_EQ(ReadBytes(RuleFile()), kTwoRules);
        EXPECT_EQ(page->Rules(), ReadGenBomRules(RuleFile()));
        EXPECT_EQ(ListRows(), QStringList({"|V||||||", "||WALLS|||W1|Wall|m"}));
    }
}

TEST_F(GenBomTest, ModifyKeepsTheLayerItOpensWithAndRefusesADuplicate)
{
    AddLayer("0-WALLS");
    ASSERT_TRUE(Open("[GENBOM_INFO]\r\nITEMNUM=2\r\n"
                     "[ITEM0]\r\nENTNAME=\r\nUSINGBLK= \r\nLAYER=0\r\nCOLOR=\r\nLINETYPE=\r\nBOMID=A\r\nBOMName=\r\nBOMMemo=\r\n"
                     "[ITEM1]\r\nENTNAME=\r\nUSINGBLK= \r\nLAYER=ABSENT\r\nCOLOR=\r\nLINETYPE=\r\nBOMID=B\r\nBOMName=\r\nBOMMemo=\r\n"));
    CGenBomRuleList* list = page->RuleWnd()->List();
    auto rowOf = [&](const QString& layer) {
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->text(2) == layer)
                return i;
        return -1;
    };
    {
        DialogScript script;
        script.Then<CGenBomRuleDlg>([](CGenBomRuleDlg& d) {
            EXPECT_EQ(d.LayerBox()->currentText(), "0");
            d.MemoEdit()->setText("new");
            d.accept();
        })
            .Then<CGenBomRuleDlg>([](CGenBomRuleDlg& d) {
                EXPECT_EQ(d.LayerBox()->currentText(), "ABSENT");
                d.NameEdit()->setText("kept");
                d.accept();
            })
            .Then<CGenBomRuleDlg>([](CGenBomRuleDlg& d) {
                // Turning the ABSENT rule into the layer-0 rule's twin is refused.
                d.LayerBox()->setEditText("0");
                d.accept();
            });
        list->m_contextRow = rowOf("0");
        list->OnModify();
        list->m_contextRow = rowOf("ABSENT");
        list->OnModify();
        list->m_contextRow = rowOf("ABSENT");
        list->OnModify();
    }
    const QList<GenBomRule> rules = ReadGenBomRules(page->RuleFile());
    ASSERT_EQ(rules.size(), 2);
    EXPECT_EQ(rules[0].layer, "0");
    EXPECT_EQ(rules[0].bomMemo, "new");
    EXPECT_EQ(rules[1].layer, "ABSENT");
    EXPECT_EQ(rules[1].bomName, "kept");
    EXPECT_EQ(boxes, QStringList({"Cancel : condition exist !"}));
}

TEST_F(GenBomTest, AColourDialogClosedWithNothingPickedKeepsTheColour)
{
    CGenBomRuleDlg dialog;
    dialog.m_rule.color = "5";
    DialogScript script;
    script.Then<CGenBomRuleDlg>([](CGenBomRuleDlg& d) {
        d.ColorButton()->click();
        d.accept();
    }).Then<CSelectColorDlg>([](CSelectColorDlg& d) {
        d.m_color = -1;
        d.accept();
    });
    ASSERT_EQ(ui::execDialog(dialog), QDialog::Accepted);
    EXPECT_EQ(dialog.m_rule.color, "5");
}

}  // namespace

namespace {

TEST_F(GenBomTest, RefreshBomRefillsAPageWhoseLiveCountingIsOff)
{
    ASSERT_TRUE(Open(kTwoRules));
    AddLayer("WALLS");
    TurnGenBomCountingOff();
    const int32_t off = g_genBomPageCount;
    ASSERT_LE(off, 0);
    auto onWalls = NewLine();
    onWalls->setLayer("WALLS");
    Append(std::move(onWalls));
    EXPECT_EQ(Rows(page->Tree()), QStringList({"dwg||||"}));
    page->Tree()->RunCommand(CColumnTree::ID_REFRESH_BOM);
    EXPECT_EQ(Rows(page->Tree()), QStringList({"dwg||1|10.000000|", "  W1|Wall|1|10.000000|m", "    #|LINE|1|10.000000|"}));
    EXPECT_EQ(g_genBomPageCount, off);
}

}  // namespace
