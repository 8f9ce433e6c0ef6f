/*
 * Builds the install dialog and turns its button clicks into installer actions on the shared
 * InstallerState. Each button carries a command id that OnInstallDialogCommand dispatches to
 * Browse, Install, UninstallAll, the website or cancel. As the ExtractionView, the dialog shows
 * extraction progress in its bar and status line and repaints them at once.
 */
#include "installdialog.h"

#include "installer.h"
#include "installertexts.h"
#include "setupconstants.h"

#include "ui/filedialogs.h"
#include "ui/messagebox.h"

#include <QDesktopServices>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QUrl>
#include <QVBoxLayout>

namespace setup {

InstallDialog::InstallDialog(InstallerState& state, QWidget* parent) : QDialog(parent), m_state(state)
{
    setWindowTitle(tr("Install or UnInstall Vantrel"));

    auto* banner = new QLabel(this);
    banner->setObjectName(QStringLiteral("banner"));
    banner->setPixmap(QPixmap(QStringLiteral(":/setupstub/bitmaps/104.bmp")));
    banner->setAlignment(Qt::AlignCenter);

    auto* website = new QPushButton(QString::fromLatin1(kMakerWebAddress), this);
    website->setObjectName(QStringLiteral("website"));
    website->setFlat(true);
    website->setCursor(Qt::PointingHandCursor);
    website->setStyleSheet(QStringLiteral("color: #0000ff; text-decoration: underline;"));

    m_directory = new QLineEdit(this);
    m_directory->setObjectName(QStringLiteral("directory"));
    m_browse = new QPushButton(tr("Browser..."), this);
    m_browse->setObjectName(QStringLiteral("browse"));
    // Only the Install button is the default, so Enter triggers Install and never Browse, Cancel
    // or UnInstall.
    m_browse->setAutoDefault(false);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("progress"));
    m_progress->setTextVisible(false);
    // Before any extraction, a range of 0 to 1 at value 0 shows an empty bar.
    m_progress->setRange(0, 1);
    m_progress->setValue(0);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("status"));
    m_status->setMinimumWidth(360);

    auto* install = new QPushButton(tr("Install"), this);
    install->setObjectName(QStringLiteral("install"));
    install->setDefault(true);
    auto* cancel = new QPushButton(tr("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    cancel->setAutoDefault(false);
    m_uninstall = new QPushButton(tr("UnInstall"), this);
    m_uninstall->setObjectName(QStringLiteral("uninstall"));
    m_uninstall->setAutoDefault(false);

    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(tr("Directory:"), this), 0, 0);
    fields->addWidget(m_directory, 0, 1);
    fields->addWidget(m_browse, 0, 2);
    fields->addWidget(new QLabel(tr("Progress:"), this), 1, 0);
    fields->addWidget(m_progress, 1, 1, 1, 2);
    fields->addWidget(m_status, 2, 0, 1, 3);
    fields->setColumnStretch(1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(install);
    buttons->addWidget(cancel);
    buttons->addWidget(m_uninstall);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(banner);
    layout->addWidget(website, 0, Qt::AlignHCenter);
    layout->addLayout(fields);
    layout->addLayout(buttons);

    const struct {
        QPushButton* button;
        int id;
    } commands[] = {{install, IDOK}, {cancel, IDCANCEL}, {m_browse, IDC_BROWSE},
                    {website, IDC_WEBSITE}, {m_uninstall, IDC_UNINSTALL}};
    for (const auto& c : commands) {
        const int id = c.id;
        // The id is captured by value, because `c` is a loop variable.
        connect(c.button, &QPushButton::clicked, this, [this, id] { OnInstallDialogCommand(id); });
    }
    // Called last, once every widget it fills in exists.
    OnInitInstallDialog();
}

void InstallDialog::OnInitInstallDialog()
{
    // For an installed package, the recorded folder is fixed and cannot be edited or browsed, and
    // only then is UnInstall enabled.
    if (m_state.installed) {
        m_directory->setText(m_state.recordedFolder);
        m_directory->setEnabled(false);
        m_browse->setEnabled(false);
        m_uninstall->setEnabled(true);
    } else {
        m_directory->setText(defaultTargetFolder());
        m_uninstall->setEnabled(false);
    }
    // This title replaces the one set at the top of the constructor, with the built-in version
    // filled into the text's format.
    setWindowTitle(installerTexts().titleFormat.arg(QString::fromLatin1(kBuiltInVersion)));
}

void InstallDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The dialog is centred on the primary screen only on its first show, so a later show keeps
    // wherever the user moved it.
    if (m_initialized)
        return;
    m_initialized = true;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void InstallDialog::OnInstallDialogCommand(int id)
{
    switch (id) {
    case IDC_BROWSE:
        Browse();
        break;
    case IDC_WEBSITE:
        QDesktopServices::openUrl(QUrl(QString::fromLatin1(kMakerWebAddress)));
        break;
    case IDCANCEL:
        // Cancel and uninstall both clear installDone before they close the dialog with reject().
        m_state.installDone = false;
        reject();
        break;
    case IDC_UNINSTALL:
        UninstallAll();
        break;
    case IDOK:
        Install();
        break;
    default:
        break;
    }
}

void InstallDialog::Browse()
{
    const QString folder = ui::getExistingDirectory(this, installerTexts().browseTitle, m_directory->text());
    if (!folder.isEmpty())
        m_directory->setText(withTrailingSeparator(folder));
}

void InstallDialog::UninstallAll()
{
    // Any answer other than Yes leaves the dialog open and unchanged.
    if (ui::MessageBox(this, installerTexts().uninstallQuestion, {}, ui::MB_YESNO) != ui::IDYES)
        return;
    // Uninstall works on the folder in the field, which for an installed package is the recorded
    // one.
    Uninstall(m_directory->text());
    m_state.installDone = false;
    reject();
}

void InstallDialog::Install()
{
    const QString folder = m_directory->text();
    // An empty field leaves targetFolder empty, and any other text gets a trailing separator.
    m_state.targetFolder = folder.isEmpty() ? QString() : withTrailingSeparator(folder);
    // When InstallPackage fails, the dialog closes with no message of its own.
    if (!InstallPackage(m_state, this)) {
        reject();
        return;
    }
    // The skipped entries, if there are any, follow the finished text on a new line.
    const QString unsafe = UnsafeEntriesLine(m_state.unsafe);
    const QString finished = installerTexts().installFinished;
    ui::MessageBox(this, unsafe.isEmpty() ? finished : finished + QLatin1Char('\n') + unsafe,
                   QString::fromLatin1(msg::kInstallCaption));
    accept();
}

void InstallDialog::setProgressRange(int count)
{
    // qMax keeps a count of 0 from making a range of 0 to 0; that case gets a range of 0 to 1.
    m_progress->setRange(0, qMax(count, 1));
    m_progress->setValue(0);
    // repaint() draws at once instead of scheduling an update, so the bar changes even before the
    // caller returns to the event loop.
    m_progress->repaint();
}

void InstallDialog::stepProgress()
{
    // The value is capped at the maximum, so steps beyond the set count leave the bar full.
    m_progress->setValue(qMin(m_progress->value() + 1, m_progress->maximum()));
    m_progress->repaint();
}

void InstallDialog::setStatus(const QString& text)
{
    m_status->setText(text);
    m_status->repaint();
}

}  // namespace setup
