/*
 * Lookups over exported BOM counts: the drawing labels in order, and a linear search returning the
 * first drawing whose label matches exactly.
 */
#include "bom/bomcounts.h"

#include <QStringList>

QStringList BomDrawingLabels(const BomCounts& counts)
{
    QStringList labels;
    for (const BomDrawingCount& drawing : counts)
        labels << drawing.label;
    return labels;
}

const BomDrawingCount* FindBomDrawing(const BomCounts& counts, const QString& label)
{
    for (const BomDrawingCount& drawing : counts)
        if (drawing.label == label)
            return &drawing;
    return nullptr;
}
