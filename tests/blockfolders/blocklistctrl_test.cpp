// The Block List: what a folder of drawings shows, its quick-view cache, and its commands.
#include "blocklisttest.h"

#include "../bar/postrecorder.h"
#include "../support/dialogscript.h"
#include "bar/nodes/cliprecord.h"
#include "bar/texts/messagetable.h"
#include "blockfolders/blockinsertsettingdlg.h"
#include "ui/imagelist.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

using namespace blocklisttest;

namespace {

const InsertSetting kDoorSetting = Setting(1, 0, 0, 2.0, 1, 0.0, 1, "Door 900");
const InsertSetting kFolderSetting = Setting(0, 1, 1, 1.0, 0, 90.0, 0, "");

QAction* MenuAction(QMenu* menu, int id)
{
    for (QAction* action : menu->actions())
        if (action->data().toInt() == id)
            return action;
    return nullptr;
}

}  // namespace

TEST_F(BlockListTest, ListsTheFolderSortedWithPreviewsLabelsAndSettings)
{
    WriteDrawing(File("valve.dwg"), 2, 30);
    WriteDrawing(File("Door.DWG"), 1, 0);
    WriteDrawing(File("a.b.dwg"), 3, 10);
    // No readable preview: a drawing of release 12, and one whose preview area lies past its end.
    WriteBytes(File("old.dwg"), QByteArray("AC1009") + QByteArray(40, '\0'));
    WriteBytes(File("damaged.dwg"), QByteArray("AC1018\0\0\0\0\0\0\0\xFF\xFF\0\0", 17) + QByteArray(20, 'x'));
    QDir().mkpath(File("sub.dwg"));       // a folder is no drawing
    WriteBytes(File("notes.txt"), "x");  // the filter leaves it out
    ASSERT_TRUE(WriteInsertSettingFile(File("Door.bid"), kDoorSetting));
    WriteBom(File("Door.bom"), "D-900");
    ASSERT_TRUE(WriteInsertSettingFile(File(kFolderInsertSettingFile), kFolderSetting));
    ASSERT_TRUE(WriteInsertSettingFile(File("a.b.bid"), Setting(0, 0, 1, 1.0, 1, 0, 0, "dotted")));

    CBlockListCtrl* list = MakeList();
    EXPECT_FALSE(list->LoadedFromQuickView());
    EXPECT_EQ(Names(), QStringList({"a.b", "damaged", "Door", "old", "valve"}));
    EXPECT_TRUE(boxes.isEmpty());

    const struct {
        const char* name;
        QStringList columns;  // Def., BOM, Explode, Trim, Scale, Angle, Text, Script
    } rows[] = {
        {"Door", {"v", "v", "", "v", "2.000000", "u", "v", "Door 900"}},
        {"a.b", {"v", "", "", "", "u", "u", "", "dotted"}},
        {"valve", {"*", "", "v", "", "u", "90.000000", "", ""}},
    };
    for (const auto& row : rows)
        EXPECT_EQ(Columns(row.name), row.columns) << row.name;

    // Both lists hold a picture per item, at the same index, of their own sizes.
    ASSERT_EQ(list->SmallImages().GetImageCount(), 5);
    ASSERT_EQ(list->LargeImages().GetImageCount(), 5);
    EXPECT_EQ(list->SmallImages().ImageSize(), QSize(16, 15));
    EXPECT_EQ(list->LargeImages().ImageSize(), QSize(32, 32));
    for (int i = 0; i < list->GetItemCount(); ++i)
        EXPECT_EQ(list->GetItemImage(i), list->GetItemData(i));

    // The labels are framed pictures on white, one per release; previews are not framed.
    const QImage old = list->LargeImages().Image(list->GetItemImage(Item("old"))).convertToFormat(QImage::Format_RGB32);
    const QImage damaged = list->LargeImages().Image(list->GetItemImage(Item("damaged"))).convertToFormat(QImage::Format_RGB32);
    const QImage valve = list->LargeImages().Image(list->GetItemImage(Item("valve"))).convertToFormat(QImage::Format_RGB32);
    for (const QImage& label : {old, damaged}) {
        EXPECT_EQ(label.pixel(0, 0), qRgb(0, 0, 0));
        EXPECT_EQ(label.pixel(31, 31), qRgb(0, 0, 0));
        EXPECT_EQ(label.pixel(30, 30), qRgb(255, 255, 255));
    }
    EXPECT_NE(old, damaged);
    EXPECT_EQ(valve.pixel(0, 0), qRgb(255, 255, 255));
}

TEST_F(BlockListTest, WritesTheQuickViewFilesByteForByte)
{
    WriteDrawing(File("b.dwg"), 1, 0);
    WriteDrawing(File("a.dwg"), 2, 0);
    WriteDrawing(File("Kü=che.dwg"), 0, 20);
    CBlockListCtrl* list = MakeList();
    ASSERT_EQ(Names(), QStringList({"a", "b", "Kü=che"}));
    ASSERT_TRUE(list->WriteQuickView());

    // Scanned in name order, so the images are numbered as the names sort.
    EXPECT_EQ(ReadBytes(File("ListInfo.Flt")),
              QByteArray("// DWG List Quick View File\r\n// Pictures 32x32 16x15 scaled\r\n0=a\r\n1=b\r\n2=K\xC3\xBC=che\r\n"));
    for (const auto& [file, images] : {std::pair{"SImgList.imf", &list->SmallImages()}, std::pair{"LImgList.imf", &list->LargeImages()}}) {
        SCOPED_TRACE(file);
        const QByteArray bytes = ReadBytes(File(file));
        EXPECT_EQ(bytes, images->Write());
        EXPECT_EQ(bytes.left(8), QByteArray("IL\x01\x01\x03\x00\x04\x00", 8));  // 3 images in 4 slots
        EXPECT_EQ(bytes.mid(18, 2), QByteArray("\x10\x00", 2));                  // 16-bit colour, no mask
    }

    // An empty folder: the header line and two lists without images, trusted when read again.
    QTemporaryDir emptyDir;
    const QString empty = emptyDir.path() + u'/';
    CBlockListCtrl* none = MakeList(empty);
    ASSERT_TRUE(none->WriteQuickView());
    EXPECT_EQ(ReadBytes(empty + "ListInfo.Flt"), QByteArray("// DWG List Quick View File\r\n// Pictures 32x32 16x15 scaled\r\n"));
    none->LoadFolder();
    EXPECT_TRUE(none->LoadedFromQuickView());
    EXPECT_EQ(none->GetItemCount(), 0);
}

TEST_F(BlockListTest, TrustsTheQuickViewByItsCounts)
{
    WriteDrawing(File("a.dwg"), 1, 0);
    WriteDrawing(File("b.dwg"), 2, 0);
    WriteBom(File("b.bom"), "B");
    MakeList()->WriteQuickView();
    const QByteArray small = ReadBytes(File("SImgList.imf"));
    const QByteArray large = ReadBytes(File("LImgList.imf"));
    WriteDrawing(File("c.dwg"), 3, 0);  // added behind the cache's back

    struct Case {
        const char* label;
        QByteArray info;
        QByteArray smallList;
        bool trusted;
        QStringList names;
    };
    const QByteArray head("// DWG List Quick View File\r\n");
    const Case cases[] = {
        {"consistent, if stale", head + "0=a\r\n1=b\r\n", small, true, {"a", "b"}},
        {"comments and lines without '=' do not count", head + "// x=y\r\nnothing\r\n1=a=b\r\n0=z\r\n", small, true, {"a=b", "z"}},
        {"one entry more than the images", head + "0=a\r\n1=b\r\n2=c\r\n", small, false, {"a", "b", "c"}},
        {"one entry less", head + "0=a\r\n", small, false, {"a", "b", "c"}},
        {"an image list that is no image list", head + "0=a\r\n1=b\r\n", QByteArray("garbage"), false, {"a", "b", "c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        WriteBytes(File("ListInfo.Flt"), c.info);
        WriteBytes(File("SImgList.imf"), c.smallList);
        WriteBytes(File("LImgList.imf"), large);
        CBlockListCtrl* list = MakeList();
        EXPECT_EQ(list->LoadedFromQuickView(), c.trusted);
        EXPECT_EQ(Names(), c.names);
        // Columns come from the files beside the drawings either way.
        EXPECT_EQ(list->GetItemText(Item("b"), CBlockListCtrl::kColBom), Item("b") < 0 ? "" : "v");
    }
    // The index of a line is taken as it stands.
    WriteBytes(File("ListInfo.Flt"), head + "1=a=b\r\n0=z\r\n");
    WriteBytes(File("SImgList.imf"), small);
    CBlockListCtrl* list = MakeList();
    EXPECT_EQ(list->GetItemImage(Item("a=b")), 1);

    // Without the large list, or with another filter, the folder is scanned.
    QFile::remove(File("LImgList.imf"));
    EXPECT_FALSE(MakeList()->LoadedFromQuickView());
    WriteBytes(File("LImgList.imf"), large);
    list = MakeList();
    ASSERT_TRUE(list->LoadedFromQuickView());
    list->SetFilter("a*.dwg");
    list->LoadFolder();
    EXPECT_FALSE(list->LoadedFromQuickView());
    EXPECT_EQ(Names(), QStringList({"a"}));
}

// A Block Tree over the same folder writes the cache with the pictures it makes (its own sizes,
// cut or scaled): the Block List reads only pictures made as it makes them, and otherwise scans the
// folder into pictures of its own sizes, which a Refresh then keeps.
TEST_F(BlockListTest, ReadsOnlyACacheOfPicturesMadeAsItMakesThem)
{
    WriteDrawing(File("a.dwg"), 1, 40);
    WriteDrawing(File("b.dwg"), 3, 0);
    // The pictures a scan of the list makes.
    CBlockListCtrl* list = MakeList();
    ASSERT_FALSE(list->LoadedFromQuickView());
    const QImage ownLarge = list->LargeImages().Pixmap(0).toImage();
    const QImage ownSmall = list->SmallImages().Pixmap(0).toImage();

    const struct {
        const char* writer;
        QSize large;
        int cut;
        bool trusted;
    } cases[] = {
        {"a tree of 50 x 50 cut pictures", {50, 50}, 1, false},
        {"a tree of the list's sizes, cut", {32, 32}, 1, false},
        {"a list of the same kind", {32, 32}, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.writer);
        CBlockListCtrl writer(0, QString(), nullptr);
        writer.SetFolderPath(Folder());
        writer.SetImageSizes(c.large.width(), c.large.height(), 16, 15);
        writer.SetCutImg(c.cut);
        writer.OnCreate();
        ASSERT_TRUE(writer.WriteQuickView());

        list = MakeList();
        EXPECT_EQ(list->LoadedFromQuickView(), c.trusted);
        EXPECT_EQ(Names(), QStringList({"a", "b"}));
        EXPECT_EQ(list->LargeImages().ImageSize(), QSize(32, 32));
        EXPECT_EQ(list->LargeImages().Pixmap(0).toImage(), ownLarge);
        EXPECT_EQ(list->SmallImages().Pixmap(0).toImage(), ownSmall);
        // Refresh: deleted, scanned and written again with the list's pictures.
        list->DeleteQuickView();
        list->LoadFolder();
        ASSERT_TRUE(list->WriteQuickView());
        list->LoadFolder();
        EXPECT_TRUE(list->LoadedFromQuickView());
        EXPECT_EQ(list->LargeImages().Pixmap(0).toImage(), ownLarge);
    }

    // A cache written before the pictures were named in it is read by its sizes alone.
    const QByteArray info = ReadBytes(File("ListInfo.Flt"));
    WriteBytes(File("ListInfo.Flt"), QByteArray(info).replace("// Pictures 32x32 16x15 scaled\r\n", ""));
    EXPECT_TRUE(MakeList()->LoadedFromQuickView());
}

TEST_F(BlockListTest, ACacheThatCannotBeWrittenLeavesNoCacheAndOneLine)
{
    WriteDrawing(File("a.dwg"), 1, 0);
    CBlockListCtrl* list = MakeList();
    ASSERT_TRUE(list->WriteQuickView());
    // A folder in the way of the list information: the image lists written first go again.
    QFile::remove(File("ListInfo.Flt"));
    QDir().mkpath(File("ListInfo.Flt"));
    cad::clearCommandLineText();
    EXPECT_FALSE(list->WriteQuickView());
    EXPECT_FALSE(QFileInfo::exists(File("SImgList.imf")));
    EXPECT_FALSE(QFileInfo::exists(File("LImgList.imf")));
    EXPECT_EQ(cad::commandLineText().count(QStringLiteral("\n")), 1) << cad::commandLineText().toStdString();
    EXPECT_TRUE(cad::commandLineText().contains(Folder()));

    // The command that wrote it still finishes.
    boxes.clear();
    list->OnCommand(CBlockListCtrl::ID_REFRESH);
    EXPECT_EQ(boxes, QStringList({g_messageTable.Get(138)}));
    EXPECT_EQ(Names(), QStringList({"a"}));
}

TEST_F(BlockListTest, ShowsAtMost2000Drawings)
{
    const QString kLimitText = QString::asprintf(g_messageTable.Get(135).toUtf8().constData(), 2000);
    const QByteArray drawing = TinyDrawing(7);
    for (int i = 0; i < 2001; ++i)
        WriteBytes(File(QString::asprintf("d%04d.dwg", i)), drawing);
    CBlockListCtrl* list = MakeList();
    EXPECT_EQ(list->GetItemCount(), 2000);
    EXPECT_EQ(boxes, QStringList({kLimitText}));
    EXPECT_EQ(list->GetItemText(1999), "d1999");

    // Exactly 2000: no message.
    QFile::remove(File("d2000.dwg"));
    boxes.clear();
    list->LoadFolder();
    EXPECT_EQ(list->GetItemCount(), 2000);
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(BlockListTest, FilterPatterns)
{
    const struct {
        const char* pattern;
        const char* filter;  // empty: refused
    } cases[] = {
        {"", "*.dwg"},
        {"A", "A*.dwg"},
        {"abcd", "abcd*.dwg"},
        {"abc.dwg", "abc.dwg"},
        {"abc.DWG", "abc.DWG"},
        {"A??.dwg", "A??.dwg"},
        {"valves", "valves*.dwg"},
        {"../x", ""},
        {"sub/a*.dwg", ""},
        {"sub\\a*.dwg", ""},
        {"a..b", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CBlockListCtrl::FilterFromPattern(QString::fromUtf8(c.pattern)), QString::fromUtf8(c.filter)) << c.pattern;
}

TEST_F(BlockListTest, DeleteRemovesOnlyTheSelectedDrawings)
{
    for (const char* name : {"a", "b", "c"})
        WriteDrawing(File(QString(name) + ".dwg"), 1, 0);
    ASSERT_TRUE(WriteInsertSettingFile(File("b.bid"), kDoorSetting));
    WriteBom(File("b.bom"), "B");
    CBlockListCtrl* list = MakeList();

    list->OnCommand(CBlockListCtrl::ID_DELETE_BLOCK);  // nothing selected
    EXPECT_EQ(Names(), QStringList({"a", "b", "c"}));
    EXPECT_TRUE(boxes.isEmpty());

    list->SetItemSelected(Item("a"), true);
    list->SetItemSelected(Item("b"), true);
    list->OnCommand(CBlockListCtrl::ID_DELETE_BLOCK);
    EXPECT_EQ(Names(), QStringList({"c"}));
    EXPECT_EQ(boxes, QStringList({g_messageTable.Get(140)}));
    EXPECT_TRUE(QFileInfo::exists(File("b.bid")));
    EXPECT_TRUE(QFileInfo::exists(File("b.bom")));
    EXPECT_EQ(ReadBytes(File("ListInfo.Flt")), QByteArray("// DWG List Quick View File\r\n// Pictures 32x32 16x15 scaled\r\n0=c\r\n"));  // scanned anew
}

TEST_F(BlockListTest, RemovingSettingsAsksPerFile)
{
    for (const char* name : {"a", "b", "c"})
        WriteDrawing(File(QString(name) + ".dwg"), 1, 0);
    ASSERT_TRUE(WriteInsertSettingFile(File("a.bid"), kDoorSetting));
    WriteBom(File("a.bom"), "A");
    WriteBom(File("b.bom"), "B");
    ASSERT_TRUE(WriteInsertSettingFile(File(kFolderInsertSettingFile), kFolderSetting));
    CBlockListCtrl* list = MakeList();
    list->WriteQuickView();

    // A block with only a .bom: only the BOM question, and its column stays as it was.
    list->SetItemSelected(Item("b"), true);
    answers = {ui::IDYES};
    list->OnCommand(CBlockListCtrl::ID_REMOVE_BLOCK_SETTING);
    EXPECT_EQ(boxes, QStringList({QString(g_messageTable.Get(151)).replace("%s", "b")}));
    EXPECT_FALSE(QFileInfo::exists(File("b.bom")));
    EXPECT_EQ(Columns("b").at(1), "v");
    list->SetItemSelected(Item("b"), false);

    // Its .bid deleted, a block shows the folder default; the cache is gone and not written.
    boxes.clear();
    list->SetItemSelected(Item("a"), true);
    answers = {ui::IDYES, ui::IDNO};
    list->OnCommand(CBlockListCtrl::ID_REMOVE_BLOCK_SETTING);
    EXPECT_EQ(boxes.size(), 2);
    EXPECT_TRUE(QFileInfo::exists(File("a.bom")));
    EXPECT_EQ(Columns("a").mid(0, 3), QStringList({"*", "v", "v"}));
    EXPECT_FALSE(QFileInfo::exists(File("ListInfo.Flt")));

    // The folder default: every block without its own settings shows nothing then.
    boxes.clear();
    answers = {ui::IDYES};
    list->OnCommand(CBlockListCtrl::ID_REMOVE_FOLDER_SETTING);
    EXPECT_FALSE(QFileInfo::exists(File(kFolderInsertSettingFile)));
    for (const char* name : {"a", "b", "c"})
        EXPECT_EQ(Columns(name).at(0), "") << name;
    list->OnCommand(CBlockListCtrl::ID_REMOVE_FOLDER_SETTING);  // no file: no question
    EXPECT_EQ(boxes.size(), 1);

    // All of them, the folder default included; the two questions each have their say.
    ASSERT_TRUE(WriteInsertSettingFile(File("c.bid"), kDoorSetting));
    ASSERT_TRUE(WriteInsertSettingFile(File(kFolderInsertSettingFile), kFolderSetting));
    answers = {ui::IDYES, ui::IDNO};
    list->OnCommand(CBlockListCtrl::ID_REMOVE_ALL_SETTING);
    EXPECT_FALSE(QFileInfo::exists(File("c.bid")));
    EXPECT_FALSE(QFileInfo::exists(File(kFolderInsertSettingFile)));
    EXPECT_TRUE(QFileInfo::exists(File("a.bom")));
}

TEST_F(BlockListTest, SettingsCommandsOpenTheDialogOnTheRightFilesAndShowWhatItWrote)
{
    for (const char* name : {"a", "b"})
        WriteDrawing(File(QString(name) + ".dwg"), 1, 0);
    CBlockListCtrl* list = MakeList();
    using dialogtest::DialogScript;

    // A selected block: its own .bid and .bom; the columns show what OK wrote.
    list->SetItemSelected(Item("a"), true);
    {
        DialogScript script;
        script.Then<CBlockInsertSettingDlg>([&](CBlockInsertSettingDlg& dialog) {
            EXPECT_EQ(dialog.m_blockName, "a");
            EXPECT_EQ(dialog.m_bidPath, File("a.bid"));
            EXPECT_EQ(dialog.m_bomPath, File("a.bom"));
            dialog.findChild<QCheckBox*>("trimCheck")->setChecked(true);
            dialog.findChild<QCheckBox*>("bomCheck")->click();
            dialog.findChild<QLineEdit*>("idEdit")->setText("A1");
            dialog.accept();
        });
        list->OnCommand(CBlockListCtrl::ID_BLOCK_SETTING);
    }
    EXPECT_TRUE(QFileInfo::exists(File("a.bid")));
    EXPECT_EQ(Columns("a").mid(0, 4), QStringList({"v", "v", "", "v"}));
    list->SetItemSelected(Item("a"), false);

    // Nowhere near an item: the folder default, with no BOM record; on OK every block without
    // settings of its own shows it, on Cancel nothing changes.
    for (QAbstractItemView* view : list->findChildren<QAbstractItemView*>()) {
        if (!view->isVisible())
            continue;
        QWidget* viewport = view->viewport();
        QTest::mousePress(viewport, Qt::RightButton, {}, QPoint(viewport->width() - 2, viewport->height() - 2));
    }
    if (QWidget* menu = QApplication::activePopupWidget())
        menu->close();
    {
        DialogScript script;
        script.ThenCancel<CBlockInsertSettingDlg>();
        script.Then<CBlockInsertSettingDlg>([&](CBlockInsertSettingDlg& dialog) {
            EXPECT_EQ(dialog.m_blockName, g_messageTable.Get(144));
            EXPECT_EQ(dialog.m_bidPath, File(kFolderInsertSettingFile));
            EXPECT_TRUE(dialog.m_bomPath.isEmpty());
            dialog.findChild<QCheckBox*>("explodeCheck")->setChecked(true);
            dialog.accept();
        });
        list->OnCommand(CBlockListCtrl::ID_BLOCK_SETTING);
        EXPECT_EQ(Columns("b").at(0), "");
        list->OnCommand(CBlockListCtrl::ID_FOLDER_SETTING);
    }
    EXPECT_EQ(Columns("b").mid(0, 3), QStringList({"*", "", "v"}));
    EXPECT_EQ(Columns("a").at(0), "v");
}

TEST_F(BlockListTest, TheMenuOffersWhatTheListCanDo)
{
    WriteDrawing(File("a.dwg"), 1, 0);
    CBlockListCtrl* list = MakeList();
    const struct {
        const char* label;
        const char* tag;  // of the clip record; null: the record holds no file
        bool select;
        bool paste;
        bool copy;
    } cases[] = {
        {"block record", "VTL_BLKLIST", false, true, false},
        {"tag in another case", "vtl_BlkList", true, true, true},
        {"another kind", "VTL_DOCLIST", true, false, true},
        {"no record", nullptr, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        QFile::remove(ClipRecordPath());
        ClipRecord record;
        if (c.tag) {
            ASSERT_TRUE(MakeClipRecord(c.tag, "x", "", "/tmp/x.dwg", record));
            ASSERT_TRUE(WriteClipRecord(record));
        }
        list->SetItemSelected(0, c.select);
        std::unique_ptr<QMenu> menu(list->CreateContextMenu(nullptr));
        EXPECT_EQ(MenuAction(menu.get(), CBlockListCtrl::ID_PASTE)->isEnabled(), c.paste);
        EXPECT_EQ(MenuAction(menu.get(), CBlockListCtrl::ID_COPY)->isEnabled(), c.copy);
        EXPECT_TRUE(MenuAction(menu.get(), CBlockListCtrl::ID_SMALL_ICON)->isChecked());
        EXPECT_FALSE(MenuAction(menu.get(), CBlockListCtrl::ID_LARGE_ICON)->isChecked());
    }

    // Copy puts the first selected drawing on the clip record.
    list->SetItemSelected(0, true);
    list->OnCommand(CBlockListCtrl::ID_COPY);
    ClipRecord record;
    ASSERT_TRUE(ReadClipRecord(record));
    QString tag, name, folder;
    ASSERT_TRUE(ClipFieldText(record.tag, tag) && ClipFieldText(record.name, name) && ClipFieldText(record.folder, folder));
    EXPECT_EQ(tag, "VTL_BLKLIST");
    EXPECT_EQ(name, "a");
    EXPECT_EQ(folder, File("a.dwg"));
}

TEST_F(BlockListTest, ThePreviewScriptOpensZoomsSavesAndClosesEachDrawing)
{
    for (const char* name : {"a", "b", "c", "quote\"d"})
        WriteDrawing(File(QString(name) + ".dwg"), 1, 0);
    CBlockListCtrl* list = MakeList();
    ASSERT_EQ(Names(), QStringList({"a", "b", "c", "quote\"d"}));
    auto lines = [&](const QString& name, const char* zoom) {
        const QByteArray path = '"' + File(name + ".dwg").toUtf8() + '"';
        return "_.open\r\n" + path + "\r\n_.Zoom\r\nE\r\n_.Zoom\r\n" + zoom + "\r\n_.save\r\n" + path + "\r\n_.close\r\n";
    };

    // Two selected: their 18 lines; Cancel leaves the script on the disk and runs nothing.
    PostRecorder recorder;
    list->SetItemSelected(Item("c"), true);
    list->SetItemSelected(Item("a"), true);
    answers = {ui::IDCANCEL};
    list->WritePreviewScript(0.07);
    EXPECT_EQ(ReadBytes(File("blkDwg.scr")), lines("a", "0.07x") + lines("c", "0.07x"));
    EXPECT_EQ(boxes, QStringList({g_messageTable.Get(142)}));
    EXPECT_TRUE(recorder.posts.isEmpty());

    // None selected: every drawing, but the one whose name would end a script line early.
    list->SetItemSelected(Item("a"), false);
    list->SetItemSelected(Item("c"), false);
    cad::clearCommandLineText();
    answers = {ui::IDCANCEL};
    list->WritePreviewScript(0.35);
    EXPECT_EQ(ReadBytes(File("blkDwg.scr")), lines("a", "0.35x") + lines("b", "0.35x") + lines("c", "0.35x"));
    EXPECT_TRUE(cad::commandLineText().contains(File("quote\"d.dwg"))) << cad::commandLineText().toStdString();

    // OK runs it through the host's script command.
    answers = {ui::IDOK};
    list->WritePreviewScript(0.12);
    ASSERT_FALSE(recorder.posts.isEmpty());
    EXPECT_EQ(recorder.posts.first(), QString(QChar(30)).repeated(3) + "(progn (command \"_.script\" \"" + File("blkDwg.scr") + "\") (princ))\n");

    // The tidying takes the script and the backups, nothing else.
    WriteBytes(File("a.bak"), "x");
    WriteBytes(File("keep.BAK.txt"), "x");
    list->DeleteScratchFiles();
    EXPECT_FALSE(QFileInfo::exists(File("blkDwg.scr")));
    EXPECT_FALSE(QFileInfo::exists(File("a.bak")));
    EXPECT_TRUE(QFileInfo::exists(File("keep.BAK.txt")));
    EXPECT_TRUE(QFileInfo::exists(File("a.dwg")));
}
