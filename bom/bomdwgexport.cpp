// The export into the drawing: the group rows of the active drawing as a table of texts and
// lines at a picked point.
#include "bom/bomexport.h"
#include "bom/bomrows.h"
#include "bom/exportbomdwgdlg.h"

#include "bar/drawing/drawingutils.h"
#include "bar/texts/messagetable.h"

#include "cad/documents.h"
#include "cad/drawingtext.h"
#include "cad/editor.h"
#include "cad/entities.h"
#include "cad/result.h"
#include "ui/execdialog.h"

#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int kInsertPoint = 195;
constexpr int kTitles[4] = {175, 176, 177, 178};  // "M. No", "M. Content", "Qty", "Len"

// A text of the table made, appended and measured.
struct TableText {
    cad::ObjectId id;
    cad::Point3d at;  // its alignment point before the columns are known
    double width = 0;
    double height = 0;
};

// Gives the appended entity the table's colour and layer. The drawing owns it afterwards; the
// caller closes it.
bool AppendStyled(cad::Entity* entity, const BomTableStyle& style)
{
    if (!AppendObjectToDatabase(entity))
        return false;
    entity->setColorIndex(style.color);
    // The layer list shows names in upper case: the entity takes the layer's own name.
    cad::Database* db = entity->database();
    if (db && !style.layer.isEmpty()) {
        cad::ObjectPtr<cad::LayerTableRecord> layer(db->layerId(style.layer.toStdString()),
                                                    cad::OpenMode::ForRead);
        if (layer)
            entity->setLayer(layer->getName());
    }
    return true;
}

TableText AddText(const QString& text, const cad::Point3d& at, bool centred, const BomTableStyle& style)
{
    TableText made;
    made.at = at;
    auto entity = std::make_unique<cad::Text>();
    entity->setTextString(text.toStdString());
    entity->setHeight(style.height);
    entity->setHorizontalMode(centred ? cad::TextHorzMode::Center : cad::TextHorzMode::Left);
    entity->setVerticalMode(centred ? cad::TextVertMode::Middle : cad::TextVertMode::Top);
    entity->setPosition(at);
    entity->setAlignmentPoint(at);
    if (!AppendStyled(entity.get(), style))
        return made;
    cad::Text* appended = entity.release();  // the drawing owns it now
    made.id = appended->objectId();
    // An empty text has no box.
    if (!text.isEmpty()) {
        cad::Point2d lowerLeft, upperRight;
        appended->textBox(lowerLeft, upperRight);
        made.width = std::abs(upperRight.x - lowerLeft.x);
        made.height = std::abs(upperRight.y - lowerLeft.y);
    }
    appended->close();
    return made;
}

void AddLine(const cad::Point3d& from, const cad::Point3d& to, const BomTableStyle& style)
{
    auto line = std::make_unique<cad::Line>(from, to);
    if (AppendStyled(line.get(), style))
        line.release()->close();
}

void MoveText(const TableText& text, const cad::Point3d& to)
{
    if (text.id.isNull())
        return;
    cad::ObjectPtr<cad::Text> entity(text.id, cad::OpenMode::ForWrite);
    if (entity)
        entity->setAlignmentPoint(to);
}

}  // namespace

void DrawBomTable(const BomTableStyle& style, const BomDrawingCount* drawing, const cad::Point3d& topLeft,
                  const cad::Vector3d& xDir, const cad::Vector3d& yDir)
{
    const double h = style.height, U = style.up, D = style.down, L = style.left, R = style.right;
    std::array<double, 4> widths{};
    double t = 0;

    // The title row, centred in its cells.
    std::vector<cad::Point3d> boundaries{topLeft};
    std::array<TableText, 4> titles;
    const cad::Point3d titleAt = topLeft - yDir * (U + h / 2);
    for (int k = 0; k < 4; ++k) {
        titles[k] = AddText(g_messageTable.Get(kTitles[k]), titleAt, true, style);
        widths[k] = std::max(widths[k], titles[k].width);
        t = std::max(t, titles[k].height);
    }
    cad::Point3d bottom = topLeft - yDir * (U + t + D);
    boundaries.push_back(bottom);
    if (!drawing)
        return;  // the titles alone, where they were made

    // A row per group, the texts' tops U below the row's top line.
    std::vector<std::array<TableText, 4>> cells;
    for (const BomGroupCount& group : drawing->groups) {
        const cad::Point3d cellAt = bottom - yDir * U;
        const QString texts[4] = {group.id, group.name, group.count, group.length};
        std::array<TableText, 4> row;
        t = 0;
        for (int k = 0; k < 4; ++k) {
            row[k] = AddText(texts[k], cellAt, false, style);
            widths[k] = std::max(widths[k], row[k].width);
            t = std::max(t, row[k].height);
        }
        cells.push_back(row);
        bottom = bottom - yDir * (U + t + D);
        boundaries.push_back(bottom);
    }

    // The columns, each as wide as its widest text and the two margins.
    std::array<double, 4> columns{};
    for (int k = 1; k < 4; ++k)
        columns[k] = columns[k - 1] + L + widths[k - 1] + R;
    const double tableWidth = columns[3] + L + widths[3] + R;
    for (int k = 0; k < 4; ++k) {
        MoveText(titles[k], titles[k].at + xDir * (columns[k] + L + widths[k] / 2));
        for (const auto& row : cells)
            MoveText(row[k], row[k].at + xDir * (columns[k] + L));
    }

    for (double x : {columns[0], columns[1], columns[2], columns[3], tableWidth})
        AddLine(boundaries.front() + xDir * x, boundaries.back() + xDir * x, style);
    for (const cad::Point3d& boundary : boundaries)
        AddLine(boundary, boundary + xDir * tableWidth, style);
}

void ExportBomToDwg(QWidget* parent, const BomCounts& counts)
{
    CExportBomDwgDlg dialog(parent);
    if (ui::execDialog(dialog) != QDialog::Accepted)
        return;
    cad::Point3d picked;
    if (cad::getPoint(nullptr, g_messageTable.Get(kInsertPoint), &picked) != cad::RTNORM)
        return;
    cad::Document* doc = cad::curDoc();
    if (!doc)
        return;

    BomTableStyle style;
    style.height = dialog.m_height;
    style.color = dialog.m_color.toInt();
    style.layer = dialog.m_layer;
    style.up = dialog.m_up;
    style.right = dialog.m_right;
    style.left = dialog.m_left;
    style.down = dialog.m_down;

    cad::DocumentLock lock(doc, cad::LockMode::Write);
    // The point comes in the current UCS; the table lies along the UCS axes in world coordinates.
    const cad::CoordSystem ucs = cad::currentUcs();
    DrawBomTable(style, FindBomDrawing(counts, bomrows::DrawingLabel(doc->fileName())), cad::ucsToWorld(picked),
                 ucs.xAxis.normal(), ucs.yAxis.normal());
    cad::print(QStringLiteral("\ncommand:"));
}
