#pragma once
// A second host on the same registry store and module folder, for the node tests: this test
// program started with main.cpp's --helper.
#include "../support/faultshim.h"
#include "bar/base/pathutils.h"

#include <QFile>
#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>
#include <memory>

namespace nodetest {

// This test program, started as a second host on the same registry store and module folder
// (main.cpp's --helper), with the fault shim armed by `shim` when one is given. Started, not
// waited for.
inline std::unique_ptr<QProcess> StartSecondHost(const QStringList& args, const QString& shim = {})
{
    auto host = std::make_unique<QProcess>();
    if (!shim.isEmpty())
        host->setProcessEnvironment(faultshim::environment(shim));
    host->start(QFile::symLinkTarget(QStringLiteral("/proc/self/exe")),
                QStringList{QStringLiteral("--helper"), args.value(0), GetModuleFolder()} + args.mid(1));
    EXPECT_TRUE(host->waitForStarted());
    return host;
}

// A second host's run to its end: its exit code, or -1 when it was killed.
inline int FinishSecondHost(QProcess& host)
{
    EXPECT_TRUE(host.waitForFinished(60000));
    return host.exitStatus() == QProcess::NormalExit ? host.exitCode() : -1;
}

}  // namespace nodetest
