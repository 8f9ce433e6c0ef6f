#pragma once
// The command line of cadhost:
//   cadhost [--headless] [--load MODULE]... [--script FILE] [--screenshot PNG] [DRAWING...]
#include <QString>
#include <QStringList>

struct HostOptions {
    bool headless = false;
    QStringList modules;
    QString script;
    QString screenshot;
    QStringList drawings;

    // False with `error` set for an unknown option or a missing argument.
    bool parse(int argc, char** argv, QString* error);
    static QString usage();
};
