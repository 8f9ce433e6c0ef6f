/*
 * Builds the Block List folder page: four icon-size numbers registered with the base page, a
 * Cut/Scale choice, two previews and the base's shared-folder controls. TakeValues and PutValues
 * move the method between its radios and m_generateMethod and leave the rest to the base.
 * DrawPreviews redraws both previews from the stored sizes.
 */
#include "bar/settingpages/blocklistfolderpage.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

CBlockListFolderPage::CBlockListFolderPage(QWidget* parent)
    : CBlockListFolderPage(true, tr("Block Folder Using Share Folder (Packing Don't Support This Option )"), parent)
{
}

CBlockListFolderPage::CBlockListFolderPage(bool typedRanges, const QString& sharedText, QWidget* parent)
    : CFolderKindPage(parent)
{
    // With typedRanges, each number gets 1 and 140 as its last two arguments; otherwise both are
    // kNoTypedRange. The Block Tree page passes false.
    const int32_t low = typedRanges ? 1 : kNoTypedRange;
    const int32_t high = typedRanges ? 140 : kNoTypedRange;
    const int largeX = AddNumber(&m_largeWidth, QStringLiteral("largeWidth"), 1, 140, low, high);
    const int largeY = AddNumber(&m_largeHeight, QStringLiteral("largeHeight"), 1, 140, low, high);
    const int smallX = AddNumber(&m_smallWidth, QStringLiteral("smallWidth"), 1, 140, low, high);
    const int smallY = AddNumber(&m_smallHeight, QStringLiteral("smallHeight"), 1, 140, low, high);

    auto* method = new QGroupBox(tr("Generate Icon Method"), this);
    auto* methodLayout = new QHBoxLayout(method);
    m_cut = new QRadioButton(tr("Cut"), method);
    m_cut->setObjectName(QStringLiteral("cutRadio"));
    m_scale = new QRadioButton(tr("Scale"), method);
    m_scale->setObjectName(QStringLiteral("scaleRadio"));
    // The user cannot pick Scale, yet PutValues still checks it when the method is 1.
    m_scale->setEnabled(false);
    methodLayout->addWidget(m_cut);
    methodLayout->addWidget(m_scale);

    MakeSharedFolderControls(sharedText, QStringLiteral("sharedFolderEdit"));

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(PairBox(tr("Large Icon Size"), largeX, largeY), 0, 0);
    grid->addWidget(PairBox(tr("Small Icon Size"), smallX, smallY), 1, 0);
    grid->addWidget(method, 2, 0);
    // Each preview spans the two size rows, in columns 1 and 2; only row 5 stretches, which keeps
    // the controls at the top.
    grid->addWidget(PreviewBox(tr("Large Icon Preview"), m_largePreview, QStringLiteral("largePreview"), 142), 0, 1, 2, 1);
    grid->addWidget(PreviewBox(tr("Small Icon Preview"), m_smallPreview, QStringLiteral("smallPreview"), 142), 0, 2, 2, 1);
    grid->addWidget(m_sharedCheck, 3, 0, 1, 3);
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(m_sharedEdit, 1);
    folderRow->addWidget(m_browseButton);
    grid->addLayout(folderRow, 4, 0, 1, 3);
    grid->setRowStretch(5, 1);
}

CBlockListFolderPage::~CBlockListFolderPage() = default;

void CBlockListFolderPage::OnInitPage()
{
    CFolderKindPage::OnInitPage();
    // The shared-folder handler runs once, after the base has set the page up.
    OnSharedFolderClicked();
}

bool CBlockListFolderPage::TakeValues()
{
    if (!CFolderKindPage::TakeValues())
        return false;
    // Only a checked Scale gives 1; with neither radio checked the method is 0.
    m_generateMethod = m_scale->isChecked() ? 1 : 0;
    return true;
}

void CBlockListFolderPage::PutValues()
{
    m_cut->setChecked(m_generateMethod == 0);
    m_scale->setChecked(m_generateMethod == 1);
    CFolderKindPage::PutValues();
}

void CBlockListFolderPage::DrawPreviews()
{
    SetPicture(m_largePreview, IconSizePreview(m_largeWidth, m_largeHeight));
    SetPicture(m_smallPreview, IconSizePreview(m_smallWidth, m_smallHeight));
}
