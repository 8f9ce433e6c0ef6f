#pragma once
// The main of a benchmark that drives widgets in its own process without a display.
#include "ui/messagebox.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

// Runs the benchmarks offscreen, with every message box given its default answer, in a
// temporary folder that `dir` points at while they run and that `prepare` fills first; 1 when the
// folder cannot be made ready.
template <class Prepare>
int RunWidgetBenchmarks(int argc, char** argv, QTemporaryDir*& dir, Prepare prepare)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::setMessageBoxAnswerer([](const ui::MessageBoxRequest& request) { return ui::defaultAnswer(request.type); });
    QTemporaryDir folder;
    dir = &folder;
    if (!folder.isValid() || !prepare())
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    dir = nullptr;
    return 0;
}
