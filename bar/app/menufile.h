#pragma once
// The menu file "Vantl.MNU" in the module folder: one tool bar with one button that runs
// TVTL_SHOWVANTREL, so that a closed bar comes back with one click.

// Writes the menu file anew and, unless the host has its menu group "Vantrel" loaded already,
// posts the MENULOAD of it. When the file cannot be written, nothing is posted and a line says so.
void WriteMenuFile();

// The name of the menu group the file declares.
inline constexpr const char* kMenuGroupName = "Vantrel";
