/*
 * Gives the desktop's picture for a file extension, cached per lowercased extension and size for
 * the life of the process. On a cache miss, fileTypeIcon first makes sure an icon theme can be
 * searched, which happens once per process. It then asks the MIME type database for the
 * extension's type and the theme for that type's specific or generic icon. When the theme has no
 * icon for the type, a drawn sheet of paper takes its place, so the cache never holds a null
 * picture.
 */
#include "shellicons.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QIcon>
#include <QMimeDatabase>
#include <QPainter>
#include <QPainterPath>
#include <QStandardPaths>

namespace ui {

namespace {

// A headless platform names no theme and searches only the built-in resources: look in the
// system's icon folders, as a desktop session would.
void UseSystemIconThemeWhenNone()
{
    // The flag is set before any check, so the search runs at most once, even when it ends up
    // choosing no theme.
    static bool done = false;
    if (done)
        return;
    done = true;
    // A named theme other than hicolor is kept; an empty name or hicolor is treated as having no
    // usable theme.
    if (!QIcon::themeName().isEmpty() && QIcon::themeName() != QLatin1String("hicolor"))
        return;
    QStringList paths = QIcon::themeSearchPaths();
    for (const QString& data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
        const QString icons = QDir(data).filePath(QStringLiteral("icons"));
        if (QDir(icons).exists() && !paths.contains(icons))
            paths << icons;
    }
    QIcon::setThemeSearchPaths(paths);
    // Adwaita wins if any search folder holds its index.theme, and hicolor then becomes its
    // fallback. If neither theme is found, the name stays unchanged, but the search paths are
    // still widened.
    for (const QString& theme : {QStringLiteral("Adwaita"), QStringLiteral("hicolor")}) {
        for (const QString& folder : paths) {
            if (QFile::exists(QDir(folder).filePath(theme + QStringLiteral("/index.theme")))) {
                QIcon::setThemeName(theme);
                if (theme != QLatin1String("hicolor"))
                    QIcon::setFallbackThemeName(QStringLiteral("hicolor"));
                return;
            }
        }
    }
}

// A sheet of paper with a folded corner and a few lines of text.
QPixmap DocumentPicture(int size)
{
    QPixmap picture(size, size);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    // For size 32, the sheet is 22.4 wide from x 4.8, runs from y 1.92 to 30.08, and the folded
    // corner is 6.72 across.
    const qreal w = size * 0.7;
    const qreal left = (size - w) / 2;
    const qreal top = size * 0.06;
    const qreal bottom = size * 0.94;
    const qreal fold = w * 0.3;
    QPainterPath sheet;
    sheet.moveTo(left, top);
    sheet.lineTo(left + w - fold, top);
    sheet.lineTo(left + w, top + fold);
    sheet.lineTo(left + w, bottom);
    sheet.lineTo(left, bottom);
    sheet.closeSubpath();
    p.setPen(QPen(QColor(90, 90, 90), std::max(1.0, size / 24.0)));
    p.setBrush(Qt::white);
    p.drawPath(sheet);
    p.drawLine(QPointF(left + w - fold, top), QPointF(left + w - fold, top + fold));
    p.drawLine(QPointF(left + w - fold, top + fold), QPointF(left + w, top + fold));
    p.setPen(QPen(QColor(150, 150, 150), std::max(1.0, size / 32.0)));
    // For size 32, the lines fall at y 11.84, 15.68, 19.52, 23.36 and 27.2, which is five lines;
    // the next one would pass the 27.52 limit.
    for (qreal y = top + fold + size * 0.1; y < bottom - size * 0.08; y += size * 0.12)
        p.drawLine(QPointF(left + w * 0.15, y), QPointF(left + w * 0.85, y));
    return picture;
}

QPixmap ThemePicture(const QString& extension, int size)
{
    static const QMimeDatabase types;
    // The type database knows names by their patterns: any stem with the extension.
    const QMimeType type = extension.isEmpty() ? types.mimeTypeForName(QStringLiteral("application/octet-stream"))
                                               : types.mimeTypeForFile(u'x' + extension, QMimeDatabase::MatchExtension);
    // The type's own icon is tried first, then the generic icon of its kind.
    for (const QString& name : {type.iconName(), type.genericIconName()}) {
        if (name.isEmpty())
            continue;
        const QIcon icon = QIcon::fromTheme(name);
        if (!icon.isNull()) {
            const QPixmap pixmap = icon.pixmap(size, size);
            if (pixmap.isNull())
                continue;
            if (pixmap.size() == QSize(size, size))
                return pixmap;
            // A theme without this size: its nearest picture, centred on a square.
            QPixmap square(size, size);
            square.fill(Qt::transparent);
            const QPixmap fitted = pixmap.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            QPainter(&square).drawPixmap((size - fitted.width()) / 2, (size - fitted.height()) / 2, fitted);
            return square;
        }
    }
    // A null result makes fileTypeIcon draw DocumentPicture instead.
    return {};
}

}  // namespace

QString fileTypeExtension(const QString& fileName)
{
    // "a.tar.gz" gives ".gz", and "README" gives an empty string.
    const qsizetype dot = fileName.lastIndexOf(u'.');
    return dot < 0 ? QString() : fileName.mid(dot);
}

QPixmap fileTypeIcon(const QString& extension, int size)
{
    static QHash<QString, QPixmap> looked;
    // For example ".txt/16", so ".TXT" and ".txt" at the same size share one entry.
    const QString key = extension.toLower() + u'/' + QString::number(size);
    const auto found = looked.constFind(key);
    if (found != looked.constEnd())
        return *found;
    UseSystemIconThemeWhenNone();
    QPixmap picture = ThemePicture(extension.toLower(), size);
    if (picture.isNull())
        picture = DocumentPicture(size);
    looked.insert(key, picture);
    return picture;
}

}  // namespace ui
