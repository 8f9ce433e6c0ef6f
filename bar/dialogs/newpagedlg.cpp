#include "bar/dialogs/newpagedlg.h"

#include "bar/base/bitmapresource.h"
#include "bar/base/pathutils.h"
#include "bar/nodes/appgroupnode.h"
#include "bar/nodes/nodenamecheck.h"
#include "bar/settingpages/bompagesetup.h"
#include "bar/settingpages/browserpagesetup.h"
#include "bar/settingpages/genbompagesetup.h"
#include "bar/texts/messagetable.h"
#include "os/files.h"
#include "ui/dialogbuttons.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

enum Row { kOutBar, kBrowser, kBom, kGenBom };

}  // namespace

const std::array<CNewPageDlg::Kind, CNewPageDlg::kRows>& CNewPageDlg::Kinds()
{
    static const std::array<Kind, kRows> kinds{{
        {1, 94, 95, 224},
        {2, 96, 97, 242},
        {3, 98, 99, 299},
        {4, 100, 101, 548},
    }};
    return kinds;
}

CNewPageDlg::CNewPageDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("New Page Dialog"));

    auto* previewBox = new QGroupBox(tr("Tab Preview"), this);
    auto* previewLayout = new QVBoxLayout(previewBox);
    m_previewPicture = new QLabel(previewBox);
    m_previewPicture->setObjectName(QStringLiteral("previewPicture"));
    m_previewPicture->setAlignment(Qt::AlignCenter);
    m_previewPicture->setMinimumSize(164, 124);
    previewLayout->addWidget(m_previewPicture);

    m_typeCombo = new QComboBox(this);
    m_typeCombo->setObjectName(QStringLiteral("typeCombo"));
    m_defaultCheck = new QCheckBox(tr("Default"), this);
    m_defaultCheck->setObjectName(QStringLiteral("defaultCheck"));
    m_nameEdit = new QLineEdit(this);
    m_nameEdit->setObjectName(QStringLiteral("nameEdit"));
    m_description = new QLabel(this);
    m_description->setObjectName(QStringLiteral("descriptionText"));
    m_description->setWordWrap(true);
    m_description->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_description->setMinimumHeight(48);
    m_lockCheck = new QCheckBox(tr("Lock"), this);
    m_lockCheck->setObjectName(QStringLiteral("lockCheck"));

    // The frame on which the kind's settings page lies; an out-bar page has none.
    m_frame = new QStackedWidget(this);
    m_frame->setObjectName(QStringLiteral("pageFrame"));
    m_frame->addWidget(new QWidget(m_frame));
    for (const Kind& kind : Kinds())
        m_typeCombo->addItem(g_messageTable.Get(kind.textEntry), kind.type);
    m_browserSetup = new CBrowserPageSetup(m_frame);
    m_browserSetup->SetInternetAddress(GetDefaultWebHost());
    m_browserSetup->PutValues();
    m_bomSetup = new CBomPageSetup(m_frame);
    m_genBomSetup = new CGenBomPageSetup(m_frame);
    for (QWidget* page : {static_cast<QWidget*>(m_browserSetup), static_cast<QWidget*>(m_bomSetup),
                          static_cast<QWidget*>(m_genBomSetup)})
        m_frame->addWidget(page);
    SetArcLength(m_arcLength);
    SetCircleLength(m_circleLength);

    auto* fields = new QFormLayout;
    fields->addRow(tr("Page Type:"), m_typeCombo);
    fields->addRow(tr("Page Name:"), m_nameEdit);
    auto* flags = new QHBoxLayout;
    flags->addWidget(m_defaultCheck);
    flags->addWidget(m_lockCheck);
    flags->addStretch();
    fields->addRow(flags);
    fields->addRow(m_description);

    QDialogButtonBox* buttons = ui::okCancelButtons(*this, tr("OK"), tr("Cancel"));

    auto* top = new QHBoxLayout;
    top->addWidget(previewBox, 0, Qt::AlignTop);
    top->addLayout(fields, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_frame, 1);
    layout->addWidget(buttons);

    connect(m_typeCombo, &QComboBox::currentIndexChanged, this, [this](int) {
        try {
            OnSelChangeType();
        } catch (...) {
        }
    });

    m_defaultCheck->setChecked(m_default != 0);
    m_lockCheck->setChecked(m_lock != 0);
    m_typeCombo->setCurrentIndex(0);
    ShowTypeRow(0);
}

CNewPageDlg::~CNewPageDlg() = default;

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
    return m_frame->currentIndex() > 0 ? m_frame->currentWidget() : nullptr;
}

void CNewPageDlg::ShowTypeRow(int row)
{
    if (row < 0 || row >= kRows)
        return;
    const Kind& kind = Kinds()[size_t(row)];
    const QImage picture = LoadBitmapResource(kind.bitmap);
    m_previewPicture->setPixmap(picture.isNull() ? QPixmap() : QPixmap::fromImage(picture));
    m_description->setText(g_messageTable.Get(kind.descriptionEntry));
    m_frame->setCurrentIndex(row);
}

void CNewPageDlg::OnSelChangeType()
{
    const int row = m_typeCombo->currentIndex();
    ShowTypeRow(row);
    m_currentRow = row;
}

void CNewPageDlg::accept()
{
    try {
        if (FillResults())
            QDialog::accept();
    } catch (...) {
        // The dialog stays open.
    }
}

bool CNewPageDlg::FillResults()
{
    m_type = m_typeCombo->currentData().toInt();
    m_default = m_defaultCheck->isChecked() ? 1 : 0;
    m_lock = m_lockCheck->isChecked() ? 1 : 0;
    const bool named = CheckNodeName(this, m_nameEdit, m_otherNames, 90, true);
    m_name = m_nameEdit->text();
    if (!named)
        return false;

    m_browserSetup->TakeValues();
    m_bomSetup->TakeValues();
    m_genBomSetup->TakeValues();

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
        if (!m_browserSetup->HasHomeFile() || !m_group)
            return m_browserSetup->GetDefaultHomeAddress();
        const QString pageFolder = m_group->GetFolder() + m_name + u'/';
        for (const QString& path : m_browserSetup->GetFiles()) {
            CreateModuleSubfolders(pageFolder);
            // A file chosen from the page's own folder is left as it is, not copied onto itself.
            os::copyFile(path, pageFolder + ExtractFileName(path), true);
        }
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
