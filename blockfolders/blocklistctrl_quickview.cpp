// The quick-view cache of the drawing folder, and the preview script.
#include "blockfolders/blocklistctrl.h"

#include "bar/app/globals.h"
#include "bar/drawing/runners.h"
#include "bar/nodes/foldernode.h"
#include "bar/texts/messagetable.h"
#include "blockfolders/insertsetting.h"
#include "cad/editor.h"
#include "os/files.h"
#include "ui/messagebox.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <climits>

namespace {

// The comment line of the pictures, before their sizes and how they were made.
constexpr char kPicturesComment[] = "// Pictures ";

// The whole file, or nothing when it cannot be read.
bool ReadWholeFile(const QString& path, QByteArray* bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    *bytes = file.readAll();
    return file.error() == QFileDevice::NoError;
}

// The lines of a text file as a 260-byte line buffer takes them: CR LF read as LF, a line longer
// than 259 characters in pieces, each piece a line.
QList<QByteArray> TextLines(QByteArray bytes)
{
    bytes.replace("\r\n", "\n");
    QList<QByteArray> lines;
    qsizetype at = 0;
    while (at < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', at);
        end = end < 0 ? bytes.size() : end + 1;
        end = std::min(end, at + 259);
        lines << bytes.mid(at, end - at);
        at = end;
    }
    return lines;
}

// The decimal number at the start of the text (blanks, a sign, digits), 0 when there is none.
int LeadingNumber(const QByteArray& text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    qint64 value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = std::min<qint64>(value * 10 + (text[i] - '0'), INT_MAX);
    return int(negative ? -value : value);
}

}  // namespace

bool CBlockListCtrl::ReadQuickView(const InsertSetting* folderDefault, const QSet<QString>& sideFiles)
{
    if (m_folder.isEmpty() || !FileExists(FolderFile(QString::fromLatin1(kSmallImageFile)))
        || !FileExists(FolderFile(QString::fromLatin1(kListInfoFile)))
        || m_filter.compare(QLatin1String(kDefaultFilter), Qt::CaseInsensitive) != 0)
        return false;

    // Fresh lists of the folder's sizes; a stream read into them brings its own.
    MutableSmallImages().Create(m_smallX, m_smallY, ui::ILC_COLOR16, 4);
    MutableLargeImages().Create(m_largeX, m_largeY, ui::ILC_COLOR16, 4);
    // A cache file that cannot be read is no cache: the folder is scanned.
    QByteArray bytes;
    if (!ReadWholeFile(FolderFile(QString::fromLatin1(kSmallImageFile)), &bytes) || !MutableSmallImages().Read(bytes))
        return false;
    if (!ReadWholeFile(FolderFile(QString::fromLatin1(kLargeImageFile)), &bytes) || !MutableLargeImages().Read(bytes))
        return false;
    // Pictures of other sizes (a Block Tree of the folder makes its own) are no cache of this list.
    if (SmallImages().ImageSize() != SmallImageSize() || LargeImages().ImageSize() != LargeImageSize())
        return false;
    const int small = MutableSmallImages().GetImageCount();
    const int large = MutableLargeImages().GetImageCount();
    if (!ReadWholeFile(FolderFile(QString::fromLatin1(kListInfoFile)), &bytes))
        return false;

    int entries = 0;
    bool toldLimit = false;
    for (QByteArray line : TextLines(bytes)) {
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        if (line.startsWith("//")) {
            // Pictures cut where this list scales them, or the other way round. A cache without
            // the line was written before it was kept: its sizes tell enough.
            if (line.startsWith(kPicturesComment) && line != PicturesLine())
                return false;
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (equals < 0)
            continue;
        const int image = LeadingNumber(line.left(equals));
        const QString name = QString::fromUtf8(line.mid(equals + 1));
        ++entries;
        if (entries > small || entries > large)
            continue;
        if (entries > kMaxItems) {
            if (!toldLimit)
                ui::MessageBox(DialogParent(),
                               QString::asprintf(g_messageTable.Get(135).toUtf8().constData(), kMaxItems), QString(),
                               ui::MB_OK);
            toldLimit = true;
            continue;
        }
        ShowItemSettings(AddItem(name, image), folderDefault, &sideFiles);
    }
    return entries == small && entries == large;
}

QByteArray CBlockListCtrl::PicturesLine() const
{
    return kPicturesComment + QByteArray::number(m_largeX) + 'x' + QByteArray::number(m_largeY) + ' '
           + QByteArray::number(m_smallX) + 'x' + QByteArray::number(m_smallY) + (m_cutImg > 0 ? " cut" : " scaled");
}

bool CBlockListCtrl::WriteQuickView()
{
    QByteArray info(kListInfoHeader);
    info += "\r\n" + PicturesLine() + "\r\n";
    for (int item = 0; item < GetItemCount(); ++item)
        info += QByteArray::number(GetItemData(item)) + '=' + GetItemText(item).toUtf8() + "\r\n";
    // Parts of a new cache beside parts of an old one could be taken for a whole cache.
    if (!WriteImageListFiles()) {
        RemoveFolderFile(QString::fromLatin1(kListInfoFile));
        return false;
    }
    if (os::replaceFile(FolderFile(QString::fromLatin1(kListInfoFile)), info))
        return true;
    DeleteQuickView();
    cad::print(g_messageTable.Format(MSG_QUICKVIEW_NOT_WRITTEN, m_folder));
    return false;
}

void CBlockListCtrl::DeleteQuickView()
{
    DeleteImageListFiles();
    if (!m_folder.isEmpty())
        RemoveFolderFile(QString::fromLatin1(kListInfoFile));
}

void CBlockListCtrl::DeleteScratchFilesIn(const QString& folder)
{
    if (folder.isEmpty())
        return;
    for (const os::DirEntry& entry : os::listFolder(folder, QStringLiteral("*.bak"), os::ListFiles))
        RemoveFileIn(folder, entry.name);
    RemoveFileIn(folder, QString::fromLatin1(kPreviewScript));
}

void CBlockListCtrl::DeleteScratchFiles()
{
    DeleteScratchFilesIn(m_folder);
}

void CBlockListCtrl::DeleteScratchFiles(const CFolderNode& folder)
{
    DeleteScratchFilesIn(FolderPathOf(folder.GetContentDir()));
}

void CBlockListCtrl::WritePreviewScript(double zoomFactor)
{
    const QString script = FolderFile(QString::fromLatin1(kPreviewScript));
    RemoveFolderFile(QString::fromLatin1(kPreviewScript));
    const QByteArray zoom = QByteArray::number(zoomFactor, 'f', 2) + 'x';

    QList<int> items = GetSelectedItems();
    if (items.isEmpty())
        for (int item = 0; item < GetItemCount(); ++item)
            items << item;
    QByteArray text;
    for (int item : items) {
        const QString path = m_folder + GetItemText(item) + QStringLiteral(".dwg");
        // A quote or a line break would end the script line early and make the rest a command.
        if (!IsPathSafeForCommand(path)) {
            cad::print(QString::asprintf(g_messageTable.Get(MSG_SCRIPT_PATH_REFUSED).toUtf8().constData(),
                                         path.toUtf8().constData()));
            continue;
        }
        const QByteArray quoted = '"' + QString(path).replace(u'\\', u'/').toUtf8() + '"';
        for (const QByteArray& line : {QByteArray("_.open"), quoted, QByteArray("_.Zoom"), QByteArray("E"),
                                       QByteArray("_.Zoom"), zoom, QByteArray("_.save"), quoted, QByteArray("_.close")})
            text += line + "\r\n";
    }
    if (!os::replaceFile(script, text)) {
        ui::MessageBox(DialogParent(), QStringLiteral("Can't Create File"), QString(), ui::MB_OK);
        return;
    }
    if (ui::MessageBox(DialogParent(), g_messageTable.Get(142), QString(), ui::MB_OKCANCEL) == ui::IDOK)
        RunScriptFile(script);
}
