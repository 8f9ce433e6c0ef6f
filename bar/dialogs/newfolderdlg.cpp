/*
 * Offers the seven kinds of function folder, each with its own settings page in the shared frame.
 * On OK it collects the chosen kind's values and makes the data folder where that kind keeps
 * files. The Row enum, the Kinds table, the combo rows, m_pages and the frame's page indices all
 * follow the same order. ShowRow can therefore use one row number for the combo, the preview and
 * the page.
 */
#include "bar/dialogs/newfolderdlg.h"

#include "bar/base/pathutils.h"
#include "bar/settingpages/blocklistfolderpage.h"
#include "bar/settingpages/blocktreefolderpage.h"
#include "bar/settingpages/commandlistfolderpage.h"
#include "bar/settingpages/commandtreefolderpage.h"
#include "bar/settingpages/doctreefolderpage.h"
#include "bar/settingpages/softtabletfolderpage.h"
#include "bar/settingpages/wordbankfolderpage.h"

#include "os/paths.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QStackedWidget>

namespace {

// These indices must match the order of Kinds() and of the pages built in the constructor.
// FillResults switches on the combo row with these names.
enum Row { kBlockList, kCommandList, kCommandTree, kSoftTablet, kBlockTree, kDocTree, kWordBank };

}  // namespace

const std::array<CNewFolderDlg::Kind, CNewFolderDlg::kRows>& CNewFolderDlg::Kinds()
{
    // Each entry is TYPE, text entry, description entry and bitmap, in Kind's field order. The
    // static array outlives every dialog, which matters because CNewNodeDlg keeps only a span over
    // it.
    static const std::array<Kind, kRows> kinds{{
        {3, 104, 105, 231},
        {4, 106, 107, 230},
        {5, 108, 109, 229},
        {6, 112, 113, 279},
        {7, 115, 116, 385},
        {8, 117, 118, 392},
        {9, 119, 120, 395},
    }};
    return kinds;
}

CNewFolderDlg::CNewFolderDlg(QWidget* parent) : CNewNodeDlg(parent, Kinds())
{
    setWindowTitle(tr("New Function Folder Dialog "));
    m_previewPicture->setFrameShape(QFrame::Box);
    m_defaultCheck->setText(tr("Default"));
    m_lockCheck->setText(tr("Lock"));

    // The grey frame on which the kind's settings page lies.
    m_frame->setFrameShape(QFrame::StyledPanel);
    // The pages are children of the frame, so Qt deletes them with it. m_pages only points at
    // them.
    m_pages = {new CBlockListFolderPage(m_frame), new CCommandListFolderPage(m_frame),
               new CCommandTreeFolderPage(m_frame), new CSoftTabletFolderPage(m_frame),
               new CBlockTreeFolderPage(m_frame), new CDocTreeFolderPage(m_frame), new CWordBankFolderPage(m_frame)};
    // Pages are added in m_pages order, so the frame index equals the row.
    for (CFolderKindPage* page : m_pages) {
        page->setContentsMargins(6, 6, 6, 6);
        m_frame->addWidget(page);
    }
    LayOut(m_previewPicture, tr("Function Folder Type:"), tr("Function Folder Name:"), tr("OK"), tr("Cancel"));

    // The opening: every page with its values, row 0 shown.
    for (CFolderKindPage* page : m_pages)
        page->OnInitPage();
    // m_default starts at 1 and m_lock at 0, so the dialog opens with Default ticked and Lock
    // clear.
    m_defaultCheck->setChecked(m_default != 0);
    m_lockCheck->setChecked(m_lock != 0);
    // The combo is already at row 0 after being filled, so this emits no change signal. ShowRow(0)
    // is therefore called directly to show the first preview, description and page.
    m_typeCombo->setCurrentIndex(0);
    ShowRow(0);
}

CNewFolderDlg::~CNewFolderDlg() = default;

void CNewFolderDlg::SetSharedFolderFlag(int32_t on)
{
    // Any nonzero value is stored as 1.
    m_sharedFolder = on ? 1 : 0;
    // Only these three kinds have a shared-folder box. Each page gets the flag and then PutValues.
    for (CFolderKindPage* page : {m_pages[kBlockList], m_pages[kBlockTree], m_pages[kDocTree]}) {
        page->SetUseSharedFolder(m_sharedFolder);
        page->PutValues();
    }
    // The Document Tree page leaves its edit and button as they are until its box is clicked.
    BlockListPage()->OnSharedFolderClicked();
    BlockTreePage()->OnSharedFolderClicked();
}

CBlockListFolderPage* CNewFolderDlg::BlockListPage() const
{
    return static_cast<CBlockListFolderPage*>(m_pages[kBlockList]);
}
CCommandListFolderPage* CNewFolderDlg::CommandListPage() const
{
    return static_cast<CCommandListFolderPage*>(m_pages[kCommandList]);
}
CCommandTreeFolderPage* CNewFolderDlg::CommandTreePage() const
{
    return static_cast<CCommandTreeFolderPage*>(m_pages[kCommandTree]);
}
CSoftTabletFolderPage* CNewFolderDlg::SoftTabletPage() const
{
    return static_cast<CSoftTabletFolderPage*>(m_pages[kSoftTablet]);
}
CBlockTreeFolderPage* CNewFolderDlg::BlockTreePage() const
{
    return static_cast<CBlockTreeFolderPage*>(m_pages[kBlockTree]);
}
CDocTreeFolderPage* CNewFolderDlg::DocTreePage() const
{
    return static_cast<CDocTreeFolderPage*>(m_pages[kDocTree]);
}
CWordBankFolderPage* CNewFolderDlg::WordBankPage() const
{
    return static_cast<CWordBankFolderPage*>(m_pages[kWordBank]);
}

bool CNewFolderDlg::FillResults()
{
    // The name is checked before the page. Either refusal returns false, which keeps the dialog
    // open.
    if (!TakeNameAndFlags(110, false))
        return false;

    const int row = m_typeCombo->currentIndex();
    // The row is -1 when the combo has no current item.
    if (row < 0 || row >= kRows)
        return false;
    CFolderKindPage* page = m_pages[size_t(row)];
    if (!page->TakeValues())
        return false;

    // The base folder already ends in '/'. For example, base "D/pg/" and name "Parts" give
    // "D/pg/Parts/".
    const QString ownFolder = m_baseFolder + m_name + u'/';
    // Cleared first, so kinds without a data folder or sizes report an empty folder and zeros.
    m_folder.clear();
    m_sizes = {0, 0, 0, 0};
    switch (row) {
    case kBlockList:
    case kBlockTree: {
        auto* blocks = static_cast<CBlockListFolderPage*>(page);
        m_sharedFolder = blocks->GetUseSharedFolder();
        // The shared folder is used only when the box is ticked and a path is given. Otherwise the
        // folder is named after the new folder inside the base folder.
        m_folder = m_sharedFolder && !blocks->GetSharedFolder().isEmpty() ? os::withTrailingSlash(blocks->GetSharedFolder())
                                                                           : ownFolder;
        CreateModuleSubfolders(m_folder);
        m_sizes = {blocks->GetLargeWidth(), blocks->GetLargeHeight(), blocks->GetSmallWidth(), blocks->GetSmallHeight()};
        // Generate method 0 gives a cut image of 1, and any other method gives 0.
        m_cutImage = blocks->GetGenerateMethod() == 0 ? 1 : 0;
        break;
    }
    case kCommandList: {
        auto* commands = CommandListPage();
        m_sizes = {commands->GetLargeWidth(), commands->GetLargeHeight(), commands->GetSmallWidth(),
                   commands->GetSmallHeight()};
        break;
    }
    case kCommandTree:
        // Command Tree has only an icon size, so the third and fourth sizes stay 0.
        m_sizes[0] = CommandTreePage()->GetIconWidth();
        m_sizes[1] = CommandTreePage()->GetIconHeight();
        break;
    case kSoftTablet: {
        auto* tablet = SoftTabletPage();
        // Button size comes first, then icon size, filling all four size slots.
        m_sizes = {tablet->GetButtonWidth(), tablet->GetButtonHeight(), tablet->GetIconWidth(), tablet->GetIconHeight()};
        m_columns = tablet->GetColumns();
        m_gapX = tablet->GetGapX();
        m_gapY = tablet->GetGapY();
        m_imagePos = tablet->GetImagePos();
        m_textPos = tablet->GetTextPos();
        break;
    }
    case kDocTree: {
        auto* documents = DocTreePage();
        m_sharedFolder = documents->GetUseSharedFolder();
        m_folder = m_sharedFolder && !documents->GetSharedFolder().isEmpty()
                       ? os::withTrailingSlash(documents->GetSharedFolder())
                       : ownFolder;
        CreateModuleSubfolders(m_folder);
        break;
    }
    // Word Bank has no shared-folder option and always gets its own folder.
    case kWordBank:
        m_folder = ownFolder;
        CreateModuleSubfolders(m_folder);
        break;
    default:
        break;
    }
    return true;
}
