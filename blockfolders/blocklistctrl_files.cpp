// The Block List commands that bring drawings into the folder from other folders, set its
// filter, or ask for the preview ratio.
#include "blockfolders/blocklistctrl.h"

#include "bar/app/globals.h"
#include "bar/base/pathutils.h"
#include "bar/dialogs/fileexistdlg.h"
#include "bar/drawing/drawingutils.h"
#include "bar/filedialogs/mfiledlg.h"
#include "bar/nodes/cliprecord.h"
#include "bar/texts/messagetable.h"
#include "blockfolders/blockfilterdlg.h"
#include "blockfolders/previewratiodlg.h"
#include "cad/editor.h"
#include "cad/result.h"
#include "os/files.h"
#include "ui/execdialog.h"
#include "ui/messagebox.h"

#include <QFile>


// The dialog starts from the current filter. An accepted pattern goes through the tree rule or the
// list rule, and an empty result refuses it with a message, leaving the filter and the list
// unchanged. A cancelled dialog still reloads the folder below.
void CBlockListCtrl::OnFilterBlock()
{
    CBlockFilterDlg dialog(DialogParent());
    dialog.m_pattern = m_filter;
    if (ui::execDialog(dialog) == QDialog::Accepted) {
        const QString filter = m_treePane ? TreeFilterFromPattern(dialog.m_pattern) : FilterFromPattern(dialog.m_pattern);
        if (filter.isEmpty()) {
            ui::MessageBox(DialogParent(), g_messageTable.Format(MSG_FILTER_REFUSED, dialog.m_pattern), QString(), ui::MB_OK);
            return;
        }
        m_filter = filter;
        // ReadQuickView takes the cache only under the default filter, so the list drops it when
        // the filter returns to the default. A tree pane always drops it.
        if (m_treePane || m_filter.compare(QLatin1String(kDefaultFilter), Qt::CaseInsensitive) == 0)
            DeleteQuickView();
    }
    // This is reached after a cancel as well as after an accept. Only the plain list then shows
    // message 137.
    LoadFolder();
    if (!m_treePane)
        ui::MessageBox(DialogParent(), g_messageTable.Get(137), QString(), ui::MB_OK);
}

// The count starts from the folder's files that match the current filter.
void CBlockListCtrl::OnImportBlock()
{
    int count = int(os::listFolder(m_folder, m_filter, os::ListFiles).size());
    MFileDlg dialog(true, QString(), QString(), QStringLiteral("Drawing File (*.DWG)|*.dwg||"), DialogParent());
    dialog.setWindowTitle(g_messageTable.Get(132));
    if (dialog.DoModal() != ui::IDOK)
        return;

    int imported = 0;
    // This is passed by reference to every CopyIntoFolder call, so the answer to the file-exists
    // question carries from one file to the next.
    int last = -1;  // the last choice of the file-exists question; none yet
    for (const QString& path : dialog.GetPathNames()) {
        // Each path counts before it is copied, even if the copy then fails. For example, with
        // kMaxItems 100 and 98 files, the first two picks are copied and the third stops the loop
        // with message 135.
        if (count >= kMaxItems) {
            ui::MessageBox(DialogParent(), QString::asprintf(g_messageTable.Get(135).toUtf8().constData(), kMaxItems),
                           QString(), ui::MB_OK);
            break;
        }
        ++count;
        const QString fileName = ExtractFileName(path);
        if (CopyIntoFolder(path, FolderFile(fileName), fileName, path, last))
            ++imported;
    }
    // The cache is rebuilt (delete, reload, write) only when at least one drawing was copied.
    if (imported > 0) {
        DeleteQuickView();
        LoadFolder();
        WriteQuickView();
        ui::MessageBox(DialogParent(), g_messageTable.Get(139), QString(), ui::MB_OK);
    }
}

// Only a clipboard record tagged kClipBlockFile (in any case) is taken. Its named drawing is
// copied from the record's folder into this one as name.dwg.
void CBlockListCtrl::OnPaste()
{
    ClipRecord record;
    QString tag;
    QString name;
    QString source;
    if (!ReadClipRecord(record) || !ClipFieldText(record.tag, tag)
        || tag.compare(QLatin1String(kClipBlockFile), Qt::CaseInsensitive) != 0)
        return;
    // The record comes from outside: its name becomes a file of this folder.
    if (!ClipFieldText(record.name, name) || !ClipFieldText(record.folder, source) || !IsValidItemName(name))
        return;
    const QString target = FolderFile(name + QStringLiteral(".dwg"));
    // Each paste asks its own file-exists question.
    int choice = -1;
    if (!CopyIntoFolder(source, target, name + QStringLiteral(".dwg"), target, choice))
        return;
    DeleteQuickView();
    LoadFolder();
    WriteQuickView();
}

// The ratio goes to the script as a factor with two decimals: large gives 0.35, small gives 0.12,
// and 50 in the dialog gives 0.50. Any other id does nothing.
void CBlockListCtrl::OnRegenerate(int id)
{
    if (id == ID_REGEN_LARGE) {
        WritePreviewScript(0.35);
    } else if (id == ID_REGEN_SMALL) {
        WritePreviewScript(0.12);
    } else if (id == ID_REGEN_ASSIGN) {
        CPreviewRatioDlg dialog(DialogParent());
        if (ui::execDialog(dialog) == QDialog::Accepted)
            WritePreviewScript(dialog.m_ratio * 0.01);
    }
}


// The name is asked for again until it is valid and no file of that name is in the folder.
// Cancelling any prompt leaves without writing anything.
void CBlockListCtrl::OnImportSelectedEntity()
{
    QString path;
    for (;;) {
        QString answer;
        if (cad::getString(false, g_messageTable.Get(170), &answer) != cad::RTNORM)
            return;
        // Trailing blanks are cut and ".DWG" is added unless the name already ends with it in any
        // case: "door " becomes "door.DWG", and "Door.dwg" stays as it is.
        qsizetype end = answer.size();
        while (end > 0 && answer.at(end - 1).isSpace())
            --end;
        QString name = answer.left(end);
        if (name.right(4).compare(QLatin1String(".DWG"), Qt::CaseInsensitive) != 0)
            name += QStringLiteral(".DWG");
        // The answer becomes a file of this folder: a separator or ".." would put it elsewhere.
        if (const int message = InvalidItemNameMessage(name)) {
            cad::print(u'\n' + g_messageTable.Get(message));
            continue;
        }
        path = FolderFile(name);
        // Names differing only in case would be two blocks of one name here.
        if (!os::listFolder(m_folder, name, os::ListAll).isEmpty()) {
            PrintMessage(172);
            continue;
        }
        break;
    }
    cad::Point3d base;
    if (cad::getPoint(nullptr, g_messageTable.Get(157), &base) != cad::RTNORM)
        return;
    PrintMessage(171);
    cad::SelectionSetName selection;
    if (cad::ssGet(QString(), nullptr, nullptr, nullptr, &selection) != cad::RTNORM)
        return;
    WblockSelectionToFile(selection, base, path);
    cad::ssFree(selection);
    // The new drawing joins the list through a full rebuild of the cache.
    DeleteQuickView();
    LoadFolder();
    WriteQuickView();
}

// Every selected item's drawing is converted, and the path of each one that fails is collected for
// the message.
void CBlockListCtrl::OnConvertOldDwg()
{
    const QList<int> items = GetSelectedItems();
    if (items.isEmpty())
        return;
    QStringList failed;
    for (int item : items) {
        const QString path = FolderFile(GetItemText(item) + QStringLiteral(".dwg"));
        if (!ConvertOldDwgFile(path))
            failed << path;
    }
    // Success only when every drawing was rewritten; else the ones that were not.
    if (failed.isEmpty())
        ui::MessageBox(DialogParent(), g_messageTable.Get(141), QString(), ui::MB_OK);
    else
        ui::MessageBox(DialogParent(), g_messageTable.Format(MSG_CONVERT_FAILED, failed.join(u'\n')), QString(), ui::MB_OK);
}

// Only the first selected item's drawing is opened.
void CBlockListCtrl::OnDoubleClick()
{
    const QList<int> items = GetSelectedItems();
    if (!items.isEmpty())
        OpenDrawingFile(FolderFile(GetItemText(items.first()) + QStringLiteral(".dwg")));
}
