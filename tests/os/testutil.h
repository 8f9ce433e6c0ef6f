#pragma once
// Shared by the os tests: a fresh folder per test below the program's own TMPDIR, and this
// program's path, which also serves as a helper process (see main.cpp).
#include <QDir>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

#include <ostream>

// Readable QStrings in test failures.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QByteArray& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace ostest {

// An empty folder for the running test, with a trailing '/'.
inline QString freshFolder()
{
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    QString base = QFile::decodeName(qgetenv("TMPDIR"));
    if (base.isEmpty())
        base = QStringLiteral("/tmp");
    const QString dir = QStringLiteral("%1/t_%2_%3/").arg(base, QString::fromUtf8(info->test_suite_name()),
                                                         QString::fromUtf8(info->name()));
    QDir(dir).removeRecursively();
    QDir().mkpath(dir);
    return dir;
}

inline QString selfProgram()
{
    return QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
}

inline bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

inline QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace ostest
