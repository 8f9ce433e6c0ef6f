#pragma once
// The list pane of a Document Tree folder: the files of the folder chosen in the tree that match
// its filter ("*.*" at first, never saved), each with the desktop's picture of its type (found
// by the extension alone). A double click opens a file with the program that belongs to it. The
// context menu (393) switches the icon view (kept by the frame), reloads, filters, imports,
// deletes, copies and pastes files. Every reload writes the two image lists as cache files into
// the folder it shows ("SImgList.imf", "LImgList.imf"), which this list never reads back.
#include "blockfolders/iconlistctrl.h"

class CDocTreeWnd;
class QMenu;

class CDocTreeListCtrl : public CIconListCtrl {
    Q_OBJECT
public:
    // Menu 393 and its commands.
    enum : int {
        IDR_DOCLIST_MENU = 393,
        ID_SMALL_ICON = 32856,
        ID_LARGE_ICON = 32857,
        ID_REFRESH = 32858,
        ID_FILTER = 32859,
        ID_IMPORT = 32860,
        ID_DELETE = 32861,
        ID_COPY = 32893,
        ID_PASTE = 32894,
        ID_CANCEL = 32895,
    };
    static constexpr int kMaxEntries = 2000;
    static constexpr const char* kDefaultFilter = "*.*";

    explicit CDocTreeListCtrl(CDocTreeWnd* frame);

    // Creation: the image lists (16 and 32 pixels), the column, the root folder, Refresh.
    void OnCreate();
    // Deletes the two cache files, lists the folder again, writes the cache files.
    void Refresh();
    // Lists the folder's files again (the cache files stay as they are).
    void Rescan();
    // Shows the report (true) or the large icons (false), as the frame's flag says.
    void ShowReport(bool report) { SetReportView(report); }

    // The number of entries a search of the folder with the filter finds, as the import limit
    // counts them: files, folders, and the folder itself and its parent when the filter takes
    // their names ("." and "..").
    int CountEntries() const;

    // ---- Menu (393) and commands ---------------------------------------------------------------
    // The icon view as the frame keeps it.
    bool IsSmallIcons() const override;
    void OnFilter();
    void OnImport();
    void OnDelete();
    void OnCopy() override;
    void OnPaste() override;

protected:
    void OnDoubleClick() override;
    ListMenuEntries ListMenu() const override;
    bool CanPaste() const override;
    void RunListCommand(int id) override;
    void OnSmallIcon() override;
    void OnLargeIcon() override;
    void OnRefresh() override { Refresh(); }

private:
    // The source file of a valid document clip record and its name; false when the record is of
    // another kind, its name fails the node-name rule, or its file is missing or a link.
    bool ReadDocumentClip(QString& name, QString& source) const;

    CDocTreeWnd* m_frame = nullptr;
};
