#pragma once
// What a folder pane lists of a folder: its entries, less the names that are not UTF-8 text.
// Such a name cannot be reached through a path of ours, so it is left out with a printed line
// that names it (its bytes escaped) rather than listed and then failing when used.
#include "os/files.h"

#include <QList>
#include <QString>

QList<os::DirEntry> ShownEntries(const QString& folder, const QString& pattern, os::ListFilter filter);
