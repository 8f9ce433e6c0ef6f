#pragma once
// The exports of the BOM tree list's menu: the group rows of chosen drawings into text files or
// to the estimation program, and the active drawing's group rows as a table into the drawing.
// Each command takes the counts the tree shows (bom/bomcounts.h) and runs its dialog.
#include "bom/bomcounts.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

class CExportBomTextDlg;
class QWidget;

namespace cad {
struct Point3d;
struct Vector3d;
}  // namespace cad

// "Export Data To Text File": the dialog, then the files it asks for.
void ExportBomToText(QWidget* parent, const BomCounts& counts);
// "Export Data To Estimate Software": the dialog, the exchange file, a warning naming the texts
// longer than their fields, the program started on it.
void ExportBomToEstimate(QWidget* parent, const BomCounts& counts);
// "Export Data to DWG": the dialog, the insertion point, the table in the active drawing.
void ExportBomToDwg(QWidget* parent, const BomCounts& counts);

// Text export. Writes the files that the dialog's choices (mode, file or directory, separator,
// enclosing text, chosen drawings) ask for, each through a file beside it and a rename. A file
// that cannot be written ends the export with a message naming it (files written before it
// stay); false then.
bool WriteBomTextFiles(QWidget* parent, const CExportBomTextDlg& choices, const BomCounts& counts);
// The file of a drawing in mode 1 (beside the drawing) or 2 (in the directory): the drawing's
// name with its extension (after the last dot of the name) replaced by ".txt", or ".txt"
// appended when it has none.
QString BomTextFileOf(const QString& label, int mode, const QString& directory);

// Estimation export. The exchange file "TVTL_KV.TXB" in the user's private temporary folder.
QString BomEstimateFilePath();
// One record: five right-aligned fields of 128, 128, 10, 16 and 256 bytes and CR LF, the texts as
// a new record's fields hold them (bar/base/recordfields.h: the system language's code page, or
// UTF-8 where it cannot hold them); a value longer than its field is written whole and moves the
// later ones right, and an ID, name or memo that is is added to `tooLong`.
QByteArray BomEstimateLine(const QString& id, const QString& name, const QString& count, const QString& length,
                           const QString& memo, QStringList* tooLong = nullptr);
// Exactly eight decimals: zeros appended after the first dot (more stay), ".00000000" without one.
QString NormaliseBomLength(const QString& length);
// The records of the chosen drawings: a drawing line (its label as the name) and its group lines.
QByteArray BomEstimateRecords(const QStringList& labels, const BomCounts& counts, QStringList* tooLong = nullptr);

// The table into the drawing, as the dialog's values ask.
struct BomTableStyle {
    double height = 1.0;
    int color = 0;
    QString layer;
    double up = 0.4, right = 1.0, left = 1.0, down = 0.4;
};
// Draws the title row and one row per group of the drawing (when given) into the current
// drawing's model space, with its top-left corner at `topLeft` (world) and its rows and columns
// along the unit vectors `xDir` and `yDir`.
void DrawBomTable(const BomTableStyle& style, const BomDrawingCount* drawing, const cad::Point3d& topLeft,
                  const cad::Vector3d& xDir, const cad::Vector3d& yDir);
