#pragma once
// The desktop's picture of a type of file, as a file list shows it beside a name. The type is
// found from the extension alone; the file itself is never opened.
#include <QPixmap>
#include <QString>

namespace ui {

// The picture of files with the extension (".txt", with its full stop; case ignored), `size`
// pixels square: the icon theme's icon of the type, else the theme's generic icon of its kind,
// else a plain document picture of our own. An empty extension, or one the type database does
// not know, gives the picture of a file of no known type. Each extension and size is looked up
// once. Where the platform names no icon theme (a headless run), the system's icon folders are
// searched with Adwaita and hicolor as the themes.
QPixmap fileTypeIcon(const QString& extension, int size);

// The extension by which fileTypeIcon types a file name: from its last full stop to the end;
// empty for a name without one.
QString fileTypeExtension(const QString& fileName);

}  // namespace ui
