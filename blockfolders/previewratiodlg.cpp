/*
 * Dialog that edits the preview ratio in a line edit, with a vertical scroll bar beside it used
 * only for its arrows. Both an arrow click and OK go through ReadRatio, so a ratio outside 1 to 99
 * in the edit shows a message and changes nothing.
 */
#include "blockfolders/previewratiodlg.h"

#include "os/numbers.h"
#include "ui/dialogbuttons.h"
#include "ui/messagebox.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

CPreviewRatioDlg::CPreviewRatioDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("User Define ReGenerate DWG Preview Ratio"));
    m_edit = new QLineEdit(QString::number(m_ratio), this);
    m_edit->setObjectName(QStringLiteral("ratio"));
    m_bar = new QScrollBar(Qt::Vertical, this);
    m_bar->setObjectName(QStringLiteral("ratioBar"));
    m_bar->setRange(kMinRatio, kMaxRatio);
    // 50 matches the initial m_ratio and m_position, so edit, bar and stored position agree when
    // the dialog opens.
    m_bar->setValue(50);
    m_bar->setFixedHeight(m_edit->sizeHint().height());
    // The bar does not move by itself: OnVScroll moves it, by one per arrow click.
    m_bar->setSingleStep(0);
    m_bar->setPageStep(0);
    QDialogButtonBox* buttons = ui::okCancelButtons(*this, tr("OK"), tr("Cancel"));

    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(tr("ReGenerate Preview Ratio:"), this));
    row->addWidget(m_edit);
    row->addWidget(m_bar);
    row->addWidget(new QLabel(tr("%"), this));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);

    connect(m_bar, &QScrollBar::actionTriggered, this, &CPreviewRatioDlg::OnVScroll);
}

bool CPreviewRatioDlg::ReadRatio()
{
    qlonglong value = 0;
    const bool ok = os::readTypedInteger(m_edit->text().trimmed(), value);
    if (!ok || value < kMinRatio || value > kMaxRatio) {
        ui::MessageBox(this, tr("Please enter an integer between %1 and %2.").arg(kMinRatio).arg(kMaxRatio));
        m_edit->setFocus();
        return false;
    }
    m_ratio = int(value);
    return true;
}

void CPreviewRatioDlg::OnVScroll(int action)
{
    // Stepping starts from the stored bar position, not from the typed number: with 70 typed and
    // the bar at 50, the upper arrow gives 51 and the edit is rewritten to 51.
    int position = m_position;
    if (ReadRatio()) {
        // Qt's "sub" action is the upper arrow of a vertical bar.
        if (action == QAbstractSlider::SliderSingleStepSub)
            position = std::min(kMaxRatio, position + 1);
        else if (action == QAbstractSlider::SliderSingleStepAdd)
            position = std::max(kMinRatio, position - 1);
        m_ratio = position;
        m_edit->setText(QString::number(m_ratio));
    }
    m_position = position;
    m_bar->setSliderPosition(position);
}

void CPreviewRatioDlg::accept()
{
    // On invalid text the dialog stays open with focus back in the edit.
    if (ReadRatio())
        QDialog::accept();
}
