// The Outlook-style folder bar: where its captions and the open folder's window go, which folder
// is open after clicks and removals, the opening animation, the hover highlight, the painting of
// an empty bar, and the states of the folder menu without function folder nodes.
#include "bar/dockbar/gfxoutbarctrl.h"
#include "../support/handinput.h"

#include "bar/base/bitmapresource.h"
#include "bar/texts/messagetable.h"
#include "ui/syscolors.h"

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QPalette>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>
#include <memory>

namespace {

// The colour of a picture's pixel, and a colour, as the 8-bit RGB the screen shows.
QRgb Pixel(const QImage& image, const QPoint& point) { return image.pixel(point) & 0xFFFFFF; }
QRgb Rgb(const QColor& colour) { return colour.rgb() & 0xFFFFFF; }

// Client 200 x 300 inside the one-pixel static edge.
const QRect kRect(0, 0, 202, 302);
const QColor kCream(253, 249, 198);

class OutBar : public ::testing::Test {
protected:
    void SetUp() override
    {
        host = std::make_unique<QWidget>();
        host->resize(400, 400);
        bar = new CGfxOutBarCtrl;
        ASSERT_TRUE(bar->Create(CGfxOutBarCtrl::WS_VISIBLE, kRect, host.get(), 5500, 0x3FC));
        host->show();
    }
    void TearDown() override
    {
        host.reset();
        // The control gives its folders' windows back when it goes, as they are their nodes': the
        // test made them, so the test deletes them (a removed folder's window went with the control).
        for (const QPointer<QWidget>& window : windows)
            delete window.data();
    }
    // n folders with plain windows named w0, w1, ...; each addition opens the new folder, as the
    // function folder nodes do, and the animation is finished at once.
    void AddFolders(int n)
    {
        for (int i = 0; i < n; ++i) {
            const int n = bar->FolderCount();
            auto* window = new QWidget(bar);
            windows.append(window);
            window->setObjectName(QStringLiteral("w%1").arg(n));
            // Each window in a colour of its own, to be told apart in pictures.
            QPalette palette = window->palette();
            palette.setColor(QPalette::Window, WindowColour(n));
            window->setPalette(palette);
            window->setAutoFillBackground(true);
            const int at = bar->AppendFolder(QStringLiteral("Folder %1").arg(n), window, 0);
            bar->OpenFolder(at);
            bar->FinishAnimation();
        }
    }
    QStringList VisibleWindows() const
    {
        QStringList names;
        for (QWidget* child : bar->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!child->isHidden())
                names << child->objectName();
        return names;
    }
    // The point in the middle of caption i, in widget coordinates.
    QPoint CaptionCentre(int i) const
    {
        QRect r;
        EXPECT_TRUE(bar->CaptionRect(i, r));
        return r.center() + bar->contentsRect().topLeft();
    }

    static QColor WindowColour(int i) { return QColor::fromHsv((i * 70) % 360, 200, 200); }

    std::unique_ptr<QWidget> host;
    CGfxOutBarCtrl* bar = nullptr;
    QList<QPointer<QWidget>> windows;
};

}  // namespace

TEST_F(OutBar, CaptionsAndContentFollowTheOpenFolder)
{
    struct Case {
        int folders, open;
        QList<QRect> captions;
        QRect content;
    };
    // Rectangles as (left, top, width, height); a caption is 22 high, the first one's top line
    // lies just above the client area.
    const Case cases[] = {
        {0, 0, {}, QRect(0, 0, 200, 300)},
        {1, 0, {QRect(0, -1, 200, 22)}, QRect(0, 21, 200, 279)},
        {3, 0, {QRect(0, -1, 200, 22), QRect(0, 256, 200, 22), QRect(0, 278, 200, 22)}, QRect(0, 21, 200, 235)},
        {3, 1, {QRect(0, -1, 200, 22), QRect(0, 21, 200, 22), QRect(0, 278, 200, 22)}, QRect(0, 43, 200, 235)},
        {3, 2, {QRect(0, -1, 200, 22), QRect(0, 21, 200, 22), QRect(0, 43, 200, 22)}, QRect(0, 65, 200, 235)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.folders << " folders, open " << c.open);
        SetUp();
        AddFolders(c.folders);
        bar->OpenFolder(c.open);
        bar->FinishAnimation();
        for (int i = 0; i < c.folders; ++i) {
            QRect r;
            ASSERT_TRUE(bar->CaptionRect(i, r));
            EXPECT_EQ(r, c.captions[i]) << "caption " << i;
        }
        QRect r;
        EXPECT_FALSE(bar->CaptionRect(-1, r));
        EXPECT_FALSE(bar->CaptionRect(c.folders, r));
        bar->ContentRect(r);
        EXPECT_EQ(r, c.content);
        if (c.folders > 0) {
            // The open window fills the content area, inside the static edge.
            EXPECT_EQ(bar->FolderWindow(-1)->geometry(), c.content.translated(1, 1));
            EXPECT_EQ(VisibleWindows(), QStringList{QStringLiteral("w%1").arg(c.open)});
        }
    }
}

TEST_F(OutBar, HitTestFindsTheCaptionUnderAPoint)
{
    AddFolders(3);
    bar->OpenFolder(1);
    bar->FinishAnimation();
    struct Case {
        QPoint point;
        int hit, index;
    };
    const Case cases[] = {
        {{5, 0}, CGfxOutBarCtrl::htFolder, 0},    {{5, 20}, CGfxOutBarCtrl::htFolder, 0},
        {{5, 21}, CGfxOutBarCtrl::htFolder, 1},   {{199, 42}, CGfxOutBarCtrl::htFolder, 1},
        {{5, 43}, CGfxOutBarCtrl::htNothing, -1}, {{5, 277}, CGfxOutBarCtrl::htNothing, -1},
        {{5, 278}, CGfxOutBarCtrl::htFolder, 2},  {{5, 299}, CGfxOutBarCtrl::htFolder, 2},
        {{200, 10}, CGfxOutBarCtrl::htNothing, -1},
    };
    for (const Case& c : cases) {
        int index = -1;
        EXPECT_EQ(bar->HitTest(c.point, index), c.hit) << c.point.x() << "," << c.point.y();
        if (c.hit == CGfxOutBarCtrl::htFolder) {
            EXPECT_EQ(index, c.index) << c.point.x() << "," << c.point.y();
        }
    }
}

TEST_F(OutBar, WindowsFollowTheControlsSize)
{
    AddFolders(2);
    bar->OpenFolder(0);
    bar->FinishAnimation();
    bar->resize(152, 402);
    // Every folder's window takes the new content rectangle, the hidden one too.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(bar->FolderWindow(i)->geometry(), QRect(1, 22, 150, 400 - 21 - 22)) << i;
}

TEST_F(OutBar, RemovingAFolderKeepsTheRightOneOpen)
{
    struct Case {
        int folders, open, removed;
        QString openWindow;  // empty: no folder left
    };
    const Case cases[] = {
        {1, 0, 0, ""}, {3, 0, 0, "w1"}, {3, 2, 0, "w2"}, {3, 1, 2, "w1"}, {3, 2, 2, "w0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.folders << " folders, open " << c.open << ", removed " << c.removed);
        SetUp();
        AddFolders(c.folders);
        bar->OpenFolder(c.open);
        bar->FinishAnimation();
        QWidget* removed = bar->FolderWindow(c.removed);
        bar->RemoveFolderAndReopen(c.removed);
        delete removed;  // as the function folder node does
        bar->FinishAnimation();

        EXPECT_EQ(bar->FolderCount(), c.folders - 1);
        if (c.openWindow.isEmpty()) {
            EXPECT_EQ(bar->FolderWindow(-1), nullptr);
            EXPECT_TRUE(VisibleWindows().isEmpty());
        } else {
            EXPECT_EQ(bar->FolderWindow(-1)->objectName(), c.openWindow);
            EXPECT_EQ(VisibleWindows(), QStringList{c.openWindow});
        }
    }
}

TEST_F(OutBar, OpeningAFolderOutsideTheFoldersChangesNothing)
{
    bar->OpenFolder(0);  // an empty bar has no folder 0
    EXPECT_EQ(bar->GetOpenFolder(), 0);
    AddFolders(2);
    for (int index : {-1, 2, 7}) {
        bar->OpenFolder(index);
        EXPECT_EQ(bar->GetOpenFolder(), 1) << index;
        EXPECT_EQ(VisibleWindows(), QStringList{"w1"}) << index;
    }
}

TEST_F(OutBar, AClickOnACaptionOpensTheFolderUnderTheReleasedButton)
{
    AddFolders(3);
    bar->OpenFolder(0);
    bar->FinishAnimation();

    QTest::mouseClick(bar, Qt::LeftButton, {}, CaptionCentre(2));
    bar->FinishAnimation();
    EXPECT_EQ(bar->GetOpenFolder(), 2);
    EXPECT_EQ(VisibleWindows(), QStringList{"w2"});

    // Pressed on one caption and released over another: the one under the button opens.
    QTest::mousePress(bar, Qt::LeftButton, {}, CaptionCentre(0));
    QTest::mouseMove(bar, CaptionCentre(1));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, CaptionCentre(1));
    bar->FinishAnimation();
    EXPECT_EQ(bar->GetOpenFolder(), 1);
    EXPECT_EQ(VisibleWindows(), QStringList{"w1"});

    // Released off the captions: nothing opens.
    const QPoint content = bar->FolderWindow(-1)->geometry().center();
    QTest::mousePress(bar, Qt::LeftButton, {}, CaptionCentre(2));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, content);
    EXPECT_EQ(bar->GetOpenFolder(), 1);

    // As a hand gives them: a double click opens its folder and leaves no caption pressed; a
    // drag through the drag distance opens the caption it is released on.
    handinput::DoubleClick(bar, CaptionCentre(0));
    bar->FinishAnimation();
    EXPECT_EQ(bar->GetOpenFolder(), 0);
    EXPECT_EQ(VisibleWindows(), QStringList{"w0"});
    handinput::Drag(bar, CaptionCentre(0), CaptionCentre(2));
    bar->FinishAnimation();
    EXPECT_EQ(bar->GetOpenFolder(), 2);
    EXPECT_EQ(VisibleWindows(), QStringList{"w2"});
}

TEST_F(OutBar, ThePressedCaptionLooksPressedOnlyUnderTheButton)
{
    AddFolders(2);
    bar->OpenFolder(0);
    bar->FinishAnimation();
    // The pressed frame's top and left are drawn in the dark shadow colour.
    QRect r;
    bar->CaptionRect(1, r);
    const QPoint corner = r.topLeft() + QPoint(0, 1) + bar->contentsRect().topLeft();
    const QRgb dark = Rgb(ui::GetSysColor(ui::COLOR_3DDKSHADOW));
    const QRgb light = Rgb(ui::GetSysColor(ui::COLOR_BTNHIGHLIGHT));
    ASSERT_NE(dark, light);

    QTest::mousePress(bar, Qt::LeftButton, {}, CaptionCentre(1));
    EXPECT_EQ(Pixel(bar->grab().toImage(), corner), dark);
    QTest::mouseMove(bar, CaptionCentre(0));
    EXPECT_EQ(Pixel(bar->grab().toImage(), corner), light);
    QTest::mouseMove(bar, CaptionCentre(1));
    EXPECT_EQ(Pixel(bar->grab().toImage(), corner), dark);
    QTest::mouseRelease(bar, Qt::LeftButton, {}, CaptionCentre(1));
    bar->FinishAnimation();
    // Released, folder 1 opened: its caption stands at the top, not pressed.
    bar->CaptionRect(1, r);
    EXPECT_EQ(Pixel(bar->grab().toImage(), r.topLeft() + QPoint(0, 1) + bar->contentsRect().topLeft()), light);
}

TEST_F(OutBar, OpeningSlidesTheFolderInUnlessTheAnimationIsOff)
{
    AddFolders(3);
    bar->OpenFolder(0);
    bar->FinishAnimation();

    // Folder 2 rises from its caption's place (y 278) one caption height per step.
    bar->OpenFolder(2);
    ASSERT_TRUE(bar->IsAnimating());
    EXPECT_EQ(bar->GetOpenFolder(), 2);
    EXPECT_TRUE(VisibleWindows().isEmpty()) << "the window shows when the picture has arrived";
    // After the first step the rising caption stands at 256..278 with folder 2's window below
    // it; above it, from folder 0's caption down, folder 0's window is still seen.
    const QImage frame = bar->grab().toImage();
    EXPECT_EQ(Pixel(frame, QPoint(100, 1 + 290)), Rgb(WindowColour(2)));
    EXPECT_EQ(Pixel(frame, QPoint(100, 1 + 100)), Rgb(WindowColour(0)));
    bar->FinishAnimation();
    EXPECT_FALSE(bar->IsAnimating());
    EXPECT_EQ(VisibleWindows(), QStringList{"w2"});

    // Opening the open folder again, or with a negative delay, does not animate.
    bar->OpenFolder(2);
    EXPECT_FALSE(bar->IsAnimating());
    bar->SetAnimationDelay(-1);
    bar->OpenFolder(0);
    EXPECT_FALSE(bar->IsAnimating());
    EXPECT_EQ(VisibleWindows(), QStringList{"w0"});
}

TEST_F(OutBar, WithoutTheAnimationFlagFoldersOpenAtOnce)
{
    auto* plain = new CGfxOutBarCtrl;
    ASSERT_TRUE(plain->Create(CGfxOutBarCtrl::WS_VISIBLE, kRect, host.get(), 5501, 0x3FC & ~CGfxOutBarCtrl::fAnimation));
    for (int i = 0; i < 2; ++i) {
        windows.append(new QWidget(plain));
        plain->OpenFolder(plain->AppendFolder(QStringLiteral("F%1").arg(i), windows.last(), 0));
    }
    plain->OpenFolder(0);
    EXPECT_FALSE(plain->IsAnimating());
    EXPECT_FALSE(plain->FolderWindow(0)->isHidden());
}

TEST_F(OutBar, HoverHighlightsTheCaptionUnderTheMouse)
{
    AddFolders(3);
    bar->OpenFolder(0);
    bar->FinishAnimation();
    // The open window lets the mouse through to the bar, so that moves off the captions reach it.
    QWidget* window = bar->FolderWindow(-1);
    window->setAttribute(Qt::WA_TransparentForMouseEvents);
    QRect r;
    bar->CaptionRect(1, r);
    // The outer highlight line runs along the caption's bottom row.
    const QPoint bottomRow = QPoint(r.center().x(), r.y() + r.height() - 1) + bar->contentsRect().topLeft();
    const QRgb dark = Rgb(ui::GetSysColor(ui::COLOR_3DDKSHADOW));

    QTest::mouseMove(bar, CaptionCentre(1));
    EXPECT_EQ(bar->GetHighlighted(), 1);
    EXPECT_EQ(Pixel(bar->grab().toImage(), bottomRow), dark);
    QTest::mouseMove(bar, CaptionCentre(2));
    EXPECT_EQ(bar->GetHighlighted(), 2);
    EXPECT_NE(Pixel(bar->grab().toImage(), bottomRow), dark);
    QTest::mouseMove(bar, window->geometry().center());
    EXPECT_EQ(bar->GetHighlighted(), -1);

    // While a folder's window has the keyboard focus the captions keep still.
    QTest::mouseMove(bar, CaptionCentre(2));
    window->setFocusPolicy(Qt::StrongFocus);
    host->activateWindow();
    window->setFocus();
    ASSERT_TRUE(window->hasFocus());
    QTest::mouseMove(bar, CaptionCentre(1));
    EXPECT_EQ(bar->GetHighlighted(), 2);
}

TEST_F(OutBar, AnEmptyBarShowsTheWatermarkAndTheHint)
{
    const QImage picture = bar->grab().toImage();
    const QPoint origin = bar->contentsRect().topLeft();
    const QImage watermark = LoadBitmapResource(311);
    ASSERT_EQ(watermark.size(), QSize(82, 405));
    // The watermark at (20, 20), as far as the control reaches.
    int drawn = 0;
    for (int y = 0; y + 20 < 300; ++y)
        for (int x = 0; x + 20 < 200 && x < 82; ++x)
            drawn += Pixel(picture, origin + QPoint(20 + x, 20 + y)) == Pixel(watermark, QPoint(x, y));
    EXPECT_GT(drawn, 82 * 270);
    // The hint at (10, 10): text pixels in the line it stands on, cream around it.
    int ink = 0;
    for (int x = 10; x < 190; ++x)
        for (int y = 10; y < 20; ++y)
            ink += Pixel(picture, origin + QPoint(x, y)) != Rgb(kCream);
    EXPECT_GT(ink, 30) << g_messageTable.Get(114).toStdString();
    EXPECT_EQ(Pixel(picture, origin + QPoint(5, 5)), Rgb(kCream));
    EXPECT_EQ(Pixel(picture, origin + QPoint(150, 290)), Rgb(kCream));
}

TEST_F(OutBar, TheCreamBackgroundEndsAt800Pixels)
{
    bar->resize(902, 902);
    const QImage picture = bar->grab().toImage();
    EXPECT_EQ(Pixel(picture, QPoint(1 + 790, 1 + 790)), Rgb(kCream));
    EXPECT_NE(Pixel(picture, QPoint(1 + 810, 1 + 100)), Rgb(kCream));
    EXPECT_NE(Pixel(picture, QPoint(1 + 100, 1 + 810)), Rgb(kCream));
}

TEST_F(OutBar, FolderMenuWithoutNodesOffersNeitherCopyNorPaste)
{
    auto state = [](QMenu& menu) {
        QStringList items;
        for (QAction* action : menu.actions()) {
            if (action->isSeparator())
                continue;
            items << QStringLiteral("%1%2%3")
                         .arg(action->data().toInt())
                         .arg(action->isEnabled() ? "" : " grey")
                         .arg(action->property("inert").toBool() ? " inert" : "");
        }
        return items;
    };
    // Empty: Delete, Modify and Manage look enabled and do nothing; Copy and Paste are grey.
    std::unique_ptr<QMenu> menu = bar->BuildFolderMenu(QPoint(50, 50));
    EXPECT_EQ(state(*menu), (QStringList{"32780", "32788 inert", "32779 inert", "32781 inert", "32876 grey",
                                          "32877 grey", "32830"}));
    // A folder without a node: still no Copy or Paste, the rest enabled.
    AddFolders(1);
    menu = bar->BuildFolderMenu(QPoint(50, 50));
    EXPECT_EQ(state(*menu),
              (QStringList{"32780", "32788", "32779", "32781", "32876 grey", "32877 grey", "32830"}));
    EXPECT_EQ(bar->TargetFolder(), 0);
    // Delete on a folder without a node removes nothing.
    bar->OnMenuCommand(CGfxOutBarCtrl::ID_DELETE_FOLDER);
    EXPECT_EQ(bar->FolderCount(), 1);
}
