#pragma once
// The large drawing the drawing benchmarks share: tests/bom/scripts/bom_counts.py writes N tagged
// entities (lines, arcs, circles, polylines, texts and block references on a grid 1000 units
// wide) and N/5 untagged lines below them; N = 100,000 gives 120,000 entities, 21 MB of DXF.
#include <QProcess>
#include <QString>

#include <cstdio>

inline bool GenerateBomDrawing(const QString& path, int entities)
{
    QProcess python;
    python.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    python.start(QStringLiteral(VANTREL_PYTHON3),
                 {QStringLiteral(VANTREL_SOURCE_DIR "/tests/bom/scripts/bom_counts.py"), QStringLiteral("generate"),
                  path, QString::number(entities)});
    if (!python.waitForFinished(-1) || python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0) {
        std::fprintf(stderr, "the drawing %s could not be generated\n", qPrintable(path));
        return false;
    }
    return true;
}
