/*
 * A flexible dialog in a fixed template font that remembers its position and size in the editor's
 * profile, in a section named after its template id. Placement is read once during set-up. After
 * that, every move or resize writes all four values back. A stored placement that fails the
 * work-area test is discarded, and the dialog is centred instead.
 */
#include "iconeditor/dialogs/pntdlg.h"

#include "iconeditor/dialogs/pixmerlprofile.h"
#include "os/profile.h"

#include <QGuiApplication>
#include <QScreen>

CPntDlg::CPntDlg(int templateId, QWidget* parent) : CNSFlexDialog(parent, 0), m_templateId(templateId)
{
    setFont(TemplateFont());
}

QFont CPntDlg::TemplateFont()
{
    QFont font(QStringLiteral("MS Sans Serif"), 8);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

QString CPntDlg::PlacementSection() const
{
    // For example, template id 101 gives the section "PaintDlg:101".
    return QStringLiteral("%1%2").arg(QStringLiteral("PaintDlg:")).arg(m_templateId);
}

bool CPntDlg::OnInitDialog()
{
    // The base set-up runs first, so the design and minimum sizes come from the template size and
    // not from a restored size.
    CNSFlexDialog::OnInitDialog();
    // From here on, moves and resizes are written to the profile.
    m_savesPlacement = true;
    LoadPlacement();
    return true;
}

void CPntDlg::SavePlacement()
{
    const QString file = PixmerlProfilePath();
    const QString section = PlacementSection();
    os::WritePrivateProfileInt(section, QStringLiteral("X"), x(), file);
    os::WritePrivateProfileInt(section, QStringLiteral("Y"), y(), file);
    os::WritePrivateProfileInt(section, QStringLiteral("Width"), width(), file);
    os::WritePrivateProfileInt(section, QStringLiteral("Height"), height(), file);
}

void CPntDlg::LoadPlacement()
{
    const QString file = PixmerlProfilePath();
    const QString section = PlacementSection();
    // A missing value reads as -1, which fails the test below and leads to centring.
    const int x = os::GetPrivateProfileInt(section, QStringLiteral("X"), -1, file);
    const int y = os::GetPrivateProfileInt(section, QStringLiteral("Y"), -1, file);
    const int w = os::GetPrivateProfileInt(section, QStringLiteral("Width"), -1, file);
    const int h = os::GetPrivateProfileInt(section, QStringLiteral("Height"), -1, file);
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen the work area is an empty rectangle, and its right and bottom edges
    // count as 0.
    const QRect work = screen ? screen->availableGeometry() : QRect();
    const int workRight = work.isValid() ? work.x() + work.width() : 0;
    const int workBottom = work.isValid() ? work.y() + work.height() : 0;
    // The test as it always stood: the size against the work area's left and top.
    if (x < 0 || y < 0 || w < work.x() || h < work.y() || x + w > workRight || y + h > workBottom) {
        // The dialog is centred over its parent's top-level frame, or over the work area when
        // there is no parent.
        const QWidget* over = parentWidget() ? parentWidget()->window() : nullptr;
        const QRect around = over ? over->frameGeometry() : work;
        // Example: a frame at x 100 and 800 wide with a 400-wide dialog gives x = 100 + (800 -
        // 400) / 2 = 300.
        move(around.x() + (around.width() - width()) / 2, around.y() + (around.height() - height()) / 2);
        return;
    }
    move(x, y);
    resize(w, h);
    update();
}

void CPntDlg::moveEvent(QMoveEvent* event)
{
    // Each move rewrites all four values, not only X and Y.
    if (m_savesPlacement)
        SavePlacement();
    CNSFlexDialog::moveEvent(event);
}

void CPntDlg::resizeEvent(QResizeEvent* event)
{
    if (m_savesPlacement)
        SavePlacement();
    CNSFlexDialog::resizeEvent(event);
}
