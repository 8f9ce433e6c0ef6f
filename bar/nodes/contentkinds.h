#pragma once
// The table of content kinds: which content a function folder or a page of a given TYPE gets.
// The core knows contents only through IFolderContent and IPageContent; the module fills this
// table (RegisterContentKinds, tvtavelin/contentkinds.h) before start-up reads the registry.
// A TYPE without an entry gets no content, as an unknown TYPE always did.
#include <cstdint>

class CFolderNode;
class CPageNode;
class IFolderContent;
class IPageContent;
class QWidget;

// Makes the content of a function folder from the folder's settings, with its window a child of
// the owner. The caller keeps it.
using FolderContentFactory = IFolderContent* (*)(CFolderNode& folder, QWidget* owner);
// Makes the content of a page from the page's key and folder. The caller keeps it.
using PageContentFactory = IPageContent* (*)(CPageNode& page, int32_t index);

// Enters or replaces the factory of a TYPE; null removes it.
void SetFolderKind(int32_t type, FolderContentFactory factory);
void SetPageKind(int32_t type, PageContentFactory factory);

// The content of the TYPE; null when the TYPE has no entry.
IFolderContent* CreateFolderContent(int32_t type, CFolderNode& folder, QWidget* owner);
IPageContent* CreatePageContent(int32_t type, CPageNode& page, int32_t index);
