// The icons, the program and the data files of the item dialogs, and their OK.
#include "commandfolders/itemdialogs/commanditemdlg.h"

#include "bar/app/globals.h"
#include "bar/base/loadbmpfile.h"
#include "bar/base/pathutils.h"
#include "bar/drawing/launchers.h"
#include "bar/filedialogs/bmppreview.h"
#include "bar/filedialogs/previewfiledialog.h"
#include "bar/groupdialog/cmddatalistbox.h"
#include "bar/nodes/nodestorage.h"
#include "bar/texts/messagetable.h"
#include "commandfolders/items/itemnames.h"

#include "os/files.h"
#include "ui/filedialogs.h"
#include "ui/messagebox.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// ---- Icons ------------------------------------------------------------------------------------

bool CCommandItemDlg::ShowPreview(int icon, const QString& path)
{
    IconSlot& slot = m_icons[size_t(icon)];
    QPixmap bitmap;
    if (path.isEmpty() || !LoadBmpFile(path, bitmap)) {
        ClearPreview(icon);
        return false;
    }
    slot.preview->setPixmap(bitmap);
    return true;
}

void CCommandItemDlg::ClearPreview(int icon)
{
    m_icons[size_t(icon)].preview->clear();
}

void CCommandItemDlg::RefuseImageSize(int icon)
{
    const QSize required = m_icons[size_t(icon)].required;
    ClearPreview(icon);
    ui::MessageBox(this, QStringLiteral("Image Size must be %1 * %2").arg(required.width()).arg(required.height()));
}

void CCommandItemDlg::LoadIconPreviews()
{
    for (int icon = 0; icon < IconCount(); ++icon) {
        IconSlot& slot = m_icons[size_t(icon)];
        const QString path = slot.path->text();
        // An item without this icon has no path, and no editor is started for it.
        if (!path.isEmpty()) {
            QPixmap bitmap;
            if (LoadBmpFile(path, bitmap)) {
                if (bitmap.size() != slot.required) {
                    RefuseImageSize(icon);
                    return;
                }
            } else {
                // The editor makes the missing icon.
                RunIconEditor(slot.required.width(), slot.required.height(), path);
            }
        }
        slot.edit->setEnabled(!path.isEmpty());
        ShowPreview(icon, path);
    }
}

void CCommandItemDlg::OnBrowseIcon(int icon)
{
    if (icon < 0 || icon >= IconCount())
        return;
    IconSlot& slot = m_icons[size_t(icon)];
    UpdateData(true);
    CBmpPreview preview;
    CPreviewFileDialog dialog(&preview, true, QStringLiteral("bmp"), QStringLiteral("*.bmp"),
                              QStringLiteral("Bitmap Files (*.bmp)|*.bmp||"), this);
    dialog.SetRequiredSize(slot.required.width(), slot.required.height());
    // The name typed need not exist: the editor draws a new icon under it.
    dialog.setFileMode(QFileDialog::AnyFile);
    if (dialog.DoModal() == ui::IDOK) {
        const QString chosen = dialog.GetPathName();
        if (!QFileInfo::exists(chosen)) {
            RunIconEditor(slot.required.width(), slot.required.height(), chosen);
            slot.path->setText(chosen);
        } else {
            QPixmap bitmap;
            if (LoadBmpFile(chosen, bitmap)) {
                if (bitmap.size() != slot.required) {
                    RefuseImageSize(icon);
                    return;
                }
                slot.path->setText(chosen);
            }
        }
    }
    slot.edit->setEnabled(!slot.path->text().isEmpty());
    ShowPreview(icon, slot.path->text());
}

void CCommandItemDlg::OnEditIcon(int icon)
{
    if (icon < 0 || icon >= IconCount())
        return;
    IconSlot& slot = m_icons[size_t(icon)];
    UpdateData(true);
    const QString path = slot.path->text();
    if (path.isEmpty())
        return;
    RunIconEditor(slot.required.width(), slot.required.height(), path);
    ShowPreview(icon, path);
}

// ---- Program and data files -------------------------------------------------------------------

void CCommandItemDlg::OnLoadProgram()
{
    UpdateData(true);
    const QString chosen = ui::getOpenFileName(
        this, QString(), QString(),
        ui::filterFromPatterns(QStringLiteral("Lisp Files (*.lsp)|*.lsp|Arx Files (*.arx)|*.arx|Execute Files (*.exe)|*.exe||")));
    if (!chosen.isEmpty())
        m_programPath = chosen;
    UpdateData(false);
}

void CCommandItemDlg::FillDataFileList()
{
    const QString folder = m_folderPath + m_oldName + u'/';
    QStringList own;
    for (const IconSlot& slot : m_icons)
        own << ExtractFileName(slot.path->text());
    own << ExtractFileName(m_programPath);
    for (const os::DirEntry& entry : os::listFolder(folder, QStringLiteral("*"), os::ListFiles))
        if (!StringArrayContains(entry.name, own))
            m_dataList->AddPath(entry.name);
}

// ---- OK ---------------------------------------------------------------------------------------

bool CCommandItemDlg::Refuse(int message, const QString& argument)
{
    QString text = g_messageTable.Get(message);
    if (!argument.isNull())
        text = QString::asprintf(text.toUtf8().constData(), argument.toUtf8().constData());
    ui::MessageBox(this, text);
    return false;
}

bool CCommandItemDlg::IsNameTaken(const QString& name) const
{
    if (StringArrayContains(name, m_otherNames))
        return true;
    // A key or a folder that was there before this dialog opened belongs to something else;
    // the item's own (under its old name) excepted.
    for (const QString& stored : m_storedNames)
        if (stored.compare(name, Qt::CaseInsensitive) == 0 && stored.compare(m_oldName, Qt::CaseInsensitive) != 0)
            return true;
    return false;
}

bool CCommandItemDlg::CheckName()
{
    m_name = m_name.trimmed();
    if (IsNameTaken(m_name)) {
        m_name.clear();
        UpdateData(false);
        return Refuse(28);
    }
    if (m_name.isEmpty())
        return Refuse(25);
    const bool besideOrder = m_folderKind != Folder::CommandTree;
    if (const int message = ItemNameMessage(m_name, besideOrder))
        return Refuse(message);
    // Another spelling of the same name keeps the item's own: a folder of the new spelling
    // would part from its key, which ignores case.
    if (m_modify && m_name.compare(m_oldName, Qt::CaseInsensitive) == 0)
        m_name = m_oldName;
    return true;
}

bool CCommandItemDlg::CheckCommand()
{
    if (IsAllDigits(m_command))
        return Refuse(206);
    if (m_folderKind == Folder::CommandList) {
        m_command = m_command.trimmed();
        if (m_command.isEmpty())
            return Refuse(27);
    }
    return true;
}

void CCommandItemDlg::MakeMissingIcons()
{
    for (IconSlot& slot : m_icons) {
        if (!slot.path->text().isEmpty())
            continue;
        CreateModuleSubfolders(ItemFolder());
        const QString path = ItemFolder() + slot.letter + m_name + QStringLiteral(".bmp");
        slot.path->setText(path);
        RunIconEditor(slot.required.width(), slot.required.height(), path);
    }
}

bool CCommandItemDlg::CopyInto(const QString& source, bool overwrite, QString& bareName)
{
    bareName = ExtractFileName(source);
    const QString target = ItemFolder() + bareName;
    if (source.compare(target, Qt::CaseInsensitive) == 0 || os::sameFile(source, target))
        return true;
    if (!overwrite) {
        // The item keeps a file of that name, also one that its old folder brings along.
        const QString oldFolder = m_folderPath + m_oldName + u'/';
        if (FileExists(target) || (!m_oldName.isEmpty() && FileExists(oldFolder + bareName)))
            return true;
    }
    if (os::copyFile(source, target, true))
        return true;
    return Refuse(MSG_ITEM_FILE_NOT_COPIED, source);
}

bool CCommandItemDlg::CopyFiles()
{
    // A list item's icons replace files of their name; the others keep what is there.
    const bool overwriteIcons = m_folderKind == Folder::CommandList;
    for (IconSlot& slot : m_icons) {
        QString bare;
        if (!CopyInto(slot.path->text(), overwriteIcons, bare))
            return false;
        slot.output = bare;
    }
    QString program;
    if (!m_programPath.isEmpty() && !CopyInto(m_programPath, true, program))
        return false;
    QStringList dataFiles;
    for (const QString& entry : m_dataList->Entries()) {
        QString bare = entry;
        // A bare name is a file the item folder holds already.
        if (entry.contains(u'/') && !CopyInto(entry, true, bare))
            return false;
        dataFiles << bare;
    }
    m_programPath = program;
    m_dataFiles = dataFiles;
    return true;
}

void CCommandItemDlg::accept()
{
    UpdateData(true);
    // No file is made for a folder another host renamed or deleted meanwhile: that is said, and
    // the dialog ends as cancelled.
    if (m_owner && !NodeHeldOrSay(*m_owner)) {
        reject();
        return;
    }
    if (!CheckName())
        return;
    switch (m_folderKind) {
    case Folder::SoftTablet:
        // A tablet item draws its missing icon before its command is checked.
        m_command = m_command.trimmed();
        MakeMissingIcons();
        if (!CheckCommand())
            return;
        break;
    case Folder::CommandTree:
        m_command = m_command.trimmed();
        if (!CheckCommand())
            return;
        MakeMissingIcons();
        break;
    case Folder::CommandList:
        if (!CheckCommand())
            return;
        MakeMissingIcons();
        break;
    }
    CreateModuleSubfolders(ItemFolder());
    // The files go into the item folder under its new name first; a rename then brings the old
    // folder's other files along, and what this dialog put there stays.
    if (!CopyFiles())
        return;
    const bool renamed = m_modify && m_name != m_oldName;
    if (renamed && (!m_mover || !m_mover(m_oldName, m_name)))
        return;
    // Files that the file-open wizard replaced leave the item folder now that OK is sure.
    for (const QString& replaced : m_replacedDataFiles)
        if (!StringArrayContains(replaced, m_dataFiles))
            os::deleteTree(ItemFolder() + replaced, ItemFolder());
    UpdateData(false);
    QDialog::accept();
}
