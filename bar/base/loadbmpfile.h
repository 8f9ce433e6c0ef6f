#pragma once
// Loads a .bmp file through the bounded reader, for icons, splash pictures and group images.
#include <QList>
#include <QPixmap>
#include <QRgb>
#include <QString>

// The path is used as it is when a file is there, else taken relative to the plug-in's folder
// ('\' or '/'). True when the bitmap was made; on failure `bitmap` and `palette` are left as they
// were. With a palette list given, a picture with a colour table of at most 256 entries also
// gives its colours (a 16-, 24- or 32-bit picture without a table gives none).
bool LoadBmpFile(const QString& path, QPixmap& bitmap, QList<QRgb>* palette = nullptr);
