/*
 * Loads a bitmap file into a pixmap. It tries the path as given, in its disk form, and then
 * relative to the module folder. The bitmap and palette are written only on success, and the
 * palette only when the file holds one.
 */
#include "bar/base/loadbmpfile.h"

#include "bar/base/pathutils.h"
#include "os/paths.h"
#include "ui/bmpreader.h"

#include <QFileInfo>

bool LoadBmpFile(const QString& path, QPixmap& bitmap, QList<QRgb>* palette)
{
    QString file = os::toDiskPath(path);
    if (!QFileInfo(file).isFile()) {
        const QString folder = GetModuleFolder();
        if (folder.isEmpty())
            return false;
        file = folder + file;
        if (!QFileInfo(file).isFile())
            return false;
    }
    const ui::BmpResult read = ui::readBmpFile(file);
    if (!read)
        return false;
    QPixmap made = QPixmap::fromImage(read.bmp.image);
    if (made.isNull())
        return false;
    if (palette && !read.bmp.palette.isEmpty())
        *palette = read.bmp.palette;
    bitmap = made;
    return true;
}
