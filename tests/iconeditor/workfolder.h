#pragma once
// Files the tests write for a look afterwards: below the test's work folder.
#include <QDir>
#include <QString>

namespace icontest {

// "<work folder>/<folder>/<name>", the folder made when missing.
inline QString WorkFile(const QString& folder, const QString& name)
{
    const QString dir = qEnvironmentVariable("VANTREL_TEST_WORK", QDir::tempPath()) + u'/' + folder;
    QDir().mkpath(dir);
    return dir + u'/' + name;
}

}  // namespace icontest
