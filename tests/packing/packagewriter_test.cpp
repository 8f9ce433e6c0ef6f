#include "../bar/nodetest.h"

#include "bar/packing/packagewriter.h"
#include "bar/packing/regfileexport.h"
#include "faultshim.h"
#include "os/process.h"
#include "setupstub/extraction.h"

#include <QProcess>
#include <functional>

#include <QDateTime>
#include <minizip/unzip.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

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
    // A FIFO with no writer and an endless device: reading either would never end.
    ASSERT_EQ(::mkfifo(QFile::encodeName(Dir() + "pipe").constData(), 0644), 0);
    QStringList progress;
    const QList<PackEntry> listed{{Dir() + "Container/圖塊/a.bmp", "Container/圖塊/a.bmp"},
                                  {Dir() + "missing.txt", "missing.txt"},
                                  {Dir() + "pipe", "pipe"},
                                  {"/dev/zero", "zero"},
                                  {Dir() + "run.sh", "home/user/ext/run.sh"}};
    const PackResult archive = WriteArchive(Dir() + "Vantrel.zip", listed, [&](const QString& path) { progress << path; });
    ASSERT_TRUE(archive.ok) << archive.failedPath.toStdString();
    EXPECT_EQ(progress.size(), 5);
    EXPECT_EQ(archive.skipped, QStringList({Dir() + "missing.txt", Dir() + "pipe", "/dev/zero"}));
    const QByteArray zip = ReadFile(Dir() + "Vantrel.zip");

    const PackResult r = WritePackage(Dir() + "out/Vantrel.exe", stub, Dir() + "Vantrel.zip");
    EXPECT_FALSE(r.ok);  // no folder "out/": the output cannot be made
    EXPECT_EQ(r.failedPath, Dir() + "out/Vantrel.exe");

    QDir().mkpath(Dir() + "out");
    const PackResult ok = WritePackage(Dir() + "out/Vantrel.exe", stub, Dir() + "Vantrel.zip");
    ASSERT_TRUE(ok.ok) << ok.failedPath.toStdString();
    // The program, then the zip as it was written, byte for byte.
    const QByteArray package = ReadFile(Dir() + "out/Vantrel.exe");
    EXPECT_EQ(package, stub + zip);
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
    EXPECT_EQ(ReadArchive(Dir() + "Vantrel.zip").size(), 2);

    // Info-ZIP's own reader agrees on the zip: CRCs good.
    EXPECT_EQ(os::runProgram({"unzip", "-tqq", Dir() + "Vantrel.zip"}).exitCode, 0);
}

TEST_F(PackageWriter, FailuresLeaveNoOutput)
{
    WriteFile(Dir() + "a.txt", "a");
    const QByteArray stub = StubProgram();
    ASSERT_TRUE(WriteArchive(Dir() + "a.zip", {{Dir() + "a.txt", "a.txt"}}).ok);
    // No program to write first; no zip to put behind it.
    EXPECT_FALSE(WritePackage(Dir() + "Vantrel.exe", QByteArray(), Dir() + "a.zip").ok);
    EXPECT_FALSE(WritePackage(Dir() + "Vantrel.exe", stub, Dir() + "missing.zip").ok);
    // The output's place is a folder; its parent is a file.
    QDir().mkpath(Dir() + "taken.exe");
    EXPECT_FALSE(WritePackage(Dir() + "taken.exe", stub, Dir() + "a.zip").ok);
    EXPECT_FALSE(WritePackage(Dir() + "a.txt/Vantrel.exe", stub, Dir() + "a.zip").ok);
    EXPECT_FALSE(WriteArchive(Dir() + "a.txt/Vantrel.zip", {{Dir() + "a.txt", "a.txt"}}).ok);
    // The package cannot be put on the disk before it takes its name: the old one stays.
    WriteFile(Dir() + "Vantrel.exe", "old");
    {
        faultshim::Armed failing("path=.Vantrel.exe.pack-;ops=fsync;errno=EIO");
        EXPECT_FALSE(WritePackage(Dir() + "Vantrel.exe", stub, Dir() + "a.zip").ok);
    }
    EXPECT_EQ(ReadFile(Dir() + "Vantrel.exe"), "old");
    QFile::remove(Dir() + "Vantrel.exe");
    // A listed file opens but cannot be read (the process's memory reads as an I/O error at its
    // start): the whole archive fails and is removed.
    const PackResult r = WriteArchive(Dir() + "Vantrel.zip", {{"/proc/self/mem", "mem"}});
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.failedPath, "/proc/self/mem");
    QFile::remove(Dir() + "a.zip");
    EXPECT_EQ(QDir(Dir()).entryList(QDir::Files | QDir::Hidden), QStringList{"a.txt"});
    EXPECT_TRUE(QFileInfo(Dir() + "taken.exe").isDir());
}

// A file of more than 4 GiB goes into the package (zip64) and comes out whole through the
// installer, and a file after it still lands. The file is sparse (a few bytes at each end of a
// hole), packed at level 1: level 6 would take seconds more to deflate and inflate its zeros.
TEST_F(PackageWriter, AFileOfMoreThan4GiBInstallsWhole)
{
    const qint64 size = (qint64(1) << 32) + 70000;
    const QString big = Dir() + "big.bin";
    {
        QFile file(big);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.write("head") == 4 && file.resize(size) && file.seek(size - 4) && file.write("tail") == 4);
    }
    WriteFile(Dir() + "after.txt", "after");
    setPackingLevelForTests(1);
    const bool packed =
        WriteArchive(Dir() + "big.zip", {{big, "Container/G/big.bin"}, {Dir() + "after.txt", "Container/G/after.txt"}})
            .ok;
    setPackingLevelForTests(6);
    ASSERT_TRUE(packed);
    QFile::remove(big);
    ASSERT_TRUE(WritePackage(Dir() + "Big.exe", InstallerStub(), Dir() + "big.zip").ok);
    QFile::remove(Dir() + "big.zip");

    unzFile archive = setup::OpenArchive(Dir() + "Big.exe");
    ASSERT_NE(archive, nullptr);
    setup::ExtractReport report;
    const QString target = Dir() + "installed/";
    const setup::ExtractResult result = setup::ExtractAllEntries(nullptr, target, archive, true, true, false, &report);
    unzClose(archive);
    EXPECT_EQ(result, setup::ExtractResult::Done) << report.unreadEntry.toStdString() << " " << report.archiveError;
    QFile installed(target + "Container/G/big.bin");
    ASSERT_TRUE(installed.open(QIODevice::ReadOnly));
    EXPECT_EQ(installed.size(), size);
    EXPECT_EQ(installed.read(4), "head");
    EXPECT_EQ(installed.read(65536), QByteArray(65536, '\0'));
    ASSERT_TRUE(installed.seek(size - 65540));
    EXPECT_EQ(installed.readAll(), QByteArray(65536, '\0') + "tail");
    installed.close();
    EXPECT_EQ(ReadFile(target + "Container/G/after.txt"), "after");
    QDir(target).removeRecursively();
    QFile::remove(Dir() + "Big.exe");
}

// Bytes that deflate hardly shrinks, none of them zero.
QByteArray NoiseOf(qint64 size)
{
    QByteArray bytes(size, '\0');
    quint32 state = 12345;
    for (qint64 i = 0; i < size; ++i) {
        state = state * 1103515245u + 12345u;
        bytes[i] = char(1 + (state >> 16) % 255);
    }
    return bytes;
}

// The packer reads a file in pieces of 65,535 bytes, a hole's zeros without reading them; the
// installer writes it in blocks of 64 KiB: files at each side of both, holes at their start and
// end, come out of the package byte for byte, under names the installer reads as packed (水平 and
// 禮 are valid UTF-8 too) in either Chinese system and a Western one.
TEST_F(PackageWriter, EveryByteAndNameComesBackAtEachSideOfTheBuffers)
{
    struct Case {
        const char* file;
        qint64 hole;  // zeros at the start, a hole in the file packed
        QByteArray data;
        qint64 size;  // a hole after the data up to this size
    };
    const QByteArray z("z");
    const Case cases[] = {
        {"data-65534", 0, NoiseOf(65534), 65534},  {"data-65535", 0, NoiseOf(65535), 65535},
        {"data-65536", 0, NoiseOf(65536), 65536},  {"data-65537", 0, NoiseOf(65537), 65537},
        {"hole-65534", 65534, z, 65535},           {"hole-65535", 65535, z, 65536},
        {"hole-65536", 65536, z, 65537},           {"tail-65535", 0, z, 65535},
        {"tail-65536", 0, z, 65536},               {"tail-65537", 0, z, 65537},
        {"tail-131071", 0, NoiseOf(65535), 131071}, {"tail-131072", 0, NoiseOf(65536), 131072},
    };
    const QString group = QString::fromUtf8("Container/水平/禮/");
    QList<PackEntry> listed;
    for (const Case& c : cases) {
        const QString path = Dir() + "src/" + c.file;
        QDir().mkpath(Dir() + "src");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.seek(c.hole) && file.write(c.data) == c.data.size() && file.resize(c.size));
        listed.append({path, group + c.file});
    }
    ASSERT_TRUE(WriteArchive(Dir() + "a.zip", listed).ok);
    ASSERT_TRUE(WritePackage(Dir() + "Vantrel.exe", InstallerStub(), Dir() + "a.zip").ok);
    EXPECT_TRUE(ReadFile(Dir() + "Vantrel.exe") == InstallerStub() + ReadFile(Dir() + "a.zip"));
    for (const ArchiveEntry& e : ReadArchive(Dir() + "a.zip"))
        EXPECT_TRUE(e.utf8) << e.name.toStdString();

    const QByteArray saved = qgetenv("LC_ALL");
    for (const char* locale : {"zh_TW.UTF-8", "zh_CN.UTF-8", "C"}) {
        SCOPED_TRACE(locale);
        const QString target = Dir() + "installed/";
        QDir(target).removeRecursively();
        unzFile archive = setup::OpenArchive(Dir() + "Vantrel.exe");
        ASSERT_NE(archive, nullptr);
        qputenv("LC_ALL", locale);
        const setup::ExtractResult result = setup::ExtractAllEntries(nullptr, target, archive, true, true, false);
        qputenv("LC_ALL", saved);
        unzClose(archive);
        ASSERT_EQ(result, setup::ExtractResult::Done);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.file);
            const QByteArray expected = QByteArray(c.hole, '\0') + c.data + QByteArray(c.size - c.hole - c.data.size(), '\0');
            EXPECT_TRUE(ReadFile(target + group + c.file) == expected);
        }
    }
}

// The process may hold few descriptors: with one left for the files, every file still goes in
// (each is closed once packed); with none left for a file, or for the archive, the packing fails
// naming it and leaves nothing.
TEST_F(PackageWriter, PackingAtTheLimitOfDescriptors)
{
    QList<PackEntry> listed;
    for (int i = 0; i < 40; ++i) {
        const QString name = QStringLiteral("f%1.txt").arg(i);
        WriteFile(Dir() + name, name.toUtf8());
        listed.append({Dir() + name, name});
    }
    // The lowest descriptors free now: the archive takes the first, each file the next.
    const int first = ::dup(0), second = ::dup(0);
    ::close(first);
    ::close(second);
    ASSERT_LT(first, second);
    struct rlimit old;
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &old), 0);
    const struct {
        const char* what;
        rlim_t limit;
        QString failed;  // empty: packed
    } cases[] = {
        {"none for the archive", rlim_t(first), Dir() + "a.zip"},
        {"none for a file", rlim_t(second), listed.first().path},
        {"one for the files", rlim_t(second) + 1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(Dir() + "a.zip");
        struct rlimit low = old;
        low.rlim_cur = c.limit;
        ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
        const PackResult result = WriteArchive(Dir() + "a.zip", listed);
        ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &old), 0);
        EXPECT_EQ(result.skipped, QStringList());
        if (c.failed.isEmpty()) {
            EXPECT_TRUE(result.ok) << result.failedPath.toStdString();
            EXPECT_EQ(ReadArchive(Dir() + "a.zip").size(), listed.size());
        } else {
            EXPECT_FALSE(result.ok);
            EXPECT_EQ(result.failedPath, c.failed);
            EXPECT_FALSE(QFile::exists(Dir() + "a.zip"));
        }
    }
}

// A packing killed while it writes the package or the registry text leaves its file behind; the
// next packing removes it and writes the whole.
TEST_F(PackageWriter, WhatAKilledPackingLeftGoesAtTheNextOne)
{
    WriteFile(Dir() + "a.txt", QByteArray(300000, 'a'));
    ASSERT_TRUE(WriteArchive(Dir() + "a.zip", {{Dir() + "a.txt", "a.txt"}}).ok);
    SetText(GroupKey("G1"), "Company", QString(3000, u'公'));
    const QString out = Dir() + "out/";
    QDir().mkpath(out);
    const QString reg = Dir() + "reg/";
    QDir().mkpath(reg);
    ASSERT_TRUE(AppendRegFile(Dir() + "clean.reg", GroupKey("G1")));
    const struct {
        const char* what;
        QStringList helper;
        QString folder;
        QString file;
        std::function<bool()> writeAgain;
        QByteArray whole;
    } cases[] = {
        {"package", {"package", out + "Vantrel.exe", Dir() + "a.zip"}, out, "Vantrel.exe",
         [&] { return WritePackage(out + "Vantrel.exe", InstallerStub(), Dir() + "a.zip").ok; },
         InstallerStub() + ReadFile(Dir() + "a.zip")},
        {"registry text", {"regtext", reg + "Vantrel.reg", GroupKey("G1")}, reg, "Vantrel.reg",
         [&] { return AppendRegFile(reg + "Vantrel.reg", GroupKey("G1")); }, ReadFile(Dir() + "clean.reg")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto hidden = [&] { return QDir(c.folder).entryList(QDir::Files | QDir::Hidden | QDir::System); };
        QProcess writer;
        writer.setProcessEnvironment(faultshim::environment("path=" + c.file + ";kill=2000"));
        writer.start(QFile::symLinkTarget("/proc/self/exe"), QStringList{"--helper"} + c.helper);
        ASSERT_TRUE(writer.waitForFinished(60000));
        EXPECT_EQ(writer.exitStatus(), QProcess::CrashExit);
        ASSERT_EQ(hidden().size(), 1);
        EXPECT_TRUE(hidden().first().startsWith("." + c.file)) << hidden().first().toStdString();

        ASSERT_TRUE(c.writeAgain());
        EXPECT_EQ(hidden(), QStringList{c.file});
        EXPECT_EQ(ReadFile(c.folder + c.file), c.whole);
    }
}

}  // namespace
