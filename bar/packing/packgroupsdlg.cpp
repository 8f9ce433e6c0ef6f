/*
 * Packs the application groups chosen in a check tree into one installer program, written to a
 * file, handed to mail, or both. The tree offers only groups whose packing flag is set. Each
 * item's data is that group's index in m_offered, and item 0 is the parent of all of them. On OK,
 * the folders are purged first. Then the ticked groups' registry text goes into a locked scratch
 * file, and every file to pack is gathered into archive entries. WriteArchive writes them into a
 * second scratch file, and WritePackage puts the installer stub in front of that archive at the
 * output path. Messages report registry text or values left out, and a mail that could not be
 * handed over.
 */
#include "bar/packing/packgroupsdlg.h"

#include "bar/app/globals.h"
#include "bar/base/fileentry.h"
#include "bar/base/pathutils.h"
#include "bar/controls/checktreebox.h"
#include "bar/drawing/launchers.h"
#include "bar/nodes/appgroupnode.h"
#include "bar/nodes/rootnode.h"
#include "bar/packing/packagewriter.h"
#include "bar/packing/regfileexport.h"
#include "bar/texts/messagetable.h"

#include "cad/editor.h"
#include "os/files.h"
#include "os/paths.h"

#include "ui/dialogbuttons.h"
#include "ui/execdialog.h"
#include "ui/filedialogs.h"
#include "ui/messagebox.h"
#include "ui/syscolors.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <cerrno>

#include <unistd.h>

namespace {

// Create takes these in the order checked, unchecked, partly, which is not the order they are
// declared in.
constexpr int kCheckedBitmap = 202, kPartlyBitmap = 203, kUncheckedBitmap = 204;

const char* const kMailBody =
    "This mail carries Vantrel application groups packed as one installer program. Save the "
    "attachment and run it on the workstation where they are to be installed.";

// Removes every leading '/', so "//opt/x" becomes "opt/x" and no archive name starts at the root.
QString withoutLeadingSeparators(QString path)
{
    while (path.startsWith(QLatin1Char('/')))
        path.remove(0, 1);
    return path;
}

// Every file below the folder, named in the archive relative to `base` (or by its full path
// without the leading '/' when it lies elsewhere).
void collect(const QString& folder, const QString& base, QList<PackEntry>& out)
{
    // The base test is case-sensitive. With the plug-in folder "/p/" as base, "/p/G1/a.dwg" is
    // named "G1/a.dwg", while "/q/b.dwg" is named "q/b.dwg". The base therefore needs its trailing
    // '/' for relative names not to start with one.
    CFileEntryArray files;
    files.CollectFiles(folder, QStringLiteral("*.*"), true, kSortNone, false);
    for (const FileEntry& f : files)
        out.append({f.path, !base.isEmpty() && f.path.startsWith(base) ? f.path.mid(base.size())
                                                                         : withoutLeadingSeparators(f.path)});
}

// The file named, and below it why, when the system said.
void showCantCreate(QWidget* parent, const QString& path, int error = 0)
{
    // An error of 0 adds no second line.
    ui::MessageBox(parent, QStringLiteral("Can't Create File\n") + path + (error ? u'\n' + qt_error_string(error) : QString()));
}

// A scratch file of one packing in the plug-in's folder, named by `prefix` and letters only it
// has, locked while it lives and removed after; those that killed packings left go first.
class PackScratch {
public:
    // Stale files are removed before this packing's own file is made, so its own file is never
    // among them.
    PackScratch(const QString& folder, const QString& prefix)
    {
        os::removeStaleTempFiles(folder, prefix);
        m_path = os::makeLockedTempFile(folder, prefix, 0600, &m_fd);
    }
    ~PackScratch()
    {
        // Nothing is removed when no file was made. Otherwise the name goes while the lock is
        // still held, and only then is the descriptor closed.
        if (m_fd >= 0) {
            ::unlink(QFile::encodeName(m_path).constData());
            ::close(m_fd);  // and with it the lock
        }
    }
    // A copy would unlink and close the same file a second time.
    PackScratch(const PackScratch&) = delete;
    PackScratch& operator=(const PackScratch&) = delete;
    // Empty when no file could be made.
    const QString& path() const { return m_path; }

private:
    QString m_path;
    int m_fd = -1;
};

}  // namespace

// Both outputs start ticked, and the output path starts as Vantrel.exe in the home folder.
CPackGroupsDlg::CPackGroupsDlg(CRootNode* root, QWidget* parent) : QDialog(parent), m_root(root)
{
    setWindowTitle(tr("Application Group     Backup / Share / Pack"));
    auto* treePlace = new QWidget(this);
    treePlace->setObjectName(QStringLiteral("treePlace"));
    treePlace->setMinimumSize(260, 180);
    new QVBoxLayout(treePlace);
    treePlace->layout()->setContentsMargins(0, 0, 0, 0);

    auto* outputs = new QGroupBox(tr("Output Type"), this);
    m_email = new QCheckBox(tr("Share application with other user by E-Mail"), outputs);
    m_email->setObjectName(QStringLiteral("email"));
    m_email->setChecked(true);
    m_file = new QCheckBox(tr("File"), outputs);
    m_file->setObjectName(QStringLiteral("file"));
    m_file->setChecked(true);
    m_output = new QLineEdit(QDir::homePath() + QStringLiteral("/Vantrel.exe"), outputs);
    m_output->setObjectName(QStringLiteral("output"));
    m_output->setMinimumWidth(240);
    auto* browse = new QPushButton(QStringLiteral("..."), outputs);
    browse->setObjectName(QStringLiteral("browse"));
    browse->setAutoDefault(false);
    connect(browse, &QPushButton::clicked, this, &CPackGroupsDlg::OnBrowse);
    auto* outputLayout = new QGridLayout(outputs);
    outputLayout->addWidget(m_email, 0, 0, 1, 2);
    outputLayout->addWidget(m_file, 1, 0, 1, 2);
    outputLayout->addWidget(m_output, 2, 0);
    outputLayout->addWidget(browse, 2, 1);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("status"));
    m_status->setMinimumWidth(420);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("progress"));
    m_progress->setTextVisible(false);
    m_progress->setRange(0, 1);
    m_progress->setValue(0);
    auto* progress = new QHBoxLayout;
    progress->addWidget(new QLabel(tr("Progress:"), this));
    progress->addWidget(m_progress, 1);

    auto* top = new QHBoxLayout;
    top->addWidget(treePlace, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(outputs);
    right->addStretch();
    top->addLayout(right);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_status);
    layout->addLayout(progress);
    layout->addWidget(ui::okCancelButtons(*this, tr("Packing"), tr("Cancel")));

    // The group tree over its place, as the dialog opens.
    m_tree = new CCheckTreeBox;
    // The tree is created at the placeholder's minimum size. When Create fails, m_tree stays null,
    // TickedGroups answers empty, and OK packs no group.
    if (m_tree->Create(QRect(QPoint(), treePlace->minimumSize()), treePlace, IDC_TREE, kCheckedBitmap,
                       kUncheckedBitmap, kPartlyBitmap, ui::GetSysColor(ui::COLOR_WINDOW))) {
        treePlace->layout()->addWidget(m_tree);
        BuildGroupTree();
    } else {
        delete m_tree;
        m_tree = nullptr;
    }
}

CPackGroupsDlg::~CPackGroupsDlg() = default;

void CPackGroupsDlg::BuildGroupTree()
{
    const QColor text = ui::GetSysColor(ui::COLOR_INFOTEXT), blue(0, 0, 255),
                 third = ui::GetSysColor(ui::COLOR_HIGHLIGHT);
    // Without a root only this parent item exists. Each offered group's data is the size of
    // m_offered before it is appended, which is its index there.
    CheckTreeItem* all = m_tree->AddItem(g_messageTable.Get(62), nullptr, CheckTreeItem::Checked, 0, text, blue, third);
    if (!m_root)
        return;
    for (CAppGroupNode* group : m_root->Groups()) {
        if (!group->GetPacking())
            continue;
        m_tree->AddItem(group->GetName(), all, CheckTreeItem::Checked, int32_t(m_offered.size()), text, blue, third);
        m_offered.append(group);
    }
}

QString CPackGroupsDlg::GetOutputPath() const
{
    return m_output->text();
}

void CPackGroupsDlg::SetOutputPath(const QString& path)
{
    m_output->setText(path);
}

QString CPackGroupsDlg::GetStatusText() const
{
    return m_status->text();
}

// ".exe" is added only when the chosen name has no suffix: "/tmp/pack" becomes "/tmp/pack.exe",
// and "pack.zip" stays as it is.
void CPackGroupsDlg::OnBrowse()
{
    QString path = ui::getSaveFileName(this, QString(), m_output->text(),
                                       ui::filterFromPatterns(QStringLiteral("Execute File (*.exe)|*.exe||")));
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".exe");
    m_output->setText(path);
}

QList<CAppGroupNode*> CPackGroupsDlg::TickedGroups() const
{
    QList<CAppGroupNode*> groups;
    if (!m_tree)
        return groups;
    // Starts at 1 to pass over the parent item. The bounds check keeps a data value outside
    // m_offered from indexing it.
    for (int i = 1; i < m_tree->GetCount(nullptr); ++i) {
        const CheckTreeItem* item = m_tree->GetItem(i);
        if (item && item->state == CheckTreeItem::Checked && item->data >= 0 && item->data < m_offered.size())
            groups.append(m_offered[item->data]);
    }
    return groups;
}

void CPackGroupsDlg::ShowStatus(const QString& text)
{
    m_status->setText(text);
    // An immediate repaint, because OnOK runs to its end without returning to the event loop.
    m_status->repaint();
}

void CPackGroupsDlg::StepProgress()
{
    // Clamped, so steps past the maximum keep the bar full.
    m_progress->setValue(std::min(m_progress->value() + 1, m_progress->maximum()));
    m_progress->repaint();
}

void CPackGroupsDlg::OnOK()
{
    const bool toFile = m_file->isChecked(), toMail = m_email->isChecked();
    const QString chosenOutput = m_output->text();
    // With neither output ticked the dialog is accepted without packing, and RunPackGroupsCommand
    // still goes on to its pack step.
    if (!toFile && !toMail) {
        QDialog::accept();
        return;
    }
    if (m_root)
        m_root->PurgeFolders();
    const QString plugin = GetModuleFolder();
    QString outputPath;
    // The registry text and the archive are made in files of this packing's own, so that two
    // hosts packing at once each pack their own whole; the text is then left as Vantrel.reg.
    const QString keptRegFile = plugin + QStringLiteral("Vantrel.reg");
    // The old text is removed first. When no scratch file could be made, the text is written
    // straight into Vantrel.reg.
    QFile::remove(keptRegFile);
    const PackScratch regScratch(plugin, QStringLiteral(".Vantrel.reg-"));
    const PackScratch zipScratch(plugin, QStringLiteral(".Vantrel.zip-"));
    const QString regFile = regScratch.path().isEmpty() ? keptRegFile : regScratch.path();

    QList<PackEntry> main, extra;
    QStringList leftOut, withoutText;
    for (CAppGroupNode* group : TickedGroups()) {
        // AppendRegFile gets the plug-in and outside folders, and keptRegFile as the name the text
        // will carry. A false answer does not stop the group's files from being packed.
        const QString outside = os::withTrailingSlash(group->GetExtPackingPath());
        // A group whose registry text cannot be written was said in a box; its files are packed,
        // its registry text is not.
        if (!AppendRegFile(regFile, group->GetRegKey(), &leftOut, {plugin, outside}, keptRegFile))
            withoutText << group->GetName();
        ShowStatus(g_messageTable.Format(66, group->GetFolder()));
        // Shown straight after the first line, so this second one replaces it.
        ShowStatus(g_messageTable.Format(66, group->GetEndLoadFolder()));
        collect(group->GetFolder(), plugin, main);
        // The group's outside folder: its files below the target folder, by their full paths.
        if (!outside.isEmpty())
            collect(outside, QString(), extra);
    }
    // A registry text file that was never written has size 0 here, so no empty Vantrel.reg entry
    // is packed.
    const bool withText = QFileInfo(regFile).size() > 0;
    if (withText)
        main.append({regFile, QStringLiteral("Vantrel.reg")});
    // The system folder and the arx file are packed whether or not any group is ticked.
    collect(plugin + QStringLiteral("TVTLSYS/"), plugin, main);
    main.append({plugin + QStringLiteral("TvTavelin.arx"), QStringLiteral("TvTavelin.arx")});

    const QString zipPath = zipScratch.path().isEmpty() ? plugin + QStringLiteral("Vantrel.zip") : zipScratch.path();
    // At least 1, because a range of 0 to 0 would show a busy indicator instead of a bar.
    m_progress->setRange(0, std::max(1, int(main.size() + extra.size())));
    m_progress->setValue(0);
    // The plug-in folder's entries come before the outside folders' entries. Each file steps the
    // bar once before it is added.
    PackResult result = WriteArchive(zipPath, main + extra, [this](const QString& path) {
        ShowStatus(g_messageTable.Format(67, path));
        StepProgress();
    });
    for (const QString& path : result.skipped)
        cad::print(g_messageTable.Format(MSG_PACK_FILE_SKIPPED, path));
    // Renamed whatever the archive's result was, so the registry text is left as Vantrel.reg
    // either way.
    if (withText && regFile != keptRegFile)
        ::rename(QFile::encodeName(regFile).constData(), QFile::encodeName(keptRegFile).constData());
    if (result.ok) {
        ShowStatus(g_messageTable.Get(68));
        // A mail-only package is built in the plug-in folder and removed once the mail has been
        // handed over.
        const QString output = toFile ? chosenOutput : plugin + QStringLiteral("Vantrel.exe");
        if (toFile)
            MakeDirectories(QFileInfo(output).absolutePath() + QLatin1Char('/'));
        result = WritePackage(output, InstallerStub(), zipPath);
        outputPath = output;
    }
    // Removed whether or not the package was written. The scratch file's destructor unlinks its
    // own name as well.
    QFile::remove(zipPath);
    if (!result.ok) {
        ShowStatus(QString());
        showCantCreate(this, result.failedPath, result.error);
        return;
    }
    // A package for the mail that cannot be handed over stays where it was built, and no success
    // is said.
    if (toMail &&
        !WriteMailCommandFile(QString(), QString(), g_messageTable.Get(63), QString::fromLatin1(kMailBody), outputPath)) {
        // The reason comes from errno as WriteMailCommandFile left it. The package is kept, even a
        // mail-only one.
        const QString said = g_messageTable.Format(MSG_PACKAGE_NOT_MAILED, outputPath, qt_error_string(errno));
        ShowStatus(said);
        ui::MessageBox(this, said);
        return;
    }
    if (withoutText.isEmpty()) {
        ShowStatus(g_messageTable.Get(69));
    } else {
        const QString said =
            g_messageTable.Format(MSG_PACKED_WITHOUT_REGISTRY_TEXT, withoutText.join(QLatin1Char('\n')));
        ShowStatus(said);
        ui::MessageBox(this, said);
    }
    if (!leftOut.isEmpty())
        ui::MessageBox(this, g_messageTable.Format(MSG_PACKED_VALUES_LEFT_OUT, leftOut.join(QLatin1Char('\n'))));
    // Reached only after the mail was handed over.
    if (!toFile)
        QFile::remove(outputPath);  // it went by mail only
    QDialog::accept();
}

// The pack step runs only when the dialog was accepted and the checked installation is present.
void RunPackGroupsCommand(CRootNode* root, QWidget* parent)
{
    CPackGroupsDlg dialog(root, parent);
    if (ui::execDialog(dialog) == QDialog::Accepted && IsOrdavexInstalled())
        RunOrdavexPack();
}
