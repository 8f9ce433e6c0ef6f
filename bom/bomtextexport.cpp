// The text export: the group rows of the chosen drawings as lines of fields.
#include "bom/bomexport.h"
#include "bom/exportbomtextdlg.h"

#include "bar/base/pathutils.h"
#include "bar/texts/messagetable.h"

#include "os/files.h"
#include "ui/execdialog.h"
#include "ui/messagebox.h"

#include "cad/editor.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>

namespace {

// Message-table numbers: the header text that opens every file, and the text placed before each
// drawing's label in the one-file export.
constexpr int kHeader = 190;
constexpr int kDwgFile = 191;

const QByteArray kLineEnd = QByteArrayLiteral("\r\n");

// Builds one line per group row with the fields ID, name, count, length and memo, in that order.
// Each field is wrapped in the enclosing text when chosen, joined by the separator (or by
// nothing), encoded as UTF-8 and ended with CR LF. With the defaults this gives "A1" , "Pipe" ,
// "3" ...
QByteArray GroupLine(const CExportBomTextDlg& choices, const BomGroupCount& group)
{
    QStringList fields = {group.id, group.name, group.count, group.length, group.memo};
    if (choices.m_useEnclose)
        for (QString& field : fields)
            field = choices.m_enclose + field + choices.m_enclose;
    const QString joined = fields.join(choices.m_useSeparator ? choices.m_separator : QString());
    return joined.toUtf8() + kLineEnd;
}

// The lines of a drawing's group rows; none when the drawing has no row any more.
QByteArray GroupLines(const CExportBomTextDlg& choices, const BomCounts& counts, const QString& label)
{
    QByteArray lines;
    if (const BomDrawingCount* drawing = FindBomDrawing(counts, label))
        for (const BomGroupCount& group : drawing->groups)
            lines += GroupLine(choices, group);
    return lines;
}

// When the write fails, the message names the path and the system text for the current errno.
bool WriteFile(QWidget* parent, const QString& path, const QByteArray& content)
{
    if (os::replaceFile(path, content))
        return true;
    ui::MessageBox(parent, g_messageTable.Format(MSG_FILE_NOT_SAVED_BECAUSE, path, qt_error_string(errno)));
    return false;
}

}  // namespace

// Mode 1 takes the drawing's own path out of its label. The other modes take the file name before
// " <" and put it in the directory, adding a slash only when the directory is non-empty and lacks
// one. For example, "plan.dwg <C:/work>" with directory "D:/out" gives "D:/out/plan.dwg" and then
// "D:/out/plan.txt".
QString BomTextFileOf(const QString& label, int mode, const QString& directory)
{
    QString base;
    if (mode == 1) {
        base = GetPathFromDrawingLabel(label);
    } else {
        const qsizetype mark = label.indexOf(QLatin1String(" <"));
        base = mark < 0 ? label : label.left(mark);
        base = directory + (directory.isEmpty() || directory.endsWith(u'/') ? QString() : QStringLiteral("/")) + base;
    }
    // The last dot of the file name, never one of a folder's name.
    const qsizetype nameStart = base.lastIndexOf(u'/') + 1;
    // A path with no slash gives nameStart 0, so any dot counts. "a.b/c" keeps the name "c" and
    // becomes "a.b/c.txt".
    const qsizetype dot = base.lastIndexOf(u'.');
    if (dot >= nameStart)
        base.truncate(dot);
    return base + QStringLiteral(".txt");
}

bool WriteBomTextFiles(QWidget* parent, const CExportBomTextDlg& choices, const BomCounts& counts)
{
    const QByteArray header = g_messageTable.Get(kHeader).toUtf8();
    // Mode 0 makes one file: the header, then for each chosen drawing a block of its label and its
    // group lines, written to the file named in the dialog.
    if (choices.m_mode == 0) {
        QByteArray content = header + kLineEnd;
        for (const QString& label : choices.m_chosenLabels) {
            content +=
                kLineEnd + kLineEnd + g_messageTable.Get(kDwgFile).toUtf8() + label.toUtf8() + kLineEnd + kLineEnd;
            content += GroupLines(choices, counts, label);
        }
        return WriteFile(parent, choices.m_fileName, content);
    }
    // In the other modes each drawing gets its own file, holding the header and its group lines.
    for (const QString& label : choices.m_chosenLabels) {
        // A drawing never saved has no folder of its own: its file would land wherever the host
        // was started.
        if (choices.m_mode == 1 && !QDir::isAbsolutePath(GetPathFromDrawingLabel(label))) {
            cad::print(g_messageTable.Format(MSG_BOM_TEXT_NO_FOLDER, label));
            continue;
        }
        const QString path = BomTextFileOf(label, choices.m_mode, choices.m_directory);
        // A failed write stops the export, so the drawings after it get no file. A drawing skipped
        // for having no folder does not stop it.
        if (!WriteFile(parent, path, header + kLineEnd + kLineEnd + GroupLines(choices, counts, label)))
            return false;
    }
    return true;
}

// The dialog offers every drawing label of the counts. Cancel writes nothing. The result of
// writing is not needed here, because each failed file has already shown its message.
void ExportBomToText(QWidget* parent, const BomCounts& counts)
{
    CExportBomTextDlg dialog(parent);
    dialog.m_offeredLabels = BomDrawingLabels(counts);
    if (ui::execDialog(dialog) != QDialog::Accepted)
        return;
    WriteBomTextFiles(parent, dialog, counts);
}
