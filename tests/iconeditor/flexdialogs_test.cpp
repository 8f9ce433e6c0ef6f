// Resizable dialogs: controls follow the growth by their constraints and come back to their
// template places; dialogs remember their rectangle in the editor's profile.
#include "iconeditor/dialogs/pixmerlprofile.h"
#include "iconeditor/dialogs/pntdlg.h"
#include "iconeditor/paint/pntctrl.h"
#include "iconeditor/paint/pnttextfmtbar.h"
#include "os/profile.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The main editor dialog's template in small: buttons on the right, the paint area stretching,
// a size grip in the corner, and a label that keeps its place.
class SampleDlg : public CPntDlg {
public:
    // Control ids registered through SetDlgItemId, so that GetDlgItem, Place and the constraints
    // find each widget by id. Frame gets no constraint in OnInitDialog, and the tests expect it to
    // keep its template place at every size.
    enum { Open = 3, Ok = 1, PaintArea = 28004, Grip = 28023, Frame = 28024 };
    // The template id also names the profile section "PaintDlg:<id>". ForgetPlacement clears that
    // section and Stored reads it, so a default-constructed SampleDlg stores and restores under
    // "PaintDlg:28102".
    explicit SampleDlg(int templateId = 28102) : CPntDlg(templateId)
    {
        // The dialog is sized in dialog units before any control is added. The first test expects
        // this size to become both the minimum tracking size and the widget's minimum size.
        resize(MapDialogRect(0, 0, 308, 175).size());
        // Every control is placed in dialog units through MapDialogRect. These are the template
        // places that the layout returns controls to when the dialog is back at its design size.
        Add(new QPushButton(QStringLiteral("Open"), this), Open, MapDialogRect(241, 6, 56, 18));
        Add(new QPushButton(QStringLiteral("OK"), this), Ok, MapDialogRect(241, 42, 56, 18));
        Add(new QLabel(this), PaintArea, MapDialogRect(75, 6, 159, 162));
        Add(new QLabel(this), Grip, MapDialogRect(293, 163, 15, 12));
        Add(new QLabel(this), Frame, MapDialogRect(7, 6, 62, 163));
    }
    // The base OnInitDialog runs first, then the constraints are registered. Open and OK follow
    // the right edge only, the grip follows both edges, and the paint area stretches both ways.
    bool OnInitDialog() override
    {
        CPntDlg::OnInitDialog();
        AddConstraint(Open, NSFlexShiftRight, NSFlexVerticallyFixed);
        AddConstraint(Ok, NSFlexShiftRight, NSFlexVerticallyFixed);
        AddConstraint(Grip, NSFlexShiftRight, NSFlexShiftDown);
        AddConstraint(PaintArea, NSFlexExpandRight, NSFlexExpandDown);
        return true;
    }
    // Counts each call and answers with `accepts`. The OK test uses this to see whether accept()
    // closes the dialog or leaves it open when the changes are refused.
    bool ApplyChanges(int context) override
    {
        ++applied;
        return accepts;
    }
    // The geometry is relative to the dialog, so comparisons against `start` measure movement
    // inside the dialog and not on the screen.
    QRect Place(int id) const { return GetDlgItem(id)->geometry(); }

    int applied = 0;
    bool accepts = true;

private:
    // The id is set before the geometry, so the widget can already be found by id when it gets its
    // template place.
    static void Add(QWidget* w, int id, QRect r)
    {
        SetDlgItemId(w, id);
        w->setGeometry(r);
    }
};

// Clears the stored rectangle, so the next dialog opens at its template size and place rather than
// at a rectangle left by an earlier test.
void ForgetPlacement(int templateId)
{
    os::DeletePrivateProfileSection(QStringLiteral("PaintDlg:%1").arg(templateId), PixmerlProfilePath());
}

// Returns -1 when the key is absent from the section. A key that was never written therefore
// cannot match a real coordinate or size in these checks.
int Stored(int templateId, const char* key)
{
    return os::GetPrivateProfileInt(QStringLiteral("PaintDlg:%1").arg(templateId), QString::fromLatin1(key), -1,
                                    PixmerlProfilePath());
}

}  // namespace

// Starts from a cleared profile so the shown size is the design size. Every control's place is
// recorded at that size, and each later size is checked against those starting places.
TEST(FlexDialog, ControlsMoveAndStretchWithTheGrowthAndComeBack)
{
    ForgetPlacement(28102);
    SampleDlg dlg;
    dlg.show();
    QCoreApplication::processEvents();
    const QSize design = dlg.size();
    // The minimum tracking size equals the design size, so the user cannot shrink the dialog below
    // its template.
    EXPECT_EQ(dlg.MinimumTrackingSize(), design);
    EXPECT_EQ(dlg.minimumSize(), design);
    std::map<int, QRect> start;
    for (int id : {SampleDlg::Open, SampleDlg::Ok, SampleDlg::PaintArea, SampleDlg::Grip, SampleDlg::Frame})
        start[id] = dlg.Place(id);

    // At 100 wider and 100 taller, each constraint shows its effect. Open and OK move 100 right,
    // the grip moves 100 right and 100 down, the paint area grows by 100 in both directions, and
    // Frame stays put.
    dlg.resize(design + QSize(100, 100));
    QCoreApplication::processEvents();
    EXPECT_EQ(dlg.Place(SampleDlg::Open), start[SampleDlg::Open].translated(100, 0));
    EXPECT_EQ(dlg.Place(SampleDlg::Ok), start[SampleDlg::Ok].translated(100, 0));
    EXPECT_EQ(dlg.Place(SampleDlg::Grip), start[SampleDlg::Grip].translated(100, 100));
    EXPECT_EQ(dlg.Place(SampleDlg::PaintArea), start[SampleDlg::PaintArea].adjusted(0, 0, 100, 100));
    EXPECT_EQ(dlg.Place(SampleDlg::Frame), start[SampleDlg::Frame]);

    // Only wider.
    dlg.resize(design + QSize(40, 0));
    // Only the width grows by 40, so the paint area widens by 40 while its height stays at the
    // template height.
    QCoreApplication::processEvents();
    EXPECT_EQ(dlg.Place(SampleDlg::PaintArea), start[SampleDlg::PaintArea].adjusted(0, 0, 40, 0));

    // Back to the design size: every control at its template place; below it nothing moves.
    dlg.resize(design);
    // Returning to the design size from a larger one must put every control back exactly, with no
    // drift left by the earlier steps.
    QCoreApplication::processEvents();
    for (const auto& [id, place] : start)
        EXPECT_EQ(dlg.Place(id), place) << id;
    // Layout is called directly with a size 50 smaller on each side than the design size. It
    // leaves every control at its template place rather than moving any of them up or left.
    dlg.GetLayout()->Layout(design - QSize(50, 50));
    for (const auto& [id, place] : start)
        EXPECT_EQ(dlg.Place(id), place) << id;
}

// A constraint that names an absent control holds back the whole layout: OK does not move either.
// Once control 4 exists, both layouts use a size 30 wider than the dialog. OK shifts 30, and the
// late button moves from x 10 to 40 with its y unchanged, since the height did not grow.
TEST(FlexDialog, AMissingControlHoldsTheLayoutUntilItExists)
{
    ForgetPlacement(28102);
    SampleDlg dlg;
    dlg.show();
    QCoreApplication::processEvents();
    const QRect ok = dlg.Place(SampleDlg::Ok);
    dlg.AddConstraint(4, NSFlexShiftRight, NSFlexShiftDown);  // no control 4 yet
    dlg.GetLayout()->Layout(dlg.size() + QSize(30, 0));
    EXPECT_EQ(dlg.Place(SampleDlg::Ok), ok);
    auto* late = new QPushButton(&dlg);
    CNSFlexDialog::SetDlgItemId(late, 4);
    late->setGeometry(10, 10, 20, 20);
    dlg.GetLayout()->Layout(dlg.size() + QSize(30, 0));
    EXPECT_EQ(dlg.Place(SampleDlg::Ok), ok.translated(30, 0));
    EXPECT_EQ(late->geometry(), QRect(40, 10, 20, 20));
}

// accept() first calls ApplyChanges. A false answer leaves the dialog shown after one call; a true
// answer hides it with the Accepted result.
TEST(FlexDialog, OkEndsTheDialogOnlyWhenTheChangesAreAccepted)
{
    SampleDlg dlg;
    dlg.accepts = false;
    dlg.show();
    dlg.accept();
    EXPECT_EQ(dlg.applied, 1);
    EXPECT_TRUE(dlg.isVisible());
    dlg.accepts = true;
    dlg.accept();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

// The move and the resize are written to the profile at once, because they are checked while the
// dialog is still open. `grown` is taken before show(), while the new dialog still has its
// template size. Showing it then restores both the stored position and the size that is 30 by 20
// larger.
TEST(PntDlg, EveryMoveIsStoredAndRestoredNextTime)
{
    ForgetPlacement(28102);
    {
        SampleDlg dlg;
        dlg.show();
        QCoreApplication::processEvents();
        dlg.move(120, 90);
        dlg.resize(dlg.size() + QSize(30, 20));
        EXPECT_EQ(Stored(28102, "X"), 120);
        EXPECT_EQ(Stored(28102, "Y"), 90);
        EXPECT_EQ(Stored(28102, "Width"), dlg.width());
        EXPECT_EQ(Stored(28102, "Height"), dlg.height());
    }
    SampleDlg again;
    const QSize grown = again.size() + QSize(30, 20);
    again.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(again.pos(), QPoint(120, 90));
    EXPECT_EQ(again.size(), grown);
    // Laid out for the restored size.
    EXPECT_EQ(again.Place(SampleDlg::PaintArea).width(), SampleDlg().Place(SampleDlg::PaintArea).width() + 30);
}

// The text bar's rectangle: restored from "PaintDlg:28104", or the bar is centred on its window
// when the rectangle lies off the work area (as one stored while minimised does).
TEST(PntDlg, TheTextBarComesBackWhereItWasOrCentredWhenThatIsOffTheScreen)
{
    // Each case writes the four keys into the profile before a new paint control switches to text
    // mode, so the bar reads that rectangle when it is shown. The first rectangle must come back
    // exactly. The one at -32000 and the one starting 100 pixels before the work area's right edge
    // must instead be centred on the window.
    const QString file = PixmerlProfilePath();
    const QString section = QStringLiteral("PaintDlg:28104");
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        QRect stored;
        bool restored;
    } cases[] = {{QRect(40, 50, 260, 180), true},
                 {QRect(-32000, -32000, 160, 24), false},
                 {QRect(work.width() - 100, 10, 260, 180), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stored.x() << "," << c.stored.y());
        os::WritePrivateProfileInt(section, QStringLiteral("X"), c.stored.x(), file);
        os::WritePrivateProfileInt(section, QStringLiteral("Y"), c.stored.y(), file);
        os::WritePrivateProfileInt(section, QStringLiteral("Width"), c.stored.width(), file);
        os::WritePrivateProfileInt(section, QStringLiteral("Height"), c.stored.height(), file);
        QWidget window;
        window.setGeometry(200, 150, 400, 300);
        auto* ctrl = new CPntCtrl(&window);
        window.show();
        // An image is created before text mode is chosen, and the bar must be shown by then;
        // otherwise ASSERT_TRUE ends the test.
        ctrl->CreateImage(16, 15, 1, 8);
        ctrl->SetMode(CPntCtrl::ModeText);
        CPntTextFmtBar* bar = ctrl->GetTextBar();
        ASSERT_TRUE(bar->IsBarShown());
        if (c.restored) {
            EXPECT_EQ(QRect(bar->pos(), bar->size()), c.stored);
        } else {
            // Centred up to the frames' margins.
            EXPECT_NEAR(bar->frameGeometry().center().x(), window.frameGeometry().center().x(), 4);
            // Centring is checked within 4 pixels on each axis, and the bar must be no narrower
            // than its minimum width.
            EXPECT_NEAR(bar->frameGeometry().center().y(), window.frameGeometry().center().y(), 4);
            EXPECT_GE(bar->width(), bar->minimumWidth());
        }
    }
}
