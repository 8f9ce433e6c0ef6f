// Modify BOM, Erase BOM and Sub-Item on the rows of a BOM page: the BOM data written, and the
// rows changed only by what was written.
#include "../support/dialogscript.h"
#include "../support/pipedrawings.h"
#include "../support/windowsrecord.h"
#include "bomtest.h"
#include "bom/bomexport.h"
#include "bom/modifybomdlg.h"
#include "bom/subitemdlg.h"
#include "bom/genbomruledlg.h"
#include "ui/translations.h"

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QTest>

#include <QLineEdit>
#include <QMenu>

using namespace bomtest;
using dialogtest::DialogScript;

namespace {

// Opens the BOM page and keeps it for At and Frame. Open returns null when the page did not open,
// and every test asserts on that first.
class BomCommands : public BomPageTest {
protected:
    CColumnTree* Open()
    {
        page = OpenPage<CBomPage>("B", 3);
        return page ? page->Tree() : nullptr;
    }
    // Points the context at the row, found once every row is open.
    void At(const std::function<QTreeWidgetItem*()>& row)
    {
        page->Tree()->expandAll();
        // Commands act on the row under this stored point, as ContextPoint and ContextRow show, so
        // each test sets it before RunCommand.
        page->Tree()->SetContextPoint(page->Tree()->visualItemRect(row()).center());
    }
    static QString IdOf(cad::ObjectId id)
    {
        cad::ObjectPtr<cad::Entity> entity(id, cad::OpenMode::ForRead);
        BomXData record;
        return entity && ReadEntityBomXData(*entity, record) ? QString::fromStdString(record.id) : QString("<none>");
    }
    static QString NameOf(cad::ObjectId id)
    {
        cad::ObjectPtr<cad::Entity> entity(id, cad::OpenMode::ForRead);
        BomXData record;
        return entity && ReadEntityBomXData(*entity, record) ? QString::fromStdString(record.name) : QString("<none>");
    }
    static QString MemoOf(cad::ObjectId id)
    {
        cad::ObjectPtr<cad::Entity> entity(id, cad::OpenMode::ForRead);
        BomXData record;
        return entity && ReadEntityBomXData(*entity, record) ? QString::fromStdString(record.memo) : QString("<none>");
    }
    CBomPage* page = nullptr;
};

// Two lines share group A1, and the row chosen is the first entity under it. Only that entity
// moves to B2, so A1 and B2 each count 1, and the drawing still counts 2 with a total of 20.
TEST_F(BomCommands, ModifyBomMovesAnEntityOnceAndKeepsTheTotals)
{
    CColumnTree* tree = Open();
    ASSERT_TRUE(tree);
    const cad::ObjectId line = Append(NewLine(), Bom("A1", "Pipe", "m"));
    Append(NewLine(4), Bom("A1", "Pipe", "m"));
    At([&] { return tree->TopRow(0)->child(0)->child(0); });
    {
        DialogScript script;
        script.Then<CModifyBomDlg>([](CModifyBomDlg& d) {
            EXPECT_EQ(d.m_previousId, "A1");
            EXPECT_TRUE(d.m_lock);
            d.IdEdit()->setText("B2");
            d.accept();
        });
        tree->RunCommand(CColumnTree::ID_MODIFY_BOM);
    }
    EXPECT_EQ(IdOf(line), "B2");
    // Rows reads id|name|count|quantity|memo, indented two spaces per level: the drawing, then
    // groups, then entities.
    EXPECT_EQ(Rows(tree), QStringList({"dwg||2|20.000000|", "  A1|Pipe|1|10.000000|m", "    #|LINE|1|10.000000|",
                                       "  B2|Pipe|1|10.000000|m", "    #|LINE|1|10.000000|"}));
}

// Editing at the group row writes the memo to both entities, and they stay one group counted 2.
TEST_F(BomCommands, AGroupModifyThatKeepsIdAndNameShowsTheNewMemo)
{
    CColumnTree* tree = Open();
    ASSERT_TRUE(tree);
    Append(NewLine(), Bom("A1", "Pipe", "m"));
    Append(NewLine(2), Bom("A1", "Pipe", "m"));
    At([&] { return tree->TopRow(0)->child(0); });
    DialogScript script;
    script.Then<CModifyBomDlg>([](CModifyBomDlg& d) {
        d.MemoEdit()->setText("new memo");
        d.accept();
    });
    tree->RunCommand(CColumnTree::ID_MODIFY_BOM);
    EXPECT_EQ(Rows(tree), QStringList({"dwg||2|20.000000|", "  A1|Pipe|2|20.000000|new memo", "    #|LINE|1|10.000000|",
                                       "    #|LINE|1|10.000000|"}));
}

// On a plain line, Erase BOM asks for confirmation but leaves the record: the ID stays A1, the
// three rows stay, and the command line says why.
TEST_F(BomCommands, EraseBomOnALineLeavesItsRowAndSaysSo)
{
    CColumnTree* tree = Open();
    ASSERT_TRUE(tree);
    const cad::ObjectId line = Append(NewLine(), Bom("A1"));
    At([&] { return tree->TopRow(0)->child(0)->child(0); });
    tree->RunCommand(CColumnTree::ID_ERASE_BOM);
    EXPECT_EQ(boxes, QStringList({"Are you sure to delete BOM ?"}));
    EXPECT_EQ(IdOf(line), "A1");
    EXPECT_EQ(Rows(tree).size(), 3);
    EXPECT_TRUE(cad::commandLineText().contains("Can't change the BOM data of " + KeyOf(line)))
        << cad::commandLineText().toStdString();
}

TEST_F(BomCommands, EraseBomOnABlockReferenceTakesItsRows)
{
    CColumnTree* tree = Open();
    ASSERT_TRUE(tree);
    {
        // The block table is opened for write while the document is locked. The new record is
        // closed here so that the reference below can find PART by name.
        cad::DocumentLock lock(cad::curDoc());
        cad::ObjectPtr<cad::BlockTable> table(cad::curDoc()->database()->blockTableId(), cad::OpenMode::ForWrite);
        auto* block = new cad::BlockTableRecord;
        block->setName("PART");
        ASSERT_EQ(table->add(block), cad::Es::eOk);
        block->close();
    }
    const cad::ObjectId reference = Append(
        std::make_unique<cad::BlockReference>(cad::Point3d(0, 0, 0), cad::curDoc()->database()->blockId("PART")), Bom("K1"));
    // The rows are the drawing, the K1 group and the reference.
    ASSERT_EQ(Rows(tree).size(), 3);
    At([&] { return tree->TopRow(0)->child(0); });
    tree->RunCommand(CColumnTree::ID_ERASE_BOM);
    EXPECT_EQ(IdOf(reference), "<none>");
    // Only the drawing row is left, counting 0.
    EXPECT_EQ(Rows(tree), QStringList({"dwg||0||"}));
}

// Chinese names as drafters type them into Modify BOM, in a drawing of Big5 or GBK (second
// bytes a backslash or a caret among them): the ID and the name hold 127 bytes of the drawing's
// code page, so 63 characters and one ASCII character more; the dialog opens with what the
// drawing holds, takes up to that, refuses the rest with a note, and every entity gets it whole.
struct DrawingCodePage {
    const char* codePage;
    const char* characters;
};

class ModifyBomInCodePage : public BomCommands, public ::testing::WithParamInterface<DrawingCodePage> {
protected:
    // Repeats the characters cyclically until count characters are built. For example, with
    // "區過管线", Chinese(6) is 區過管线區過.
    QString Chinese(int count) const
    {
        const QString unit = QString::fromUtf8(GetParam().characters);
        QString text;
        for (int i = 0; i < count; ++i)
            text += unit[i % unit.size()];
        return text;
    }
};

TEST_P(ModifyBomInCodePage, TheFieldsHoldWhatTheDrawingHoldsAndRefuseTheRest)
{
    cad::Database* db = cad::curDoc()->database();
    db->setDxfVersion("AC1015");
    db->setDwgCodePage(GetParam().codePage);
    CColumnTree* tree = Open();
    ASSERT_TRUE(tree);
    const cad::ObjectId first = Append(NewLine(), Bom("A1", "Pipe", "m"));
    const cad::ObjectId second = Append(NewLine(2), Bom("A1", "Pipe", "m"));
    // In these code pages each of these characters takes 2 bytes. The kept text stops where the
    // next character would pass 127 bytes. For example, "B", then 63 characters (126 bytes), gives
    // 127, so the typed "C" is refused.
    const struct {
        QString typed;
        QString kept;
        bool refused;
    } names[] = {
        {Chinese(42), Chinese(42), false},
        {Chinese(46), Chinese(46), false},
        {Chinese(60), Chinese(60), false},
        {Chinese(63), Chinese(63), false},                 // 126 bytes
        {Chinese(63) + "A", Chinese(63) + "A", false},     // 127 bytes: N
        {Chinese(64), Chinese(63), true},                  // 128 bytes: N + 1
        {"B" + Chinese(63) + "C", "B" + Chinese(63), true},
    };
    // The field label is translated and stripped of its ASCII and full-width colons, so that it
    // matches the label inside the expected note.
    const QString name =
        QCoreApplication::translate("CModifyBomDlg", "Name:").remove(u':').remove(QChar(0xFF1A)).trimmed();
    QString shown = "Pipe";
    for (const auto& n : names) {
        SCOPED_TRACE(n.typed.size());
        At([&] { return tree->TopRow(0)->child(0); });
        DialogScript script;
        script.Then<CModifyBomDlg>([&](CModifyBomDlg& d) {
            // The dialog opens with the name the entities hold, which is the name kept in the
            // previous round.
            EXPECT_EQ(d.NameEdit()->text(), shown);
            d.NameEdit()->clear();
            dialogtest::KeyClicks(d.NameEdit(), n.typed);
            EXPECT_EQ(d.NameEdit()->text(), n.kept);
            EXPECT_EQ(d.Note().isEmpty(), !n.refused) << d.Note().toStdString();
            if (n.refused) {
                // The note names the field and its limit of 127 bytes.
                EXPECT_EQ(d.Note(), g_messageTable.Format(MSG_TEXT_BEYOND_FIELD, name, "127"));
            }
            d.accept();
        });
        tree->RunCommand(CColumnTree::ID_MODIFY_BOM);
        EXPECT_EQ(NameOf(first), n.kept);
        EXPECT_EQ(NameOf(second), n.kept);
        // The next round expects the dialog to show this name.
        shown = n.kept;
    }
    // The memo holds 255 bytes: 127 characters and one ASCII character more.
    At([&] { return tree->TopRow(0)->child(0); });
    DialogScript script;
    script.Then<CModifyBomDlg>([&](CModifyBomDlg& d) {
        d.MemoEdit()->clear();
        dialogtest::KeyClicks(d.MemoEdit(), Chinese(127) + "AB");
        EXPECT_FALSE(d.Note().isEmpty());
        d.accept();
    });
    tree->RunCommand(CColumnTree::ID_MODIFY_BOM);
    EXPECT_EQ(MemoOf(first), Chinese(127) + "A");
    // No message box may appear through the whole sequence.
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
}

// One instance runs for a Big5 drawing and one for a GBK drawing, each with characters of its own
// code page.
INSTANTIATE_TEST_SUITE_P(BigFiveAndGbk, ModifyBomInCodePage,
                         ::testing::Values(DrawingCodePage{"ANSI_950", "許功蓋回英管線"},
                                           DrawingCodePage{"ANSI_936", "區過管线"}));

// Two groups whose names differ only in their last character, of one entity and of two, in an
// R2007 drawing (UTF-8) with names of 43 and 63 characters and in a Big5 drawing with 64: more
// bytes than a BOM field holds, as drawings keep them. They stay two rows counted 1 and 2; Modify
// BOM changing only the memo writes the name back whole; the estimation export writes each whole
// into its field (128 bytes of Big5 under Traditional Chinese), the quantity where it belongs.
TEST_F(BomCommands, LongNamesThatDifferAtTheirEndStayTwoGroups)
{
    // Sets the system language for the whole test; the export's field bytes use Big5 accordingly.
    const pipetest::SystemLanguage system("zh_TW.UTF-8");
    const struct {
        const char* version;
        const char* codePage;
        int characters;
    } drawings[] = {{"AC1032", "ANSI_1252", 43}, {"AC1032", "ANSI_1252", 63}, {"AC1015", "ANSI_950", 64}};
    CColumnTree* tree = Open();
    ASSERT_TRUE(tree);
    for (const auto& d : drawings) {
        SCOPED_TRACE(std::string(d.version) + " " + std::to_string(d.characters));
        cad::documentManager().closeAllDocuments();
        cad::Database* db = cad::documentManager().createNewDocument()->database();
        db->setDxfVersion(d.version);
        db->setDwgCodePage(d.codePage);
        ScanDrawingsForBom();  // as when a drawing opens
        // The base has one character fewer than the drawing's count, so the two names differ only
        // in their last character.
        const QString base = windowsrecord::Cycle(QStringLiteral("許功蓋回英"), d.characters - 1);
        const QString one = base + QStringLiteral("閥"), two = base + QStringLiteral("管");
        Append(NewLine(), Bom("A1", one.toUtf8().constData(), "m"));
        const cad::ObjectId second = Append(NewLine(2), Bom("A1", two.toUtf8().constData(), "m"));
        Append(NewLine(4), Bom("A1", two.toUtf8().constData(), "m"));
        // The group rows of this drawing (those of the drawings before may stay, closed).
        const auto groups = [&] {
            QStringList rows;
            for (const BomDrawingCount& drawing : tree->GetCounts())
                if (drawing.label == bomrows::DrawingLabel(cad::curDoc()->fileName()))
                    for (const BomGroupCount& group : drawing.groups)
                        rows << "  " + group.id + '|' + group.name + '|' + group.count + '|' + group.memo;
            rows.sort();
            return rows;
        };
        const auto sorted = [](QStringList rows) {
            rows.sort();
            return rows;
        };
        ASSERT_EQ(groups(), sorted({"  A1|" + one + "|1|m", "  A1|" + two + "|2|m"}));

        // Searches every drawing row, since rows of earlier drawings may remain. It picks the
        // group whose name column equals the second name.
        At([&]() -> QTreeWidgetItem* {
            for (int d = 0; d < tree->topLevelItemCount(); ++d)
                for (int i = 0; i < tree->topLevelItem(d)->childCount(); ++i)
                    if (CColumnTree::Row(tree->topLevelItem(d)->child(i))->GetColumnText(1) == two)
                        return tree->topLevelItem(d)->child(i);
            return nullptr;
        });
        DialogScript script;
        script.Then<CModifyBomDlg>([&](CModifyBomDlg& dialog) {
            EXPECT_EQ(dialog.NameEdit()->text(), two);
            EXPECT_EQ(dialog.Note(), "");
            dialog.MemoEdit()->setText("m2");
            dialog.accept();
        });
        tree->RunCommand(CColumnTree::ID_MODIFY_BOM);
        // The name comes back whole even though only the memo was edited.
        EXPECT_EQ(NameOf(second), two);
        EXPECT_EQ(MemoOf(second), "m2");
        EXPECT_EQ(groups(), sorted({"  A1|" + one + "|1|m", "  A1|" + two + "|2|m2"}));

        // The counts are taken after the edit, so the export sees the memo m2.
        const BomCounts counts = tree->GetCounts();
        const QString label = bomrows::DrawingLabel(cad::curDoc()->fileName());
        QStringList tooLong;
        const QList<QByteArray> lines = BomEstimateRecords({label}, counts, &tooLong).split('\n');
        ASSERT_EQ(lines.size(), 4);  // the drawing, the two groups, nothing after the last line end
        QList<QByteArray> names;
        for (const QByteArray& line : lines.mid(1, 2)) {
            // In each group record, bytes 128 to 255 hold the name and bytes 256 to 265 hold the
            // count, both padded and then trimmed here.
            ASSERT_EQ(line.size(), 539);
            names << (line.mid(256, 10).trimmed() + ' ' + line.mid(128, 128).trimmed());
        }
        // Sorting makes the check independent of the order in which the export writes the two
        // groups.
        std::sort(names.begin(), names.end());
        const auto big5 = [](const QString& text) { return windowsrecord::Encoded(text, os::CP_BIG5); };
        EXPECT_EQ(names, QList<QByteArray>({"1 " + big5(one), "2 " + big5(two)}));
        // Either result is accepted: no drawing reported as too long, or just this one.
        EXPECT_TRUE(tooLong.isEmpty() || tooLong == QStringList{label});
    }
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
}

TEST_F(BomCommands, TheMenuGreysWhatTheTreeCannotDo)
{
    CColumnTree* tree = Open();
    ASSERT_TRUE(tree);
    // Lists the texts of the enabled, non-separator actions. The menu is deleted here because
    // BuildContextMenu hands it to the caller.
    auto enabled = [](QMenu* menu) {
        QStringList on;
        for (QAction* a : menu->actions())
            if (!a->isSeparator() && a->isEnabled())
                on << a->text();
        delete menu;
        return on;
    };
    EXPECT_EQ(enabled(tree->BuildContextMenu()),
              QStringList({"Export Data To Text File", "Export Data To Estimate Software", "Export Data to DWG",
                           "Modify BOM", "Erase BOM", "Sub-Item", "Cancel"}));
    // In a General BOM window, Modify BOM and Erase BOM are greyed and Refresh BOM is enabled.
    page->Frame()->m_generalBom = 1;
    EXPECT_EQ(enabled(tree->BuildContextMenu()),
              QStringList({"Export Data To Text File", "Export Data To Estimate Software", "Export Data to DWG",
                           "Refresh BOM", "Sub-Item", "Cancel"}));
}

// The handler accepts a Sub-Item dialog if one opens. The command is run on a group row, then on
// an entity row, and the rows must not change.
TEST_F(BomCommands, SubItemOpensOnlyOnEntityRowsAndChangesNothing)
{
    CColumnTree* tree = Open();
    ASSERT_TRUE(tree);
    Append(NewLine(), Bom("A1"));
    const QStringList before = Rows(tree);
    DialogScript script;
    script.Then<CSubItemDlg>([](CSubItemDlg& d) { d.accept(); });
    At([&] { return tree->TopRow(0)->child(0); });
    tree->RunCommand(CColumnTree::ID_SUB_ITEM);  // a group row: no dialog
    At([&] { return tree->TopRow(0)->child(0)->child(0); });
    tree->RunCommand(CColumnTree::ID_SUB_ITEM);
    EXPECT_EQ(Rows(tree), before);
}

}  // namespace

namespace {

// A new document becomes current, yet Modify BOM must act on the line of the first drawing through
// that drawing's row.
TEST_F(BomCommands, ModifyBomReachesADrawingThatIsNotTheCurrentOne)
{
    CColumnTree* tree = Open();
    ASSERT_TRUE(tree);
    cad::Document* first = cad::curDoc();
    const cad::ObjectId line = Append(NewLine(), Bom("A1"));
    cad::Document* second = cad::documentManager().createNewDocument();
    ASSERT_NE(second, first);
    ASSERT_EQ(cad::curDoc(), second);
    ColumnTreeItem* drawing = tree->FindDrawingRowByLabel(bomrows::DrawingLabel(first->fileName()));
    ASSERT_TRUE(drawing);
    At([&] { return drawing->child(0)->child(0); });
    DialogScript script;
    script.Then<CModifyBomDlg>([](CModifyBomDlg& d) {
        d.IdEdit()->setText("B2");
        d.accept();
    });
    tree->RunCommand(CColumnTree::ID_MODIFY_BOM);
    EXPECT_EQ(IdOf(line), "B2");
    // The drawing row is looked up again after the edit, because the rows may be rebuilt by it.
    drawing = tree->FindDrawingRowByLabel(bomrows::DrawingLabel(first->fileName()));
    ASSERT_TRUE(drawing);
    ASSERT_EQ(drawing->childCount(), 1);
    EXPECT_EQ(drawing->child(0)->text(0), "B2");
    EXPECT_EQ(drawing->text(2), "1");
}

// Activating a group row lights that group's entities. Activating another row moves the light and
// leaves only that entity in HighlightList.
TEST_F(BomCommands, AClickOnAGroupHighlightsItsEntitiesAndAnotherClickMovesTheHighlight)
{
    CColumnTree* tree = Open();
    ASSERT_TRUE(tree);
    const cad::ObjectId a = Append(NewLine(), Bom("A1"));
    const cad::ObjectId b = Append(NewLine(2), Bom("B2"));
    auto lit = [](cad::ObjectId id) {
        cad::ObjectPtr<cad::Entity> e(id, cad::OpenMode::ForRead);
        return e && e->isHighlighted();
    };
    tree->ActivateRow(CColumnTree::Row(tree->TopRow(0)->child(0)));
    EXPECT_TRUE(lit(a));
    EXPECT_FALSE(lit(b));
    tree->expandAll();
    tree->ActivateRow(CColumnTree::Row(tree->TopRow(0)->child(1)->child(0)));
    EXPECT_FALSE(lit(a));
    EXPECT_TRUE(lit(b));
    EXPECT_EQ(tree->HighlightList(), QStringList({KeyOf(b)}));
    // A General BOM window whose counting is off highlights nothing.
    page->Frame()->m_generalBom = 1;
    // With counting set off this way, activating a row changes no highlight, so b stays lit from
    // before.
    g_genBomPageCount = -1000;
    tree->ActivateRow(CColumnTree::Row(tree->TopRow(0)->child(0)));
    EXPECT_TRUE(lit(b));
    EXPECT_FALSE(lit(a));
}

}  // namespace

namespace {

// Each language id is paired with the Refresh BOM menu text and the rule dialog's check box text
// expected after installing its translations.
TEST_F(BomCommands, TheMenuAndTheRuleDialogSpeakTheSystemsLanguage)
{
    CColumnTree* tree = Open();
    ASSERT_TRUE(tree);
    struct Case {
        uint16_t language;
        const char* refresh;
        const char* byBlock;
    };
    const Case cases[] = {{0x0404, "重新整理 BOM", "依圖塊名稱"}, {0x0804, "刷新 BOM", "按图块名称"}, {0x0409, "Refresh BOM", "By block name"}};
    for (const Case& c : cases) {
        ASSERT_TRUE(ui::installTranslations("TvTavelin", c.language));
        QMenu* menu = tree->BuildContextMenu();
        QStringList texts;
        for (QAction* a : menu->actions())
            texts << a->text();
        delete menu;
        EXPECT_TRUE(texts.contains(QString::fromUtf8(c.refresh))) << texts.join(u'|').toStdString();
        CGenBomRuleDlg dialog;
        EXPECT_EQ(dialog.ByBlockCheck()->text(), QString::fromUtf8(c.byBlock));
    }
}

}  // namespace

namespace {

TEST_F(BomCommands, AClickOnTheIndentSelectsTheRowWithoutHighlighting)
{
    CColumnTree* tree = Open();
    ASSERT_TRUE(tree);
    const cad::ObjectId line = Append(NewLine(), Bom("A1"));
    tree->expandAll();
    tree->resize(400, 300);
    tree->show();
    // Pending events are processed so the shown tree has laid out its rows before their rectangles
    // are read.
    QCoreApplication::processEvents();
    QTreeWidgetItem* entity = tree->TopRow(0)->child(0)->child(0);
    const QRect cell = tree->visualItemRect(entity);
    auto lit = [&] {
        cad::ObjectPtr<cad::Entity> e(line, cad::OpenMode::ForRead);
        return e && e->isHighlighted();
    };
    // A click 4 pixels left of the cell lands in the indent. It makes the row current but lights
    // nothing; a click 30 pixels inside the cell then lights the line.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, QPoint(cell.left() - 4, cell.center().y()));
    EXPECT_EQ(tree->currentItem(), entity);
    EXPECT_FALSE(lit());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, QPoint(cell.left() + 30, cell.center().y()));
    EXPECT_TRUE(lit());
}

}  // namespace

namespace {

TEST_F(BomCommands, ARightClickKeepsThePointItsCommandsActOn)
{
    CColumnTree* tree = Open();
    ASSERT_TRUE(tree);
    Append(NewLine(), Bom("A1"));
    tree->expandAll();
    tree->resize(400, 300);
    tree->show();
    QCoreApplication::processEvents();
    QTreeWidgetItem* group = tree->TopRow(0)->child(0);
    const QPoint point = tree->visualItemRect(group).center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, point, tree->viewport()->mapToGlobal(point));
    QCoreApplication::sendEvent(tree->viewport(), &event);
    // The event handler stores both the point and the row under it, and later commands use them.
    EXPECT_EQ(tree->ContextPoint(), point);
    EXPECT_EQ(tree->ContextRow(), group);
    // The handler leaves its menu as a child of the tree, so it is deleted here.
    qDeleteAll(tree->findChildren<QMenu*>());
}

}  // namespace
