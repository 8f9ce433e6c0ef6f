// The export to the estimation program: fixed-width records in its exchange file, then the
// program started on the file. The program reads its fields at fixed offsets in the system's code
// page, so the records are written in it (bar/base/recordfields.h), not in UTF-8.
#include "bom/bomexport.h"
#include "bom/exportbomestimatedlg.h"

#include "bar/base/pathutils.h"
#include "bar/base/recordfields.h"
#include "bar/drawing/launchers.h"
#include "bar/texts/messagetable.h"

#include "os/files.h"
#include "os/paths.h"
#include "ui/execdialog.h"
#include "ui/messagebox.h"

#include <QFile>

#include <cerrno>

namespace {

constexpr int kInstallEstimation = 192;
constexpr int kEstimationMissing = 193;
constexpr int kCannotSave = 246;  // "Can't save the file %s"

// The value right-aligned in a field of `width` bytes, as a new record's field holds it; a longer
// value whole, and named in `tooLong`.
QByteArray Field(const QString& value, int width, QStringList* tooLong = nullptr)
{
    const QByteArray bytes = RecordText(value).Bytes(width);
    if (bytes.size() > width && tooLong)
        *tooLong << value;
    return bytes.size() >= width ? bytes : QByteArray(width - bytes.size(), ' ') + bytes;
}

}  // namespace

QString BomEstimateFilePath()
{
    const QString folder = os::privateFolder();
    return folder.isEmpty() ? QString() : folder + QStringLiteral("TVTL_KV.TXB");
}

QByteArray BomEstimateLine(const QString& id, const QString& name, const QString& count, const QString& length,
                           const QString& memo, QStringList* tooLong)
{
    return Field(id, 128, tooLong) + Field(name, 128, tooLong) + Field(count, 10) + Field(length, 16)
           + Field(memo, 256, tooLong) + "\r\n";
}

QString NormaliseBomLength(const QString& length)
{
    const qsizetype dot = length.indexOf(u'.');
    if (dot < 0)
        return length + QStringLiteral(".00000000");
    const qsizetype decimals = length.size() - dot - 1;
    return decimals >= 8 ? length : length + QString(8 - decimals, u'0');
}

QByteArray BomEstimateRecords(const QStringList& labels, const BomCounts& counts, QStringList* tooLong)
{
    QByteArray records;
    for (const QString& label : labels) {
        records += BomEstimateLine({}, label, {}, {}, {}, tooLong);
        if (const BomDrawingCount* drawing = FindBomDrawing(counts, label))
            for (const BomGroupCount& group : drawing->groups)
                records += BomEstimateLine(group.id, group.name, group.count, NormaliseBomLength(group.length),
                                           group.memo, tooLong);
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
    QStringList tooLong;
    const QByteArray records = BomEstimateRecords(dialog.m_chosenLabels, counts, &tooLong);
    if (path.isEmpty()) {
        ui::MessageBox(parent, g_messageTable.Format(kCannotSave, QStringLiteral("TVTL_KV.TXB")));
        return;
    }
    if (!os::replaceFile(path, records)) {
        ui::MessageBox(parent, g_messageTable.Format(MSG_FILE_NOT_SAVED_BECAUSE, path, qt_error_string(errno)));
        return;
    }
    // The program reads the fields after such a text where it does not stand: the user learns
    // which texts before it reads them.
    if (!tooLong.isEmpty())
        ui::MessageBox(parent, g_messageTable.Format(MSG_ESTIMATE_TEXT_TOO_LONG, tooLong.join(u'\n')), {},
                       ui::MB_OK | ui::MB_ICONWARNING);
    if (!RunValumet(path))
        ui::MessageBox(parent, QStringLiteral("Can't Execute KV"));
}
