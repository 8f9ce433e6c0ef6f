/*
 * Builds the Software Tablet folder page from nine base-class numbers whose icon and position
 * ranges follow the button size. Those ranges are set after the base's opening, when a button size
 * is taken from its edit, and on clicks of the icon or button arrows, which also clamp the icon to
 * the button. DrawPreviews paints one button from every value.
 */
#include "bar/settingpages/softtabletfolderpage.h"

#include "bar/controls/arrowbar.h"
#include "bar/controls/membitmapdc.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

#include <algorithm>

namespace {

// Caps icon width and height, both typed and by arrows, even on buttons wider than 50.
constexpr int32_t kIconMax = 50;

}  // namespace

CSoftTabletFolderPage::CSoftTabletFolderPage(QWidget* parent) : CFolderKindPage(parent)
{
    // The call order gives each number its index, so it must match the Field enum that NumberRow,
    // PairBox and NumberArrows are indexed by.
    AddNumber(&m_iconWidth, QStringLiteral("iconWidth"), 1, kIconMax, 1, kIconMax);
    AddNumber(&m_iconHeight, QStringLiteral("iconHeight"), 1, kIconMax, 1, kIconMax);
    AddNumber(&m_buttonWidth, QStringLiteral("buttonWidth"), 3, 80, 1, 80);
    AddNumber(&m_buttonHeight, QStringLiteral("buttonHeight"), 21, 80, 1, 80);
    AddNumber(&m_columns, QStringLiteral("columns"), 1, 9, 1, 80);
    // Gaps and positions have no typed range, so a typed value must fit the arrows' current range;
    // for the positions, SetHeightRanges makes that 0 to the button height.
    AddNumber(&m_gapX, QStringLiteral("gapX"), 0, 100);
    AddNumber(&m_gapY, QStringLiteral("gapY"), 0, 100);
    AddNumber(&m_imagePos, QStringLiteral("imagePos"), 0, 80);
    AddNumber(&m_textPos, QStringLiteral("textPos"), 0, 80);

    auto* others = new QFormLayout;
    others->addRow(tr("Button Cols:"), NumberRow(kColumns));
    others->addRow(tr("Image In Button Pos. :"), NumberRow(kImagePos));
    others->addRow(tr("Text In Button Pos. :"), NumberRow(kTextPos));

    QGroupBox* previewBox = PreviewBox(tr("Icon Size Preview"), m_preview, QStringLiteral("iconPreview"), 82);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(PairBox(tr("Icon Size"), kIconWidth, kIconHeight), 0, 0);
    grid->addWidget(PairBox(tr("Button Size"), kButtonWidth, kButtonHeight), 0, 1);
    grid->addWidget(PairBox(tr("Distance Between Button"), kGapX, kGapY), 1, 0);
    grid->addLayout(others, 1, 1);
    grid->addWidget(previewBox, 0, 2, 2, 1);
    grid->setRowStretch(2, 1);
}

CSoftTabletFolderPage::~CSoftTabletFolderPage() = default;

void CSoftTabletFolderPage::OnInitPage()
{
    // The base runs first because it sets the constructor ranges, which the two calls then narrow;
    // the other order would undo them.
    CFolderKindPage::OnInitPage();
    SetWidthRanges();
    SetHeightRanges();
}

void CSoftTabletFolderPage::SetWidthRanges()
{
    // Button width 20 gives icon width arrows 1..20; button width 80 gives 1..50.
    NumberArrows(kIconWidth)->SetRange(1, std::min(kIconMax, m_buttonWidth));
}

void CSoftTabletFolderPage::SetHeightRanges()
{
    NumberArrows(kIconHeight)->SetRange(1, std::min(kIconMax, m_buttonHeight));
    NumberArrows(kImagePos)->SetRange(0, m_buttonHeight);
    NumberArrows(kTextPos)->SetRange(0, m_buttonHeight);
}

void CSoftTabletFolderPage::OnValueTaken(int index)
{
    // The picture and the text must lie in the button as typed just before them.
    if (index == kButtonWidth)
        SetWidthRanges();
    else if (index == kButtonHeight)
        SetHeightRanges();
}

void CSoftTabletFolderPage::OnArrowMoved(int index)
{
    switch (index) {
    case kIconWidth:
    case kButtonWidth:
        SetWidthRanges();
        // Button width stepped from 20 to 19 with icon width 20: the range becomes 1..19, icon
        // width becomes 19, and OnVScroll then writes 19 into its edit.
        m_iconWidth = std::min(m_iconWidth, m_buttonWidth);
        NumberArrows(kIconWidth)->SetPos(m_iconWidth);
        break;
    case kIconHeight:
    case kButtonHeight:
        SetHeightRanges();
        m_iconHeight = std::min(m_iconHeight, m_buttonHeight);
        NumberArrows(kIconHeight)->SetPos(m_iconHeight);
        break;
    default:
        break;
    }
}

void CSoftTabletFolderPage::DrawPreviews()
{
    SetPicture(m_preview, ButtonPreviewPicture(m_buttonWidth, m_buttonHeight, m_iconWidth, m_iconHeight, m_imagePos,
                                               m_textPos));
}

QPixmap CSoftTabletFolderPage::ButtonPreviewPicture(int buttonWidth, int buttonHeight, int iconWidth, int iconHeight,
                                                    int imagePos, int textPos)
{
    CMemBitmapDC dc(buttonWidth, buttonHeight, nullptr, Qt::white);
    dc.setPen(Qt::black);
    dc.drawRect(0, 0, buttonWidth - 1, buttonHeight - 1);
    // Centres the icon: button 32 and icon 16 put it at x 8, so with the defaults the cyan box
    // spans x 8 to 23 and y 2 to 17, and the text line lies at y 19.
    const int left = (buttonWidth - iconWidth) / 2;
    // The same area at the top edge outlined in white first, then the icon's place in cyan.
    dc.setPen(Qt::white);
    dc.drawRect(left, 0, iconWidth - 1, iconHeight - 1);
    dc.setPen(QColor(0, 255, 255));
    dc.drawRect(left, imagePos, iconWidth - 1, iconHeight - 1);
    dc.drawLine(left, imagePos, left + iconWidth - 1, imagePos + iconHeight - 1);
    dc.drawLine(left + iconWidth - 1, imagePos, left, imagePos + iconHeight - 1);
    dc.setPen(QColor(255, 0, 255));
    dc.drawLine(0, textPos, buttonWidth - 1, textPos);
    return dc.DetachBitmap();
}
