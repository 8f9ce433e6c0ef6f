/*
 * Makes a locked temporary folder inside `parent` and, unless PutInPlace has moved it to its final
 * name, deletes it when the object ends; the lock's descriptor is held until then.
 */
#include "bar/base/scratchfolder.h"

#include "bar/base/pathutils.h"
#include "os/files.h"

#include <unistd.h>

ScratchFolder::ScratchFolder(const QString& parent)
    : m_parent(parent)
{
    if (CreateModuleSubfolders(parent))
        m_path = os::makeLockedTempFolder(WithoutTrailing(parent, u'/'), QStringLiteral(".new-"), &m_fd);
}

ScratchFolder::~ScratchFolder()
{
    if (IsValid() && m_placed.isEmpty())
        os::deleteTree(m_path, m_parent);
    if (m_fd >= 0)
        ::close(m_fd);
}

bool ScratchFolder::PutInPlace(const QString& folder)
{
    if (!IsValid() || !m_placed.isEmpty() || !os::renameToFreeName(m_path, folder))
        return false;
    m_placed = folder;
    return true;
}

void ScratchFolder::TakeBack()
{
    // m_placed is cleared only when the rename back succeeds, so after a failed TakeBack the
    // destructor leaves the folder where it lies.
    if (!m_placed.isEmpty() && os::renameToFreeName(m_placed, m_path))
        m_placed.clear();
}
