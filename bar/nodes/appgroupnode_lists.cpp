// The event lists of an application group: each runs the programs of its folder (subfolders
// first) one after the other, then hands its commands to the delayed posting, so that they reach
// the command line after the Lisp load lines the programs posted.
#include "bar/nodes/appgroupnode.h"

#include "bar/base/fileentry.h"
#include "bar/drawing/runners.h"

namespace {

void RunProgramFolder(const QString& folder)
{
    CFileEntryArray files;
    files.CollectFiles(folder, QStringLiteral("*.*"), true, kSortNone, false);
    for (const FileEntry& file : files)
        LoadProgramFile(file.path);
}

void PostListCommands(const QString& groupFolder, const QString& listFolder, const QStringList& commands,
                      DelayedPostKind kind = DelayedPostKind::Ordinary)
{
    for (const QString& command : commands)
        PostGroupCommand(groupFolder, listFolder, command, kind);
}

}  // namespace

void CAppGroupNode::RunStartLists()
{
    RunProgramFolder(GetStartLoadFolder());
}

void CAppGroupNode::PostStartCommands()
{
    PostListCommands(GetFolder(), GetStartLoadFolder(), m_startCommands);
}

void CAppGroupNode::RunEndLists()
{
    // Runs at unload: its commands still reach the command line when the plug-in goes.
    RunProgramFolder(GetEndLoadFolder());
    PostListCommands(GetFolder(), GetEndLoadFolder(), m_endCommands, DelayedPostKind::EndList);
}

void CAppGroupNode::RunOpenDwgLists()
{
    RunProgramFolder(GetOpenDwgLoadFolder());
    PostListCommands(GetFolder(), GetOpenDwgLoadFolder(), m_openDwgCommands);
}

void CAppGroupNode::RunCloseDwgLists()
{
    RunProgramFolder(GetSaveDwgLoadFolder());
    PostListCommands(GetFolder(), GetSaveDwgLoadFolder(), m_closeDwgCommands);
}

void CAppGroupNode::RunSwitchLists()
{
    RunProgramFolder(GetSwitchAppLoadFolder());
    PostListCommands(GetFolder(), GetSwitchAppLoadFolder(), m_switchCommands);
}
