// Pictures of the main dialog as a user sees it, written to the test's work folder
// (screens/dialog-*.png) to be looked at: the dialog editing an icon, grown, its three popups and
// the text tool. Each is checked for what must show.
#include "iconeditor/app/pnticoneditdlg.h"
#include "iconeditor/paint/pntctrl.h"
#include "iconeditor/paint/pnttextfmtbar.h"
#include "iconeditor/toolbar/pnttoolbar.h"

#include "workfolder.h"

#include <QApplication>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QString ScreenFile(const QString& name) { return icontest::WorkFile(QStringLiteral("screens"), name); }

// The dialog with a popup below it, in one picture.
QImage WithPopup(QWidget& dialog, QWidget& popup)
{
    const QImage d = dialog.grab().toImage();
    const QImage p = popup.grab().toImage();
    QImage both(std::max(d.width(), p.width()), d.height() + p.height() + 8, QImage::Format_RGB32);
    both.fill(Qt::darkGray);
    QPainter painter(&both);
    painter.drawImage(0, 0, d);
    painter.drawImage(0, d.height() + 8, p);
    return both;
}

int CountOf(const QImage& shot, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            n += (shot.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
    return n;
}

TEST(DialogScreens, MainDialogPopupsAndTextTool)
{
    CPntIconEditDlg dlg;
    CPntCtrl* ctrl = dlg.PaintControl();
    ctrl->CreateImage(32, 32, 1, 8);
    dlg.show();
    QCoreApplication::processEvents();
    // An icon: a red frame, a blue disc, a green line.
    ctrl->SetPenColour(RGB(255, 0, 0));
    ctrl->Image().RectangleShape(1, 1, 30, 30, 2, RGB(255, 0, 0), false, false);
    ctrl->Image().EllipseShape(8, 8, 24, 24, 1, RGB(0, 0, 255), true);
    ctrl->Image().Line(4, 27, 27, 4, 1, RGB(0, 128, 0));
    ctrl->ResetView();
    dlg.UpdateToolBar();
    const QImage main = dlg.grab().toImage();
    // The preview shows the icon at its size (some 16 x 16 of blue), the control at 700 %.
    EXPECT_GT(CountOf(main, qRgb(0, 0, 255)), 150 * 49);
    EXPECT_TRUE(main.save(ScreenFile(QStringLiteral("dialog-main.png"))));
    dlg.ToolBar()->grab().toImage().scaled(dlg.ToolBar()->size() * 3).save(ScreenFile(QStringLiteral("dialog-toolbar.png")));

    dlg.resize(dlg.width() + 100, dlg.height());
    QCoreApplication::processEvents();
    EXPECT_TRUE(dlg.grab().toImage().save(ScreenFile(QStringLiteral("dialog-grown.png"))));
    dlg.resize(dlg.width() - 100, dlg.height());
    QCoreApplication::processEvents();

    struct Popup {
        CCoolCombo* combo;
        const char* file;
    };
    CPntToolBar* bar = dlg.ToolBar();
    for (const Popup& p : {Popup{bar->PenWidth(), "dialog-penwidth.png"}, Popup{bar->Foreground(), "dialog-colours.png"},
                           Popup{bar->Transparency(), "dialog-transparency.png"}}) {
        QTest::mousePress(p.combo, Qt::LeftButton, {}, p.combo->ArrowRect().center());
        CCoolComboPopup* popup = p.combo->GetPopup();
        ASSERT_NE(popup, nullptr);
        popup->SetHotItem(1);
        EXPECT_TRUE(WithPopup(dlg, *popup).save(ScreenFile(QString::fromLatin1(p.file))));
        p.combo->ClosePopup();
    }

    // The text tool with its bar.
    ctrl->SetMode(CPntCtrl::ModeText);
    QTest::mousePress(ctrl->viewport(), Qt::LeftButton, {}, ctrl->ImageToClient(QPoint(2, 2)) + QPoint(3, 3));
    QTest::mouseMove(ctrl->viewport(), ctrl->ImageToClient(QPoint(29, 20)));
    QTest::mouseRelease(ctrl->viewport(), Qt::LeftButton, {}, ctrl->ImageToClient(QPoint(29, 20)));
    QTest::keyClicks(ctrl, QStringLiteral("Ab"));
    EXPECT_TRUE(ctrl->GetTextBar()->IsBarShown());
    EXPECT_TRUE(bar->GetButton(bar->CommandToIndex(CPntToolBar::ID_TEXT)).state & TBSTATE_CHECKED);
    EXPECT_TRUE(WithPopup(dlg, *ctrl->GetTextBar()).save(ScreenFile(QStringLiteral("dialog-text.png"))));
}

}  // namespace
