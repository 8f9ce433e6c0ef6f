#pragma once
// Files the tests write for a look afterwards: below the test's work folder.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

namespace icontest {

// "<work folder>/<folder>/<name>", the folder made when missing.
inline QString WorkFile(const QString& folder, const QString& name)
{
    const QString dir = qEnvironmentVariable("VANTREL_TEST_WORK", QDir::tempPath()) + u'/' + folder;
    QDir().mkpath(dir);
    return dir + u'/' + name;
}

// Writes the bytes to WorkFile(folder, name), a file there before removed first; the path.
inline QString WriteWorkFile(const QString& folder, const QString& name, const QByteArray& bytes)
{
    const QString path = WorkFile(folder, name);
    QFile::remove(path);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
    return path;
}

}  // namespace icontest
