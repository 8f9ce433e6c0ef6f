#pragma once
// Every setting of the wizard dialog that a generated routine and its data map hold. Numbers
// are the spins' positions, single precision as the numeric edits keep them.
#include <QString>

enum WizardCommand { kCommandLine = 0, kCommandCircle, kCommandArc, kCommandPLine, kCommandText, kCommandCount };

struct WizardSettings {
    int command = kCommandLine;
    QString layer = QStringLiteral("0");
    int color = 0;  // 0 ByBlock, 256 ByLayer, 1..255
    QString linetype = QStringLiteral("ByLayer");
    float elevation = 0;
    float thickness = 0;

    struct Line {
        float length = 1;
        int osnap = 0;
        bool lengthFixed = false;
    } line;
    struct Circle {
        int mode = 0;  // 0 Center Radius, 1 Center Diameter, 2 2P, 3 3P, 4 Tan Tan Radius
        int osnap = 0;
        bool radiusFixed = false;
        float radius = 1;  // the diameter in mode 1
    } circle;
    struct Arc {
        int mode = 0;  // 0 .. 9, as the Arc page lists them
        int osnap = 0;
    } arc;
    struct PLine {
        int mode = 0;  // 0 2D, 1 3D
        int osnap = 0;
        float startWidth = 0;
        float endWidth = 0;
    } pline;
    struct Text {
        int justify = 6;  // 0 TL .. 8 BR, rows top to bottom, columns left to right
        QString text;
        int osnap = 0;
        float height = 1;
        float angle = 0;  // degrees
    } text;
};
