/*
 * Keeps two lookup tables keyed by TYPE. One maps a folder TYPE to its content factory and an
 * optional scratch purge. The other maps a page TYPE to its factory. Each table is a
 * function-local static map, so it is built on first use whatever the order of static
 * initialization. A setter given a null factory erases the entry. Lookups on a TYPE without an
 * entry return null or do nothing.
 */
#include "bar/nodes/contentkinds.h"

#include <map>

namespace {

struct FolderKind {
    FolderContentFactory make = nullptr;
    FolderScratchPurge purge = nullptr;
};

std::map<int32_t, FolderKind>& FolderKinds()
{
    static std::map<int32_t, FolderKind> kinds;
    return kinds;
}

std::map<int32_t, PageContentFactory>& PageKinds()
{
    static std::map<int32_t, PageContentFactory> kinds;
    return kinds;
}

const FolderKind* FindFolderKind(int32_t type)
{
    const auto kind = FolderKinds().find(type);
    return kind != FolderKinds().end() ? &kind->second : nullptr;
}

}  // namespace

void SetFolderKind(int32_t type, FolderContentFactory factory, FolderScratchPurge purge)
{
    if (factory)
        FolderKinds()[type] = FolderKind{factory, purge};
    else
        FolderKinds().erase(type);
}

void SetPageKind(int32_t type, PageContentFactory factory)
{
    if (factory)
        PageKinds()[type] = factory;
    else
        PageKinds().erase(type);
}

bool HasFolderKind(int32_t type)
{
    return FindFolderKind(type) != nullptr;
}

IFolderContent* CreateFolderContent(int32_t type, CFolderNode& folder, QWidget* owner)
{
    const FolderKind* kind = FindFolderKind(type);
    // make is never null here: SetFolderKind stores an entry only with a non-null factory.
    return kind ? kind->make(folder, owner) : nullptr;
}

void PurgeFolderScratch(int32_t type, const CFolderNode& folder)
{
    // The purge is optional per kind and may be null even when the factory is set.
    if (const FolderKind* kind = FindFolderKind(type); kind && kind->purge)
        kind->purge(folder);
}

IPageContent* CreatePageContent(int32_t type, CPageNode& page, int32_t index)
{
    const auto kind = PageKinds().find(type);
    return kind != PageKinds().end() ? kind->second(page, index) : nullptr;
}
