/*
 * A settings page with two number rows, icon width and icon height, each registered through
 * AddNumber with the same limits, and a label beside them that previews that icon size. The number
 * rows, the picture and the preview image come from the page's base class; DrawPreviews paints the
 * current pair into the label.
 */
#include "commandtreefolderpage.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

CCommandTreeFolderPage::CCommandTreeFolderPage(QWidget* parent) : CFolderKindPage(parent)
{
    // AddNumber returns a handle that NumberRow then turns into the editing widget for the form
    // row.
    const int x = AddNumber(&m_iconWidth, QStringLiteral("iconWidth"), 1, 50, 1, 50);
    const int y = AddNumber(&m_iconHeight, QStringLiteral("iconHeight"), 1, 50, 1, 50);

    auto* size = new QGroupBox(tr("Icon Size"), this);
    auto* form = new QFormLayout(size);
    form->addRow(tr("X:"), NumberRow(x));
    form->addRow(tr("Y:"), NumberRow(y));

    auto* previewBox = new QGroupBox(tr("Icon Size Preview"), this);
    auto* previewLayout = new QGridLayout(previewBox);
    m_preview = new QLabel(previewBox);
    m_preview->setObjectName(QStringLiteral("iconPreview"));
    m_preview->setAlignment(Qt::AlignCenter);
    m_preview->setMinimumSize(82, 82);
    previewLayout->addWidget(m_preview, 0, 0);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(size, 0, 0);
    grid->addWidget(previewBox, 0, 1);
    // An empty, stretching second row keeps both group boxes at the top of the page.
    grid->setRowStretch(1, 1);
}

CCommandTreeFolderPage::~CCommandTreeFolderPage() = default;

void CCommandTreeFolderPage::DrawPreviews()
{
    // Reads both members as they stand now, so the preview follows the values last stored through
    // the number rows.
    SetPicture(m_preview, IconSizePreview(m_iconWidth, m_iconHeight));
}
