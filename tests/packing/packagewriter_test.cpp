#include "../bar/nodetest.h"

#include "bar/packing/packagewriter.h"
#include "os/process.h"

#include <QDateTime>
#include <minizip/unzip.h>
#include <sys/stat.h>

using namespace nodetest;

namespace {

class PackageWriter : public NodeTest {
protected:
    QString Dir() const { return GetModuleFolder(); }
};

QByteArray StubProgram()
{
    return ReadFile(qEnvironmentVariable("VANTREL_BIN") + "/setupstub");
}

// The entries of the archive: name, mode bits, date, content.
struct ArchiveEntry {
    QString name;
    unsigned mode = 0;
    QDateTime date;
    QByteArray data;
    bool utf8 = false;
};
QList<ArchiveEntry> ReadArchive(const QString& path)
{
    QList<ArchiveEntry> entries;
    unzFile zip = unzOpen64(QFile::encodeName(path).constData());
    if (!zip)
        return entries;
    for (int rc = unzGoToFirstFile(zip); rc == UNZ_OK; rc = unzGoToNextFile(zip)) {
        unz_file_info64 info{};
        char name[1024];
        unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0);
        ArchiveEntry e;
        e.name = QString::fromUtf8(name);
        e.mode = unsigned(info.external_fa >> 16);
        e.utf8 = (info.flag & (1u << 11)) != 0;
        e.date = QDateTime(QDate(int(info.tmu_date.tm_year), int(info.tmu_date.tm_mon) + 1, int(info.tmu_date.tm_mday)),
                           QTime(int(info.tmu_date.tm_hour), int(info.tmu_date.tm_min), int(info.tmu_date.tm_sec)));
        unzOpenCurrentFile(zip);
        char buffer[4096];
        for (int n; (n = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0;)
            e.data.append(buffer, n);
        EXPECT_EQ(unzCloseCurrentFile(zip), UNZ_OK) << name;
        entries << e;
    }
    unzClose(zip);
    return entries;
}

TEST_F(PackageWriter, TheProgramThenTheArchive)
{
    const QByteArray stub = InstallerStub();
    ASSERT_FALSE(stub.isEmpty());
    EXPECT_EQ(stub, StubProgram());  // the resource is the built program, byte for byte

    WriteFile(Dir() + "Container/圖塊/a.bmp", "BM a");
    WriteFile(Dir() + "run.sh", "#!/bin/sh\n");
    ::chmod(QFile::encodeName(Dir() + "run.sh").constData(), 0750);
    const QDateTime when(QDate(2005, 7, 30), QTime(14, 25, 36));
    {
        QFile dated(Dir() + "Container/圖塊/a.bmp");
        ASSERT_TRUE(dated.open(QIODevice::ReadWrite));
        ASSERT_TRUE(dated.setFileTime(when, QFileDevice::FileModificationTime));
    }
    QStringList progress;
    const PackResult r = WritePackage(Dir() + "out/Vantrel.exe", stub,
                                      {{Dir() + "Container/圖塊/a.bmp", "Container/圖塊/a.bmp"},
                                       {Dir() + "missing.txt", "missing.txt"},
                                       {Dir() + "run.sh", "home/user/ext/run.sh"}},
                                      [&](const QString& path) { progress << path; });
    EXPECT_FALSE(r.ok);  // no folder "out/": the output cannot be made
    EXPECT_EQ(r.failedPath, Dir() + "out/Vantrel.exe");

    QDir().mkpath(Dir() + "out");
    const PackResult ok = WritePackage(Dir() + "out/Vantrel.exe", stub,
                                       {{Dir() + "Container/圖塊/a.bmp", "Container/圖塊/a.bmp"},
                                        {Dir() + "missing.txt", "missing.txt"},
                                        {Dir() + "run.sh", "home/user/ext/run.sh"}},
                                       [&](const QString& path) { progress << path; });
    ASSERT_TRUE(ok.ok) << ok.failedPath.toStdString();
    EXPECT_EQ(progress.size(), 3);
    const QByteArray package = ReadFile(Dir() + "out/Vantrel.exe");
    EXPECT_TRUE(package.startsWith(stub));
    EXPECT_EQ(package.mid(stub.size(), 4), QByteArray("PK\x03\x04"));
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(Dir() + "out/Vantrel.exe").constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0755u);
    EXPECT_EQ(QDir(Dir() + "out").entryList(QDir::Files | QDir::Hidden), QStringList{"Vantrel.exe"});

    const QList<ArchiveEntry> entries = ReadArchive(Dir() + "out/Vantrel.exe");
    ASSERT_EQ(entries.size(), 2);  // the file that is not there is left out
    EXPECT_EQ(entries[0].name, "Container/圖塊/a.bmp");
    EXPECT_TRUE(entries[0].utf8);
    EXPECT_EQ(entries[0].data, "BM a");
    EXPECT_EQ(entries[0].date, when);
    EXPECT_EQ(entries[0].mode & S_IFMT, unsigned(S_IFREG));
    EXPECT_EQ(entries[1].name, "home/user/ext/run.sh");
    EXPECT_EQ(entries[1].mode & 0777, 0750u);

    // Info-ZIP's own reader agrees: offsets from the package's first byte, CRCs good.
    EXPECT_EQ(os::runProgram({"unzip", "-tqq", Dir() + "out/Vantrel.exe"}).exitCode, 0);
}

TEST_F(PackageWriter, FailuresLeaveNoOutput)
{
    WriteFile(Dir() + "a.txt", "a");
    const QByteArray stub = StubProgram();
    // No program to write first.
    EXPECT_FALSE(WritePackage(Dir() + "Vantrel.exe", QByteArray(), {{Dir() + "a.txt", "a.txt"}}).ok);
    // The output's place is a folder; its parent is a file.
    QDir().mkpath(Dir() + "taken.exe");
    EXPECT_FALSE(WritePackage(Dir() + "taken.exe", stub, {{Dir() + "a.txt", "a.txt"}}).ok);
    EXPECT_FALSE(WritePackage(Dir() + "a.txt/Vantrel.exe", stub, {{Dir() + "a.txt", "a.txt"}}).ok);
    // A listed file opens but cannot be read (the process's memory reads as an I/O error at its
    // start): the whole package fails.
    const PackResult r = WritePackage(Dir() + "Vantrel.exe", stub, {{"/proc/self/mem", "mem"}});
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.failedPath, "/proc/self/mem");
    EXPECT_EQ(QDir(Dir()).entryList(QDir::Files | QDir::Hidden), QStringList{"a.txt"});
    EXPECT_TRUE(QFileInfo(Dir() + "taken.exe").isDir());
}

}  // namespace
