// The export to the estimation program: fixed-width records in its exchange file, then the
// program started on the file. The program reads its fields at fixed offsets in the system's code
// page, so the records are written in it, not in UTF-8.
#include "bom/bomexport.h"
#include "bom/exportbomestimatedlg.h"

#include "bar/base/pathutils.h"
#include "bar/drawing/launchers.h"
#include "bar/texts/messagetable.h"

#include "os/codepage.h"
#include "os/files.h"
#include "os/language.h"
#include "os/paths.h"
#include "ui/execdialog.h"
#include "ui/messagebox.h"

#include <QFile>

#include <cerrno>

namespace {

constexpr int kInstallEstimation = 192;
constexpr int kEstimationMissing = 193;
constexpr int kCannotSave = 246;  // "Can't save the file %s"

// The value as the estimation program reads it, in the code page of the system's language; a
// character that code page lacks becomes "?".
QByteArray SystemCodePageBytes(const QString& value)
{
    const std::string utf8 = value.toStdString();
    const int codePage = os::codePageOfLanguage(os::systemDefaultLanguage());
    return QByteArray::fromStdString(os::convertCodePageReplacing(utf8, os::CP_UTF8, codePage).value_or(utf8));
}

// The value right-aligned in a field of `width` bytes of the system's code page; a longer value
// whole.
QByteArray Field(const QString& value, int width)
{
    const QByteArray bytes = SystemCodePageBytes(value);
    return bytes.size() >= width ? bytes : QByteArray(width - bytes.size(), ' ') + bytes;
}

}  // namespace

QString BomEstimateFilePath()
{
    const QString folder = os::privateFolder();
    return folder.isEmpty() ? QString() : folder + QStringLiteral("TVTL_KV.TXB");
}

QByteArray BomEstimateLine(const QString& id, const QString& name, const QString& count, const QString& length,
                           const QString& memo)
{
    return Field(id, 128) + Field(name, 128) + Field(count, 10) + Field(length, 16) + Field(memo, 256) + "\r\n";
}

QString NormaliseBomLength(const QString& length)
{
    const qsizetype dot = length.indexOf(u'.');
    if (dot < 0)
        return length + QStringLiteral(".00000000");
    const qsizetype decimals = length.size() - dot - 1;
    return decimals >= 8 ? length : length + QString(8 - decimals, u'0');
}

QByteArray BomEstimateRecords(const QStringList& labels, const BomCounts& counts)
{
    QByteArray records;
    for (const QString& label : labels) {
        records += BomEstimateLine({}, label, {}, {}, {});
        if (const BomDrawingCount* drawing = FindBomDrawing(counts, label))
            for (const BomGroupCount& group : drawing->groups)
                records +=
                    BomEstimateLine(group.id, group.name, group.count, NormaliseBomLength(group.length), group.memo);
    }
    return records;
}

void ExportBomToEstimate(QWidget* parent, const BomCounts& counts)
{
    if (!IsValumetInstalled()) {
        ui::MessageBox(parent, g_messageTable.Format(kInstallEstimation, GetDefaultWebHost()),
                       g_messageTable.Get(kEstimationMissing));
        return;
    }
    CExportBomEstimateDlg dialog(parent);
    dialog.m_offeredLabels = BomDrawingLabels(counts);
    if (ui::execDialog(dialog) != QDialog::Accepted)
        return;

    // A fixed name in the user's own folder, written beside and renamed over it: a failed write
    // leaves the previous export whole, and a link planted there is replaced, never followed.
    const QString path = BomEstimateFilePath();
    const QByteArray records = BomEstimateRecords(dialog.m_chosenLabels, counts);
    if (path.isEmpty()) {
        ui::MessageBox(parent, g_messageTable.Format(kCannotSave, QStringLiteral("TVTL_KV.TXB")));
        return;
    }
    if (!os::replaceFile(path, records)) {
        ui::MessageBox(parent, g_messageTable.Format(MSG_FILE_NOT_SAVED_BECAUSE, path, qt_error_string(errno)));
        return;
    }
    if (!RunValumet(path))
        ui::MessageBox(parent, QStringLiteral("Can't Execute KV"));
}
