/*
 * Offers the four page kinds: out-bar, browser, BOM and general BOM. Kinds without settings have
 * an empty frame page; the others have a setup page. On OK it copies the chosen kind's settings
 * into the results. For a browser page it also works out the home address, and for a file source
 * it copies the chosen files into the page's folder.
 */
#include "bar/dialogs/newpagedlg.h"

#include "bar/base/pathutils.h"
#include "bar/nodes/appgroupnode.h"
#include "bar/settingpages/bompagesetup.h"
#include "bar/settingpages/browserpagesetup.h"
#include "bar/settingpages/genbompagesetup.h"
#include "os/files.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// These must match the order of Kinds() and of the frame's pages. Frame index 0 is the blank
// out-bar page, then browser, BOM and general BOM.
enum PageRow { kOutBar, kBrowser, kBom, kGenBom };

}  // namespace

const std::array<CNewPageDlg::Kind, CNewPageDlg::kRows>& CNewPageDlg::Kinds()
{
    // The fields follow Kind: TYPE, text entry, description entry and bitmap.
    static const std::array<Kind, kRows> kinds{{
        {1, 94, 95, 224},
        {2, 96, 97, 242},
        {3, 98, 99, 299},
        {4, 100, 101, 548},
    }};
    return kinds;
}

CNewPageDlg::CNewPageDlg(QWidget* parent) : CNewNodeDlg(parent, Kinds())
{
    setWindowTitle(tr("New Page Dialog"));

    auto* previewBox = new QGroupBox(tr("Tab Preview"), this);
    auto* previewLayout = new QVBoxLayout(previewBox);
    // The preview picture is placed in a group box, and the box is what LayOut places beside the
    // fields.
    previewLayout->addWidget(m_previewPicture);
    m_defaultCheck->setText(tr("Default"));
    m_lockCheck->setText(tr("Lock"));

    // The frame on which the kind's settings page lies; an out-bar page has none.
    m_frame->addWidget(new QWidget(m_frame));
    m_browserSetup = new CBrowserPageSetup(m_frame);
    // The address is set before PutValues.
    m_browserSetup->SetInternetAddress(GetDefaultWebHost());
    m_browserSetup->PutValues();
    m_bomSetup = new CBomPageSetup(m_frame);
    m_genBomSetup = new CGenBomPageSetup(m_frame);
    for (QWidget* page : {static_cast<QWidget*>(m_browserSetup), static_cast<QWidget*>(m_bomSetup),
                          static_cast<QWidget*>(m_genBomSetup)})
        m_frame->addWidget(page);
    // This must come after both BOM setups exist, because these setters write through m_bomSetup
    // and m_genBomSetup.
    SetArcLength(m_arcLength);
    SetCircleLength(m_circleLength);
    LayOut(previewBox, tr("Page Type:"), tr("Page Name:"), tr("OK"), tr("Cancel"));

    m_defaultCheck->setChecked(m_default != 0);
    m_lockCheck->setChecked(m_lock != 0);
    m_typeCombo->setCurrentIndex(0);
    ShowTypeRow(0);
}

CNewPageDlg::~CNewPageDlg() = default;

// Any nonzero value becomes 1 and is passed to both BOM setups, so they start alike.
void CNewPageDlg::SetArcLength(int32_t on)
{
    m_arcLength = on ? 1 : 0;
    m_bomSetup->SetArcLength(m_arcLength);
    m_bomSetup->PutValues();
    m_genBomSetup->SetArcLength(m_arcLength);
    m_genBomSetup->PutValues();
}

void CNewPageDlg::SetCircleLength(int32_t on)
{
    m_circleLength = on ? 1 : 0;
    m_bomSetup->SetCircleLength(m_circleLength);
    m_bomSetup->PutValues();
    m_genBomSetup->SetCircleLength(m_circleLength);
    m_genBomSetup->PutValues();
}

QWidget* CNewPageDlg::ShownSetup() const
{
    // Returns null for the out-bar row, whose frame page is the blank placeholder.
    return m_frame->currentIndex() > 0 ? m_frame->currentWidget() : nullptr;
}

bool CNewPageDlg::FillResults()
{
    if (!TakeNameAndFlags(90, true))
        return false;

    // All three setups take their values whatever the kind, but only the chosen kind's values are
    // copied below.
    m_browserSetup->TakeValues();
    m_bomSetup->TakeValues();
    m_genBomSetup->TakeValues();

    // An out-bar page needs nothing beyond the name, type and flags.
    switch (m_typeCombo->currentIndex()) {
    case kBrowser:
        m_homeAddress = BrowserHomeAddress();
        break;
    case kBom:
        m_arcLength = m_bomSetup->GetArcLength();
        m_circleLength = m_bomSetup->GetCircleLength();
        m_precision = m_bomSetup->GetPrecision();
        break;
    case kGenBom:
        m_arcLength = m_genBomSetup->GetArcLength();
        m_circleLength = m_genBomSetup->GetCircleLength();
        m_precision = m_genBomSetup->GetPrecision();
        break;
    default:
        break;
    }
    return true;
}

QString CNewPageDlg::BrowserHomeAddress()
{
    switch (m_browserSetup->GetSource()) {
    case CBrowserPageSetup::kFile: {
        // With no home file, or with no group to give the page a folder, the browser's default
        // home address is used and nothing is copied.
        if (!m_browserSetup->HasHomeFile() || !m_group)
            return m_browserSetup->GetDefaultHomeAddress();
        // The group folder is followed by the page name. For example, "G/" and the name "Web" give
        // "G/Web/".
        const QString pageFolder = m_group->GetFolder() + m_name + u'/';
        for (const QString& path : m_browserSetup->GetFiles()) {
            // The folder is made only when at least one file is chosen.
            CreateModuleSubfolders(pageFolder);
            // A file chosen from the page's own folder is left as it is, not copied onto itself.
            os::copyFile(path, pageFolder + ExtractFileName(path), true);
        }
        // The home address names the file relative to %THISPATH%, not by the path it was copied
        // from.
        return QStringLiteral("%THISPATH%") + m_browserSetup->GetHomeFile();
    }
    case CBrowserPageSetup::kInternet: {
        const QString address = m_browserSetup->GetInternetAddress();
        if (address.isEmpty())
            return QStringLiteral("http://") + GetDefaultWebHost();
        return QStringLiteral("Http://") + address;
    }
    default:
        return m_browserSetup->GetDefaultHomeAddress();
    }
}
