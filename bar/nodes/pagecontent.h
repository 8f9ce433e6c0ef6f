#pragma once
// What a page asks of its content (out-bar, browser, BOM and General BOM pages). The page node
// makes the content of its TYPE through the table of content kinds (contentkinds.h), owns it,
// and passes the group's, the tab strip's and the drawings' calls on through these operations.
#include <QString>

class IBomCounter;
class QRect;

class IPageContent {
public:
    virtual ~IPageContent() = default;

    // Makes the content's windows inside the bar. Returns 0.
    virtual int CreateWindows() = 0;
    // 0 hides, 1 and 5 show. Returns true.
    virtual bool Show(int showCommand) = 0;
    // Places the windows in the page's area of the bar.
    virtual void Layout(const QRect& rect, bool floating) = 0;
    // Writes the content's values and items below the page's key, then clears its modified flag.
    virtual void Save() = 0;
    // The page's key and disk folder changed (the page or its group got a new name): the
    // content follows them.
    virtual void UpdatePaths() = 0;
    // Lets the content tidy the page's folder (an out-bar page: its function folders').
    virtual void PurgeFolders() {}
    // Sets the home address of a content that shows one (a browser page), unexpanded.
    virtual void SetHomeUrl(const QString& address) {}
    // The counter of a content that counts the drawings' entities (BOM and General BOM pages);
    // null for the others.
    virtual IBomCounter* BomCounter() { return nullptr; }
};
