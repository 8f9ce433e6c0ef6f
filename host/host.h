#pragma once
// The host's start-up and shut-down around its main window.
#include "hostoptions.h"

#include <memory>

class MainWindow;

class Host {
public:
    explicit Host(const HostOptions& options);
    ~Host();
    // Runs the host; the program's exit code.
    int run();

private:
    void openDrawings();
    void loadStartupApplications();
    bool startScript();
    bool writeScreenshot(MainWindow& window);
    void shutDown();

    HostOptions m_options;
    std::unique_ptr<MainWindow> m_window;
};
