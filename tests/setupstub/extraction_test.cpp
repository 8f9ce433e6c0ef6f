#include "setuptest.h"

#include "setupstub/extraction.h"

#include "os/codepage.h"

#include <QDateTime>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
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

// The archive extracted anew into `target` with the system's language of `locale`.
ExtractResult extractUnder(const char* locale, const QString& archivePath, const QString& target, ExtractReport* report)
{
    QDir(target).removeRecursively();
    unzFile archive = OpenArchive(archivePath);
    if (!archive)
        return ExtractResult::ArchiveUnreadable;
    const QByteArray saved = qgetenv("LC_ALL");
    qputenv("LC_ALL", locale);
    const ExtractResult result = ExtractAllEntries(nullptr, target, archive, true, true, false, report);
    qputenv("LC_ALL", saved);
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
        // Valid UTF-8 with no flag, made on Unix.
        entries.push_back({QString("utf8/閥門.dwg").toUtf8(), "u", 0, Z_DEFLATED, false, {}, 3});
        entries.push_back({"flagged.dwg", "f"});
        ASSERT_TRUE(writeArchive(dir + "a.zip", entries));
        const QString target = dir + page.locale + "/";
        ASSERT_EQ(extractUnder(page.locale, dir + "a.zip", target, nullptr), ExtractResult::Done);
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
        ExtractReport report;
        EXPECT_EQ(extractUnder(c.locale, dir + "b.zip", target, &report), ExtractResult::EntryFailed);
        EXPECT_EQ(report.undecodableName, c.entry.name);
        EXPECT_EQ(treeOf(target), QStringList{"first.txt"});
    }
}

// Many Big5 and GBK names are valid UTF-8 as well (禮 is "§" read so, 水平 "ˮƽ"). The archive says
// which reading is meant: the Unicode path field when its CRC is the stored name's, else the
// system an entry was made on (MS-DOS and Windows, NTFS in either numbering, write the code page,
// Unix UTF-8). Under a Western system a Big5 name reads with backslashes where its writer put the
// second bytes of its characters: it is refused, named, and never split into folders; so is a
// name that reads with control characters.
TEST(Extraction, NamesValidInTwoReadingsAreReadAsTheArchiveSays)
{
    const QString dir = freshFolder();
    constexpr int kDos = 0, kUnix = 3, kNtfs = 11;
    const QByteArray big5禮 = "\xC2\xA7", big5礎 = "\xC2\xA6", gbk水平 = "\xCB\xAE\xC6\xBD", big5許 = "\xB3\x5C",
                     big5許功蓋 = "\xB3\x5C\xA5\x5C\xBB\x5C";
    const struct {
        const char* what;
        const char* locale;
        Entry entry;
        QStringList tree;  // empty: refused
    } cases[] = {
        {"Big5 made on Windows", "zh_TW.UTF-8", {big5禮 + ".bmp", "d", 0, Z_DEFLATED, false, {}, kDos}, {"禮.bmp"}},
        {"GBK made on Windows", "zh_CN.UTF-8", {"Container/" + gbk水平 + "/", {}, 0, Z_DEFLATED, false, {}, kDos},
         {"Container/", "Container/水平/"}},
        {"Big5 made on NTFS (Info-ZIP, 7-Zip)", "zh_TW.UTF-8", {big5禮 + ".bmp", "d", 0, Z_DEFLATED, false, {}, kNtfs},
         {"禮.bmp"}},
        {"Big5 of two characters made on NTFS", "zh_TW.UTF-8",
         {big5礎 + big5禮 + ".bmp", "d", 0, Z_DEFLATED, false, {}, kNtfs}, {"礎禮.bmp"}},
        {"GBK made on NTFS", "zh_CN.UTF-8", {gbk水平 + "\\a.dwg", "d", 0, Z_DEFLATED, false, {}, 10},
         {"水平/", "水平/a.dwg"}},
        {"the same bytes as UTF-8 made on Unix", "zh_CN.UTF-8",
         {"Container/" + gbk水平 + "/a.dwg", "d", 0, Z_DEFLATED, false, {}, kUnix},
         {"Container/", "Container/ˮƽ/", "Container/ˮƽ/a.dwg"}},
        {"UTF-8 made on Unix under zh_TW", "zh_TW.UTF-8", {big5禮 + ".bmp", "d", 0, Z_DEFLATED, false, {}, kUnix},
         {"§.bmp"}},
        {"Big5 made on Unix, no UTF-8", "zh_TW.UTF-8", {big5許 + ".bmp", "d", 0, Z_DEFLATED, false, {}, kUnix},
         {"許.bmp"}},
        {"Unicode path field, made on Unix", "zh_CN.UTF-8",
         {gbk水平 + ".dwg", "d", 0, Z_DEFLATED, false, unicodePathField(gbk水平 + ".dwg", "水平.dwg"), kUnix},
         {"水平.dwg"}},
        {"Unicode path field, made on a GBK Windows, read under zh_TW", "zh_TW.UTF-8",
         {gbk水平 + ".dwg", "d", 0, Z_DEFLATED, false, unicodePathField(gbk水平 + ".dwg", "水平.dwg"), kDos},
         {"水平.dwg"}},
        {"Unicode path field of another name (renamed since)", "zh_TW.UTF-8",
         {big5禮 + ".bmp", "d", 0, Z_DEFLATED, false, unicodePathField(big5禮 + ".bmp", "舊.bmp", "old.bmp"), kDos},
         {"禮.bmp"}},
        {"the UTF-8 flag before the field", "zh_TW.UTF-8",
         {big5禮 + ".bmp", "d", 0, Z_DEFLATED, true, unicodePathField(big5禮 + ".bmp", "禮.bmp"), kDos}, {"§.bmp"}},
        {"Western: made on Windows", "C", {"\xC3\xA9.txt", "d", 0, Z_DEFLATED, false, {}, kDos}, {"Ã©.txt"}},
        {"Western: made on Unix", "C", {"\xC3\xA9.txt", "d", 0, Z_DEFLATED, false, {}, kUnix}, {"é.txt"}},
        {"Western: Big5 ending in a backslash, made on Windows", "C",
         {"file" + big5許, "data", 0, Z_DEFLATED, false, {}, kDos}, {}},
        {"Western: Big5 ending in a backslash, made on Unix", "C",
         {"file" + big5許, "data", 0, Z_DEFLATED, false, {}, kUnix}, {}},
        {"Western: a Big5 package made on Windows", "C",
         {big5許功蓋 + ".bmp", "data", 0, Z_DEFLATED, false, {}, kDos}, {}},
        {"Western: a Big5 package made on NTFS, in a folder", "C",
         {"Container\\" + big5許功蓋 + "\\a.bmp", "data", 0, Z_DEFLATED, false, {}, kNtfs}, {}},
        {"Western: Big5 made on Unix", "C", {big5許功蓋 + ".bmp", "data", 0, Z_DEFLATED, false, {}, kUnix}, {}},
        {"Western: separators of its own, made on Windows", "C",
         {"G\\caf\xE9/\xE9t\xE9.txt", "d", 0, Z_DEFLATED, false, {}, kDos}, {"G/", "G/café/", "G/café/été.txt"}},
        {"Western: a backslash that may end a Big5 or GBK character", "C",
         {"caf\xE9\\a.txt", "d", 0, Z_DEFLATED, false, {}, kDos}, {}},
        {"Western: a control character, made on Windows", "C",
         {"a\x01" "b.txt", "d", 0, Z_DEFLATED, false, {}, kDos}, {}},
        {"a control character as UTF-8, made on Unix", "zh_TW.UTF-8",
         {"a\xC2\x85" "b.txt", "d", 0, Z_DEFLATED, false, {}, kUnix}, {}},
        {"Western: Big5 with its Unicode path field", "C",
         {"file" + big5許, "data", 0, Z_DEFLATED, false, unicodePathField("file" + big5許, "file許"), kDos},
         {"file許"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(writeArchive(dir + "a.zip", {{"first.txt", "1"}, c.entry, {"after.txt", "2"}}));
        const QString target = dir + "t/";
        ExtractReport report;
        const ExtractResult result = extractUnder(c.locale, dir + "a.zip", target, &report);
        if (c.tree.isEmpty()) {
            EXPECT_EQ(result, ExtractResult::EntryFailed);
            EXPECT_EQ(report.undecodableName, c.entry.name);
            EXPECT_EQ(treeOf(target), QStringList{"first.txt"});
            continue;
        }
        EXPECT_EQ(result, ExtractResult::Done) << report.unreadEntry.toStdString() << " " << report.archiveError << " "
                                               << report.undecodableName.toStdString();
        QStringList tree = c.tree + QStringList{"after.txt", "first.txt"};
        tree.sort();
        EXPECT_EQ(treeOf(target), tree);
        if (!c.entry.data.isEmpty()) {
            EXPECT_EQ(readFile(target + c.tree.last()), c.entry.data);
        }
    }
}

// The installer copies an entry in blocks of 64 KiB and leaves a block of zeros as a hole, the
// file's size set at its end: every byte lands, at each side of a block, whether the zeros end
// the file or the last byte of a block is the only one that is not zero; stored and deflated.
TEST(Extraction, BlocksOfZerosLandAsHolesAndEveryByteStays)
{
    const QString dir = freshFolder();
    constexpr int kBlock = 65536;
    const QByteArray data(kBlock, 'x'), zeros(2 * kBlock + 1, '\0');
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"data, then zeros of a block less one", data + zeros.left(kBlock - 1)},
        {"data, then zeros of a block", data + zeros.left(kBlock)},
        {"data, then zeros of a block and one", data + zeros.left(kBlock + 1)},
        {"zeros, the last byte of the block not", zeros.left(kBlock - 1) + '\1'},
        {"zeros, the last byte of a block less one not", zeros.left(kBlock - 2) + '\1'},
        {"zeros, the first byte after the block not", zeros.left(kBlock) + '\1'},
        {"zeros, data, zeros", zeros.left(kBlock) + "data" + zeros.left(kBlock)},
        {"zeros only", zeros.left(2 * kBlock)},
        {"one zero", zeros.left(1)},
        {"empty", QByteArray("")},
    };
    std::vector<Entry> entries;
    for (size_t i = 0; i < std::size(cases); ++i) {
        entries.push_back({"stored" + QByteArray::number(qulonglong(i)), cases[i].bytes, 0, 0});
        entries.push_back({"deflated" + QByteArray::number(qulonglong(i)), cases[i].bytes});
    }
    ASSERT_TRUE(writeArchive(dir + "a.zip", entries));
    ASSERT_EQ(extract(dir + "a.zip", dir + "t/"), ExtractResult::Done);
    // Where the file system keeps holes, a block of zeros takes no room.
    ASSERT_TRUE(writeFile(dir + "probe", {}));
    ASSERT_EQ(::truncate(QFile::encodeName(dir + "probe").constData(), 4 * kBlock), 0);
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(dir + "probe").constData(), &st), 0);
    const bool holes = st.st_blocks == 0;
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        for (const QString& name : {"stored" + QString::number(i), "deflated" + QString::number(i)}) {
            SCOPED_TRACE(name.toStdString());
            const QByteArray installed = readFile(dir + "t/" + name);
            EXPECT_EQ(installed.size(), cases[i].bytes.size());
            EXPECT_TRUE(installed == cases[i].bytes);
            ASSERT_EQ(::stat(QFile::encodeName(dir + "t/" + name).constData(), &st), 0);
            if (holes && cases[i].bytes == zeros.left(2 * kBlock)) {
                EXPECT_EQ(st.st_blocks, 0);
            }
        }
    }
}

// A package cut inside its last entry, its directory behind the cut (as a copy that lost a piece
// keeps it): the entry would run into the directory or past the package's end. It is refused,
// named, after the entries before it, and nothing is read beyond the package (the sanitizer build
// sees that). Cut with its directory, or inside its end record, the package is no archive.
TEST(Extraction, APackageCutInsideAnEntryIsRefused)
{
    const QString dir = freshFolder();
    QByteArray pattern;
    for (int i = 0; i < 200000; ++i)
        pattern += char('a' + (i * 7 + i / 13) % 26);
    ASSERT_TRUE(writeArchive(dir + "a.zip", {{"first.txt", "first", 0, 0}, {"last.bin", pattern, 0, 0}}));
    const QByteArray whole = readFile(dir + "a.zip");
    const QByteArray program = "MZ a program in front";
    const qsizetype header = whole.lastIndexOf("PK\x03\x04");
    const qsizetype directory = whole.indexOf("PK\x01\x02");
    const qsizetype end = whole.lastIndexOf("PK\x05\x06");
    const qsizetype dataAt = header + 30 + qsizetype(sizeof "last.bin") - 1;
    ASSERT_GT(header, 0);
    ASSERT_EQ(whole.mid(dataAt, 5), pattern.left(5));
    ASSERT_EQ(directory, dataAt + pattern.size());
    for (const qsizetype cut : {header, header + 3, header + 4, header + 29, header + 30, dataAt - 1, dataAt,
                                dataAt + 1, dataAt + pattern.size() / 2, directory - 1}) {
        SCOPED_TRACE(cut - header);
        QByteArray bytes = whole.left(cut) + whole.mid(directory);
        const qsizetype newEnd = end - (directory - cut);
        for (int i = 0; i < 4; ++i)
            bytes[newEnd + 16 + i] = char((quint64(cut) >> (8 * i)) & 0xff);  // the directory's new place
        ASSERT_TRUE(writeFile(dir + "cut.exe", program + bytes));
        const QString target = dir + "t/";
        QDir(target).removeRecursively();
        ExtractReport report;
        unzFile archive = OpenArchive(dir + "cut.exe");
        ASSERT_NE(archive, nullptr);
        EXPECT_EQ(ExtractAllEntries(nullptr, target, archive, true, true, false, &report), ExtractResult::EntryFailed);
        unzClose(archive);
        EXPECT_EQ(report.unreadEntry, "last.bin");
        EXPECT_NE(report.archiveError, UNZ_OK);
        EXPECT_EQ(treeOf(target), QStringList{"first.txt"});
    }
    for (const qsizetype cut : {dataAt + 1, directory - 1, directory, end, end + 4, end + 21}) {
        SCOPED_TRACE(cut - end);
        ASSERT_TRUE(writeFile(dir + "cut.exe", program + whole.left(cut)));
        unzFile archive = OpenArchive(dir + "cut.exe");
        EXPECT_EQ(archive, nullptr);
        if (archive)
            unzClose(archive);
    }
    ASSERT_EQ(whole.size(), end + 22);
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
