// The icon editor's run, as the bar starts it: the command line, the main dialog driven by QTest
// (colour picked in the popup, pen and filled rectangle from the tool bar, Open, OK, Cancel) and
// the bitmap written, or left alone, at the end.
#include "iconeditor/app/pixmerlapp.h"
#include "iconeditor/app/pnticoneditdlg.h"
#include "iconeditor/controls/iconbutton.h"
#include "iconeditor/paint/pntctrl.h"
#include "iconeditor/toolbar/pnttoolbar.h"
#include "os/language.h"
#include "os/paths.h"
#include "ui/bmpreader.h"
#include "ui/execdialog.h"
#include "ui/filedialogs.h"
#include "ui/messagebox.h"
#include "ui/translations.h"

#include "../support/bmpbuilder.h"
#include "workfolder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>

#include <functional>

namespace {

// The colour the pen should hold after PickRed, and the colour expected where the red strokes
// land.
constexpr COLORREF kMerlRed = RGB(255, 0, 0);

// An unreadable or missing file gives an empty array, so a missing file reads as size 0.
QByteArray Bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The colour of a pixel of a bitmap file, read by the system's bitmap reader (the bar's too).
QRgb PixelOf(const QString& path, int x, int y)
{
    // The alpha byte is masked off so the result compares with 0xRRGGBB constants. The value
    // returned on a read failure has bits above the low 24, so it can never equal a masked pixel.
    const ui::BmpResult read = ui::readBmpFile(path);
    return read.ok() ? read.bmp.image.pixel(x, y) & 0xFFFFFF : 0xDEADBEEF;
}

// A bitmap file of one colour, 8 bits a pixel.
QByteArray Plain8(int w, int h, QRgb colour)
{
    // All 256 table entries are white except index 1, and every pixel uses index 1, so the whole
    // image shows `colour`.
    bmptest::Spec s;
    s.width = w;
    s.height = h;
    s.table = QList<QRgb>(256, qRgb(255, 255, 255));
    s.table[1] = colour;
    s.bits = bmptest::rows(w, h, 8, [](int, int) { return 1u; });
    return bmptest::fileOf(s);
}

// An RLE8 bitmap: row y (from the top) in colour y % 2 + 1 of the table.
QByteArray Rle8(int w, int h)
{
    // Each stored row is one RLE8 run of w pixels followed by an end-of-line marker, and the data
    // ends with an end-of-bitmap marker. Rows are written bottom row first, so r = 0 is y = 14
    // when h is 15. The top row, y = 0, gets index 1 (blue) and y = 1 gets index 2 (green).
    // sizeImage is the real byte count of the encoded data.
    bmptest::Spec s;
    s.width = w;
    s.height = h;
    s.bitCount = 8;
    s.compression = ui::BI_RLE8;
    s.table = QList<QRgb>(256, qRgb(255, 255, 255));
    s.table[1] = qRgb(0, 0, 255);
    s.table[2] = qRgb(0, 128, 0);
    for (int r = 0; r < h; ++r) {
        const int y = h - 1 - r;
        s.bits.append(char(w)).append(char(y % 2 + 1)).append('\0').append('\0');
    }
    s.bits.append('\0').append(char(1));
    s.sizeImage = uint32_t(s.bits.size());
    return bmptest::fileOf(s);
}

// Sends a move with no button held straight to the widget, without going through the window
// system.
void HoverAt(QWidget* w, QPoint pos)
{
    QMouseEvent move(QEvent::MouseMove, pos, w->mapToGlobal(pos), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
}

class PixmerlTest : public testing::Test {
protected:
    // Every message box is answered OK and its text recorded, so tests can check which messages a
    // run showed, or that it showed none.
    void SetUp() override
    {
        ui::setMessageBoxAnswerer([this](const ui::MessageBoxRequest& r) {
            messages.append(r.text);
            return ui::IDOK;
        });
    }
    // All three answerers and the dialog hook are cleared, so a later test is not served by
    // lambdas from this one, which capture `this`.
    void TearDown() override
    {
        ui::setDialogHook({});
        ui::setMessageBoxAnswerer({});
        ui::setFileDialogAnswerer({});
        // A run takes the system's language; the other tests read the English texts.
        ui::installTranslations(QStringLiteral("Pixmerl"), os::LANG_ENGLISH_US);
    }

    // Runs the editor on the command line with `act` answering its dialog.
    int Run(const QStringList& arguments, const std::function<void(CPntIconEditDlg&)>& act)
    {
        // The hook acts on the dialog the editor shows. Because of the reference dynamic_cast, any
        // other dialog type throws std::bad_cast. "Pixmerl.exe" fills the program-name slot ahead
        // of the arguments, and Run's return value is the exit code.
        ui::setDialogHook([act](QDialog& d) { act(dynamic_cast<CPntIconEditDlg&>(d)); });
        return CPixmerlApp().Run(QStringList{"Pixmerl.exe"} + arguments);
    }
    static void Press(CPntIconEditDlg& dlg, int id) { QTest::mouseClick(dlg.Button(id), Qt::LeftButton); }
    // The toolbar button is found from its command id through its index, then clicked at the
    // centre of its item rectangle.
    static void Tool(CPntIconEditDlg& dlg, unsigned id)
    {
        CPntToolBar* bar = dlg.ToolBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->GetItemRect(bar->CommandToIndex(id)).center());
    }
    static QPoint At(CPntCtrl* ctrl, int x, int y) { return ctrl->ImageToClient(QPoint(x, y)) + QPoint(3, 3); }
    // Press, one move and release at image pixels. When `from` equals `to` this is a single click
    // on one pixel.
    static void Draw(CPntIconEditDlg& dlg, QPoint from, QPoint to)
    {
        CPntCtrl* ctrl = dlg.PaintControl();
        QTest::mousePress(ctrl->viewport(), Qt::LeftButton, {}, At(ctrl, from.x(), from.y()));
        QTest::mouseMove(ctrl->viewport(), At(ctrl, to.x(), to.y()));
        QTest::mouseRelease(ctrl->viewport(), Qt::LeftButton, {}, At(ctrl, to.x(), to.y()));
    }
    // Red from the foreground picker's popup: its arrow, then the cell (the 17th of 40).
    static void PickRed(CPntIconEditDlg& dlg)
    {
        // Pressing on the arrow opens the popup. If no popup is there, ASSERT_NE leaves only this
        // helper, not the test.
        CColourPicker* picker = dlg.ToolBar()->Foreground();
        QTest::mousePress(picker, Qt::LeftButton, {}, picker->ArrowRect().center());
        CCoolComboPopup* popup = picker->GetPopup();
        ASSERT_NE(popup, nullptr);
        const QPoint red = popup->CellRect(16).center();
        HoverAt(popup, red);
        QTest::mouseClick(popup, Qt::LeftButton, {}, red);
    }

    QStringList messages;
};

// The cases show how the line splits. Width, then height, are taken only when further text follows
// each, so "32" is all path and "32 15" gives a height of 0 and the path "15". Digits are read up
// to the first non-digit, and quotes stay in the path. A leading blank makes the width 0 and
// shifts "16" into the height.
TEST(PixmerlCommandLine, WidthHeightAndTheRestAsThePath)
{
    struct Case {
        const char* text;
        int width, height;
        const char* path;
    };
    const Case cases[] = {
        {"16 15 /icons/my icons/a b.bmp", 16, 15, "/icons/my icons/a b.bmp"},
        {"32", 0, 0, "32"},
        {"32 15", 32, 0, "15"},
        {"0 0 /new.bmp", 0, 0, "/new.bmp"},
        {"16x 015 \"/q.bmp\"", 16, 15, "\"/q.bmp\""},
        {" 16 15 /a.bmp", 0, 16, "15 /a.bmp"},
        {"", 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const CPixmerlApp::CommandLine line = CPixmerlApp::ParseCommandLine(QString::fromUtf8(c.text));
        EXPECT_EQ(line.width, c.width);
        EXPECT_EQ(line.height, c.height);
        EXPECT_EQ(line.path, QString::fromUtf8(c.path));
    }
}

// Picks red, sets one pen pixel at (2, 3), then a filled rectangle from (6, 6) to (12, 11), and
// presses OK. The size 1318 is 14 + 40 for the headers, plus 256 × 4 for the table, plus 15 rows
// of 16 bytes.
TEST_F(PixmerlTest, DrawsANewIconAndWritesItOnOk)
{
    const QString folder = icontest::WorkFile(QStringLiteral("run/my icons"), QString());
    const QString path = folder + QStringLiteral("new icon.bmp");
    QFile::remove(path);
    // The path arrives in two arguments: they are joined with a blank.
    const int code = Run({"16", "15", folder + QStringLiteral("new"), QStringLiteral("icon.bmp")}, [&](CPntIconEditDlg& dlg) {
        PickRed(dlg);
        EXPECT_EQ(dlg.PaintControl()->GetPenColour(), kMerlRed);
        Tool(dlg, CPntToolBar::ID_PEN);
        Draw(dlg, {2, 3}, {2, 3});
        Tool(dlg, CPntToolBar::ID_FILLEDRECT);
        EXPECT_EQ(dlg.PaintControl()->GetMode(), CPntCtrl::ModeFilledRect);
        // (8, 8) lies inside this rectangle; (0, 0) and (14, 13) lie outside it and stay white.
        Draw(dlg, {6, 6}, {12, 11});
        Press(dlg, CPntIconEditDlg::IDC_OK);
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(Bytes(path).size(), 1318);
    const ui::BmpResult read = ui::readBmpFile(path);
    ASSERT_TRUE(read.ok()) << read.reason.toStdString();
    EXPECT_EQ(read.bmp.header.bitCount, 8);
    EXPECT_EQ(read.bmp.image.size(), QSize(16, 15));
    EXPECT_EQ(PixelOf(path, 2, 3), 0xFF0000u);
    EXPECT_EQ(PixelOf(path, 8, 8), 0xFF0000u);
    EXPECT_EQ(PixelOf(path, 0, 0), 0xFFFFFFu);
    EXPECT_EQ(PixelOf(path, 14, 13), 0xFFFFFFu);

    // Started again on it: Cancel leaves it byte for byte, whatever was drawn.
    const QByteArray written = Bytes(path);
    // An existing file is left exactly as it was when the run ends with Cancel, even after a pixel
    // was drawn.
    EXPECT_EQ(Run({"16", "15", path}, [&](CPntIconEditDlg& dlg) {
                  Draw(dlg, {0, 0}, {0, 0});
                  Press(dlg, CPntIconEditDlg::IDC_CANCEL);
              }), 0);
    EXPECT_EQ(Bytes(path), written);

    // Open another bitmap, then OK: its content goes to the command-line path, the other stays.
    const QString other = icontest::WriteWorkFile(QStringLiteral("run"), QStringLiteral("other.bmp"),
                                                  Plain8(16, 15, qRgb(0, 128, 0)));
    ui::setFileDialogAnswerer([&](const ui::FileDialogRequest&) { return QStringList{other}; });
    // The Open answerer returns `other`. Its green content is then written to the command-line
    // path on OK, and `other` itself keeps its bytes.
    EXPECT_EQ(Run({"16", "15", path}, [&](CPntIconEditDlg& dlg) {
                  Press(dlg, CPntIconEditDlg::IDC_OPEN);
                  EXPECT_EQ(dlg.OpenedPath(), other);
                  Press(dlg, CPntIconEditDlg::IDC_OK);
              }), 0);
    EXPECT_EQ(PixelOf(path, 2, 3), 0x008000u);
    EXPECT_EQ(PixelOf(path, 15, 14), 0x008000u);
    EXPECT_EQ(Bytes(other), Plain8(16, 15, qRgb(0, 128, 0)));
}

// For a path that does not exist yet, Cancel still writes the blank white 16 x 15 image, the same
// 1318 bytes as a drawn one.
TEST_F(PixmerlTest, CancelOnANewPathWritesTheBlankImage)
{
    const QString path = icontest::WorkFile(QStringLiteral("run"), QStringLiteral("cancelled.bmp"));
    QFile::remove(path);
    EXPECT_EQ(Run({"16", "15", path}, [](CPntIconEditDlg& dlg) { Press(dlg, CPntIconEditDlg::IDC_CANCEL); }), 0);
    EXPECT_EQ(Bytes(path).size(), 1318);
    EXPECT_EQ(PixelOf(path, 7, 7), 0xFFFFFFu);
}

// A width of 0 leaves the image empty, and OK then writes nothing. The working folder is switched
// to a scratch folder so that a relative file "32" would appear there if it were written, then
// switched back.
TEST_F(PixmerlTest, WithoutAnImageNothingIsWritten)
{
    const QString path = icontest::WorkFile(QStringLiteral("run"), QStringLiteral("zero.bmp"));
    QFile::remove(path);
    EXPECT_EQ(Run({"0", "15", path}, [](CPntIconEditDlg& dlg) {
                  EXPECT_TRUE(dlg.PaintControl()->GetImage().IsEmpty());
                  Press(dlg, CPntIconEditDlg::IDC_OK);
              }), 0);
    EXPECT_FALSE(QFile::exists(path));
    // "32" alone: width and height 0, the path "32".
    const QString cwd = QDir::currentPath();
    QDir::setCurrent(icontest::WorkFile(QStringLiteral("run/alone"), QString()));
    EXPECT_EQ(Run({"32"}, [](CPntIconEditDlg& dlg) { Press(dlg, CPntIconEditDlg::IDC_OK); }), 0);
    EXPECT_FALSE(QFile::exists(QStringLiteral("32")));
    QDir::setCurrent(cwd);
    EXPECT_TRUE(messages.isEmpty());
}

// Each target is one the writer cannot create: the folder itself, without its final character, and
// a path beneath a plain file. Each run ends with code 1 and exactly one message naming the
// target. The folder stays empty and the file keeps "keep".
TEST_F(PixmerlTest, AFailedWriteIsSaidAndEndsWithOne)
{
    const QString folder = icontest::WorkFile(QStringLiteral("run/target folder"), QString());
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    const QString file = icontest::WriteWorkFile(QStringLiteral("run"), QStringLiteral("plain file"), "keep");
    for (const QString& target : {folder.chopped(1), file + QStringLiteral("/icon.bmp")}) {
        SCOPED_TRACE(target.toStdString());
        messages.clear();
        EXPECT_EQ(Run({"16", "15", target}, [](CPntIconEditDlg& dlg) { Press(dlg, CPntIconEditDlg::IDC_OK); }), 1);
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].contains(target));
    }
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_TRUE(QDir(folder).isEmpty());
    EXPECT_EQ(Bytes(file), "keep");
}

// The file is cut after 14 + 40 + 200 bytes, partway through its 1024-byte table. The failed Open
// leaves the red pixel at (4, 4), which OK then writes, and it reports only "AttachMemory error".
TEST_F(PixmerlTest, AnOpenThatFailsKeepsTheEdits)
{
    const QString path = icontest::WorkFile(QStringLiteral("run"), QStringLiteral("kept edits.bmp"));
    QFile::remove(path);
    // An 8-bit file whose 256-entry table is cut short.
    const QString broken = icontest::WriteWorkFile(QStringLiteral("run"), QStringLiteral("short.bmp"),
                                                   Plain8(16, 15, qRgb(0, 0, 255)).first(14 + 40 + 200));
    ui::setFileDialogAnswerer([&](const ui::FileDialogRequest&) { return QStringList{broken}; });
    EXPECT_EQ(Run({"16", "15", path}, [&](CPntIconEditDlg& dlg) {
                  PickRed(dlg);
                  Draw(dlg, {4, 4}, {4, 4});
                  Press(dlg, CPntIconEditDlg::IDC_OPEN);
                  EXPECT_EQ(dlg.PaintControl()->GetImage().GetPixelAt(4, 4), kMerlRed);
                  Press(dlg, CPntIconEditDlg::IDC_OK);
              }), 0);
    EXPECT_EQ(PixelOf(path, 4, 4), 0xFF0000u);
    EXPECT_EQ(messages, QStringList{QStringLiteral("AttachMemory error")});  // the DIB tool's own word only
}

TEST_F(PixmerlTest, AFileHoldingFewerRowsThanItsHeaderClaimsIsRefused)
{
    // 70 bytes claiming 20000 x 20000 pixels of 24 bits (it used to take 2.3 GB and 15 s).
    bmptest::Spec huge;
    huge.width = 20000;
    huge.height = 20000;
    huge.bitCount = 24;
    huge.bits = QByteArray(16, '\x7f');
    huge.sizeImage = 16;
    const QByteArray hugeFile = bmptest::fileOf(huge);
    ASSERT_EQ(hugeFile.size(), 70);
    // Cut within the last row (the top one) or by more than a row; the file header says so.
    const QByteArray whole = Plain8(16, 15, qRgb(255, 0, 0));
    // Drops `bytes` from the end and writes the shorter length into the file header's size field
    // at offset 2, so header and data agree. Rows are 16 bytes long: cutting 3 shortens only the
    // top row, which is stored last, while cutting 17 removes more than a whole row.
    auto cut = [&](int bytes) { return bmptest::with32(whole.first(whole.size() - bytes), 2, uint32_t(whole.size() - bytes)); };

    struct Case { const char* name; QByteArray file; bool opens; };
    const Case cases[] = {
        {"a few bytes for a huge picture", hugeFile, false},
        {"last row short by 3 bytes", cut(3), true},
        {"short by a row and a byte", cut(17), false},
    };
    // Each case is written to the same file, and Cancel must leave it byte for byte. Only a file
    // that opens may produce no message.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        const QString path = icontest::WriteWorkFile(QStringLiteral("run"), QStringLiteral("claims.bmp"), c.file);
        EXPECT_EQ(Run({"16", "15", path}, [&](CPntIconEditDlg& dlg) {
                      const CDIBSection& image = dlg.PaintControl()->GetImage();
                      EXPECT_EQ(image.IsEmpty(), !c.opens);
                      if (c.opens) {
                          EXPECT_EQ(image.GetPixelAt(4, 4), kMerlRed);
                          EXPECT_EQ(image.GetPixelAt(15, 0), RGB(255, 255, 255));  // the cut bytes: index 0
                      }
                      Press(dlg, CPntIconEditDlg::IDC_CANCEL);
                  }), 0);
        EXPECT_EQ(messages, c.opens ? QStringList{} : QStringList{QStringLiteral("AttachMemory error")});
        EXPECT_EQ(Bytes(path), c.file);
    }
}

// The RLE8 file is opened straight from where it lies. The file keeps its bytes and the private
// folder gains no file. Rows 0 and 1 read blue and green, as Rle8 encodes them.
TEST_F(PixmerlTest, OpeningACompressedBitmapLeavesItAlone)
{
    // In the temporary folder, where the converted copy once went under the same name.
    const QString rle = os::tempFolder() + QStringLiteral("a.bmp");
    QFile::remove(rle);
    {
        QFile f(rle);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Rle8(16, 15));
    }
    const QStringList before = QDir(os::privateFolder()).entryList(QDir::Files);
    CPntIconEditDlg dlg;
    dlg.show();
    ASSERT_TRUE(dlg.OpenBitmap(rle));
    const CDIBSection& image = dlg.PaintControl()->GetImage();
    EXPECT_EQ(image.GetSize(), QSize(16, 15));
    EXPECT_EQ(image.GetPixelAt(3, 0), RGB(0, 0, 255));
    EXPECT_EQ(image.GetPixelAt(3, 1), RGB(0, 128, 0));
    EXPECT_EQ(Bytes(rle), Rle8(16, 15));
    EXPECT_EQ(QDir(os::privateFolder()).entryList(QDir::Files), before);
    EXPECT_TRUE(messages.isEmpty());
    QFile::remove(rle);
}

// Pressing Save As keeps the dialog open and writes nothing; only the following OK creates the
// file.
TEST_F(PixmerlTest, SaveAsIsEnabledAndDoesNothing)
{
    const QString path = icontest::WorkFile(QStringLiteral("run"), QStringLiteral("saveas.bmp"));
    QFile::remove(path);
    EXPECT_EQ(Run({"16", "15", path}, [&](CPntIconEditDlg& dlg) {
                  EXPECT_TRUE(dlg.Button(CPntIconEditDlg::IDC_SAVEAS)->isEnabled());
                  Press(dlg, CPntIconEditDlg::IDC_SAVEAS);
                  EXPECT_TRUE(dlg.isVisible());
                  EXPECT_FALSE(QFile::exists(path));
                  Press(dlg, CPntIconEditDlg::IDC_OK);
              }), 0);
    EXPECT_TRUE(QFile::exists(path));
}

// Started as the bar starts it, the editor's tool tips are Traditional Chinese on a Traditional
// Chinese system and English on every other, Simplified Chinese included (the test program runs
// under both Chinese systems too).
TEST_F(PixmerlTest, ToolTipsAreInTheSystemsLanguage)
{
    // The expected tool tip follows the system's default language: the Traditional Chinese text
    // there, English otherwise. A help event at the Copy button's centre makes the toolbar show
    // its tip.
    const ui::UiLanguage language = ui::uiLanguageOf(os::systemDefaultLanguage());
    const QString copy = language == ui::UiLanguage::Traditional ? QStringLiteral("複製") : QStringLiteral("Copy");
    const QString path = icontest::WorkFile(QStringLiteral("run"), QStringLiteral("tips.bmp"));
    Run({"16", "15", path}, [&](CPntIconEditDlg& dlg) {
        CPntToolBar* bar = dlg.ToolBar();
        const QPoint over = bar->GetItemRect(bar->CommandToIndex(CPntToolBar::ID_COPY)).center();
        QHelpEvent help(QEvent::ToolTip, over, bar->mapToGlobal(over));
        QApplication::sendEvent(bar, &help);
        EXPECT_EQ(QToolTip::text(), copy);
        QToolTip::hideText();
        Press(dlg, CPntIconEditDlg::IDC_CANCEL);
    });
}

// At 700 % a 32-pixel icon is 224 client pixels wide, and the control's width adds 10, two frame
// widths and 2 to that. After growing the dialog by 100 x 40, OK and the preview move 100 right,
// the paint control grows by 100 x 40, and the tool bar stays where it is.
TEST_F(PixmerlTest, DialogLaysOutForA32By32IconAndGrows)
{
    CPntIconEditDlg dlg;
    dlg.PaintControl()->CreateImage(32, 32, 1, 8);
    dlg.show();
    CPntCtrl* ctrl = dlg.PaintControl();
    EXPECT_EQ(ctrl->GetZoomPercent(), 700);
    EXPECT_EQ(ctrl->GetMode(), CPntCtrl::ModePen);
    EXPECT_EQ(ctrl->width(), 224 + 10 + 2 * ctrl->frameWidth() + 2);
    // The whole icon shows at once.
    EXPECT_EQ(ctrl->ImageToClient(QRect(0, 0, 32, 32)).size(), QSize(224, 224));
    EXPECT_EQ(dlg.PreviewRect().size(), QSize(32, 32));
    EXPECT_EQ(dlg.ToolBar()->geometry(), dlg.MapDialogRect(11, 10, 54, 155));
    EXPECT_EQ(dlg.ToolBar()->GetButtonCount(), 26);

    QCoreApplication::processEvents();
    const QRect ok = dlg.Button(CPntIconEditDlg::IDC_OK)->geometry();
    const QRect paint = ctrl->geometry();
    const QRect preview = dlg.PreviewRect();
    const QRect bar = dlg.ToolBar()->geometry();
    dlg.resize(dlg.width() + 100, dlg.height() + 40);
    QCoreApplication::processEvents();
    EXPECT_EQ(dlg.Button(CPntIconEditDlg::IDC_OK)->geometry(), ok.translated(100, 0));
    EXPECT_EQ(ctrl->geometry(), paint.adjusted(0, 0, 100, 40));
    EXPECT_EQ(dlg.PreviewRect(), preview.translated(100, 0));
    EXPECT_EQ(dlg.ToolBar()->geometry(), bar);
}

}  // namespace
