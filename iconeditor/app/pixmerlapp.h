#pragma once
// CPixmerlApp: the run of the icon editor. The command line, after the program name, is the
// width, a blank, the height, a blank and the bitmap's path, blanks included and unquoted; the
// arguments are joined with single blanks before they are split, so a path with blanks arrives
// whole whether it came as one argument or as several. An existing bitmap is loaded, else a white
// 8-bit image of the width and height is made; the main dialog runs; the image is written to the
// path after OK, or whenever the file did not exist before (Cancel included), and the run ends.
//
// The bar waits for the end and reloads the file. A write that fails is said in a message box
// naming the path and ends the run with 1; without an image (a width or height of 0) nothing is
// written and the run ends with 0.
#include <QString>
#include <QStringList>

class CPixmerlApp {
public:
    struct CommandLine {
        int width = 0;
        int height = 0;
        QString path;
    };
    // The command line after the program name, split as the editor splits it.
    static CommandLine ParseCommandLine(const QString& text);

    // The whole run, with the program's arguments (the program name first); the exit code.
    int Run(const QStringList& arguments);
};
