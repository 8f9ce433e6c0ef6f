#pragma once
// A list of the files of one folder, in two views: small icons in a report with columns, or
// large icons in a grid. Each item's picture lies in two image lists, small and large, under one
// index; items stay sorted by name (case ignored). The Block List, the Block Tree's list and the
// Document Tree's list build on it.
//
// It also holds what these lists do with their folder's files: deleting one (never outside the
// folder, a link as a link), copying one in with the file-exists question, and writing the two
// image lists as the cache files "SImgList.imf" and "LImgList.imf". A right click shows the
// context menu (CreateContextMenu): the entries every list has around the list's own, which each
// list names in its menu factory (ListMenu).
#include "ui/commandmenu.h"
#include "ui/imagelist.h"

#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <span>

class QAbstractItemView;
class QItemSelectionModel;
class QListView;
class QMenu;
class QStackedLayout;
class QStandardItemModel;
class QTreeView;

class CIconListCtrl : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kSmallImageFile = "SImgList.imf";
    static constexpr const char* kLargeImageFile = "LImgList.imf";

    explicit CIconListCtrl(const QString& defaultFilter, QWidget* parent = nullptr);
    ~CIconListCtrl() override;

    // The folder whose files the list shows, with a trailing '/'.
    void SetFolderPath(const QString& folder);
    // The folder as SetFolderPath keeps it.
    static QString FolderPathOf(const QString& folder);
    QString GetFolderPath() const { return m_folder; }
    // The file-name pattern of the listed files; never saved.
    QString GetFilter() const { return m_filter; }
    void SetFilter(const QString& filter) { m_filter = filter; }

    // ---- Items -------------------------------------------------------------------------------
    int GetItemCount() const;
    QString GetItemText(int item, int column = 0) const;
    void SetItemText(int item, int column, const QString& text);
    int GetItemImage(int item) const;
    int GetItemData(int item) const;
    // The selected items in list order.
    QList<int> GetSelectedItems() const;
    void SetItemSelected(int item, bool selected);
    // The item under a point of this widget's coordinates, -1 when none.
    int HitTest(const QPoint& point) const;
    // Where an item lies, in this widget's coordinates (empty when it is not shown).
    QRect GetItemRect(int item) const;

    const ui::ImageList& SmallImages() const { return m_smallImages; }
    const ui::ImageList& LargeImages() const { return m_largeImages; }
    // The view that shows the items now (report view or icon view).
    QWidget* CurrentView() const;
    bool IsReportView() const;
    // The point of the last right click, in this widget's coordinates.
    QPoint LastRightClick() const { return m_rightClick; }
    // The context menu as a right click shows it now: the view switch (checked as it stands) and
    // Refresh first, Copy (greyed without a selected item) and Paste (greyed without a clip the
    // list takes) between the list's own entries, and Cancel last. Its commands go to OnCommand.
    QMenu* CreateContextMenu(QWidget* parent);
    // Runs a command of the menu. Nothing leaves it: a failure is reported where it happens.
    void OnCommand(int id);
    // True while the small icons with their columns are shown.
    virtual bool IsSmallIcons() const = 0;

    // False for a file-name pattern that names another folder (a separator or ".."): the listed
    // names become paths of the commands, which would then act on files there.
    static bool IsPatternInsideFolder(const QString& pattern);

    // The two image-list cache files of the folder: written from the lists as they are (false,
    // with one printed line and no cache left, when they cannot be), deleted (missing ones are no
    // error).
    bool WriteImageListFiles();
    void DeleteImageListFiles();

protected:
    // The menu factory: a list's menu resource, the ids it gives the entries every list has, and
    // its own entries before Copy and after Paste, translated in `context`.
    struct ListMenuEntries {
        int resourceId;
        const char* context;
        int smallIcon, largeIcon, refresh, copy, paste, cancel;
        std::span<const ui::MenuEntry> beforeCopy;
        std::span<const ui::MenuEntry> afterPaste;
    };
    virtual ListMenuEntries ListMenu() const = 0;
    // True when the clipboard holds what Paste takes.
    virtual bool CanPaste() const = 0;
    // The commands every list has, and the list's own (RunListCommand).
    virtual void OnSmallIcon() = 0;
    virtual void OnLargeIcon() = 0;
    virtual void OnRefresh() = 0;
    virtual void OnCopy() = 0;
    virtual void OnPaste() = 0;
    virtual void RunListCommand(int id) = 0;

    // The columns of the report view, their captions (left-aligned) and widths (pixels for the
    // platform's font, scaled to the list's).
    void SetColumns(const QStringList& captions, const QList<int>& widths);
    // The image lists, emptied, with their picture sizes; the views show them at these sizes.
    void CreateImageLists(QSize small, QSize large);
    ui::ImageList& MutableSmallImages() { return m_smallImages; }
    ui::ImageList& MutableLargeImages() { return m_largeImages; }
    // Shows the report (true) or the grid of large icons (false).
    void SetReportView(bool report);
    // The spacing of the large icons' grid; a grid cell is widened for the words of the labels.
    void SetIconSpacing(QSize spacing);
    // Both views, so that a list can watch their mouse.
    QList<QAbstractItemView*> Views() const;

    // Inserts an item where the sorted order puts it: after the items whose names do not sort
    // after it. Its data is the image index. Returns its row.
    int AddItem(const QString& name, int image);
    // Deletes every item and every picture.
    void ClearItems();
    void ArrangeIcons();

    QString FolderFile(const QString& name) const { return m_folder + name; }
    // Deletes a file of the folder (a link is removed, not followed; folders stay). True when
    // it is gone.
    bool RemoveFolderFile(const QString& name) const;
    // The same for the file `name` of `folder` (with its trailing separator).
    static bool RemoveFileIn(const QString& folder, const QString& name);
    // Copies a file into the folder as `target`, refusing to overwrite; when the target exists,
    // asks with the file-exists question (message 133 with `shownName`) unless an earlier "Yes to
    // All" or "Not All" of the same run (`lastChoice`, -1 before the first question) answers, and
    // on Yes copies over it (a copy onto the file itself leaves it as it is); a failed overwrite
    // says so with message 134 and `failedPath`. True when the file was copied.
    bool CopyIntoFolder(const QString& from, const QString& target, const QString& shownName,
                        const QString& failedPath, int& lastChoice);

    // A right press on the views (no default handling): records the point and shows the
    // context menu there, in place of one still open.
    void OnRButtonDown(const QPoint& point);
    // A left double click on the views.
    virtual void OnDoubleClick() {}
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

    QString m_folder;
    QString m_filter;
    QPoint m_rightClick;

private:
    class IconDelegate;
    // The grid's cell from the icon spacing, the labels and the list's width.
    void FitGridToLabels();

    ui::ImageList m_smallImages;
    ui::ImageList m_largeImages;
    QStandardItemModel* m_model = nullptr;
    QItemSelectionModel* m_selection = nullptr;
    QTreeView* m_report = nullptr;
    QListView* m_icons = nullptr;
    QStackedLayout* m_stack = nullptr;
    IconDelegate* m_smallDelegate = nullptr;
    IconDelegate* m_largeDelegate = nullptr;
    QPointer<QMenu> m_menu;
    QSize m_iconSpacing;
};
