#pragma once
// Module-wide values that many parts of the plug-in consult, and small stateless checks of
// paths, names and one drawing variable. None of the values is stored.
#include "bar/base/registrykey.h"

#include <QString>
#include <cstdint>

// 0 "User", 1 "Developer"; not stored, "User" at every start.
extern int32_t g_userMode;
// BOM pages that exist.
extern int32_t g_bomPageCount;
// General BOM pages that exist, 1000 lower while dynamic General BOM counting is off.
extern int32_t g_genBomPageCount;
// 1 when the BOM database program was found at start-up, and its path.
extern int32_t g_bomProgramInstalled;
extern QString g_bomProgramPath;

int GetUserMode();
void SetUserMode(int mode);
// A mode outside 0 and 1 becomes 0 (start-up).
void ResetInvalidUserMode();

void IncBomPageCount();
void DecBomPageCount();  // never below 0
int GetBomPageCount();
void IncGenBomPageCount();
void DecGenBomPageCount();
int GetGenBomPageCount();
bool IsOrdavexInstalled();
// Reads the program's path from the registry; sets g_bomProgramInstalled, and g_bomProgramPath
// when the program is there.
void DetectOrdavex();

// The General BOM counter doubles as the switch of dynamic General BOM counting: readers only
// ask whether it is above 0, so it is moved out of reach by 1000 while the switch is off.
// The new counter for: the root values read with the switch off; the switch turned off; the
// switch turned on.
int GenBomCountOffAtLoad(int count);
int GenBomCountTurnedOff(int count);
int GenBomCountTurnedOn(int count);
// The same, applied to g_genBomPageCount.
void LowerGenBomCountAtLoad();
void TurnGenBomCountingOff();
void TurnGenBomCountingOn();

// True when the text begins with the prefix, case ignored.
bool StartsWithNoCase(const QString& prefix, const QString& text);

// Creates every level of the path that ends at a '/', shortest first, the root excepted;
// a last level without a trailing '/' is not created. Levels that exist are left alone.
void MakeDirectories(const QString& path);

// True when at least one file or folder matches the path; the last component may hold the
// wildcards '*' and '?', which match without regard to case ("*.*" matches every name).
bool FileExists(const QString& path);

// The most bytes (UTF-8) a name may take: a folder's name on disk can take no more.
inline constexpr qsizetype kMaxItemNameBytes = 255;
// True when the name may become a folder, a registry key and a command text: not empty, not
// "." or "..", none of \ / : * ? " < > |, no control character, no trailing dot or blank, at
// most kMaxItemNameBytes bytes.
bool IsValidItemName(const QString& name);
// The message entry that explains why a name is refused (26, MSG_ITEM_NAME_FORM or
// MSG_NAME_TOO_LONG); 0 when valid.
int InvalidItemNameMessage(const QString& name);
// True for the names of a group's event-list folders, which no page may take (case ignored).
bool IsReservedPageName(const QString& name);

// True when the text is not empty and holds only the digits 0 to 9.
bool IsAllDigits(const QString& text);

// True when the path ends in ".lsp" (case ignored) and the file begins with the marker that
// the BOM Lisp wizard writes, case ignored.
bool IsBomWizardLispFile(const QString& path);

// True when the drawing variable ORTHOMODE can be read and is not 0.
bool IsOrthoModeOn();
