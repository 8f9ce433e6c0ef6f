/*
 * Builds the controls that the New Folder and New Page dialogs share and runs their common OK
 * flow. The subclass constructor fills the frame with one settings page per kind, in the same
 * order as its kinds. It then calls LayOut and shows the first row. On OK, accept calls the
 * subclass's FillResults, which usually starts with TakeNameAndFlags.
 */
#include "bar/dialogs/newnodedlg.h"

#include "bar/base/bitmapresource.h"
#include "bar/nodes/nodenamecheck.h"
#include "bar/texts/messagetable.h"
#include "ui/dialogbuttons.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QStackedWidget>
#include <QVBoxLayout>

// m_kinds is a span and does not own its data. Both subclasses pass static arrays, which outlive
// the dialog.
CNewNodeDlg::CNewNodeDlg(QWidget* parent, std::span<const Kind> kinds) : QDialog(parent), m_kinds(kinds)
{
    m_previewPicture = new QLabel(this);
    m_previewPicture->setObjectName(QStringLiteral("previewPicture"));
    m_previewPicture->setAlignment(Qt::AlignCenter);
    m_previewPicture->setMinimumSize(164, 124);
    m_typeCombo = new QComboBox(this);
    m_typeCombo->setObjectName(QStringLiteral("typeCombo"));
    for (const Kind& kind : m_kinds)
        m_typeCombo->addItem(g_messageTable.Get(kind.textEntry), kind.type);
    m_defaultCheck = new QCheckBox(this);
    m_defaultCheck->setObjectName(QStringLiteral("defaultCheck"));
    m_nameEdit = new QLineEdit(this);
    m_nameEdit->setObjectName(QStringLiteral("nameEdit"));
    m_description = new QLabel(this);
    m_description->setObjectName(QStringLiteral("descriptionText"));
    m_description->setWordWrap(true);
    m_description->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_description->setMinimumHeight(48);
    m_lockCheck = new QCheckBox(this);
    m_lockCheck->setObjectName(QStringLiteral("lockCheck"));
    // The frame starts empty. The subclass must add one page per kind so that ShowRow's row can
    // serve as the frame index.
    m_frame = new QStackedWidget(this);
    m_frame->setObjectName(QStringLiteral("pageFrame"));
}

void CNewNodeDlg::LayOut(QWidget* preview, const QString& typeLabel, const QString& nameLabel, const QString& ok,
                         const QString& cancel)
{
    auto* fields = new QFormLayout;
    fields->addRow(typeLabel, m_typeCombo);
    fields->addRow(nameLabel, m_nameEdit);
    auto* flags = new QHBoxLayout;
    flags->addWidget(m_defaultCheck);
    flags->addWidget(m_lockCheck);
    flags->addStretch();
    fields->addRow(flags);
    fields->addRow(m_description);

    QDialogButtonBox* buttons = ui::okCancelButtons(*this, ok, cancel);

    auto* top = new QHBoxLayout;
    top->addWidget(preview, 0, Qt::AlignTop);
    top->addLayout(fields, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_frame, 1);
    layout->addWidget(buttons);

    // Connected last, so index changes during construction do not trigger OnSelChangeType. The
    // catch keeps exceptions inside the slot.
    connect(m_typeCombo, &QComboBox::currentIndexChanged, this, [this](int) {
        try {
            OnSelChangeType();
        } catch (...) {
        }
    });
}

void CNewNodeDlg::ShowRow(int row)
{
    // Out-of-range rows, such as -1 when the combo has no current item, are ignored and the
    // current display is kept.
    if (row < 0 || size_t(row) >= m_kinds.size())
        return;
    const Kind& kind = m_kinds[size_t(row)];
    m_frame->setCurrentIndex(row);
    const QImage picture = LoadBitmapResource(kind.bitmap);
    // A bitmap that fails to load clears the previous preview instead of leaving it.
    m_previewPicture->setPixmap(picture.isNull() ? QPixmap() : QPixmap::fromImage(picture));
    m_description->setText(g_messageTable.Get(kind.descriptionEntry));
}

void CNewNodeDlg::OnSelChangeType()
{
    const int row = m_typeCombo->currentIndex();
    ShowRow(row);
    // m_currentRow follows the combo even when ShowRow ignored an out-of-range row.
    m_currentRow = row;
}

void CNewNodeDlg::accept()
{
    try {
        // The dialog closes only when FillResults returns true. A refused name or page value keeps
        // the user's input in place.
        if (FillResults())
            QDialog::accept();
    } catch (...) {
        // The dialog stays open.
    }
}

bool CNewNodeDlg::TakeNameAndFlags(int emptyNameMessage, bool isPageName)
{
    // The type and flags are taken before the name check, so they reflect the controls even when
    // the name is refused.
    m_type = m_typeCombo->currentData().toInt();
    m_default = m_defaultCheck->isChecked() ? 1 : 0;
    m_lock = m_lockCheck->isChecked() ? 1 : 0;
    const bool named = CheckNodeName(this, m_nameEdit, m_otherNames, emptyNameMessage, isPageName);
    // The name is read after the check, so it holds whatever the edit shows once CheckNodeName
    // returns.
    m_name = m_nameEdit->text();
    return named;
}
