#pragma once
// The drawing the benchmarks fill block folders with: a few lines and a circle, written by the
// host in its own layout with a preview, as a block folder holds them.
#include "cad/database.h"
#include "cad/entities.h"

#include <QString>
#include <cmath>

inline bool WriteSampleDrawing(const QString& path)
{
    cad::Database db;
    {
        cad::ObjectPtr<cad::BlockTableRecord> ms(db.modelSpaceId(), cad::OpenMode::ForWrite);
        for (int i = 0; i < 6; ++i) {
            auto* line = new cad::Line({0, 0, 0}, {100 * std::cos(i * 0.5), 100 * std::sin(i * 0.5), 0});
            ms->appendAcDbEntity(line);
            line->close();
        }
        auto* circle = new cad::Circle({0, 0, 0}, {0, 0, 1}, 40);
        ms->appendAcDbEntity(circle);
        circle->close();
    }
    return db.saveAs(path.toStdString()) == cad::Es::eOk;
}
