#pragma once
// What a function folder asks of its content (Block List, Command List, ...). The folder node
// makes the content of its TYPE through the table of content kinds (contentkinds.h), keeps it,
// and calls only these operations; the content's own class lives in its subsystem library. The
// node makes it when the folder is first shown or a command needs it, not at start-up, so a
// content reads what it shows when it is made (or when OnAddedToBar comes).
#include <cstdint>

class CFolderNode;
class QWidget;

class IFolderContent {
public:
    virtual ~IFolderContent() = default;

    // The window that the node adds to the page's folder bar. Contents make it when they are
    // made; the folder bar takes it over as a child.
    virtual QWidget* Window() = 0;
    // The window sits in the folder bar and is about to open: the content takes the folder's
    // settings that apply to a shown window (icon view, grid).
    virtual void OnAddedToBar(const CFolderNode& folder) {}
    // Writes the items that the content keeps below the folder's key.
    virtual void SaveItems() {}
    // The folder's key and disk folder changed (the folder, its page or its group got a new
    // name, or moved): the content follows them, and may point the folder's directory at its
    // own folder again.
    virtual void UpdatePaths(CFolderNode& folder) = 0;
    // Deletes the scratch files that the content leaves in its folder.
    virtual void DeleteScratchFiles() {}
    // 1 when the content shows small icons; 0 for a content without that choice.
    virtual int32_t IsSmallIconView() const { return 0; }
};
