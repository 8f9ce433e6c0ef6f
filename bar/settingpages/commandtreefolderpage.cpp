/*
 * Builds the Command Tree folder page: one icon width and height pair, each limited to 1..50 by
 * both the arrows and typing, beside a preview redrawn from that size.
 */
#include "bar/settingpages/commandtreefolderpage.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

CCommandTreeFolderPage::CCommandTreeFolderPage(QWidget* parent) : CFolderKindPage(parent)
{
    const int x = AddNumber(&m_iconWidth, QStringLiteral("iconWidth"), 1, 50, 1, 50);
    const int y = AddNumber(&m_iconHeight, QStringLiteral("iconHeight"), 1, 50, 1, 50);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(PairBox(tr("Icon Size"), x, y), 0, 0);
    grid->addWidget(PreviewBox(tr("Icon Size Preview"), m_preview, QStringLiteral("iconPreview"), 82), 0, 1);
    // Row 1 takes all spare height, which keeps both boxes at the top.
    grid->setRowStretch(1, 1);
}

CCommandTreeFolderPage::~CCommandTreeFolderPage() = default;

void CCommandTreeFolderPage::DrawPreviews()
{
    SetPicture(m_preview, IconSizePreview(m_iconWidth, m_iconHeight));
}
