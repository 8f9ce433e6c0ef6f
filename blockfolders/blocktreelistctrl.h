#pragma once
// The list pane of a Block Tree folder: the Block List on the folder chosen in the tree, with the
// Block List's loading, drag and drop, double click, menu and commands. It differs where its
// frame takes over: the frame keeps the icon view (the small-icon and large-icon commands change
// and save it there), the list always loads by reading the folder and then writes the quick-view
// cache, Refresh, Filter Block and Delete Block report nothing, and Filter Block's rule lists
// every file for an empty pattern.
#include "blockfolders/blocklistctrl.h"

class CBlockTreeWnd;

class CBlockTreeListCtrl : public CBlockListCtrl {
    Q_OBJECT
public:
    explicit CBlockTreeListCtrl(CBlockTreeWnd* frame);

    // Creation: the image lists and columns, the root folder, Refresh.
    void OnCreate() override;
    // Deletes the quick-view cache, loads the folder, writes the cache.
    void Refresh();
    void OnRefresh() override;
    bool IsSmallIcons() const override;
    // Shows the report (true) or the large icons (false), as the frame's flag says.
    void ShowReport(bool report) { SetReportView(report); }

protected:
    void OnSmallIcon() override;
    void OnLargeIcon() override;

private:
    CBlockTreeWnd* m_frame = nullptr;
};
