/*
 * Builds the Command List folder page from four base-class numbers: large and small icon width and
 * height. They are laid out as two X/Y boxes beside two previews, which DrawPreviews repaints from
 * the current sizes whenever the base puts values into the controls.
 */
#include "bar/settingpages/commandlistfolderpage.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

CCommandListFolderPage::CCommandListFolderPage(QWidget* parent) : CFolderKindPage(parent)
{
    // AddNumber hands out indices in call order, 0 to 3 here, and PairBox uses them to fetch each
    // edit and arrow pair.
    const int largeX = AddNumber(&m_largeWidth, QStringLiteral("largeWidth"), 1, 80, 1, 80);
    const int largeY = AddNumber(&m_largeHeight, QStringLiteral("largeHeight"), 1, 80, 1, 80);
    const int smallX = AddNumber(&m_smallWidth, QStringLiteral("smallWidth"), 1, 50, 1, 50);
    const int smallY = AddNumber(&m_smallHeight, QStringLiteral("smallHeight"), 1, 50, 1, 50);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(PairBox(tr("Large Icon Size"), largeX, largeY), 0, 0);
    grid->addWidget(PairBox(tr("Small Icon Size"), smallX, smallY), 1, 0);
    grid->addWidget(PreviewBox(tr("Large Icon Preview"), m_largePreview, QStringLiteral("largePreview"), 82), 0, 1, 2, 1);
    grid->addWidget(PreviewBox(tr("Small Icon Preview"), m_smallPreview, QStringLiteral("smallPreview"), 82), 0, 2, 2, 1);
    grid->setRowStretch(2, 1);
}

CCommandListFolderPage::~CCommandListFolderPage() = default;

void CCommandListFolderPage::DrawPreviews()
{
    SetPicture(m_largePreview, IconSizePreview(m_largeWidth, m_largeHeight));
    SetPicture(m_smallPreview, IconSizePreview(m_smallWidth, m_smallHeight));
}
