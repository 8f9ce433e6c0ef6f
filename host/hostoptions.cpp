/*
 * Reads the command line into HostOptions in one pass: each argument after the program name is a
 * flag, a flag that takes the next argument as its value, or a drawing path. Parsing stops at the
 * first unknown option, or at a value flag with nothing after it, returning false with the error
 * text set.
 */
#include "hostoptions.h"

bool HostOptions::parse(int argc, char** argv, QString* error)
{
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        // Takes the next argument and moves i past it, so the loop skips it; a repeated --script
        // or --screenshot keeps the last value.
        auto value = [&](QString* into) {
            if (i + 1 >= argc) {
                *error = QStringLiteral("%1 needs an argument").arg(arg);
                return false;
            }
            *into = QString::fromLocal8Bit(argv[++i]);
            return true;
        };
        if (arg == u"--headless") {
            headless = true;
        } else if (arg == u"--load") {
            QString module;
            if (!value(&module))
                return false;
            modules << module;
        } else if (arg == u"--script") {
            if (!value(&script))
                return false;
        } else if (arg == u"--screenshot") {
            if (!value(&screenshot))
                return false;
        } else if (arg.startsWith(u"--") && arg != u"--") {
            *error = QStringLiteral("unknown option %1").arg(arg);
            return false;
        } else if (arg != u"--") {
            drawings << arg;
        }
    }
    return true;
}

QString HostOptions::usage()
{
    return QStringLiteral("usage: cadhost [--headless] [--load MODULE]... [--script FILE] [--screenshot PNG] [DRAWING...]\n");
}
