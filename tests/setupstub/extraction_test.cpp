#include "setuptest.h"

#include "setupstub/extraction.h"

#include "os/codepage.h"

#include <QDateTime>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

using namespace setup;
using namespace setuptest;

namespace {

// Records what the extraction shows.
struct RecordingView : ExtractionView {
    void setProgressRange(int count) override { range = count; }
    void stepProgress() override { ++steps; }
    void setStatus(const QString& text) override { statuses << text; }
    int range = -1;
    int steps = 0;
    QStringList statuses;
};

ExtractResult extract(const QString& archivePath, const QString& target, bool dataOnly = false,
                      RecordingView* view = nullptr, bool withPaths = true, bool overwrite = true)
{
    unzFile archive = OpenArchive(archivePath);
    if (!archive)
        return ExtractResult::ArchiveUnreadable;
    const ExtractResult result = ExtractAllEntries(view, target, archive, withPaths, overwrite, dataOnly);
    unzClose(archive);
    return result;
}

TEST(Extraction, FoldersAndFilesLandBelowTheTargetWithTheirDates)
{
    const QString dir = freshFolder();
    ASSERT_TRUE(writeArchive(dir + "a.zip", {{"Container/G1/", {}},
                                             {"Container/G1/a.bmp", "BM bitmap"},
                                             {"Container\\G2\\圖塊.dwg", "drawing"},
                                             {"Container/Empty/", {}},
                                             {"Vantrel.reg", "Tavelin Write Registry\r\n", 0, 0}}));
    RecordingView view;
    const QString target = dir + "new/levels/target/";
    ASSERT_EQ(extract(dir + "a.zip", target, false, &view), ExtractResult::Done);
    EXPECT_EQ(treeOf(target), QStringList({"Container/", "Container/Empty/", "Container/G1/", "Container/G1/a.bmp",
                                           "Container/G2/", "Container/G2/圖塊.dwg", "Vantrel.reg"}));
    EXPECT_EQ(readFile(target + "Container/G1/a.bmp"), "BM bitmap");
    EXPECT_EQ(readFile(target + "Container/G2/圖塊.dwg"), "drawing");
    EXPECT_EQ(QFileInfo(target + "Container/G1/a.bmp").lastModified(),
              QDateTime(QDate(2005, 7, 30), QTime(14, 25, 36), Qt::LocalTime));
    EXPECT_EQ(view.range, 5);
    EXPECT_EQ(view.steps, 5);
    EXPECT_EQ(view.statuses.first(), "Now Extracting Container/G1/");
    EXPECT_EQ(view.statuses.last(), "Now Extracting Vantrel.reg");

    // Again over the same files: replaced, and no temporary file stays behind.
    ASSERT_TRUE(writeArchive(dir + "b.zip", {{"Container/G1/a.bmp", "new bitmap"}}));
    ASSERT_EQ(extract(dir + "b.zip", target), ExtractResult::Done);
    EXPECT_EQ(readFile(target + "Container/G1/a.bmp"), "new bitmap");
    EXPECT_EQ(treeOf(target).size(), 7);
}

TEST(Extraction, NamesThatWouldLeaveTheTargetAreSkipped)
{
    const QString dir = freshFolder();
    const QString target = dir + "target/";
    QDir().mkpath(dir + "elsewhere");
    QDir().mkpath(target);
    ASSERT_TRUE(QFile::link(dir + "elsewhere", target + "Container"));  // planted before the install
    ASSERT_TRUE(QFile::link(dir + "elsewhere/victim", target + "linked.txt"));
    const std::vector<Entry> entries = {
        {"", "0"},  // an empty name once crashed the installer
        {"../x", "1"},
        {"a/../../x", "2"},
        {"..\\x", "3"},
        {"/etc/x", "4"},
        {"\\x", "5"},
        {"C:/x", "6"},
        {"Container/G1/", {}},
        {"Container/G1/a.bmp", "8"},
        {"linked.txt", "9"},
        {"a/./b", "kept"},
        {"..foo/x", "kept too"},
        {"ok.txt", "last"},
    };
    ASSERT_TRUE(writeArchive(dir + "a.zip", entries));
    ExtractReport report;
    unzFile archive = OpenArchive(dir + "a.zip");
    ASSERT_EQ(ExtractAllEntries(nullptr, target, archive, true, true, false, &report), ExtractResult::Done);
    unzClose(archive);
    EXPECT_EQ(report.unsafe, QStringList({"", "../x", "a/../../x", "..\\x", "/etc/x", "\\x", "C:/x", "Container/G1/",
                                          "Container/G1/a.bmp", "linked.txt"}));
    EXPECT_TRUE(report.failedPath.isEmpty());
    EXPECT_EQ(treeOf(target), QStringList({"..foo/", "..foo/x", "Container", "a/", "a/b", "linked.txt", "ok.txt"}));
    EXPECT_EQ(readFile(target + "a/b"), "kept");
    EXPECT_EQ(readFile(target + "..foo/x"), "kept too");
    EXPECT_EQ(treeOf(dir + "elsewhere"), QStringList());
    EXPECT_FALSE(QFile::exists(dir + "x"));
    EXPECT_TRUE(QFileInfo(target + "Container").isSymLink());
}

// The file system limits each part of a name, not the whole: a long path of short parts lands,
// a part longer than the file system takes fails the extraction there, named with its reason.
TEST(Extraction, EachPartOfANameIsLimitedNotTheWhole)
{
    const QString dir = freshFolder();
    const QByteArray part(68, 'p');
    const QByteArray deep = part + '/' + part + '/' + part + '/' + part + "/file";  // 280 bytes
    ASSERT_EQ(deep.size(), 280);
    const struct {
        const char* what;
        QByteArray name;
        QByteArray failed;  // below the target; empty when the entry lands
    } cases[] = {
        {"a path of 280 bytes", deep, {}},
        {"a file name of 255 bytes", "ok/" + QByteArray(255, 'f'), {}},
        {"a file name of 256 bytes", "ok/" + QByteArray(256, 'f'), "ok/" + QByteArray(256, 'f')},
        {"a folder name of 256 bytes", QByteArray(256, 'd') + "/x", QByteArray(256, 'd')},
        {"a name of 65535 bytes", QByteArray(65535, 'n'), QByteArray(65535, 'n')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString target = dir + "t/";
        QDir(target).removeRecursively();
        ASSERT_TRUE(writeArchive(dir + "a.zip", {{c.name, "data"}, {"after.txt", "after"}}));
        ExtractReport report;
        unzFile archive = OpenArchive(dir + "a.zip");
        ASSERT_NE(archive, nullptr);
        const ExtractResult result = ExtractAllEntries(nullptr, target, archive, true, true, false, &report);
        unzClose(archive);
        if (c.failed.isEmpty()) {
            EXPECT_EQ(result, ExtractResult::Done);
            EXPECT_EQ(readFile(target + QString::fromUtf8(c.name)), "data");
        } else {
            EXPECT_EQ(result, ExtractResult::EntryFailed);
            EXPECT_EQ(report.failedPath, target + QString::fromUtf8(c.failed));
            EXPECT_EQ(report.error, ENAMETOOLONG);
            EXPECT_FALSE(QFile::exists(target + "after.txt"));
        }
        EXPECT_TRUE(report.unsafe.isEmpty());
    }
}

// Names without the UTF-8 flag, as the zip writers of Chinese systems store them: in the code page
// of the system's language, whose second bytes may be '\\', '/'-free ASCII punctuation or letters.
// Each lands under its own name; '\\' separates only where it is a character of its own. A name
// that is no text of its encoding stops the extraction, named by its bytes.
TEST(Extraction, NamesInTheCodePageOfTheSystemsLanguage)
{
    const QString dir = freshFolder();
    const struct {
        const char* locale;
        int codePage;
        char lead;  // a lead byte that takes every second byte 0x40-0x7E
        QByteArray bytesOf許功蓋;
    } pages[] = {
        {"zh_TW.UTF-8", os::CP_BIG5, '\xA4', "\xB3\x5C\xA5\x5C\xBB\x5C"},
        {"zh_CN.UTF-8", os::CP_GBK, '\x81', "\xD4\x53\xB9\xA6\xC9\x77"},
    };
    const QByteArray saved = qgetenv("LC_ALL");
    for (const auto& page : pages) {
        SCOPED_TRACE(page.locale);
        std::vector<Entry> entries;
        QStringList expected{"G/", "Container/", "Container/許功蓋/", "Container/許功蓋/Blocks/",
                             "Container/許功蓋/Blocks/許功蓋.dwg", "utf8/", "utf8/閥門.dwg", "flagged.dwg"};
        for (int trail = 0x40; trail <= 0x7E; ++trail) {
            const QByteArray character = QByteArray(1, page.lead) + char(trail);
            const QString text = QString::fromStdString(os::toUtf8(character.toStdString(), page.codePage).value());
            ASSERT_EQ(text.size(), 1) << trail;
            entries.push_back({"G\\" + character + "x\\" + character + ".dwg", character, 0, Z_DEFLATED, false});
            expected << "G/" + text + "x/" << "G/" + text + "x/" + text + ".dwg";
        }
        const QByteArray name = page.bytesOf許功蓋;
        entries.push_back({"Container\\" + name + "\\Blocks\\" + name + ".dwg", "dwg", 0, Z_DEFLATED, false});
        entries.push_back({QString("utf8/閥門.dwg").toUtf8(), "u", 0, Z_DEFLATED, false});  // valid UTF-8, no flag
        entries.push_back({"flagged.dwg", "f"});
        ASSERT_TRUE(writeArchive(dir + "a.zip", entries));
        const QString target = dir + page.locale + "/";
        qputenv("LC_ALL", page.locale);
        const ExtractResult result = extract(dir + "a.zip", target);
        qputenv("LC_ALL", saved);
        ASSERT_EQ(result, ExtractResult::Done);
        expected.sort();
        EXPECT_EQ(treeOf(target), expected);
        EXPECT_EQ(readFile(target + "Container/許功蓋/Blocks/許功蓋.dwg"), "dwg");
    }

    const struct {
        const char* what;
        const char* locale;
        Entry entry;
    } undecodable[] = {
        {"no Big5", "zh_TW.UTF-8", {"a/\xFF\xFE.dwg", "x", 0, Z_DEFLATED, false}},
        {"no GBK", "zh_CN.UTF-8", {"a/\x81\x7F.dwg", "x", 0, Z_DEFLATED, false}},
        {"no Western text", "en_US.UTF-8", {"a/\x81.dwg", "x", 0, Z_DEFLATED, false}},
        {"flagged as UTF-8 but Big5", "zh_TW.UTF-8", {"a/\xB3\x5C.dwg", "x"}},
    };
    for (const auto& c : undecodable) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(writeArchive(dir + "b.zip", {{"first.txt", "1"}, c.entry, {"after.txt", "never"}}));
        const QString target = dir + "undecodable/";
        QDir(target).removeRecursively();
        ExtractReport report;
        unzFile archive = OpenArchive(dir + "b.zip");
        ASSERT_NE(archive, nullptr);
        qputenv("LC_ALL", c.locale);
        const ExtractResult result = ExtractAllEntries(nullptr, target, archive, true, true, false, &report);
        qputenv("LC_ALL", saved);
        unzClose(archive);
        EXPECT_EQ(result, ExtractResult::EntryFailed);
        EXPECT_EQ(report.undecodableName, c.entry.name);
        EXPECT_EQ(treeOf(target), QStringList{"first.txt"});
    }
}

TEST(Extraction, NameWithANulIsSkipped)
{
    const QString dir = freshFolder();
    ASSERT_TRUE(writeArchive(dir + "a.zip", {{"cutXhere.txt", "nul"}, {"after.txt", "after"}}));
    // The name as stored, in the local and the central header, gets a NUL in place of the X.
    QByteArray bytes = readFile(dir + "a.zip");
    ASSERT_EQ(bytes.count("cutXhere.txt"), 2);
    bytes.replace("cutXhere.txt", QByteArray("cut\0here.txt", 12));
    ASSERT_TRUE(writeFile(dir + "a.zip", bytes));
    ASSERT_EQ(extract(dir + "a.zip", dir + "t/"), ExtractResult::Done);
    EXPECT_EQ(treeOf(dir + "t/"), QStringList({"after.txt"}));
}

TEST(Extraction, DataOnlyTakesTheRegistryTextAndTheContainerEntries)
{
    const QString dir = freshFolder();
    ASSERT_TRUE(writeArchive(dir + "a.zip", {{"Vantrel.reg", "1"},
                                             {"VANTREL.REG", "2"},
                                             {"sub/Vantrel.reg", "3"},
                                             {"ContainerX", "4"},
                                             {"container/G1/a.bmp", "5"},
                                             {"TvTavelin.arx", "6"},
                                             {"TVTLSYS/Kodrin.arx", "7"}}));
    RecordingView view;
    ASSERT_EQ(extract(dir + "a.zip", dir + "t/", true, &view), ExtractResult::Done);
    EXPECT_EQ(treeOf(dir + "t/"), QStringList({"ContainerX", "VANTREL.REG", "Vantrel.reg", "container/",
                                               "container/G1/", "container/G1/a.bmp"}));
    EXPECT_EQ(view.statuses.size(), 4);  // skipped entries show nothing
    EXPECT_EQ(view.steps, 7);
}

TEST(Extraction, RunBitsAreKeptAndLinksArriveAsPlainFiles)
{
    const QString dir = freshFolder();
    ASSERT_TRUE(writeArchive(dir + "a.zip", {{"run.sh", "#!/bin/sh\n", S_IFREG | 0755},
                                             {"secret", "s", S_IFREG | 04700},
                                             {"plain", "p", S_IFREG | 0640},
                                             {"link", "run.sh", S_IFLNK | 0777},
                                             {"dos", "d", 0},
                                             {"bits", "#!/bin/sh\n", 0755}}));  // permission bits, no file type
    const mode_t old = ::umask(022);
    const ExtractResult result = extract(dir + "a.zip", dir + "t/");
    ::umask(old);
    ASSERT_EQ(result, ExtractResult::Done);
    EXPECT_EQ(fileMode(dir + "t/run.sh"), mode_t(S_IFREG | 0755));
    EXPECT_EQ(fileMode(dir + "t/secret"), mode_t(S_IFREG | 0755));  // the run bit, no set-user bit
    EXPECT_EQ(fileMode(dir + "t/plain"), mode_t(S_IFREG | 0644));
    EXPECT_EQ(fileMode(dir + "t/link"), mode_t(S_IFREG | 0644));
    EXPECT_EQ(readFile(dir + "t/link"), "run.sh");
    EXPECT_EQ(fileMode(dir + "t/dos"), mode_t(S_IFREG | 0644));
    EXPECT_EQ(fileMode(dir + "t/bits"), mode_t(S_IFREG | 0755));
}

TEST(Extraction, ABrokenEntryStopsTheExtractionAndKeepsTheOldFile)
{
    const QString dir = freshFolder();
    const QString target = dir + "t/";
    QDir().mkpath(target + "TVTLSYS");
    ASSERT_TRUE(writeFile(target + "TvTavelin.arx", "old module"));
    ASSERT_TRUE(writeArchive(dir + "a.zip", {{"first.txt", "first"},
                                             {"TvTavelin.arx", "new module", 0, 0},
                                             {"after.txt", "never"}}));
    QByteArray bytes = readFile(dir + "a.zip");
    ASSERT_EQ(bytes.count("new module"), 1);
    bytes.replace("new module", "bad module");  // stored as is: the CRC no longer matches
    ASSERT_TRUE(writeFile(dir + "a.zip", bytes));
    EXPECT_EQ(extract(dir + "a.zip", target), ExtractResult::EntryFailed);
    EXPECT_EQ(readFile(target + "TvTavelin.arx"), "old module");
    EXPECT_EQ(treeOf(target), QStringList({"TVTLSYS/", "TvTavelin.arx", "first.txt"}));

    // A file whose place is taken by a folder cannot be written: a failure, not a skip.
    ASSERT_TRUE(writeArchive(dir + "b.zip", {{"TVTLSYS", "a file"}, {"after.txt", "never"}}));
    EXPECT_EQ(extract(dir + "b.zip", target), ExtractResult::EntryFailed);
    EXPECT_FALSE(QFile::exists(target + "after.txt"));
    // A folder level that is a file.
    ASSERT_TRUE(writeArchive(dir + "c.zip", {{"first.txt/inner", "x"}}));
    EXPECT_EQ(extract(dir + "c.zip", target), ExtractResult::EntryFailed);

    // Not an archive at all, no file, a folder.
    ASSERT_TRUE(writeFile(dir + "not.zip", "PK but no archive"));
    EXPECT_EQ(OpenArchive(dir + "not.zip"), nullptr);
    EXPECT_EQ(OpenArchive(dir + "missing.zip"), nullptr);
    EXPECT_EQ(OpenArchive(dir), nullptr);
    EXPECT_EQ(ExtractAllEntries(nullptr, target, nullptr, true, true, false), ExtractResult::ArchiveUnreadable);
}

// Without paths every file lands in the target folder itself and no folder is made; without
// overwriting a file already there stays and the others still come.
TEST(Extraction, WithoutPathsOrWithoutOverwriting)
{
    const QString dir = freshFolder();
    ASSERT_TRUE(writeArchive(dir + "a.zip", {{"Container/G1/", {}}, {"Container/G1/a.bmp", "new a"}, {"top.txt", "new top"}}));
    struct Case {
        const char* what;
        bool withPaths;
        bool overwrite;
        QStringList tree;
        QByteArray top;
    };
    const Case cases[] = {
        {"paths, overwrite", true, true, {"Container/", "Container/G1/", "Container/G1/a.bmp", "top.txt"}, "new top"},
        {"no paths", false, true, {"a.bmp", "top.txt"}, "new top"},
        {"no overwrite", true, false, {"Container/", "Container/G1/", "Container/G1/a.bmp", "top.txt"}, "old top"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString target = dir + c.what + "/";
        QDir().mkpath(target);
        ASSERT_TRUE(writeFile(target + "top.txt", "old top"));
        EXPECT_EQ(extract(dir + "a.zip", target, false, nullptr, c.withPaths, c.overwrite), ExtractResult::Done);
        EXPECT_EQ(treeOf(target), c.tree);
        EXPECT_EQ(readFile(target + "top.txt"), c.top);
    }
}

}  // namespace
