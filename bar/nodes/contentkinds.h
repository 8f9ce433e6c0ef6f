#pragma once
// The table of content kinds: which content a function folder or a page of a given TYPE gets.
// The core knows contents only through IFolderContent and IPageContent; the module fills this
// table (RegisterContentKinds, tvtavelin/contentkinds.h) before start-up reads the registry.
// A TYPE without an entry gets no content, as an unknown TYPE always did.
//
// A function folder makes its content only when it is first shown or used (see foldernode.h),
// so a folder of a hidden page may never have one. What a content does to the disk for every
// folder, shown or not, its kind does for a folder without a content: the scratch purge.
#include <cstdint>

class CFolderNode;
class CPageNode;
class IFolderContent;
class IPageContent;
class QWidget;

// Makes the content of a function folder from the folder's settings, with its window a child of
// the owner. The caller keeps it.
using FolderContentFactory = IFolderContent* (*)(CFolderNode& folder, QWidget* owner);
// Deletes the scratch files of a folder whose content was never made, as the content's
// DeleteScratchFiles would have done (from the folder's settings).
using FolderScratchPurge = void (*)(const CFolderNode& folder);
// Makes the content of a page from the page's key and folder. The caller keeps it.
using PageContentFactory = IPageContent* (*)(CPageNode& page, int32_t index);

// Enters or replaces the factory of a TYPE, with the purge of its scratch files when the kind
// leaves any; a null factory removes the TYPE.
void SetFolderKind(int32_t type, FolderContentFactory factory, FolderScratchPurge purge = nullptr);
void SetPageKind(int32_t type, PageContentFactory factory);

// True when a folder of the TYPE gets a content.
bool HasFolderKind(int32_t type);
// The content of the TYPE; null when the TYPE has no entry.
IFolderContent* CreateFolderContent(int32_t type, CFolderNode& folder, QWidget* owner);
// The purge of the TYPE for a folder without a content; nothing when the kind has none.
void PurgeFolderScratch(int32_t type, const CFolderNode& folder);
IPageContent* CreatePageContent(int32_t type, CPageNode& page, int32_t index);
