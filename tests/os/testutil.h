#pragma once
// Shared by the os tests: a fresh folder per test below the program's own TMPDIR, and this
// program's path, which also serves as a helper process (see main.cpp).
#include "os/registry.h"

#include <QDir>
#include <QStringList>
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

// Every key of the registry store below `key` (exact spelling, enumeration order) with its values
// (name, type, bytes, creation order).
inline QStringList dumpRegistry(os::HKEY key = os::HKEY_LOCAL_MACHINE, const QString& path = QString())
{
    QStringList lines{QStringLiteral("[%1]").arg(path)};
    QString name;
    uint32_t type = 0;
    QByteArray data;
    for (uint32_t i = 0; os::RegEnumValue(key, i, &name, &type, &data) == os::ERROR_SUCCESS; ++i)
        lines << QStringLiteral("%1|%2|%3").arg(name).arg(type).arg(QString::fromLatin1(data.toHex()));
    QStringList children;
    for (uint32_t i = 0; os::RegEnumKeyEx(key, i, &name) == os::ERROR_SUCCESS; ++i)
        children << name;
    for (const QString& child : children) {
        os::HKEY sub = 0;
        EXPECT_EQ(os::RegOpenKeyEx(key, child, &sub), os::ERROR_SUCCESS);
        lines += dumpRegistry(sub, path + u'\\' + child);
        os::RegCloseKey(sub);
    }
    return lines;
}

}  // namespace ostest
