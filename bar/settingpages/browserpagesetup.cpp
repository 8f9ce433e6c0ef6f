/*
 * Browser page settings: three source radios in one button group with ids kDefault, kFile and
 * kInternet, a file list with a home-page combo, and an address field. A click on a radio runs
 * TakeValues and then ApplySource, so m_source follows the radios and only the chosen source's
 * controls are enabled. OnAddFiles adds the picked files to both the list and the combo and
 * chooses the home page.
 */
#include "bar/settingpages/browserpagesetup.h"

#include "bar/base/pathutils.h"
#include "bar/filedialogs/mfiledlg.h"
#include "bar/texts/messagetable.h"
#include "ui/messagebox.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

CBrowserPageSetup::CBrowserPageSetup(QWidget* parent) : QWidget(parent), m_defaultHome(GetDefaultHomeUrl())
{
    auto* defaultRadio = new QRadioButton(tr("Default"), this);
    defaultRadio->setObjectName(QStringLiteral("defaultSourceRadio"));
    auto* fileRadio = new QRadioButton(tr("File"), this);
    fileRadio->setObjectName(QStringLiteral("fileSourceRadio"));
    auto* internetRadio = new QRadioButton(tr("Internet"), this);
    internetRadio->setObjectName(QStringLiteral("internetSourceRadio"));
    m_sourceGroup = new QButtonGroup(this);
    m_sourceGroup->addButton(defaultRadio, kDefault);
    m_sourceGroup->addButton(fileRadio, kFile);
    m_sourceGroup->addButton(internetRadio, kInternet);
    connect(m_sourceGroup, &QButtonGroup::idClicked, this, [this](int) {
        // Exceptions are caught inside the lambda, so none leaves the Qt slot.
        try {
            OnSourceClicked();
        } catch (...) {
        }
    });

    m_defaultHomeText = new QLabel(this);
    m_defaultHomeText->setObjectName(QStringLiteral("defaultHomeText"));
    m_files = new QListWidget(this);
    m_files->setObjectName(QStringLiteral("fileList"));
    m_homeCombo = new QComboBox(this);
    m_homeCombo->setObjectName(QStringLiteral("homeCombo"));
    m_addButton = new QPushButton(QStringLiteral("..."), this);
    m_addButton->setObjectName(QStringLiteral("addFilesButton"));
    m_addButton->setAutoDefault(false);
    m_addButton->setFixedWidth(32);
    connect(m_addButton, &QPushButton::clicked, this, [this] {
        try {
            OnAddFiles();
        } catch (...) {
        }
    });
    m_addressEdit = new QLineEdit(this);
    m_addressEdit->setObjectName(QStringLiteral("addressEdit"));

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(defaultRadio, 0, 0);
    grid->addWidget(m_defaultHomeText, 0, 1, 1, 3);
    grid->addWidget(fileRadio, 1, 0);
    grid->addWidget(new QLabel(tr("HomePage:"), this), 1, 1);
    grid->addWidget(m_homeCombo, 1, 2);
    grid->addWidget(m_addButton, 1, 3);
    grid->addWidget(new QLabel(tr("Files:"), this), 2, 1, Qt::AlignTop);
    grid->addWidget(m_files, 2, 2, 1, 2);
    grid->addWidget(internetRadio, 3, 0);
    grid->addWidget(new QLabel(QStringLiteral("http://"), this), 3, 1);
    grid->addWidget(m_addressEdit, 3, 2, 1, 2);
    grid->setColumnStretch(2, 1);

    // The opening: the source applied, the default home address shown.
    ApplySource();
    m_defaultHomeText->setText(m_defaultHome);
    // setChecked in PutValues emits no click, which is why ApplySource was called directly just
    // before.
    PutValues();
}

CBrowserPageSetup::~CBrowserPageSetup() = default;

QRadioButton* CBrowserPageSetup::SourceRadio(Source source) const
{
    // Every button of the group is a radio; an id not in the group gives null.
    return static_cast<QRadioButton*>(m_sourceGroup->button(source));
}

void CBrowserPageSetup::TakeValues()
{
    const int checked = m_sourceGroup->checkedId();
    // With no radio checked, checkedId is -1 and the source falls back to kDefault.
    m_source = checked < 0 ? kDefault : checked;
    m_internetAddress = m_addressEdit->text();
}

void CBrowserPageSetup::PutValues()
{
    // An m_source with no button in the group checks nothing.
    if (QAbstractButton* radio = m_sourceGroup->button(m_source))
        radio->setChecked(true);
    m_addressEdit->setText(m_internetAddress);
}

void CBrowserPageSetup::OnSourceClicked()
{
    TakeValues();
    ApplySource();
}

void CBrowserPageSetup::ApplySource()
{
    m_homeCombo->setEnabled(m_source == kFile);
    m_addButton->setEnabled(m_source == kFile);
    m_addressEdit->setEnabled(m_source == kInternet);
}

void CBrowserPageSetup::OnAddFiles()
{
    MFileDlg dialog(true, {}, {}, QStringLiteral("All Files|*.*||"), this);
    dialog.setWindowTitle(g_messageTable.Get(103));
    if (dialog.DoModal() != ui::IDOK)
        return;
    for (const QString& path : dialog.GetPathNames()) {
        // A sorted list box: its rows in order without regard to case, a new row after its equals.
        int row = 0;
        // Example: with rows a.txt and B.htm, adding b.htm compares equal to B.htm ignoring case,
        // so it goes after it, at row 2.
        while (row < m_files->count() && m_files->item(row)->text().compare(path, Qt::CaseInsensitive) <= 0)
            ++row;
        m_files->insertItem(row, path);
        // The combo gets ExtractFileName's result in picking order, so its rows need not match the
        // list's sorted rows.
        m_homeCombo->addItem(ExtractFileName(path));
    }
    // The home page is the last web page added, else the first file.
    int home = m_homeCombo->count() > 0 ? 0 : -1;
    // The scan also counts rows from earlier calls. Example: a.txt, b.html, c.png gives row 1;
    // with no name ending in htm or html it gives row 0, and an empty combo gives -1.
    for (int row = m_homeCombo->count() - 1; row >= 0; --row) {
        const QString name = m_homeCombo->itemText(row);
        if (name.endsWith(QLatin1String("htm"), Qt::CaseInsensitive)
            || name.endsWith(QLatin1String("html"), Qt::CaseInsensitive)) {
            home = row;
            break;
        }
    }
    m_homeCombo->setCurrentIndex(home);
}

QStringList CBrowserPageSetup::GetFiles() const
{
    QStringList files;
    for (int row = 0; row < m_files->count(); ++row)
        files << m_files->item(row)->text();
    return files;
}

bool CBrowserPageSetup::HasHomeFile() const
{
    // A row must be current and its text non-empty; otherwise GetHomeFile gives an empty string.
    return m_homeCombo->count() > 0 && m_homeCombo->currentIndex() >= 0 && !m_homeCombo->currentText().isEmpty();
}

QString CBrowserPageSetup::GetHomeFile() const
{
    return HasHomeFile() ? m_homeCombo->currentText() : QString();
}
