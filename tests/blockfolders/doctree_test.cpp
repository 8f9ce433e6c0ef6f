// The Document Tree's list: the files of its folder with the pictures of their types, the cache
// files it writes, its commands on the files, and a double click that opens a file.
#include "blocklisttest.h"

#include "../support/dialogscript.h"
#include "bar/dialogs/fileexistdlg.h"
#include "bar/nodes/cliprecord.h"
#include "bar/texts/messagetable.h"
#include "blockfolders/docfilterdlg.h"
#include "blockfolders/doctreelistctrl.h"
#include "blockfolders/doctreewnd.h"
#include "cad/editor.h"
#include "ui/commandmenu.h"
#include "ui/shellicons.h"
#include "ui/translations.h"

#include <QAbstractItemView>
#include <QDesktopServices>
#include <QListView>
#include <QMenu>
#include <QPainter>
#include <QTest>

#include <fcntl.h>
#include <memory>
#include <unistd.h>

using namespace blocklisttest;
using dialogtest::DialogScript;
using dialogtest::FileAnswers;

namespace {

class DocFrame : public CDocTreeWnd {
public:
    explicit DocFrame(const QString& root) : CDocTreeWnd(0, QString(), nullptr)
    {
        SetRootPath(root);
        FillPanes();
        resize(300, 500);
        show();
    }
};

// Catches the addresses that a double click hands to the desktop.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    UrlCatcher() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "Open"); }
    ~UrlCatcher() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QList<QUrl> opened;
public slots:
    void Open(const QUrl& url) { opened << url; }
};

class DocTreeTest : public BlockListTest {
protected:
    void SetUp() override
    {
        BlockListTest::SetUp();
        QFile::remove(ClipRecordPath());
        ASSERT_TRUE(m_other.isValid());
    }
    CDocTreeListCtrl* MakeDocList()
    {
        m_frame = std::make_unique<DocFrame>(Folder());
        return m_frame->List();
    }
    QStringList DocNames() const
    {
        QStringList names;
        for (int i = 0; i < m_frame->List()->GetItemCount(); ++i)
            names << m_frame->List()->GetItemText(i);
        return names;
    }
    int DocItem(const QString& name) const
    {
        for (int i = 0; i < m_frame->List()->GetItemCount(); ++i)
            if (m_frame->List()->GetItemText(i) == name)
                return i;
        return -1;
    }
    QString Outside(const QString& name) const { return m_other.path() + u'/' + name; }
    void TearDown() override
    {
        m_frame.reset();
        BlockListTest::TearDown();
    }

    std::unique_ptr<DocFrame> m_frame;
    QTemporaryDir m_other;
};

// The picture a list holds for a type: the desktop's picture on the list's pale yellow.
QImage Expected(const QString& extension, int size)
{
    QPixmap picture(size, size);
    picture.fill(QColor(253, 249, 198));
    QPainter(&picture).drawPixmap(0, 0, ui::fileTypeIcon(extension, size));
    ui::ImageList list(size, size, ui::ILC_COLOR16);
    list.Add(picture);
    return list.Image(0);
}

}  // namespace

TEST_F(DocTreeTest, ListsFilesWithThePictureOfTheirTypeAndWritesTheCache)
{
    for (const char* name : {"a.txt", "b.pdf", "c.png", "Makefile", "d.zzz"})
        WriteBytes(File(name), "x");
    QDir().mkpath(File("sub"));
    CDocTreeListCtrl* list = MakeDocList();
    EXPECT_EQ(DocNames(), (QStringList{"a.txt", "b.pdf", "c.png", "d.zzz", "Makefile"}));
    EXPECT_TRUE(QFileInfo::exists(File("SImgList.imf")));
    EXPECT_TRUE(QFileInfo::exists(File("LImgList.imf")));
    EXPECT_FALSE(QFileInfo::exists(File("ListInfo.Flt")));
    EXPECT_EQ(list->SmallImages().GetImageCount(), 5);
    EXPECT_EQ(list->LargeImages().GetImageCount(), 5);
    // By the extension alone: a name without a full stop is of no known type.
    EXPECT_EQ(list->SmallImages().Image(list->GetItemImage(DocItem("Makefile"))), Expected(QString(), 16));
    EXPECT_EQ(list->LargeImages().Image(list->GetItemImage(DocItem("a.txt"))), Expected(".txt", 32));
    EXPECT_NE(Expected(".txt", 32), Expected(".png", 32));
    // The cache holds the lists as they are.
    ui::ImageList cached;
    ASSERT_TRUE(cached.Read(ReadBytes(File("LImgList.imf"))));
    EXPECT_EQ(cached.GetImageCount(), 5);
}

TEST_F(DocTreeTest, ACacheThatCannotBeWrittenIsPassedOverWithOneLine)
{
    WriteBytes(File("a.txt"), "x");
    QDir().mkpath(File("SImgList.imf/in the way"));
    cad::clearCommandLineText();
    MakeDocList();
    EXPECT_EQ(DocNames(), QStringList{"a.txt"});
    EXPECT_EQ(cad::commandLineText().count(g_messageTable.Format(MSG_QUICKVIEW_NOT_WRITTEN, Folder()).trimmed()), 1);
    EXPECT_FALSE(QFileInfo::exists(File("LImgList.imf")));
}

// A name that is not UTF-8 text (Big5 bytes from another system) would be listed garbled and then
// not be found: both lists leave it out with one printed line naming it.
TEST_F(DocTreeTest, NamesThatAreNotTextAreLeftOutWithOneLine)
{
    const QByteArray big5 = "\xB0\xA8\xB9"
                            "F.dwg";  // 馬達 in Big5
    WriteBytes(Folder() + QString::fromUtf8("閘閥.dwg"), TinyDrawing(7));
    const int fd = ::open((QFile::encodeName(Folder()) + big5).constData(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, TinyDrawing(7).constData(), size_t(TinyDrawing(7).size())), TinyDrawing(7).size());
    ::close(fd);
    const QString line = g_messageTable.Format(MSG_NAME_NOT_TEXT, Folder() + QStringLiteral("\\xB0\\xA8\\xB9F.dwg"));

    CDocTreeListCtrl* docs = MakeDocList();
    EXPECT_EQ(DocNames(), QStringList{QString::fromUtf8("閘閥.dwg")});
    qsizetype before = cad::commandLineText().count(line);
    EXPECT_GE(before, 1);
    docs->Rescan();
    EXPECT_EQ(cad::commandLineText().count(line), before + 1);  // one line a listing
    before = cad::commandLineText().count(line);
    CBlockListCtrl* blocks = MakeList();
    EXPECT_EQ(blocks->GetItemCount(), 1);
    EXPECT_EQ(blocks->GetItemText(0), QString::fromUtf8("閘閥"));
    EXPECT_EQ(cad::commandLineText().count(line), before + 1);
}

// The icon view wraps a name between its words only: a Chinese name that fits its narrow cell is
// not broken one character a line, as a Latin one is not broken inside a word; a word wider than
// the cell breaks between its characters rather than being cut. Whatever the system font: a Latin
// one draws Chinese characters in a taller font, and a label whose first line is the taller is
// still shown whole.
TEST_F(DocTreeTest, IconLabelsWrapBetweenWordsOnly)
{
    const struct {
        const char* name;
        int lines;  // 0: one when the name fits the cell's line, else two
    } rows[] = {
        {"閘", 1}, {"閘閥", 1}, {"閘閥 管線", 0}, {"三通管.txt", 0}, {"閘.dwg", 0},
    };
    for (const auto& r : rows)
        WriteBytes(File(QString::fromUtf8(r.name)), "x");
    CDocTreeListCtrl* list = MakeDocList();
    list->ShowReport(false);
    list->resize(400, 300);
    QListView* icons = list->findChild<QListView*>();
    ASSERT_NE(icons, nullptr);
    QCoreApplication::processEvents();
    const QImage shot = icons->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const int cellLine = icons->gridSize().width() - 6;  // less the text margins
    for (const auto& r : rows) {
        const QString name = QString::fromUtf8(r.name);
        SCOPED_TRACE(r.name);
        // The label's lines: the bands of dark ink below the picture, and the widest band's ink.
        const QRect cell = icons->visualRect(icons->model()->index(DocItem(name), 0)).intersected(shot.rect());
        int bands = 0, widest = 0;
        bool inBand = false;
        for (int y = cell.top() + icons->iconSize().height() + 2; y <= cell.bottom(); ++y) {
            int left = -1, right = -1;
            for (int x = cell.left(); x <= cell.right(); ++x)
                if (qGray(shot.pixel(x, y)) < 100) {
                    left = left < 0 ? x : left;
                    right = x;
                }
            if (left >= 0 && !inBand)
                ++bands;
            inBand = left >= 0;
            widest = std::max(widest, left < 0 ? 0 : right - left + 1);
        }
        const int width = icons->fontMetrics().horizontalAdvance(name);
        EXPECT_EQ(bands, r.lines ? r.lines : width <= cellLine ? 1 : 2);
        // Not cut short: as wide as the first word or as the cell's line.
        EXPECT_GE(widest, std::min(icons->fontMetrics().horizontalAdvance(name.section(u' ', 0, 0)), cellLine) - 4);
    }
}

TEST_F(DocTreeTest, FilterChoosesWhatIsListed)
{
    for (const char* name : {"a.txt", "b.doc", "c.txt"})
        WriteBytes(File(name), "x");
    CDocTreeListCtrl* list = MakeDocList();
    const struct {
        const char* label;
        const char* typed;  // null: Cancel
        const char* filter;
        QStringList names;
        int boxes;
    } steps[] = {
        {"a pattern", "*.txt", "*.txt", {"a.txt", "c.txt"}, 0},
        {"a comma is part of a name", "*.txt,*.doc", "*.txt,*.doc", {}, 0},
        {"a pattern reaching out of the folder", "../*", "*.txt,*.doc", {}, 1},
        {"cancel keeps the filter and lists again", nullptr, "*.txt,*.doc", {}, 0},
        // The caches deleted by the first pattern were not written again.
        {"empty: every file", "", "*.*", {"a.txt", "b.doc", "c.txt"}, 0},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.label);
        boxes.clear();
        DialogScript script;
        if (s.typed)
            script.Then<CDocFilterDlg>([&](CDocFilterDlg& d) {
                dialogtest::Type(d, "condition", s.typed);
                d.accept();
            });
        else
            script.ThenCancel<CDocFilterDlg>();
        list->OnCommand(CDocTreeListCtrl::ID_FILTER);
        EXPECT_EQ(list->GetFilter(), s.filter);
        EXPECT_EQ(DocNames(), s.names);
        EXPECT_EQ(boxes.size(), s.boxes);
    }
    // A refresh writes the caches; an empty pattern deletes nothing and lists them, "All" puts
    // in a pattern that deletes them.
    list->OnCommand(CDocTreeListCtrl::ID_REFRESH);
    {
        DialogScript script;
        script.Then<CDocFilterDlg>([](CDocFilterDlg& d) {
            dialogtest::Type(d, "condition", "");
            d.accept();
        });
        list->OnCommand(CDocTreeListCtrl::ID_FILTER);
    }
    EXPECT_EQ(DocNames(), (QStringList{"a.txt", "b.doc", "c.txt", "LImgList.imf", "SImgList.imf"}));
    DialogScript script;
    script.Then<CDocFilterDlg>([](CDocFilterDlg& d) {
        dialogtest::Click(d, "all");
        EXPECT_EQ(d.m_pattern, "*.*");
        d.accept();
    });
    list->OnCommand(CDocTreeListCtrl::ID_FILTER);
    EXPECT_EQ(DocNames(), (QStringList{"a.txt", "b.doc", "c.txt"}));
}

TEST_F(DocTreeTest, ImportStopsAtTwoThousandEntriesCountedAsTheSearchFindsThem)
{
    const QString kLimitText = QString::asprintf(g_messageTable.Get(197).toUtf8().constData(), 2000);
    // 1996 files and a folder, with "." and "..": 1999 entries.
    for (int i = 0; i < 1996; ++i)
        WriteBytes(File(QStringLiteral("f%1.txt").arg(i)), "");
    QDir().mkpath(File("sub"));
    CDocTreeListCtrl* list = MakeDocList();
    ASSERT_EQ(list->CountEntries(), 1999 + 2);  // and the two cache files
    QFile::remove(File("SImgList.imf"));
    QFile::remove(File("LImgList.imf"));
    ASSERT_EQ(list->CountEntries(), 1999);
    for (const char* name : {"x1.txt", "x2.txt", "x3.txt"})
        WriteBytes(Outside(name), "new");
    FileAnswers answers({Outside("x1.txt"), Outside("x2.txt"), Outside("x3.txt")});
    list->OnCommand(CDocTreeListCtrl::ID_IMPORT);
    EXPECT_EQ(boxes, (QStringList{kLimitText, g_messageTable.Get(208)}));
    EXPECT_TRUE(QFileInfo::exists(File("x1.txt")));
    EXPECT_TRUE(QFileInfo::exists(File("x2.txt")));
    EXPECT_FALSE(QFileInfo::exists(File("x3.txt")));
    EXPECT_EQ(list->GetItemCount(), 1998);
}

TEST_F(DocTreeTest, ImportAsksBeforeOverwritingAndYesToAllAnswersTheRest)
{
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
        WriteBytes(File(name), "old");
        WriteBytes(Outside(name), "new");
    }
    WriteBytes(Outside("d.txt"), "new");
    CDocTreeListCtrl* list = MakeDocList();
    FileAnswers answers({Outside("a.txt"), Outside("b.txt"), Outside("d.txt"), Outside("c.txt")});
    DialogScript script;
    script.Then<CFileExistDlg>([](CFileExistDlg& d) {
        EXPECT_EQ(d.GetText(), g_messageTable.Format(133, "a.txt"));
        dialogtest::Click(d, "yesToAll");
    });
    list->OnCommand(CDocTreeListCtrl::ID_IMPORT);
    for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt"})
        EXPECT_EQ(ReadBytes(File(name)), "new") << name;
    EXPECT_EQ(boxes, QStringList{g_messageTable.Get(208)});
    EXPECT_EQ(script.Opened(), 1);
}

TEST_F(DocTreeTest, DeleteCopyAndPaste)
{
    for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt"})
        WriteBytes(File(name), name);
    CDocTreeListCtrl* list = MakeDocList();
    for (const char* name : {"a.txt", "b.txt", "c.txt"})
        list->SetItemSelected(DocItem(name), true);
    list->OnCommand(CDocTreeListCtrl::ID_DELETE);
    EXPECT_EQ(DocNames(), QStringList{"d.txt"});
    EXPECT_TRUE(boxes.isEmpty());

    // Copy takes the first selected; Paste into its own folder asks once, and Yes leaves the file
    // as it is.
    WriteBytes(File("e.txt"), "e");
    list->Refresh();
    list->SetItemSelected(DocItem("d.txt"), true);
    list->SetItemSelected(DocItem("e.txt"), true);
    list->OnCommand(CDocTreeListCtrl::ID_COPY);
    ClipRecord record;
    ASSERT_TRUE(ReadClipRecord(record));
    EXPECT_STREQ(record.tag, "VTL_DOCLIST");
    EXPECT_STREQ(record.name, "d.txt");
    {
        DialogScript script;
        script.Then<CFileExistDlg>([](CFileExistDlg& d) { dialogtest::Click(d, "yes"); });
        list->OnCommand(CDocTreeListCtrl::ID_PASTE);
        EXPECT_EQ(script.Opened(), 1);
    }
    EXPECT_EQ(ReadBytes(File("d.txt")), "d.txt");

    // Into another folder: copied without a question.
    std::unique_ptr<DocFrame> other = std::make_unique<DocFrame>(m_other.path() + u'/');
    other->List()->OnCommand(CDocTreeListCtrl::ID_PASTE);
    EXPECT_EQ(ReadBytes(Outside("d.txt")), "d.txt");

    // A record whose name or file is not one Paste may take greys Paste and writes nothing.
    struct Case {
        const char* label;
        QString name;
        QString file;
    };
    QFile::link(File("d.txt"), Outside("link.txt"));
    const Case cases[] = {
        {"a name that climbs out", "..", File("d.txt")},
        {"a name with a slash", "a/b", File("d.txt")},
        {"a file that is gone", "gone.txt", File("gone.txt")},
        {"a link", "link.txt", Outside("link.txt")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ClipRecord bad;
        ASSERT_TRUE(MakeClipRecord(QStringLiteral("VTL_DOCLIST"), c.name, QString(), c.file, bad));
        ASSERT_TRUE(WriteClipRecord(bad));
        const QStringList before = QDir(m_other.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
        std::unique_ptr<QMenu> menu(other->List()->CreateContextMenu(nullptr));
        EXPECT_FALSE(ui::menuAction(*menu, CDocTreeListCtrl::ID_PASTE)->isEnabled());
        other->List()->OnCommand(CDocTreeListCtrl::ID_PASTE);
        EXPECT_EQ(QDir(m_other.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System), before);
    }
}

TEST_F(DocTreeTest, ARightClickShowsTheListsMenuInPlaceOfOneStillOpen)
{
    WriteBytes(File("a.txt"), "x");
    CDocTreeListCtrl* list = MakeDocList();
    QWidget* viewport = static_cast<QAbstractItemView*>(list->CurrentView())->viewport();
    const QPoint at = list->GetItemRect(0).center();
    QTest::mousePress(viewport, Qt::RightButton, {}, viewport->mapFrom(list, at));
    QTest::mousePress(viewport, Qt::RightButton, {}, viewport->mapFrom(list, at));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QList<QMenu*> menus = list->findChildren<QMenu*>();
    ASSERT_EQ(menus.size(), 1);
    EXPECT_EQ(menus[0]->objectName(), "menu393");
    EXPECT_TRUE(menus[0]->isVisible());
    EXPECT_EQ(list->LastRightClick(), at);
    menus[0]->close();
}

TEST_F(DocTreeTest, ADoubleClickOpensTheFirstSelectedFile)
{
    WriteBytes(File("a b.txt"), "x");
    CDocTreeListCtrl* list = MakeDocList();
    UrlCatcher catcher;
    QWidget* viewport = static_cast<QAbstractItemView*>(list->CurrentView())->viewport();
    const QPoint at = viewport->mapFrom(list, list->GetItemRect(0).center());
    QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
    ASSERT_EQ(catcher.opened.size(), 1);
    EXPECT_EQ(catcher.opened[0], QUrl::fromLocalFile(File("a b.txt")));
}

// Both lists' menus: their entries in order, with separators, in English and in Traditional
// Chinese, the entries every list has among each list's own.
TEST_F(DocTreeTest, TheListsMenusHoldTheirEntriesInOrderInTheSystemLanguage)
{
    auto texts = [](QMenu& menu) {
        QStringList shown;
        for (QAction* action : menu.actions())
            shown << (action->isSeparator() ? QStringLiteral("-") : action->text());
        return shown.join(u'|');
    };
    const struct {
        uint16_t language;
        const char* blockList;
        const char* docList;
    } cases[] = {
        {0x0409,
         "Switch To Small Icon|Switch To Largen Icon|Refersh|Filter Block|-|Import Block|Import selected entity|"
         "Convert Before R12 Old DWG |Delete Block|Copy|Paste|-|ReGenerate Default Large Icon|"
         "ReGenerate Default Small Icon|ReGenerate  Icon By Assign|-|Block BOM And Insert Setting|"
         "Default Folder Insert Setting|-|Remove BOM And Block Insert Setting|Remove Folder Insert Setting|"
         "Remove All BOM And Insert Block Setting|Cancel",
         "Switch To Small Icon|Switch To Largen Icon|Refersh|Filter Document|-|Import Document|Delete Document|Copy|"
         "Paste|-|Cancel"},
        {0x0404,
         "切換成小圖示|切換成大圖示|重新整理|篩選圖塊|-|匯入圖塊|匯入選取的圖元|轉換 R12 以前的舊 DWG |刪除圖塊|複製|貼上|-|"
         "重新產生預設大圖示|重新產生預設小圖示|依指定比例重新產生圖示|-|圖塊材料表與插入設定|資料夾預設插入設定|-|"
         "移除材料表與圖塊插入設定|移除資料夾插入設定|移除全部材料表與圖塊插入設定|取消",
         "切換成小圖示|切換成大圖示|重新整理|篩選文件|-|匯入文件|刪除文件|複製|貼上|-|取消"},
    };
    CBlockListCtrl* blocks = MakeList();
    CDocTreeListCtrl* documents = MakeDocList();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        ASSERT_TRUE(ui::installTranslations("TvTavelin", c.language));
        std::unique_ptr<QMenu> blockMenu(blocks->CreateContextMenu(nullptr));
        EXPECT_EQ(texts(*blockMenu), QString::fromUtf8(c.blockList));
        EXPECT_EQ(blockMenu->objectName(), "menu209");
        std::unique_ptr<QMenu> docMenu(documents->CreateContextMenu(nullptr));
        EXPECT_EQ(texts(*docMenu), QString::fromUtf8(c.docList));
        EXPECT_EQ(docMenu->objectName(), "menu393");
    }
    ui::installTranslations("TvTavelin", 0x0409);
}

#include "doctree_test.moc"
