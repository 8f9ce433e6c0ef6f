#include "bar/nodes/contentkinds.h"

#include <map>

namespace {

std::map<int32_t, FolderContentFactory>& FolderKinds()
{
    static std::map<int32_t, FolderContentFactory> kinds;
    return kinds;
}

std::map<int32_t, PageContentFactory>& PageKinds()
{
    static std::map<int32_t, PageContentFactory> kinds;
    return kinds;
}

template <class Factory>
void Set(std::map<int32_t, Factory>& kinds, int32_t type, Factory factory)
{
    if (factory)
        kinds[type] = factory;
    else
        kinds.erase(type);
}

}  // namespace

void SetFolderKind(int32_t type, FolderContentFactory factory)
{
    Set(FolderKinds(), type, factory);
}

void SetPageKind(int32_t type, PageContentFactory factory)
{
    Set(PageKinds(), type, factory);
}

IFolderContent* CreateFolderContent(int32_t type, CFolderNode& folder, QWidget* owner)
{
    const auto kind = FolderKinds().find(type);
    return kind != FolderKinds().end() ? kind->second(folder, owner) : nullptr;
}

IPageContent* CreatePageContent(int32_t type, CPageNode& page, int32_t index)
{
    const auto kind = PageKinds().find(type);
    return kind != PageKinds().end() ? kind->second(page, index) : nullptr;
}
