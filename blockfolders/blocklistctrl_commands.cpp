// The context menu of the Block List and the commands that manage its drawing folder.
#include "blockfolders/blocklistctrl.h"

#include "bar/app/globals.h"
#include "bar/nodes/cliprecord.h"
#include "bar/texts/messagetable.h"
#include "blockfolders/blockinsertsettingdlg.h"
#include "blockfolders/insertsetting.h"
#include "os/files.h"
#include "ui/commandmenu.h"
#include "ui/execdialog.h"
#include "ui/messagebox.h"

#include <QMenu>

namespace {

// Menu 209's own entries, before Copy and after Paste; 0 is a separator.
constexpr ui::MenuEntry kBeforeCopy[] = {
    {CBlockListCtrl::ID_FILTER_BLOCK, QT_TRANSLATE_NOOP("CBlockListCtrl", "Filter Block")},
    {0, nullptr},
    {CBlockListCtrl::ID_IMPORT_BLOCK, QT_TRANSLATE_NOOP("CBlockListCtrl", "Import Block")},
    {CBlockListCtrl::ID_IMPORT_ENTITY, QT_TRANSLATE_NOOP("CBlockListCtrl", "Import selected entity")},
    {CBlockListCtrl::ID_CONVERT_OLD_DWG, QT_TRANSLATE_NOOP("CBlockListCtrl", "Convert Before R12 Old DWG ")},
    {CBlockListCtrl::ID_DELETE_BLOCK, QT_TRANSLATE_NOOP("CBlockListCtrl", "Delete Block")},
};
// Separators (id 0) split the regenerate, settings and removal groups.
constexpr ui::MenuEntry kAfterPaste[] = {
    {0, nullptr},
    {CBlockListCtrl::ID_REGEN_LARGE, QT_TRANSLATE_NOOP("CBlockListCtrl", "ReGenerate Default Large Icon")},
    {CBlockListCtrl::ID_REGEN_SMALL, QT_TRANSLATE_NOOP("CBlockListCtrl", "ReGenerate Default Small Icon")},
    {CBlockListCtrl::ID_REGEN_ASSIGN, QT_TRANSLATE_NOOP("CBlockListCtrl", "ReGenerate  Icon By Assign")},
    {0, nullptr},
    {CBlockListCtrl::ID_BLOCK_SETTING, QT_TRANSLATE_NOOP("CBlockListCtrl", "Block BOM And Insert Setting")},
    {CBlockListCtrl::ID_FOLDER_SETTING, QT_TRANSLATE_NOOP("CBlockListCtrl", "Default Folder Insert Setting")},
    {0, nullptr},
    {CBlockListCtrl::ID_REMOVE_BLOCK_SETTING, QT_TRANSLATE_NOOP("CBlockListCtrl", "Remove BOM And Block Insert Setting")},
    {CBlockListCtrl::ID_REMOVE_FOLDER_SETTING, QT_TRANSLATE_NOOP("CBlockListCtrl", "Remove Folder Insert Setting")},
    {CBlockListCtrl::ID_REMOVE_ALL_SETTING, QT_TRANSLATE_NOOP("CBlockListCtrl", "Remove All BOM And Insert Block Setting")},
};

// A question of the block folders: Yes and No with the warning icon.
bool Ask(QWidget* parent, const QString& text)
{
    // True only for Yes.
    return ui::MessageBox(parent, text, QString(), ui::MB_YESNO | ui::MB_ICONWARNING) == ui::IDYES;
}

}  // namespace

CIconListCtrl::ListMenuEntries CBlockListCtrl::ListMenu() const
{
    // The base class builds menu 209 from these ids, placing its view, refresh, copy, paste and
    // cancel entries around the two tables above.
    return {IDR_BLOCKLIST_MENU, "CBlockListCtrl", ID_SMALL_ICON, ID_LARGE_ICON, ID_REFRESH, ID_COPY, ID_PASTE,
            ID_CANCEL, kBeforeCopy, kAfterPaste};
}

bool CBlockListCtrl::CanPaste() const
{
    ClipRecord record;
    QString tag;
    // Paste is offered only when a clipboard record reads, its tag reads, and the tag equals
    // kClipBlockFile ignoring case.
    return ReadClipRecord(record) && ClipFieldText(record.tag, tag)
           && tag.compare(QLatin1String(kClipBlockFile), Qt::CaseInsensitive) == 0;
}

void CBlockListCtrl::RunListCommand(int id)
{
    // Ids not listed here do nothing in this method.
    switch (id) {
    case ID_FILTER_BLOCK:
        OnFilterBlock();
        break;
    case ID_IMPORT_BLOCK:
        OnImportBlock();
        break;
    case ID_IMPORT_ENTITY:
        OnImportSelectedEntity();
        break;
    case ID_CONVERT_OLD_DWG:
        OnConvertOldDwg();
        break;
    case ID_DELETE_BLOCK:
        OnDeleteBlock();
        break;
    case ID_REGEN_LARGE:
    case ID_REGEN_SMALL:
    case ID_REGEN_ASSIGN:
        OnRegenerate(id);
        break;
    case ID_BLOCK_SETTING:
        OnBlockSetting();
        break;
    case ID_FOLDER_SETTING:
        OnFolderSetting();
        break;
    case ID_REMOVE_BLOCK_SETTING:
        OnRemoveBlockSetting();
        break;
    case ID_REMOVE_FOLDER_SETTING:
        OnRemoveFolderSetting();
        break;
    case ID_REMOVE_ALL_SETTING:
        OnRemoveAllSetting();
        break;
    default:
        break;
    }
}

void CBlockListCtrl::OnRefresh()
{
    // The cache is deleted first so LoadFolder scans the disk instead of reading the old cache; it
    // is then written again from the fresh list.
    DeleteQuickView();
    LoadFolder();
    WriteQuickView();
    ui::MessageBox(DialogParent(), g_messageTable.Get(138), QString(), ui::MB_OK);
    ArrangeIcons();
}

QString CBlockListCtrl::FilterFromPattern(const QString& pattern)
{
    // A pattern that reaches outside the folder gives an empty filter.
    if (!IsPatternInsideFolder(pattern))
        return {};
    if (pattern.isEmpty())
        return QString::fromLatin1(kDefaultFilter);
    // 1 to 4 characters get "*.dwg" added: "ab" gives "ab*.dwg". A longer pattern ending in ".DWG"
    // in any case stays, and "valve" gives "valve*.dwg".
    if (pattern.size() <= 4)
        return pattern + QLatin1String(kDefaultFilter);
    if (pattern.right(4).compare(QLatin1String(".DWG"), Qt::CaseInsensitive) == 0)
        return pattern;
    return pattern + QLatin1String(kDefaultFilter);
}

QString CBlockListCtrl::TreeFilterFromPattern(const QString& pattern)
{
    if (!IsPatternInsideFolder(pattern))
        return {};
    if (pattern.isEmpty())
        return QStringLiteral("*.*");
    // "ab" gives "ab*.*", while "valve" stays "valve" with no extension added.
    return pattern.size() <= 4 ? pattern + QStringLiteral("*.*") : pattern;
}

void CBlockListCtrl::OnDeleteBlock()
{
    const QList<int> items = GetSelectedItems();
    if (items.isEmpty())
        return;
    // Only each selected item's drawing file is removed; its .bid and .bom stay.
    for (int item : items)
        RemoveFolderFile(GetItemText(item) + QStringLiteral(".dwg"));
    // The cache is dropped and rebuilt after the reload, so it does not list the deleted blocks.
    DeleteQuickView();
    LoadFolder();
    WriteQuickView();
    if (!m_treePane)
        ui::MessageBox(DialogParent(), g_messageTable.Get(140), QString(), ui::MB_OK);
}

void CBlockListCtrl::OnCopy()
{
    const QList<int> items = GetSelectedItems();
    if (items.isEmpty())
        return;
    // Only the first selected block goes to the clipboard, with the path of its drawing.
    const QString name = GetItemText(items.first());
    CopyNodeToClip(kClipBlockFile, name, QString(), FolderFile(name + QStringLiteral(".dwg")));
}

int CBlockListCtrl::TargetItem() const
{
    const QList<int> items = GetSelectedItems();
    // With nothing selected, the item under the last right click; HitTest gives -1 when there is
    // none.
    return items.isEmpty() ? HitTest(m_rightClick) : items.first();
}

void CBlockListCtrl::OnBlockSetting()
{
    InsertSetting folderRecord;
    const QString folderFile = FolderFile(QString::fromLatin1(kFolderInsertSettingFile));
    // Read before the dialog opens, so the refreshed item can fall back to the folder default.
    const bool folderDefault = FileExists(folderFile) && ReadInsertSettingFile(folderFile, folderRecord);
    const int item = TargetItem();
    if (item < 0) {
        // With no target item the command edits the folder default instead.
        OnFolderSetting();
        return;
    }
    const QString name = GetItemText(item);
    CBlockInsertSettingDlg dialog(DialogParent());
    dialog.m_blockName = name;
    dialog.m_bidPath = FolderFile(name + QStringLiteral(".bid"));
    dialog.m_bomPath = FolderFile(name + QStringLiteral(".bom"));
    ui::execDialog(dialog);
    // Whatever the outcome: the dialog may have written or deleted either file.
    ShowItemSettings(item, folderDefault ? &folderRecord : nullptr);
}

void CBlockListCtrl::OnFolderSetting()
{
    CBlockInsertSettingDlg dialog(DialogParent());
    // Message 144 as the name and no .bom path make the dialog edit the folder default.
    dialog.m_blockName = g_messageTable.Get(144);
    dialog.m_bidPath = FolderFile(QString::fromLatin1(kFolderInsertSettingFile));
    // Only OK updates the items that show the default or nothing.
    if (ui::execDialog(dialog) == QDialog::Accepted)
        ApplyFolderDefault();
}

void CBlockListCtrl::OnRemoveBlockSetting()
{
    const int item = TargetItem();
    if (item < 0) {
        // With no target item this offers to remove the folder default instead, asking with
        // message 148.
        if (FileExists(FolderFile(QString::fromLatin1(kFolderInsertSettingFile)))
            && Ask(DialogParent(), g_messageTable.Get(148))) {
            RemoveFolderFile(QString::fromLatin1(kFolderInsertSettingFile));
            ApplyFolderDefault();
        }
        return;
    }
    const QString name = GetItemText(item);
    bool bidDeleted = false;
    // Each file has its own question, naming the block.
    if (FileExists(FolderFile(name + QStringLiteral(".bid"))) && Ask(DialogParent(), g_messageTable.Format(149, name)))
        bidDeleted = RemoveFolderFile(name + QStringLiteral(".bid"));
    if (FileExists(FolderFile(name + QStringLiteral(".bom"))) && Ask(DialogParent(), g_messageTable.Format(151, name)))
        RemoveFolderFile(name + QStringLiteral(".bom"));
    // Only a deleted .bid reloads the list, and with the cache deleted the reload scans the disk.
    // Removing a .bom alone leaves the Bom column as it was.
    if (bidDeleted) {
        DeleteQuickView();
        LoadFolder();
    }
}

void CBlockListCtrl::OnRemoveFolderSetting()
{
    if (!FileExists(FolderFile(QString::fromLatin1(kFolderInsertSettingFile))))
        return;
    if (!Ask(DialogParent(), g_messageTable.Get(147)))
        return;
    RemoveFolderFile(QString::fromLatin1(kFolderInsertSettingFile));
    ApplyFolderDefault();
}

void CBlockListCtrl::OnRemoveAllSetting()
{
    if (Ask(DialogParent(), g_messageTable.Get(148)))
        for (const os::DirEntry& entry : os::listFolder(m_folder, QStringLiteral("*.bid"), os::ListFiles))
            RemoveFolderFile(entry.name);
    // Two separate questions: a Yes to the first removes every .bid of the drawing folder, a Yes
    // to the second every .bom. The list columns are not refreshed here.
    if (Ask(DialogParent(), g_messageTable.Get(150)))
        for (const os::DirEntry& entry : os::listFolder(m_folder, QStringLiteral("*.bom"), os::ListFiles))
            RemoveFolderFile(entry.name);
}
