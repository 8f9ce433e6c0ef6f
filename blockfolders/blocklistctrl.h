#pragma once
// The content of a Block List folder (TYPE 3): the drawings of one disk folder shown as blocks,
// each with its preview picture, sorted by name. Small icons show as a report with the columns
// of the block's insert settings; large icons as a grid. A block dragged out of the list and
// released anywhere outside it is inserted into the drawing; a double click opens its drawing;
// the context menu manages the folder's drawings, their settings and the quick-view cache.
//
// The quick-view cache lives in the drawing folder: "SImgList.imf" and "LImgList.imf" (the two
// image lists as image-list streams, ui/imagelist.h) and "ListInfo.Flt" (CR LF lines: the header
// "// DWG List Quick View File", then "<image index>=<block name>" for every item in list order).
// A cache whose entry count equals both image counts is trusted as it is.
#include "bar/nodes/foldercontent.h"
#include "blockfolders/iconlistctrl.h"

#include <QPoint>
#include <QSet>
#include <QString>
#include <cstdint>

class CFolderNode;
class CListDrag;
class QMenu;
struct InsertSetting;

class CBlockListCtrl : public CIconListCtrl, public IFolderContent {
    Q_OBJECT
public:
    // Menu 209 and its commands.
    enum : int {
        IDR_BLOCKLIST_MENU = 209,
        ID_SMALL_ICON = 32770,
        ID_LARGE_ICON = 32771,
        ID_REFRESH = 32797,
        ID_FILTER_BLOCK = 32812,
        ID_IMPORT_BLOCK = 32792,
        ID_IMPORT_ENTITY = 32901,
        ID_CONVERT_OLD_DWG = 32842,
        ID_DELETE_BLOCK = 32796,
        ID_COPY = 32879,
        ID_PASTE = 32880,
        ID_REGEN_LARGE = 32817,
        ID_REGEN_SMALL = 32814,
        ID_REGEN_ASSIGN = 32816,
        ID_BLOCK_SETTING = 32820,
        ID_FOLDER_SETTING = 32821,
        ID_REMOVE_BLOCK_SETTING = 32822,
        ID_REMOVE_FOLDER_SETTING = 32823,
        ID_REMOVE_ALL_SETTING = 32824,
        ID_CANCEL = 32835,
    };
    // Report columns.
    enum Column : int { kColName, kColDef, kColBom, kColExplode, kColTrim, kColScale, kColAngle, kColText, kColScript, kColumnCount };

    static constexpr int kMaxItems = 2000;
    static constexpr const char* kDefaultFilter = "*.dwg";
    static constexpr const char* kListInfoFile = "ListInfo.Flt";
    static constexpr const char* kListInfoHeader = "// DWG List Quick View File";
    static constexpr const char* kPreviewScript = "blkDwg.scr";

    // The window is created by the folder node (parented into the folder bar); the owner is kept.
    CBlockListCtrl(int32_t index, const QString& childKey, QWidget* owner);
    ~CBlockListCtrl() override;

    // The content of a Block List folder, made from the folder's settings.
    static IFolderContent* Create(CFolderNode& folder, QWidget* owner);
    // DeleteScratchFiles for a folder whose list was never made: in the directory it would show.
    static void DeleteScratchFiles(const CFolderNode& folder);
    // What the folder node asks of its content (foldercontent.h).
    QWidget* Window() override { return this; }
    void OnAddedToBar(const CFolderNode& folder) override;
    void UpdatePaths(CFolderNode& folder) override;
    int32_t IsSmallIconView() const override;

    void SetFolderNode(CFolderNode* node) { m_folderNode = node; }
    CFolderNode* FolderNode() const { return m_folderNode; }
    // The function folder's own disk folder.
    void SetNodeFolder(const QString& folder) { m_nodeFolder = folder; }
    QString NodeFolder() const { return m_nodeFolder; }
    void SetImageSizes(int32_t largeX, int32_t largeY, int32_t smallX, int32_t smallY);
    QSize LargeImageSize() const { return {m_largeX, m_largeY}; }
    QSize SmallImageSize() const { return {m_smallX, m_smallY}; }
    void SetBkImg(const QString& path) { m_bkImg = path; }
    QString BkImg() const { return m_bkImg; }
    // The drawing folder (SetFolderPath, GetFolderPath): the folder whose drawings the list shows.
    // Previews are cut to the icon size when above 0, else scaled.
    void SetCutImg(int32_t cut) { m_cutImg = cut; }
    int32_t CutImg() const { return m_cutImg; }
    // The filter (GetFilter, SetFilter) is "*.dwg" at construction.

    // Window creation, once the folder node has handed the settings over: the image lists, the
    // columns, the first load (from the cache when it can be trusted) and the icon spacing.
    virtual void OnCreate();

    // True shows small icons with the columns, false large ones. A change marks the folder node
    // modified and saves it, which stores the view as the folder's SMALLICON.
    void SetSmallIcons(bool small);
    bool IsSmallIcons() const override { return m_smallIcon; }

    // Empties the list and fills it again: from the quick-view cache when it is there, the filter
    // is "*.dwg" and the cache is consistent, else by reading every matching drawing's preview.
    void LoadFolder();
    // True when the last load came from the quick-view cache.
    bool LoadedFromQuickView() const { return m_fromQuickView; }
    // Writes the three cache files from the list as it is. A cache that cannot be written is
    // removed again (no cache rather than a wrong one) with one printed line; false then.
    bool WriteQuickView();
    // Deletes the three cache files; missing ones are no error.
    void DeleteQuickView();
    // Deletes the backups that saving the drawings leaves ("*.bak") and the preview script
    // "blkDwg.scr" of the drawing folder; nothing outside it.
    void DeleteScratchFiles() override;
    // Writes "blkDwg.scr", which opens, zooms (extents, then by the factor), saves and closes the
    // selected drawings (all when none is selected), and runs it when the user agrees. A drawing
    // whose path would break a script line is left out with a printed line.
    void WritePreviewScript(double zoomFactor);

    // ---- Items -------------------------------------------------------------------------------
    // Columns 3 to 8 of one item from a settings record.
    void ShowInsertSetting(int item, const InsertSetting& setting);
    // Columns 1 to 8 of one item from its .bid, the folder default (when `folderDefault` is
    // given) and its .bom. With `sideFiles`, the names of the folder's "*.bid" and "*.bom"
    // entries, an item that has neither costs no look at the disk.
    void ShowItemSettings(int item, const InsertSetting* folderDefault, const QSet<QString>* sideFiles = nullptr);


    // ---- Context menu (209) and commands ------------------------------------------------------
    void OnRefresh() override;
    void OnFilterBlock();
    void OnImportBlock();
    void OnImportSelectedEntity();
    void OnConvertOldDwg();
    void OnDeleteBlock();
    void OnCopy() override;
    void OnPaste() override;
    void OnRegenerate(int id);
    void OnBlockSetting();
    void OnFolderSetting();
    void OnRemoveBlockSetting();
    void OnRemoveFolderSetting();
    void OnRemoveAllSetting();

    // The filter the Filter Block command makes of a typed pattern; empty for a pattern that
    // would reach outside the drawing folder (a separator or "..").
    static QString FilterFromPattern(const QString& pattern);
    // The same for the Block Tree's list: an empty pattern gives "*.*", one of 1 to 4
    // characters the pattern followed by "*.*", a longer one stays as it is.
    static QString TreeFilterFromPattern(const QString& pattern);
    // The block name of a file name: the part before its last dot (the whole name when it has
    // none or only a leading one).
    static QString BlockNameOf(const QString& fileName);

    // ---- Drag and drop -----------------------------------------------------------------------
    // True while a dropped block is being inserted: a new drag is refused.
    bool IsInserting() const { return m_inserting; }
    bool IsDragging() const;
    int DraggedItem() const { return m_dragItem; }

protected:
    // The Block Tree's list pane: no folder node of its own (the frame keeps the icon view),
    // Refresh, Filter Block and Delete Block report nothing, and the filter follows the tree's rule.
    struct TreePane {};
    explicit CBlockListCtrl(TreePane);
    bool IsTreePane() const { return m_treePane; }

    void OnDoubleClick() override;
    ListMenuEntries ListMenu() const override;
    bool CanPaste() const override;
    void RunListCommand(int id) override;
    void OnSmallIcon() override;
    void OnLargeIcon() override;
    // The image lists and the columns, for the folder's icon sizes.
    void CreateLists();

private:
    static void DeleteScratchFilesIn(const QString& folder);
    void Construct();
    QPixmap OnBeginDrag(const QPoint& actionPoint);
    void OnDrop(const QPoint& viewPixel);

    // Loading.
    // Deletes every item and picture; lists that were never made get the folder's sizes.
    void ClearItems();
    bool ReadQuickView(const InsertSetting* folderDefault, const QSet<QString>& sideFiles);
    // The comment line of the list information that names the pictures' sizes and whether they
    // were cut or scaled: a cache is read only into a list that makes its pictures alike.
    QByteArray PicturesLine() const;
    void ScanFolder(const InsertSetting* folderDefault, const QSet<QString>& sideFiles);
    void AddLabelPictures(uint16_t version);
    // Column 1 and 3 to 8 of every item that shows the folder default or no settings, from the
    // folder default when there is one, else emptied.
    void ApplyFolderDefault();
    // The item a settings command acts on: the first selected, else the one under the last
    // right click; -1 when none.
    int TargetItem() const;
    QWidget* DialogParent();

    CFolderNode* m_folderNode = nullptr;
    QString m_nodeFolder;
    int32_t m_largeX = 32;
    int32_t m_largeY = 32;
    int32_t m_smallX = 16;
    int32_t m_smallY = 15;
    bool m_inserting = false;
    int32_t m_index = 0;
    QString m_childKey;
    QWidget* m_owner = nullptr;
    QString m_bkImg;
    bool m_smallIcon = true;
    int32_t m_cutImg = 0;
    CListDrag* m_drag = nullptr;
    int m_dragItem = -1;

    bool m_treePane = false;
    bool m_created = false;
    bool m_fromQuickView = false;
};
