/*
 * Adds a fixed-size side panel to a non-native Qt file dialog, as a new column of its grid layout.
 * The panel's controls are made on the first show, and its paint events go to OnPaint. OnPaint
 * draws a sunken frame, has the provider draw the bitmap inside it, and refreshes the size text
 * and its colour from the size the provider recorded. Selection and folder changes reload the
 * provider and repaint only the frame. Every signal handler swallows exceptions so none reaches
 * Qt's event loop.
 */
#include "bar/filedialogs/previewfiledialog.h"

#include "bar/controls/blinkstatic.h"
#include "bar/filedialogs/bmppreview.h"
#include "bar/texts/messagetable.h"
#include "cad/application.h"
#include "ui/filedialogs.h"
#include "ui/messagebox.h"
#include "ui/modalrun.h"
#include "ui/syscolors.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>

namespace {

// The place of the invisible group box that marks where the extra controls go, in the panel.
constexpr int kBoxLeft = 15;
constexpr int kBoxTop = 3;
constexpr int kBoxRight = 137;
constexpr int kBoxBottom = 18;
// The size texts: wide enough for four-digit sizes in the fonts here.
constexpr int kTextWidth = 160;

QString FormatSize(int width, int height, int entry)
{
    // The table entry is used as a printf-style format that receives width and then height as two
    // ints.
    return QString::asprintf(g_messageTable.Get(entry).toUtf8().constData(), width, height);
}

}  // namespace

class CPreviewFileDialog::Panel : public QWidget {
public:
    explicit Panel(CPreviewFileDialog* dialog) : QWidget(dialog), m_dialog(dialog)
    {
        setObjectName(QStringLiteral("previewPanel"));
        // The panel is sized from the layout constants: 15+5+160+4 = 184 wide and 18+215 = 233
        // high. The lowest text ends at 18+185+25 = 228.
        setFixedSize(kBoxLeft + 5 + kTextWidth + 4, kBoxBottom + 215);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // The dialog holds all the preview state, so painting is handed to it.
        m_dialog->OnPaint(painter);
    }

private:
    CPreviewFileDialog* m_dialog;
};

CPreviewFileDialog::CPreviewFileDialog(CBmpPreview* preview, bool openFileDialog, const QString& defaultExtension,
                                       const QString& fileName, const QString& filter, QWidget* parent)
    : QFileDialog(parent), m_provider(preview)
{
    setOption(QFileDialog::DontUseNativeDialog);
    setAcceptMode(openFileDialog ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    if (openFileDialog)
        setFileMode(QFileDialog::ExistingFile);
    if (!defaultExtension.isEmpty())
        setDefaultSuffix(defaultExtension);
    if (!filter.isEmpty())
        setNameFilter(ui::filterFromPatterns(filter));
    // A name with '*' or '?' is a pattern rather than a file, so only a plain name is preselected.
    if (!fileName.isEmpty() && !fileName.contains(u'*') && !fileName.contains(u'?'))
        selectFile(fileName);

    m_panel = new Panel(this);
    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
        grid->addWidget(m_panel, 0, grid->columnCount(), grid->rowCount(), 1, Qt::AlignTop);

    connect(this, &QFileDialog::currentChanged, this, [this](const QString& path) {
        // Exceptions are caught here because none may leave a slot that Qt's event loop invokes.
        try {
            OnSelChange(path);
        } catch (...) {
        }
    });
    connect(this, &QFileDialog::directoryEntered, this, [this](const QString& folder) {
        try {
            OnFolderChange(folder);
        } catch (...) {
        }
    });
}

CPreviewFileDialog::~CPreviewFileDialog() = default;

QWidget* CPreviewFileDialog::PreviewPanel() const
{
    return m_panel;
}

void CPreviewFileDialog::SetRequiredSize(int32_t width, int32_t height)
{
    m_requiredWidth = width;
    m_requiredHeight = height;
}

int CPreviewFileDialog::DoModal()
{
    m_pathName.clear();
    QStringList answer;
    if (ui::answerFileDialog({ui::FileDialogKind::Open, windowTitle(), directory().absolutePath(),
                              nameFilters().join(QStringLiteral(";;"))},
                             &answer)) {
        // The answerer is asked as a single-file open whatever the accept mode. Only its first
        // path is taken, and a missing or empty one counts as Cancel.
        m_pathName = answer.value(0);
        return m_pathName.isEmpty() ? ui::IDCANCEL : ui::IDOK;
    }
    if (!cad::isInteractive())
        return ui::IDCANCEL;
    const ui::ModalRun run;
    if (exec() != QDialog::Accepted || selectedFiles().isEmpty())
        return ui::IDCANCEL;
    m_pathName = selectedFiles().first();
    return ui::IDOK;
}

void CPreviewFileDialog::showEvent(QShowEvent* event)
{
    QFileDialog::showEvent(event);
    // The extra controls are made only on the first show; OnInitDone also guards itself against a
    // second call.
    if (!m_initDone)
        OnInitDone();
}

void CPreviewFileDialog::OnInitDone()
{
    if (m_initDone)
        return;
    m_initDone = true;
    const QFont font = this->font();

    m_previewCheck = new QCheckBox(g_messageTable.Get(56), m_panel);
    m_previewCheck->setObjectName(QStringLiteral("previewCheck"));
    m_previewCheck->setGeometry(kBoxLeft + 40, kBoxBottom + 15, kBoxRight - (kBoxLeft + 40), 20);
    m_previewCheck->setFont(font);
    // The check box starts from m_preview, which is true unless OnPreviewClicked has already
    // changed it.
    m_previewCheck->setChecked(m_preview);
    m_previewCheck->show();
    connect(m_previewCheck, &QCheckBox::toggled, this, [this](bool checked) {
        try {
            OnPreviewClicked(checked);
        } catch (...) {
        }
    });

    // The frame is 102x102, placed 15 px right of the box's left edge and 45 px below its bottom.
    // After the 1-pixel border, 100x100 is left for the picture.
    m_previewRect = QRect(kBoxLeft + 15, kBoxBottom + 45, 102, 102);

    m_sizeText = new CBlinkStatic(FormatSize(0, 0, 57), m_panel);
    m_sizeText->setObjectName(QStringLiteral("sizeText"));
    m_sizeText->setGeometry(kBoxLeft + 5, kBoxBottom + 160, kTextWidth, 25);
    m_sizeText->setFont(font);
    m_sizeText->show();

    // The required-size text exists only when both required sizes are positive, and OnPaint tests
    // the same condition before colouring.
    if (m_requiredWidth > 0 && m_requiredHeight > 0) {
        m_requiredText = new QLabel(FormatSize(m_requiredWidth, m_requiredHeight, 58), m_panel);
        m_requiredText->setObjectName(QStringLiteral("allowSizeText"));
        m_requiredText->setGeometry(kBoxLeft + 5, kBoxBottom + 185, kTextWidth, 25);
        m_requiredText->setFont(font);
        m_requiredText->show();
    }
}

void CPreviewFileDialog::OnSelChange(const QString& path)
{
    // Qt sends an empty selection when it refills its list for another folder, and none at
    // all when a folder is opened: neither is to be ignored, a later file must be shown.
    if (m_preview) {
        // Every path, empty or not, is handed to the provider; an empty or unreadable one leaves
        // it without a bitmap.
        m_provider->Load(path);
        m_panel->update(m_previewRect);
    }
}

void CPreviewFileDialog::OnFolderChange(const QString&)
{
    // Entering another folder empties the preview until a file there is selected.
    m_provider->Load(QString());
    m_panel->update(m_previewRect);
}

void CPreviewFileDialog::OnPreviewClicked(bool checked)
{
    // While preview is off, OnSelChange stops loading, so the last bitmap stays loaded. It is
    // shown again when the box is rechecked.
    m_preview = checked;
    m_panel->update(m_previewRect);
}

void CPreviewFileDialog::OnPaint(QPainter& painter)
{
    // The panel can paint before the first show has made the controls, when m_sizeText is still
    // null.
    if (!m_initDone)
        return;
    const QRect r = m_previewRect;
    // A sunken frame: dark at the top and left, light at the bottom and right.
    painter.setPen(ui::GetSysColor(ui::COLOR_BTNSHADOW));
    painter.drawLine(r.left(), r.top(), r.right(), r.top());
    painter.drawLine(r.left(), r.top(), r.left(), r.bottom());
    painter.setPen(ui::GetSysColor(ui::COLOR_BTNHIGHLIGHT));
    painter.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    painter.drawLine(r.right(), r.top(), r.right(), r.bottom());

    if (m_preview) {
        // The picture is drawn one pixel inside the frame and clipped there, so it cannot paint
        // over the frame lines.
        const QRect inner = r.adjusted(1, 1, -1, -1);
        painter.save();
        painter.setClipRect(inner);
        m_provider->Draw(painter, inner.left(), inner.top(), inner.width(), inner.height());
        painter.restore();
    }

    // The size comes from the last FitRect call. When Draw returns early (no bitmap, or preview
    // off), the size shown before stays.
    const int width = m_provider->ImageWidth();
    const int height = m_provider->ImageHeight();
    const QString text = FormatSize(width, height, 57);
    // Text and colour are set only when they differ from what the label already shows.
    if (m_sizeText->text() != text)
        m_sizeText->setText(text);
    if (m_requiredWidth > 0 && m_requiredHeight > 0) {
        const bool match = width == m_requiredWidth && height == m_requiredHeight;
        // Blue means both dimensions match exactly and red means anything else. For example, 32x32
        // against a required 32x30 shows red.
        const QColor colour = match ? QColor(0, 0, 255) : QColor(255, 0, 0);
        if (m_sizeText->TextColor() != colour)
            m_sizeText->SetTextColor(colour);
    }
}
