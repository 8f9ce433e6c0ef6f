// The context menu of the Document Tree's list and the commands that manage the folder's files.
#include "blockfolders/doctreelistctrl.h"

#include "bar/app/globals.h"
#include "bar/base/pathutils.h"
#include "bar/filedialogs/mfiledlg.h"
#include "bar/nodes/cliprecord.h"
#include "bar/texts/messagetable.h"
#include "blockfolders/docfilterdlg.h"
#include "blockfolders/doctreewnd.h"
#include "ui/commandmenu.h"
#include "ui/execdialog.h"
#include "ui/messagebox.h"

#include <QFileInfo>
#include <QMenu>

namespace {

// Menu 393's own entries, before Copy and after Paste; 0 is a separator.
constexpr ui::MenuEntry kDocBeforeCopy[] = {
    {CDocTreeListCtrl::ID_FILTER, QT_TRANSLATE_NOOP("CDocTreeListCtrl", "Filter Document")},
    {0, nullptr},
    {CDocTreeListCtrl::ID_IMPORT, QT_TRANSLATE_NOOP("CDocTreeListCtrl", "Import Document")},
    {CDocTreeListCtrl::ID_DELETE, QT_TRANSLATE_NOOP("CDocTreeListCtrl", "Delete Document")},
};
// Only a separator follows Paste, before the shared Cancel entry.
constexpr ui::MenuEntry kDocAfterPaste[] = {
    {0, nullptr},
};

}  // namespace

CIconListCtrl::ListMenuEntries CDocTreeListCtrl::ListMenu() const
{
    // The order follows ListMenuEntries: menu id, translation context, the six shared command ids,
    // then the entries CreateContextMenu puts before Copy and after Paste.
    return {IDR_DOCLIST_MENU, "CDocTreeListCtrl", ID_SMALL_ICON, ID_LARGE_ICON, ID_REFRESH, ID_COPY, ID_PASTE,
            ID_CANCEL, kDocBeforeCopy, kDocAfterPaste};
}

bool CDocTreeListCtrl::IsSmallIcons() const
{
    return m_frame->IsSmallIcon();
}

// Paste is enabled only while the clipboard holds a usable document record; the name and source
// read here are thrown away.
bool CDocTreeListCtrl::CanPaste() const
{
    QString name;
    QString source;
    return ReadDocumentClip(name, source);
}

void CDocTreeListCtrl::OnSmallIcon()
{
    // Acts only on a change; small icons are shown as the report view, and the frame's flag keeps
    // the choice.
    if (!m_frame->IsSmallIcon()) {
        SetReportView(true);
        m_frame->SetSmallIcon(true);
    }
}

void CDocTreeListCtrl::OnLargeIcon()
{
    if (m_frame->IsSmallIcon()) {
        SetReportView(false);
        m_frame->SetSmallIcon(false);
    }
}

// Only Filter, Import and Delete arrive here; OnCommand handles the shared commands, and any other
// id does nothing.
void CDocTreeListCtrl::RunListCommand(int id)
{
    switch (id) {
    case ID_FILTER:
        OnFilter();
        break;
    case ID_IMPORT:
        OnImport();
        break;
    case ID_DELETE:
        OnDelete();
        break;
    default:
        break;
    }
}

void CDocTreeListCtrl::OnFilter()
{
    CDocFilterDlg dialog(this);
    dialog.m_pattern = m_filter;
    if (ui::execDialog(dialog) == QDialog::Accepted) {
        if (dialog.m_pattern.isEmpty()) {
            m_filter = QString::fromLatin1(kDefaultFilter);
        } else if (!IsPatternInsideFolder(dialog.m_pattern)) {
            ui::MessageBox(this, g_messageTable.Format(MSG_FILTER_REFUSED, dialog.m_pattern), QString(), ui::MB_OK);
        } else {
            m_filter = dialog.m_pattern;
            // The cache files describe the old listing; Rescan writes none.
            DeleteImageListFiles();
        }
    }
    // Runs even after Cancel or a refusal, listing again with the filter that stands.
    Rescan();
}

void CDocTreeListCtrl::OnImport()
{
    // The count starts with the folder's own entries. With 1999, the first file is imported (count
    // 2000). The second shows message 197 with 2000 and is still imported (2001). Every later file
    // is skipped.
    int count = CountEntries();
    MFileDlg dialog(true, QString(), QString(), QStringLiteral("Drawing File (*.*)|*.*||"), this);
    dialog.setWindowTitle(g_messageTable.Get(132));
    // 1 is the dialog's OK.
    if (dialog.DoModal() != 1)
        return;
    int imported = 0;
    int last = -1;  // the last choice of the file-exists question; none yet
    for (const QString& path : dialog.GetPathNames()) {
        // The file that reaches the limit is still imported; every later one is passed over.
        if (count > kMaxEntries)
            continue;
        if (count == kMaxEntries)
            ui::MessageBox(this, QString::asprintf(g_messageTable.Get(197).toUtf8().constData(), kMaxEntries),
                           QString(), ui::MB_OK);
        ++count;
        const QString fileName = ExtractFileName(path);
        // Sharing `last` lets a "yes to all" or "no to all" answer apply to the remaining files
        // without asking again.
        if (CopyIntoFolder(path, FolderFile(fileName), fileName, path, last))
            ++imported;
    }
    // Refresh and message 208 come only when at least one file was copied.
    if (imported > 0) {
        Refresh();
        ui::MessageBox(this, g_messageTable.Get(208), QString(), ui::MB_OK);
    }
}

void CDocTreeListCtrl::OnDelete()
{
    const QList<int> items = GetSelectedItems();
    if (items.isEmpty())
        return;
    // Rows stay in place until Refresh, so every selected index still names its file.
    for (int item : items)
        RemoveFolderFile(GetItemText(item));
    Refresh();
}

void CDocTreeListCtrl::OnCopy()
{
    const QList<int> items = GetSelectedItems();
    if (items.isEmpty())
        return;
    const QString name = GetItemText(items.first());
    // Only the first selected file goes to the clipboard, as a document record holding its name
    // and full path.
    CopyNodeToClip(kClipDocumentFile, name, QString(), FolderFile(name));
}

bool CDocTreeListCtrl::ReadDocumentClip(QString& name, QString& source) const
{
    ClipRecord record;
    QString tag;
    // The tag is compared without regard to case.
    if (!ReadClipRecord(record) || !ClipFieldText(record.tag, tag)
        || tag.compare(QLatin1String(kClipDocumentFile), Qt::CaseInsensitive) != 0)
        return false;
    // The record comes from outside: its name becomes a file of this folder, its file is read.
    if (!ClipFieldText(record.name, name) || !ClipFieldText(record.folder, source) || !IsValidItemName(name))
        return false;
    const QFileInfo file(source);
    return file.isFile() && !file.isSymLink();
}

void CDocTreeListCtrl::OnPaste()
{
    QString name;
    QString source;
    // With no folder shown there is nowhere to paste.
    if (!ReadDocumentClip(name, source) || m_folder.isEmpty())
        return;
    const QString target = FolderFile(name);
    // A fresh choice makes the file-exists question appear; a failed overwrite reports the target
    // path.
    int choice = -1;
    if (CopyIntoFolder(source, target, name, target, choice))
        Refresh();
}
