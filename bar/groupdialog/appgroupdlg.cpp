/*
 * Edits an application group: owner details, icon, splash and packing-folder fields and switches,
 * plus a hidden tab strip of six event pages that Advance shows and hides. UpdateData copies
 * between the controls and m_fields in either direction, and the handlers read the controls first
 * and write them back last. OnInitDialog runs once, on the first show, and loads the pages only
 * for a group that already has a name. accept validates the name, copies the pictures into the
 * group's folder, keeps only their file names, and collects the commands of five pages in reverse
 * order.
 */
#include "bar/groupdialog/appgroupdlg.h"

#include "bar/app/globals.h"
#include "bar/base/loadbmpfile.h"
#include "bar/base/pathutils.h"
#include "bar/base/scratchfolder.h"
#include "bar/controls/disabledtabctrl.h"
#include "bar/drawing/launchers.h"
#include "bar/filedialogs/bmppreview.h"
#include "bar/filedialogs/folderbrowsedlg.h"
#include "bar/filedialogs/previewfiledialog.h"
#include "bar/groupdialog/addcmdlistbox.h"
#include "bar/groupdialog/depfilespage.h"
#include "bar/groupdialog/endloadpage.h"
#include "bar/groupdialog/opendwgloadpage.h"
#include "bar/groupdialog/savedwgloadpage.h"
#include "bar/groupdialog/selfilelistbox.h"
#include "bar/groupdialog/startloadpage.h"
#include "bar/groupdialog/switchapploadpage.h"
#include "bar/texts/messagetable.h"
#include "os/files.h"
#include "os/paths.h"
#include "ui/messagebox.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLineEdit* Edit(const char* name, QWidget* parent, bool readOnly = false)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    // A read-only field is also disabled, so only its buttons change it.
    if (readOnly) {
        edit->setReadOnly(true);
        edit->setEnabled(false);
    }
    return edit;
}

QPushButton* Button(const QString& text, const char* name, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    // Not an auto-default, so Enter in a field does not press it; only OK is the default.
    button->setAutoDefault(false);
    return button;
}

QCheckBox* Check(const QString& text, const char* name, QWidget* parent)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

// The chooser of the icon and splash "Browse" buttons. The name typed need not exist: a new icon
// is drawn, a new splash copied, under it.
QString ChooseBitmap(QWidget* parent, int width, int height)
{
    CBmpPreview preview;
    // "*.bmp" is passed as the file name, and the dialog's wildcard check keeps it from being
    // preselected.
    CPreviewFileDialog dialog(&preview, true, QStringLiteral("bmp"), QStringLiteral("*.bmp"),
                              QStringLiteral("Bitmap Files (*.bmp)|*.bmp||"), parent);
    dialog.SetRequiredSize(width, height);
    // AnyFile lets a name that does not exist yet be typed. The required size only colours the
    // preview text; it is checked by the caller.
    dialog.setFileMode(QFileDialog::AnyFile);
    return dialog.DoModal() == ui::IDOK ? dialog.GetPathName() : QString();
}

}  // namespace

CAppGroupDlg::CAppGroupDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("New Application Group Dialog"));

    m_name = Edit("name", this);
    m_company = Edit("company", this);
    m_address = Edit("address", this);
    m_tel = Edit("tel", this);
    m_url = Edit("url", this);
    m_email = Edit("email", this);
    auto* owner = new QGridLayout;
    owner->addWidget(new QLabel(tr("Group Name:"), this), 0, 0);
    owner->addWidget(m_name, 0, 1, 1, 3);
    owner->addWidget(new QLabel(tr("Company:"), this), 1, 0);
    owner->addWidget(m_company, 1, 1, 1, 3);
    owner->addWidget(new QLabel(tr("Addr:"), this), 2, 0);
    owner->addWidget(m_address, 2, 1, 1, 3);
    owner->addWidget(new QLabel(tr("Tel:"), this), 3, 0);
    owner->addWidget(m_tel, 3, 1);
    owner->addWidget(new QLabel(tr("Web:"), this), 3, 2);
    owner->addWidget(m_url, 3, 3);
    owner->addWidget(new QLabel(tr("E-MAIL:"), this), 4, 0);
    owner->addWidget(m_email, 4, 1, 1, 3);

    m_browseIcon = Button(tr("ICON:"), "browseIcon", this);
    m_modifyIcon = Button(tr("Mod."), "modifyIcon", this);
    // Mod. stays disabled until a picture path exists; OnInitDialog and the browse handlers enable
    // it.
    m_modifyIcon->setEnabled(false);
    m_iconPath = Edit("iconPath", this, true);
    auto* browseSplash = Button(tr("SPLASH"), "browseSplash", this);
    m_modifySplash = Button(tr("Mod."), "modifySplash", this);
    m_modifySplash->setEnabled(false);
    m_splashPath = Edit("splashPath", this, true);
    auto* clearSplash = Button(tr("Clear"), "clearSplash", this);
    auto* browsePacking = Button(tr("Packing Folder"), "browsePackingFolder", this);
    m_packingFolder = Edit("packingFolder", this, true);
    auto* clearPacking = Button(tr("Clear"), "clearPackingFolder", this);
    auto* files = new QGridLayout;
    files->addWidget(m_browseIcon, 0, 0);
    files->addWidget(m_modifyIcon, 0, 1);
    files->addWidget(m_iconPath, 0, 2, 1, 2);
    files->addWidget(browseSplash, 1, 0);
    files->addWidget(m_modifySplash, 1, 1);
    files->addWidget(m_splashPath, 1, 2);
    files->addWidget(clearSplash, 1, 3);
    files->addWidget(browsePacking, 2, 0, 1, 2);
    files->addWidget(m_packingFolder, 2, 2);
    files->addWidget(clearPacking, 2, 3);

    m_default = Check(tr("Default"), "defaultGroup", this);
    m_packing = Check(tr("Enable Packing"), "enablePacking", this);
    m_lock = Check(tr("LOCK"), "lock", this);
    m_startWithoutLoad = Check(tr("Start Without Load"), "startWithoutLoad", this);
    // This switch is only ever disabled in this dialog.
    m_startWithoutLoad->setEnabled(false);
    auto* checks = new QGridLayout;
    checks->addWidget(m_default, 0, 0);
    checks->addWidget(m_packing, 0, 1);
    checks->addWidget(m_lock, 1, 0);
    checks->addWidget(m_startWithoutLoad, 1, 1);

    auto* preview = new QGroupBox(tr("Preview"), this);
    m_picture = new QLabel(preview);
    m_picture->setObjectName(QStringLiteral("iconPreview"));
    m_picture->setFixedSize(48, 45);
    m_picture->setAlignment(Qt::AlignCenter);
    auto* previewLayout = new QVBoxLayout(preview);
    previewLayout->addWidget(m_picture, 0, Qt::AlignCenter);

    m_advance = Button(g_messageTable.Get(75), "advance", this);
    auto* buttons = new QVBoxLayout;
    auto* ok = Button(tr("OK"), "ok", this);
    ok->setDefault(true);
    auto* cancel = Button(tr("CANCEL"), "cancel", this);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch();
    buttons->addWidget(preview);
    buttons->addWidget(m_advance);

    auto* general = new QVBoxLayout;
    general->addLayout(owner);
    general->addLayout(files);
    general->addLayout(checks);
    auto* top = new QHBoxLayout;
    top->addLayout(general, 1);
    top->addLayout(buttons);

    // The six pages, in tab order, on the tab strip below the general part; each page fills the
    // strip below its tabs.
    m_tabs = new CDisabledTabCtrl(this);
    m_tabs->setObjectName(QStringLiteral("pages"));
    m_tabs->setFixedSize(500, 340);
    // The width is the strip less its left origin on both sides, and the height is the strip less
    // the origin's y and 4 pixels. With an origin of (2, 24), a page is 496x312.
    const QSize pageSize(m_tabs->width() - 2 * m_tabs->Origin().x(), m_tabs->height() - m_tabs->Origin().y() - 4);
    m_pages[0] = new CStartLoadPage(m_tabs);
    m_pages[1] = new CEndLoadPage(m_tabs);
    m_pages[2] = new CSaveDwgLoadPage(m_tabs);
    m_pages[3] = new COpenDwgLoadPage(m_tabs);
    m_pages[4] = new CDepFilesPage(m_tabs);
    m_pages[5] = new CSwitchAppLoadPage(m_tabs);
    // These are the message-table titles, in the same order as m_pages.
    const int titles[kPageCount] = {77, 78, 80, 79, 81, 82};
    for (int i = 0; i < kPageCount; ++i) {
        m_pages[i]->resize(pageSize);
        m_tabs->AddTab(m_pages[i], g_messageTable.Get(titles[i]), -1);
    }
    // The pages start hidden, and Advance shows them.
    m_tabs->setVisible(false);

    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);  // collapsing shrinks the dialog
    layout->addLayout(top);
    layout->addWidget(m_tabs);

    connect(ok, &QPushButton::clicked, this, &CAppGroupDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CAppGroupDlg::reject);
    connect(m_advance, &QPushButton::clicked, this, &CAppGroupDlg::OnAdvance);
    connect(m_browseIcon, &QPushButton::clicked, this, &CAppGroupDlg::OnBrowseIcon);
    connect(m_modifyIcon, &QPushButton::clicked, this, &CAppGroupDlg::OnModifyIcon);
    connect(browseSplash, &QPushButton::clicked, this, &CAppGroupDlg::OnBrowseSplash);
    connect(m_modifySplash, &QPushButton::clicked, this, &CAppGroupDlg::OnModifySplash);
    connect(clearSplash, &QPushButton::clicked, this, &CAppGroupDlg::OnClearSplash);
    connect(browsePacking, &QPushButton::clicked, this, &CAppGroupDlg::OnBrowsePackingFolder);
    connect(clearPacking, &QPushButton::clicked, this, &CAppGroupDlg::OnClearPackingFolder);
}

CAppGroupDlg::~CAppGroupDlg() = default;

bool CAppGroupDlg::IsExpanded() const
{
    // isVisibleTo answers relative to the dialog, so it holds even before the dialog itself is
    // shown.
    return m_tabs->isVisibleTo(this);
}

void CAppGroupDlg::UpdateData(bool fromControls)
{
    struct Text {
        QLineEdit* edit;
        QString* value;
    };
    // Pairing each control with its field lets the same loop serve both directions.
    const Text texts[] = {
        {m_name, &m_fields.name},         {m_company, &m_fields.company},       {m_address, &m_fields.address},
        {m_tel, &m_fields.tel},           {m_url, &m_fields.url},               {m_email, &m_fields.email},
        {m_iconPath, &m_fields.iconPath}, {m_splashPath, &m_fields.splashPath}, {m_packingFolder, &m_fields.packingFolder},
    };
    struct Flag {
        QCheckBox* box;
        int32_t* value;
    };
    const Flag flags[] = {
        {m_default, &m_fields.isDefault},
        {m_packing, &m_fields.packing},
        {m_lock, &m_fields.lock},
        {m_startWithoutLoad, &m_fields.startWithoutLoad},
    };
    for (const Text& t : texts) {
        if (fromControls)
            *t.value = t.edit->text();
        else
            t.edit->setText(*t.value);
    }
    for (const Flag& f : flags) {
        if (fromControls)
            *f.value = f.box->isChecked() ? 1 : 0;
        else
            f.box->setChecked(*f.value != 0);
    }
}

void CAppGroupDlg::showEvent(QShowEvent* event)
{
    // OnInitDialog runs before the base show, so the controls hold the field values when the
    // dialog appears.
    if (!m_initialised) {
        m_initialised = true;
        OnInitDialog();
    }
    QDialog::showEvent(event);
}

void CAppGroupDlg::OnInitDialog()
{
    m_initialised = true;
    // Field values set by the caller before showing are copied into the controls first.
    UpdateData(false);
    // Entry 75 labels the collapsed state, and OnAdvance switches between it and entry 74.
    m_advance->setText(g_messageTable.Get(75));
    m_tabs->setVisible(false);

    // Only a group that has a name gets its pages filled from the event-list folders and keys; a
    // new group's pages stay empty.
    if (!m_fields.name.isEmpty()) {
        const QString folders[kPageCount] = {
            m_eventLists.startFolder,   m_eventLists.endFolder,      m_eventLists.saveDwgFolder,
            m_eventLists.openDwgFolder, m_eventLists.depFilesFolder, m_eventLists.switchFolder,
        };
        // The dependent-files slot has no key, and the CommandList test below covers a page
        // without a command list.
        const QString keys[kPageCount] = {
            m_eventLists.startKey,   m_eventLists.endKey, m_eventLists.saveDwgKey,
            m_eventLists.openDwgKey, QString(),           m_eventLists.switchKey,
        };
        for (int i = 0; i < kPageCount; ++i) {
            CSelFileListBox* programs = m_pages[i]->ProgramList();
            programs->SetFolderPath(folders[i]);
            CreateModuleSubfolders(folders[i]);
            programs->LoadFromFolder();
            if (CAddCmdListBox* commands = m_pages[i]->CommandList()) {
                commands->SetKeyPath(keys[i], m_eventLists.group);
                commands->LoadFromKey();
            }
        }
    } else {
        m_advance->setEnabled(false);  // a new group's pages stay out of reach
    }

    if (!m_fields.iconPath.isEmpty()) {
        m_modifyIcon->setEnabled(true);
        ShowIcon();
    }
    if (!m_fields.splashPath.isEmpty())
        m_modifySplash->setEnabled(true);

    // A "User" changes neither the lock nor the packing switch; a locked group keeps its name,
    // owner details and icon.
    if (GetUserMode() == 0) {
        m_lock->setEnabled(false);
        m_packing->setEnabled(false);
    }
    if (m_fields.lock) {
        for (QWidget* w : {static_cast<QWidget*>(m_name), static_cast<QWidget*>(m_company),
                           static_cast<QWidget*>(m_address), static_cast<QWidget*>(m_tel),
                           static_cast<QWidget*>(m_url), static_cast<QWidget*>(m_email),
                           static_cast<QWidget*>(m_browseIcon), static_cast<QWidget*>(m_modifyIcon)})
            w->setEnabled(false);
    }
}

void CAppGroupDlg::OnAdvance()
{
    // The button text holds the state. Any text other than entry 74, compared ignoring case, means
    // collapsed, so the click expands.
    if (m_advance->text().compare(g_messageTable.Get(74), Qt::CaseInsensitive) != 0) {
        m_advance->setText(g_messageTable.Get(74));
        m_tabs->setVisible(true);
    } else {
        m_advance->setText(g_messageTable.Get(75));
        m_tabs->setVisible(false);
    }
}

void CAppGroupDlg::ShowIcon()
{
    QPixmap bitmap;
    // An unreadable file leaves both the shown picture and m_iconBitmap as they were.
    if (!LoadBmpFile(m_fields.iconPath, bitmap))
        return;
    m_iconBitmap = bitmap;
    m_picture->setPixmap(bitmap);
}

void CAppGroupDlg::ClearIcon()
{
    m_iconBitmap = QPixmap();
    m_picture->clear();
}

void CAppGroupDlg::OnBrowseIcon()
{
    // Typed text is saved into m_fields first, so the final UpdateData(false) keeps edits made in
    // the fields.
    UpdateData(true);
    const QString chosen = ChooseBitmap(this, kIconWidth, kIconHeight);
    if (!chosen.isEmpty()) {
        // An existing file must load at exactly the icon size to be taken. A new name goes to the
        // icon editor instead, and Cancel changes nothing.
        if (FileExists(chosen)) {
            QPixmap bitmap;
            if (LoadBmpFile(chosen, bitmap)) {
                // A wrong size clears the preview and is refused, and the icon path keeps its
                // earlier value.
                if (bitmap.width() != kIconWidth || bitmap.height() != kIconHeight) {
                    ClearIcon();
                    ui::MessageBox(this, QStringLiteral("Image Size must be %1 * %2").arg(kIconWidth).arg(kIconHeight));
                    return;
                }
                m_fields.iconPath = chosen;
            }
        } else {
            // A new name: the icon editor makes a blank icon of that name.
            RunIconEditor(kIconWidth, kIconHeight, chosen);
            m_fields.iconPath = chosen;
            UpdateData(false);
        }
    }
    // This is also reached after Cancel or an unreadable file; the Mod. button and preview follow
    // whatever icon path remains.
    if (m_fields.iconPath.isEmpty()) {
        m_modifyIcon->setEnabled(false);
        return;
    }
    m_modifyIcon->setEnabled(true);
    ShowIcon();
    UpdateData(false);
}

void CAppGroupDlg::OnModifyIcon()
{
    UpdateData(true);
    if (m_fields.iconPath.isEmpty())
        return;
    RunIconEditor(kIconWidth, kIconHeight, m_fields.iconPath);
    // After the editor returns, the picture is reloaded from the same path.
    ShowIcon();
    UpdateData(false);
}

void CAppGroupDlg::OnBrowseSplash()
{
    UpdateData(true);
    const QString chosen = ChooseBitmap(this, -1, -1);
    if (!chosen.isEmpty()) {
        // A new name gets a copy of the default splash bitmap from the module folder. Without a
        // module folder, the name is still taken.
        if (!FileExists(chosen)) {
            const QString module = GetModuleFolder();
            if (!module.isEmpty())
                os::copyFile(module + QStringLiteral("TVTLSYS/SplashScreen.bmp"), chosen, false);
        }
        m_fields.splashPath = chosen;
    }
    UpdateData(false);
    // Mod. is enabled exactly when a splash path is set.
    m_modifySplash->setEnabled(!m_fields.splashPath.isEmpty());
}

void CAppGroupDlg::OnModifySplash()
{
    UpdateData(true);
    if (!m_fields.splashPath.isEmpty())
        RunPaint(m_fields.splashPath);
}

void CAppGroupDlg::OnClearSplash()
{
    UpdateData(true);
    m_fields.splashPath.clear();
    UpdateData(false);
    m_modifySplash->setEnabled(false);
}

void CAppGroupDlg::OnBrowsePackingFolder()
{
    UpdateData(true);
    // The browser opens without an initial folder, whatever the current packing folder is.
    CFolderBrowseDlg browse;
    if (browse.DoModal() == ui::IDOK) {
        // The chosen folder comes back without a trailing '/', and one is added back here.
        m_fields.packingFolder = os::withTrailingSlash(browse.GetFolderPath());
    }
    UpdateData(false);
}

void CAppGroupDlg::OnClearPackingFolder()
{
    UpdateData(true);
    m_fields.packingFolder.clear();
    UpdateData(false);
}

bool CAppGroupDlg::PutNewFolderInPlace(const QString& folder)
{
    // Without a valid scratch folder there is nothing to place.
    if (!m_newFolder || !m_newFolder->IsValid())
        return false;
    if (m_newFolder->PutInPlace(folder))
        return true;
    // When the move fails and the target is a real folder, the scratch folder's entries are
    // renamed into it one by one under free names, and this still counts as placed.
    if (!IsRealFolder(folder))
        return false;
    // Path() ends in a separator, so it is stripped for the listing and kept when entry names are
    // appended.
    for (const os::DirEntry& entry : os::listFolder(WithoutTrailing(m_newFolder->Path(), u'/')))
        os::renameToFreeName(m_newFolder->Path() + entry.name, folder + entry.name);
    return true;
}

void CAppGroupDlg::TakeNewFolderBack()
{
    if (m_newFolder)
        m_newFolder->TakeBack();
}

void CAppGroupDlg::accept()
{
    UpdateData(true);
    for (const QString& other : m_otherNames) {
        // A clash with another group's name, ignoring case, clears the name and keeps the dialog
        // open.
        if (other.compare(m_fields.name, Qt::CaseInsensitive) == 0) {
            ui::MessageBox(this, g_messageTable.Get(28));
            m_fields.name.clear();
            UpdateData(false);
            return;
        }
    }
    if (m_fields.name.isEmpty()) {
        ui::MessageBox(this, g_messageTable.Get(71));
        return;
    }
    // The name becomes a folder and a registry key.
    if (const int message = InvalidItemNameMessage(m_fields.name)) {
        // A non-zero result is the message-table entry that says why the name is refused.
        ui::MessageBox(this, g_messageTable.Get(message));
        return;
    }

    // A new group's folder is filled under a name of its own, which no purge of another host
    // takes while the user draws, until the caller writes the key that names it. A renamed group's
    // pictures go into its folder as it is; the rename moves them.
    if (!m_modify && !m_newFolder)
        m_newFolder = std::make_unique<ScratchFolder>(m_baseFolder);
    // The scratch folder is made at most once per dialog, while a modified group uses its existing
    // folder.
    QString folder = m_modify ? m_groupFolder : m_newFolder->Path();
    if (folder.isEmpty()) {
        // For example, base "/g/" and name "Tools" give "/g/Tools/".
        folder = m_baseFolder + m_fields.name + u'/';  // no folder of its own could be made
        CreateModuleSubfolders(folder);
    }
    if (m_fields.iconPath.isEmpty()) {
        // No icon chosen: the user draws one named after the group, in its folder.
        m_fields.iconPath = folder + m_fields.name + QStringLiteral(".bmp");
        RunIconEditor(kIconWidth, kIconHeight, m_fields.iconPath);
    }
    // A picture of the same name in the group folder is kept; a copy onto itself does nothing.
    auto copyInto = [](const QString& file, const QString& folder) {
        if (!file.isEmpty() && !folder.isEmpty())
            os::copyFile(file, folder + ExtractFileName(file), false);
    };
    // A modified group copies only the pictures whose path changed, compared ignoring case. A new
    // group copies both into its folder.
    if (m_modify) {
        if (m_fields.iconPath.compare(m_previousIconPath, Qt::CaseInsensitive) != 0)
            copyInto(m_fields.iconPath, m_groupFolder);
        if (m_fields.splashPath.compare(m_previousSplashPath, Qt::CaseInsensitive) != 0)
            copyInto(m_fields.splashPath, m_groupFolder);
    } else {
        copyInto(m_fields.iconPath, folder);
        copyInto(m_fields.splashPath, folder);
    }
    // After the copies, only bare file names are stored for the icon and the splash.
    m_fields.iconPath = ExtractFileName(m_fields.iconPath);
    m_fields.splashPath = ExtractFileName(m_fields.splashPath);
    UpdateData(false);

    // Start, End, DWG Save, DWG Open and Switch, each from its last entry to its first.
    const int pages[5] = {0, 1, 2, 3, 5};
    // Page 4 is skipped, so m_commands[i] follows the five listed pages in order.
    for (int i = 0; i < 5; ++i) {
        m_commands[i].clear();
        const QStringList entries = m_pages[pages[i]]->CommandList()->Entries();
        // Entries are appended last first, so a list A, B, C is stored as C, B, A.
        for (qsizetype e = entries.size() - 1; e >= 0; --e)
            m_commands[i].append(entries[e]);
    }
    // The dialog closes only once the name has passed every check above.
    QDialog::accept();
}
