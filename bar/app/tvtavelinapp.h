#pragma once
// The plug-in's outer shell: the entry messages with the start-up and unload sequences, and the
// one host command that shows the bar again.
#include "cad/commands.h"

#include <QString>

inline constexpr const char* kBarCommandGroup = "TOLVENTVTL_SHOWVANTREL";
inline constexpr const char* kBarCommandName = "TVTL_SHOWVANTREL";
inline constexpr const char* kVersionText = "2:2005.07.30.0";

// acrxEntryPoint's body: start-up on kInitAppMsg, unload on kUnloadAppMsg, every other message
// ignored. Answers 0 in every case.
int TvTavelinEntryPoint(int msg, void* appPacket);

// Adds the command group with the one command that shows the bar, and makes the document reactor.
void RegisterBarCommand();
// Adds a command to the host's command stack; the host's answer is returned. With a resource id
// other than -1 the local name would come from the module's string table, which this platform's
// modules do not have: the local name given is used.
cad::Es AddArxCommand(const QString& group, const QString& globalName, const QString& localName, int flags,
                      cad::CommandFunction function, int stringResourceId = -1);
// The command's function: shows the bar when there is one.
void ShowBarCommand();
// Removes the command group and deletes the document reactor.
void RemoveBarCommand();
