// The main dialog's icon buttons: where icon and caption go, the raised frame that follows the
// pointer, and the embossed look of a disabled button.
#include "iconeditor/controls/iconbutton.h"

#include "ui/syscolors.h"

#include "../support/painted.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

using painted::Painted;
QRgb Sys(int index) { return Painted(ui::GetSysColor(index)); }

QPixmap Square(int size, QColor colour)
{
    QPixmap p(size, size);
    p.fill(colour);
    return p;
}

void Enter(QWidget* w)
{
    QEnterEvent enter(QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), w->mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(w, &enter);
}
void Leave(QWidget* w)
{
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(w, &leave);
}

class IconButtonTest : public testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        window->resize(300, 100);
        open = new CIconButton(QStringLiteral("Open"), window.get());
        open->setGeometry(10, 10, 90, 40);
        ok = new CIconButton(QStringLiteral("OK"), window.get());
        ok->setGeometry(10, 50, 90, 40);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    std::unique_ptr<QWidget> window;
    CIconButton* open = nullptr;
    CIconButton* ok = nullptr;
};

TEST_F(IconButtonTest, IconAtTheLeftAndCaptionCentredInTheRest)
{
    open->SetIcon(Square(32, Qt::red));
    EXPECT_EQ(open->IconPosition(false), QPoint(3, 4));
    EXPECT_EQ(open->CaptionRect(false), QRect(35, 0, 55, 40));
    // Pressed: both one pixel right and down.
    EXPECT_EQ(open->IconPosition(true), QPoint(4, 5));
    EXPECT_EQ(open->CaptionRect(true), QRect(36, 1, 55, 40));

    // Without a caption the icon is centred; without an icon the caption takes the whole button.
    CIconButton bare(window.get());
    bare.setGeometry(0, 0, 90, 40);
    bare.SetIcon(Square(16, Qt::red));
    EXPECT_EQ(bare.IconPosition(false), QPoint(37, 12));
    EXPECT_EQ(ok->CaptionRect(false), ok->rect());

    const QImage face = open->grab().toImage();
    EXPECT_EQ(face.pixel(3, 4), Painted(Qt::red));
    EXPECT_EQ(face.pixel(2, 4), Sys(ui::COLOR_BTNFACE));
}

TEST_F(IconButtonTest, RaisedFrameFollowsThePointer)
{
    const QRgb highlight = Sys(ui::COLOR_BTNHIGHLIGHT);
    EXPECT_NE(open->grab().toImage().pixel(0, 0), highlight);
    Enter(open);
    EXPECT_TRUE(open->IsMouseOver());
    EXPECT_EQ(open->grab().toImage().pixel(0, 0), highlight);
    EXPECT_EQ(open->grab().toImage().pixel(89, 39), Sys(ui::COLOR_BTNSHADOW));
    // On to the next button.
    Leave(open);
    Enter(ok);
    EXPECT_FALSE(open->IsMouseOver());
    EXPECT_TRUE(ok->IsMouseOver());
    EXPECT_NE(open->grab().toImage().pixel(0, 0), highlight);
    // Losing the focus ends it as well.
    ok->setFocus();
    open->setFocus();
    EXPECT_FALSE(ok->IsMouseOver());
}

TEST_F(IconButtonTest, DisabledButtonIsEmbossedAndIgnoresThePointer)
{
    open->SetIcon(Square(16, Qt::black));
    open->setEnabled(false);
    Enter(open);
    EXPECT_FALSE(open->IsMouseOver());
    const QImage face = open->grab().toImage();
    const QPoint icon = open->IconPosition(false);
    EXPECT_EQ(face.pixel(icon), Sys(ui::COLOR_BTNSHADOW));
    EXPECT_EQ(face.pixel(icon + QPoint(16, 16)), Sys(ui::COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(face.pixel(0, 0), Sys(ui::COLOR_BTNFACE));
}

TEST_F(IconButtonTest, QuickClicksEachPressTheButton)
{
    QSignalSpy clicked(open, &QPushButton::clicked);
    // Press, release, double click, release: the double click presses the button again.
    QTest::mouseClick(open, Qt::LeftButton);
    QTest::mouseDClick(open, Qt::LeftButton);
    QTest::mouseRelease(open, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 2);
}

}  // namespace
