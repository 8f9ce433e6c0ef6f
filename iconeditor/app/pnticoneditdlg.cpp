/*
 * Builds the icon editor's main dialog and keeps its parts in step. The constructor places every
 * control in template units and wires the buttons to their handlers, and the paint control's and
 * clipboard's signals to UpdateToolBar. OnInitDialog sets the icons, sizes the paint control for
 * the zoom, creates the tool bar over the placeholder and registers how each control moves when
 * the dialog is resized. The preview is no drawn widget: it stays hidden and the dialog paints the
 * image into its rectangle itself. Open reads a bitmap, sending run-length ones through a
 * temporary uncompressed copy, and hands it to the paint control.
 */
#include "iconeditor/app/pnticoneditdlg.h"

#include "iconeditor/controls/iconbutton.h"
#include "iconeditor/files/dibtool.h"
#include "iconeditor/files/ksfiledialog.h"
#include "iconeditor/paint/pntctrl.h"
#include "iconeditor/toolbar/pnttoolbar.h"
#include "os/paths.h"
#include "ui/bmpreader.h"
#include "ui/messagebox.h"
#include "ui/syscolors.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QSizeGrip>

CPntIconEditDlg::CPntIconEditDlg(QWidget* parent) : CPntDlg(kTemplate, parent)
{
    setWindowTitle(QStringLiteral("Tolven Icon Edit"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(false);
    resize(MapDialogRect(0, 0, 308, 175).size());

    // Every button shares one column and width and is stacked by its y; no button becomes the
    // default when it takes focus. Each is registered under its id so that the constraints set in
    // OnInitDialog can address it.
    const auto button = [this](const QString& text, int id, int y) {
        auto* b = new CIconButton(text, this);
        b->setGeometry(MapDialogRect(241, y, 56, 18));
        b->setAutoDefault(false);
        SetDlgItemId(b, id);
        return b;
    };
    m_open = button(QStringLiteral("Open"), IDC_OPEN, 6);
    m_saveAs = button(QStringLiteral("SaveAs"), IDC_SAVEAS, 24);
    m_ok = button(QStringLiteral("OK"), IDC_OK, 42);
    m_cancel = button(QStringLiteral("Cancel"), IDC_CANCEL, 60);
    // OK is the default button, so Enter accepts the dialog.
    m_ok->setDefault(true);
    connect(m_open, &QPushButton::clicked, this, &CPntIconEditDlg::OnOpen);
    connect(m_ok, &QPushButton::clicked, this, &CPntIconEditDlg::accept);
    connect(m_cancel, &QPushButton::clicked, this, &CPntIconEditDlg::reject);

    m_toolFrame = new QFrame(this);
    m_toolFrame->setFrameStyle(QFrame::Box | QFrame::Sunken);
    m_toolFrame->setGeometry(MapDialogRect(7, 6, 62, 163));
    // The label only marks where the tool bar goes; it stays hidden and lends its geometry to the
    // tool bar in OnInitDialog.
    m_placeholder = new QLabel(QStringLiteral("Toolbar goes here"), this);
    m_placeholder->setGeometry(MapDialogRect(11, 10, 54, 155));
    m_placeholder->hide();
    SetDlgItemId(m_placeholder, IDC_TOOLBAR);

    m_paint = new CPntCtrl(this);
    m_paint->setGeometry(MapDialogRect(75, 6, 159, 162));
    SetDlgItemId(m_paint, IDC_PAINT);
    // The preview shows the icon with its transparent colour.
    m_paint->SetTransparencyDisplay(true);

    // Hidden: only its geometry is used, through PreviewRect, and paintEvent draws the image
    // there.
    m_preview = new QWidget(this);
    m_preview->setGeometry(MapDialogRect(252, 95, 32, 32));
    m_preview->hide();
    SetDlgItemId(m_preview, IDC_PREVIEW);

    m_sizeGrip = new QSizeGrip(this);
    m_sizeGrip->setGeometry(MapDialogRect(293, 163, 15, 12));
    SetDlgItemId(m_sizeGrip, IDC_SIZEGRIP);

    // Made without a parent; UpdateToolBar ignores signals until it has one.
    m_toolBar = new CPntToolBar;

    for (auto signal : {&CPntCtrl::imageChanged, &CPntCtrl::colourSampled, &CPntCtrl::modeChanged})
        connect(m_paint, signal, this, &CPntIconEditDlg::UpdateToolBar);
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, &CPntIconEditDlg::UpdateToolBar);
}

CPntIconEditDlg::~CPntIconEditDlg()
{
    // The tool bar points at the paint control: it goes first.
    delete m_toolBar;
}

// Null for any id other than the four buttons' ids.
CIconButton* CPntIconEditDlg::Button(int id) const
{
    switch (id) {
    case IDC_OPEN: return m_open;
    case IDC_SAVEAS: return m_saveAs;
    case IDC_OK: return m_ok;
    case IDC_CANCEL: return m_cancel;
    default: return nullptr;
    }
}

QRect CPntIconEditDlg::PreviewRect() const { return m_preview->geometry(); }

bool CPntIconEditDlg::OnInitDialog()
{
    CPntDlg::OnInitDialog();
    setWindowIcon(QIcon(QStringLiteral(":/Pixmerl/icons/%1.png").arg(kDialogIcon)));

    m_open->SetIcon(kOpenIcon);
    m_ok->SetIcon(kOkIcon);
    m_saveAs->SetIcon(kSaveAsIcon);
    m_saveAs->setEnabled(m_saveAsEnabled);
    m_cancel->SetIcon(kCancelIcon);
    for (CIconButton* b : {m_open, m_ok, m_saveAs, m_cancel})
        b->SetAlign(CIconButton::kIconLeft);

    // Room for a 32 x 32 icon at 700 %, the control's margins and border around it.
    m_paint->SetZoomPercent(kZoomPercent);
    const int border = m_paint->frameWidth();
    // 32 * 700 / 100 = 224 pixels of image, plus a margin on each side, the frame on each side and
    // 2 more pixels, as a square.
    const int side = kIconSide * kZoomPercent / 100 + 2 * CPntCtrl::kMargin + 2 * border + 2;
    m_paint->resize(side, side);

    m_paint->SetMode(CPntCtrl::ModePen);
    m_paint->SetGrid(true, 600);
    m_paint->SetCentred(true);
    m_toolBar->SetHideViewButtons(true);
    // When the tool bar cannot be made, the dialog still opens, but without preview sizing or
    // resize constraints.
    if (!m_toolBar->Create(this, m_paint, kToolBarBitmap))
        return true;

    m_preview->resize(kIconSide, kIconSide);
    m_toolBar->setGeometry(m_placeholder->geometry());
    m_toolBar->OnUpdateCmdUI();
    m_paint->ResetView();

    // The buttons and the preview keep their size and slide right as the dialog widens; the grip
    // follows the bottom-right corner; only the paint control grows both ways.
    for (int id : {IDC_SAVEAS, IDC_OK, IDC_OPEN, IDC_CANCEL, IDC_PREVIEW})
        AddConstraint(id, NSFlexShiftRight, NSFlexVerticallyFixed);
    AddConstraint(IDC_SIZEGRIP, NSFlexShiftRight, NSFlexShiftDown);
    AddConstraint(IDC_PAINT, NSFlexExpandRight, NSFlexExpandDown);
    return true;
}

void CPntIconEditDlg::UpdateToolBar()
{
    if (!m_toolBar->parentWidget())
        return;
    m_toolBar->OnUpdateCmdUI();
    // The 3-pixel band around the preview also covers the frame DrawPreview draws outside it.
    update(PreviewRect().adjusted(-3, -3, 3, 3));
}

void CPntIconEditDlg::resizeEvent(QResizeEvent* event)
{
    CPntDlg::resizeEvent(event);
    m_toolBar->update();
}

void CPntIconEditDlg::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The band right of the paint control at the preview's height, then the preview.
    const QRect preview = PreviewRect();
    const int left = m_paint->geometry().right() + 1;
    // Erases the strip from the paint control's right edge to the dialog's right edge, 3 pixels
    // above and below the preview: the same area UpdateToolBar invalidates, so an old preview and
    // its frame are wiped before redrawing.
    p.fillRect(QRect(left, preview.top() - 3, width() - left, preview.height() + 6), ui::GetSysColor(ui::COLOR_BTNFACE));
    DrawPreview(p);
}

void CPntIconEditDlg::DrawPreview(QPainter& p) const
{
    const QRect r = PreviewRect();
    const CDIBSection& image = m_paint->GetImage();
    // Without transparency display the image fills the rectangle as it is; with it, the face
    // colour goes down first so that transparent pixels show it, and with no transparent colour
    // set the image is drawn whole.
    if (!m_paint->GetTransparencyDisplay()) {
        image.StretchDraw(p, r.x(), r.y(), r.width(), r.height());
    } else {
        p.fillRect(r.adjusted(0, 0, 1, 1), ui::GetSysColor(ui::COLOR_BTNFACE));
        const COLORREF transparent = m_paint->GetTransparentColour();
        if (transparent != kNoColour)
            image.StretchDrawTransparent(p, r.x(), r.y(), r.width(), r.height(), transparent);
        else
            image.StretchDraw(p, r.x(), r.y(), r.width(), r.height());
    }
    p.setPen(Qt::black);
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(-2, -2, 1, 1));
}

void CPntIconEditDlg::OnOpen()
{
    CKSFileDialog dialog(true, QStringLiteral("bmp"), QString(), OFN_FILEMUSTEXIST | OFN_HIDEREADONLY,
                         QStringLiteral("Image (*.bmp)|*.bmp||"));
    dialog.SetParent(this);
    // Cancel leaves the image and the opened path as they were.
    if (dialog.DoModal() != ui::IDOK)
        return;
    // The path is stored before the load, so it names the chosen file even when OpenBitmap fails.
    m_openedPath = dialog.GetPathName();
    OpenBitmap(m_openedPath);
}

bool CPntIconEditDlg::OpenBitmap(const QString& path)
{
    CDIBSection loaded;
    bool ok = false;
    CDibTool tool;
    if (tool.AttachMapFile(path, true)) {
        // The DIB tool reads the header first, only to learn the compression.
        const uint32_t compression = tool.GetInfoHeader()->biCompression;
        if (compression == ui::BI_RLE8 || compression == ui::BI_RLE4) {
            // The editor reads plain bitmaps: the runs go through a private copy, written
            // uncompressed and read back.
            int fd = -1;
            // The copy gets a unique name in the private folder; an empty name means none could be
            // made, and ok stays false.
            const QString temporary = os::makeTempFile(os::privateFolder(), QStringLiteral("pixmerl-"),
                                                       QStringLiteral(".bmp"), &fd);
            if (!temporary.isEmpty()) {
                QFile file;
                // Each step runs only when the one before it succeeded; the QFile owns the
                // descriptor and closes it with itself.
                ok = file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle) && tool.Uncompress()
                     && tool.Write(file);
                // The file is closed before LoadFile reads it, so every written byte is in the
                // file.
                tool.Empty();
                file.close();
                ok = ok && loaded.LoadFile(temporary);
                // The copy is removed whether or not the load worked.
                QFile::remove(temporary);
            }
        } else {
            // Plain bitmaps skip the copy: the tool lets go of the file and the image is read
            // straight from the path.
            tool.Empty();
            ok = loaded.LoadFile(path);
        }
    }
    if (!ok)
        return false;  // the DIB tool said why, when it was the one that failed
    // Only a successful load replaces the image; the view is then reset for it, and the tool bar
    // and preview are refreshed.
    m_paint->Image() = std::move(loaded);
    m_paint->ResetView();
    UpdateToolBar();
    return true;
}
