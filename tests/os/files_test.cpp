/*
 * Exercises the os library's file and path helpers, most tests working in a fresh folder. It
 * covers copies that never follow or truncate a target, and atomic replacement of one or several
 * files that keeps the old content when any step fails. It also covers removing a killed writer's
 * temporary files, containment checks and deletions bounded by a root, case-insensitive wildcards
 * and folder listings, opens that refuse links, and the temporary and module folders. Failures are
 * injected through a faultshim scope or a rename hook set with setRenameFaultForTests. A crash
 * part-way is made by running this program again as a helper that gets killed, and results are
 * checked on disk as well as through return values.
 */
#include "os/files.h"
#include "os/paths.h"
#include "os/process.h"
#include "testutil.h"
#include "faultshim.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace os;
using ostest::readFile;
using ostest::writeFile;

namespace {

// Returns the permission and special bits (st_mode masked with 07777) of the path itself. It uses
// lstat, so a link reports its own mode rather than its target's. A missing path gives 0, so
// comparisons such as 0640u fail cleanly.
mode_t modeOf(const QString& path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// True only for a symbolic link; used after a copy or replace to show that a link at the target
// became a regular file instead of being written through.
bool isLink(const QString& path)
{
    return QFileInfo(path).isSymLink();
}

// A root with a tree inside and, outside it, a folder and a file that links inside point to.
struct Tree {
    // base is the fresh folder, and root and outside are siblings within it. A path escaping root
    // by '..' or through a link lands in outside, whose keep.txt lets outsideIntact notice any
    // deletion or rewrite there.
    QString base, root, outside;
    Tree()
    {
        base = ostest::freshFolder();
        root = base + QStringLiteral("root");
        outside = base + QStringLiteral("outside");
        QDir().mkpath(root + QStringLiteral("/tree/sub"));
        QDir().mkpath(outside);
        writeFile(outside + QStringLiteral("/keep.txt"), "outside");
        writeFile(root + QStringLiteral("/tree/a.txt"), "a");
        writeFile(root + QStringLiteral("/tree/sub/b.txt"), "b");
        // linkdir leads from inside root to the outside folder, and linkfile to outside/keep.txt;
        // deletions must remove these as links and leave what they point to.
        QFile::link(outside, root + QStringLiteral("/tree/sub/linkdir"));
        QFile::link(outside + QStringLiteral("/keep.txt"), root + QStringLiteral("/tree/linkfile"));
    }
    bool outsideIntact() const { return readFile(outside + QStringLiteral("/keep.txt")) == "outside"; }
};

TEST(Files, CopyOntoItselfIsSkippedAndCopiesNeverFollowTheTarget)
{
    const QString dir = ostest::freshFolder();
    const QString a = dir + QStringLiteral("a.dwg");
    ASSERT_TRUE(writeFile(a, "drawing"));
    ::chmod(QFile::encodeName(a).constData(), 0750);
    QFile::link(a, dir + QStringLiteral("link.dwg"));
    ::link(QFile::encodeName(a).constData(), QFile::encodeName(dir + QStringLiteral("hard.dwg")).constData());

    // Each name reaches the same inode: the path itself, a symbolic link, a hard link, and a path
    // with a dot segment. So sameFile must compare the file rather than the string, and copyFile
    // with overwrite must succeed while leaving the content whole, since truncating the target
    // would empty the source too.
    for (const char* other : {"a.dwg", "link.dwg", "hard.dwg", "./a.dwg"}) {
        const QString target = dir + QString::fromLatin1(other);
        EXPECT_TRUE(sameFile(a, target)) << other;
        EXPECT_TRUE(copyFile(a, target)) << other;
        EXPECT_EQ(readFile(a), "drawing") << other;  // not truncated
        // Without overwrite the target is there, even when it is the source: the caller asks.
        EXPECT_FALSE(copyFile(a, target, false)) << other;
        EXPECT_EQ(readFile(a), "drawing") << other;
    }
    EXPECT_FALSE(sameFile(a, dir + QStringLiteral("missing")));

    const QString b = dir + QStringLiteral("b.dwg");
    ASSERT_TRUE(copyFile(a, b));
    EXPECT_EQ(readFile(b), "drawing");
    // The copy carries the source's mode bits, here the 0750 set before the copy.
    EXPECT_EQ(modeOf(b), 0750u);
    EXPECT_FALSE(sameFile(a, b));
    writeFile(a, "changed");
    // Without overwrite, an existing different target fails and keeps its old content even though
    // the source has changed.
    EXPECT_FALSE(copyFile(a, b, false));
    EXPECT_EQ(readFile(b), "drawing");
    EXPECT_FALSE(copyFile(dir + QStringLiteral("missing"), b));
    EXPECT_FALSE(copyFile(dir, dir + QStringLiteral("c")));  // folders are not copied

    // A link at the target is replaced by the copy; what it pointed to stays.
    const QString victim = dir + QStringLiteral("victim.txt");
    writeFile(victim, "victim");
    QFile::link(victim, dir + QStringLiteral("trap.dwg"));
    // trap.dwg is a link to victim.txt. Copying onto it must replace the link with a regular file
    // holding the source and leave victim.txt unchanged.
    ASSERT_TRUE(copyFile(a, dir + QStringLiteral("trap.dwg")));
    EXPECT_EQ(readFile(victim), "victim");
    EXPECT_FALSE(isLink(dir + QStringLiteral("trap.dwg")));
    EXPECT_EQ(readFile(dir + QStringLiteral("trap.dwg")), "changed");
}

// Whatever step of the write fails (a full disk part-way, a device error at the sync or the
// close, a refused rename), the failure is reported, the old file stays whole and nothing is left
// beside it.
TEST(Files, ReplaceFileKeepsTheOldFileWhenAnyStepOfTheWriteFails)
{
    const QString dir = ostest::freshFolder();
    const QString target = dir + QStringLiteral("kept.dat");
    ASSERT_TRUE(replaceFile(target, "old content"));
    const QByteArray big(100000, 'x');
    // Each spec picks the operation on paths under dir that fails while the armed scope lives,
    // some with a given errno. The 100000-byte payload is larger than 4096 bytes, so the
    // after=4096 case fails part-way through the write.
    for (const char* spec : {"ops=write;after=0", "ops=write;after=4096;errno=EIO", "ops=fsync;errno=EIO",
                             "ops=close;errno=EIO", "ops=rename", "ops=open;errno=EROFS"}) {
        SCOPED_TRACE(spec);
        {
            // The inner braces end the arming before the checks, so readFile and entryList run
            // without faults.
            faultshim::Armed armed(QStringLiteral("path=%1;%2").arg(dir, QLatin1String(spec)));
            EXPECT_FALSE(replaceFile(target, big));
        }
        EXPECT_EQ(readFile(target), "old content");
        // The listing must hold only kept.dat: whatever the failed write created beside the target
        // has to be gone.
        EXPECT_EQ(QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("kept.dat")});
    }
    ASSERT_TRUE(replaceFile(target, big));  // disarmed again
    EXPECT_EQ(readFile(target), big);
}

TEST(Files, ReplaceFileKeepsModeLeavesNoTemporaryAndDoesNotFollowLinks)
{
    const QString dir = ostest::freshFolder();
    const QString target = dir + QStringLiteral("settings.dat");
    ASSERT_TRUE(replaceFile(target, "one"));
    EXPECT_EQ(readFile(target), "one");
    ::chmod(QFile::encodeName(target).constData(), 0640);
    // Replacing an existing file keeps its mode, here the 0640 set after the first write.
    ASSERT_TRUE(replaceFile(target, "two"));
    EXPECT_EQ(readFile(target), "two");
    EXPECT_EQ(modeOf(target), 0640u);

    const QString victim = dir + QStringLiteral("victim.txt");
    writeFile(victim, "victim");
    QFile::link(victim, dir + QStringLiteral("linked.dat"));
    // linked.dat is a link to victim.txt; the replacement must swap out the link itself and leave
    // victim.txt as it was.
    ASSERT_TRUE(replaceFile(dir + QStringLiteral("linked.dat"), "new"));
    EXPECT_EQ(readFile(victim), "victim");
    EXPECT_FALSE(isLink(dir + QStringLiteral("linked.dat")));

    // Names up to the file system's 255 bytes, the file beside them included.
    for (const QString& name : {QString(245, u'n'), QString(255, u'n'), QString(82, u'圖') + QStringLiteral(".dwg")}) {
        // Byte counts traced: 245 and 255 ASCII bytes, and 82 three-byte UTF-8 characters plus
        // .dwg make 250. Every name is at or under the 255-byte limit, and both the first replace,
        // which creates the file, and the second, which replaces it, must succeed.
        SCOPED_TRACE(name.toUtf8().size());
        ASSERT_TRUE(replaceFile(dir + name, "long"));
        EXPECT_EQ(readFile(dir + name), "long");
        ASSERT_TRUE(replaceFile(dir + name, "longer"));
        EXPECT_EQ(readFile(dir + name), "longer");
        ASSERT_TRUE(QFile::remove(dir + name));
    }

    EXPECT_FALSE(replaceFile(dir + QStringLiteral("no/such/folder/x.dat"), "x"));
    QDir().mkpath(dir + QStringLiteral("folder"));
    EXPECT_FALSE(replaceFile(dir + QStringLiteral("folder"), "x"));  // a folder is not replaced
    // No temporary file is left behind, after success or failure.
    EXPECT_EQ(QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("folder"), QStringLiteral("linked.dat"), QStringLiteral("settings.dat"),
                           QStringLiteral("victim.txt")}));
}

TEST(Files, ReplaceFilesPutsAllInPlaceOrNone)
{
    const QString dir = ostest::freshFolder();
    const QString lsp = dir + QStringLiteral("item.lsp"), bom = dir + QStringLiteral("item.BOM");
    const auto entries = [&dir] { return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot); };
    ASSERT_TRUE(replaceFiles({{lsp, "lisp 1"}, {bom, "bom 1"}}));  // both new
    // newMode is whatever mode a newly created file got. The second replacement is checked to keep
    // it for bom while lsp keeps its changed 0640.
    const mode_t newMode = modeOf(bom);
    ::chmod(QFile::encodeName(lsp).constData(), 0640);
    ASSERT_TRUE(replaceFiles({{lsp, "lisp 2"}, {bom, "bom 2"}}));  // both replaced, each keeping its mode
    EXPECT_EQ(readFile(lsp), "lisp 2");
    EXPECT_EQ(readFile(bom), "bom 2");
    EXPECT_EQ(modeOf(lsp), 0640u);
    EXPECT_EQ(modeOf(bom), newMode);

    // The second cannot be put in place: the first gets its old file back; a new first goes again.
    const QString fresh = dir + QStringLiteral("fresh.lsp");
    // The hook returns true for renames onto bom, so in both calls the second file fails to go in
    // place after the first already has. The checks below show lsp restored and no fresh.lsp left
    // behind.
    setRenameFaultForTests([&bom](const QString& target) { return target == bom; });
    EXPECT_FALSE(replaceFiles({{lsp, "lisp 3"}, {bom, "bom 3"}}));
    EXPECT_FALSE(replaceFiles({{fresh, "new"}, {bom, "bom 3"}}));
    // An empty function clears the hook; left set, it would fail every later rename onto bom.
    setRenameFaultForTests({});
    EXPECT_EQ(readFile(lsp), "lisp 2");
    EXPECT_EQ(readFile(bom), "bom 2");

    // A folder where the second goes fails the whole before the first is touched.
    QDir().mkpath(dir + QStringLiteral("taken.BOM"));
    // taken.BOM is a folder, so the pair fails up front and lsp keeps lisp 2.
    EXPECT_FALSE(replaceFiles({{lsp, "lisp 4"}, {dir + QStringLiteral("taken.BOM"), "x"}}));
    EXPECT_EQ(readFile(lsp), "lisp 2");
    EXPECT_EQ(entries(), (QStringList{QStringLiteral("item.BOM"), QStringLiteral("item.lsp"), QStringLiteral("taken.BOM")}));
}

// Each step of putting two files in place: an fsync that fails, of either new file or of the
// record, fails the whole and changes nothing; a kill between the two renames leaves the first
// new, and a settling (or the next writer) gives it its old file back, as the last still has.
TEST(Files, ReplaceFilesFailingOrKilledBetweenItsStepsLeavesBothOld)
{
    const QString dir = ostest::freshFolder();
    const QString lsp = dir + QStringLiteral("item.lsp"), bom = dir + QStringLiteral("item.BOM");
    const auto entries = [&dir] { return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot); };
    const QStringList both{QStringLiteral("item.BOM"), QStringLiteral("item.lsp")};
    ASSERT_TRUE(replaceFiles({{lsp, "lisp 1"}, {bom, "bom 1"}}));
    // Each name is the file whose fsync is made to fail with EIO: the temporary for either new
    // file, or the .replacing record, each named from the target with a leading dot and a suffix.
    for (const char* step : {".item.lsp.tmp", ".item.BOM.tmp", ".item.lsp.replacing"}) {
        SCOPED_TRACE(step);
        {
            const faultshim::Armed fsyncFails(QStringLiteral("path=%1;ops=fsync;errno=EIO").arg(step));
            EXPECT_FALSE(replaceFiles({{lsp, "lisp 2"}, {bom, "bom 2"}}));
            // The failure must leave errno as the injected EIO, so the caller can report the
            // cause.
            EXPECT_EQ(errno, EIO);
        }
        EXPECT_EQ(readFile(lsp), "lisp 1");
        EXPECT_EQ(readFile(bom), "bom 1");
        EXPECT_EQ(entries(), both);
    }
    // In each pass a helper run of this program is killed between the two renames, leaving lsp new
    // and bom old. Recovery then comes either from settleReplacedFiles or from the next
    // replaceFiles, which restores lsp even though its own rename onto bom fails by the hook.
    for (const bool byWriter : {false, true}) {
        SCOPED_TRACE(byWriter ? "the next writer" : "a reader");
        const ProcessResult killed =
            runProgram({ostest::selfProgram(), QStringLiteral("--helper"), QStringLiteral("replacekill"), lsp, bom});
        ASSERT_TRUE(killed.crashed);
        ASSERT_EQ(readFile(lsp), "first new");
        ASSERT_EQ(readFile(bom), "bom 1");
        if (byWriter) {
            setRenameFaultForTests([&bom](const QString& target) { return target == bom; });
            EXPECT_FALSE(replaceFiles({{lsp, "lisp 3"}, {bom, "bom 3"}}));
            setRenameFaultForTests({});
        } else {
            settleReplacedFiles(lsp);
        }
        EXPECT_EQ(readFile(lsp), "lisp 1");
        EXPECT_EQ(readFile(bom), "bom 1");
        EXPECT_EQ(entries(), both);
    }
}

// What a killed writer left goes; what a running writer holds, and every other name, stays.
TEST(Files, StaleTemporaryFilesOfAKilledWriterGo)
{
    const QString dir = ostest::freshFolder();
    const QString prefix = QStringLiteral(".out.exe.part-");
    const auto names = [&dir] {
        return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    };
    // The helper creates a temporary file named with prefix and is then killed, leaving exactly
    // one such file behind.
    const ProcessResult killed =
        runProgram({ostest::selfProgram(), QStringLiteral("--helper"), QStringLiteral("tempfile"), dir, prefix});
    ASSERT_TRUE(killed.crashed);
    ASSERT_EQ(names().size(), 1);
    const QString stale = names().first();
    EXPECT_TRUE(stale.startsWith(prefix)) << stale.toStdString();

    // makeLockedTempFile returns a second name with the same prefix and puts its open descriptor
    // in live. While live stays open, that file counts as held by a running writer.
    int live = -1;
    const QString running = makeLockedTempFile(dir, prefix, 0600, &live);
    ASSERT_GE(live, 0);
    EXPECT_NE(running, dir + stale);
    // Names of other shapes: a letter short, one more part, a folder, a link, another prefix.
    for (const QString& other : {prefix + "abcde", prefix + "abcdef.x", "x" + prefix + "abcdef"})
        ASSERT_TRUE(writeFile(dir + other, "keep"));
    QDir().mkpath(dir + prefix + "Folder");
    ASSERT_TRUE(QFile::link(dir + prefix + "abcde", dir + prefix + "Linked"));
    const QStringList before = names();

    // Only the killed writer's file goes. The held file stays, as do the names a letter short,
    // with an extra part or leading text, the folder and the link.
    EXPECT_EQ(removeStaleTempFiles(dir, prefix), 1);
    QStringList expected = before;
    expected.removeOne(stale);
    EXPECT_EQ(names(), expected);
    ::close(live);  // its writer ended without putting it in place
    // Closing live ends the hold, so this sweep removes the formerly running file as stale and
    // again returns 1.
    EXPECT_EQ(removeStaleTempFiles(dir, prefix), 1);
    expected.removeOne(running.mid(dir.size()));
    EXPECT_EQ(names(), expected);
}

TEST(Files, StrictlyInsideOnCanonicalPaths)
{
    const Tree t;
    QFile::link(t.outside, t.root + QStringLiteral("/out"));
    QDir().mkpath(t.base + QStringLiteral("rootx"));
    struct Case { QString path; bool inside; };
    // Paths are judged after resolving links and dot segments. A path not yet made still counts as
    // inside; the root itself, and anything resolving to it or out of it, does not. rootx shows
    // the check is by path component, not by string prefix.
    const Case cases[] = {
        {t.root + QStringLiteral("/tree"), true},
        {t.root + QStringLiteral("/tree/sub/b.txt"), true},
        {t.root + QStringLiteral("/not/yet/made"), true},
        {t.root, false},
        {t.root + QStringLiteral("/"), false},
        {t.root + QStringLiteral("/tree/.."), false},
        {t.root + QStringLiteral("/tree/../../outside"), false},
        {t.root + QStringLiteral("/missing/../../outside"), false},
        {t.root + QStringLiteral("/out/keep.txt"), false},  // through a link that leads out
        {t.root + QStringLiteral("/tree/sub/linkdir/new"), false},
        {t.base + QStringLiteral("rootx/a"), false},  // a sibling whose name starts like the root
        {QString(), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isStrictlyInside(c.path, t.root), c.inside) << c.path.toStdString();
    // An empty or missing root puts every path outside.
    EXPECT_FALSE(isStrictlyInside(t.root + QStringLiteral("/tree"), QString()));
    EXPECT_FALSE(isStrictlyInside(t.root + QStringLiteral("/tree"), t.base + QStringLiteral("missing")));
    // canonicalPath collapses '.', doubled slashes and '..' even through components that don't
    // exist, and drops the trailing slash.
    EXPECT_EQ(canonicalPath(t.root + QStringLiteral("/./tree//sub/../x/")), t.root + QStringLiteral("/tree/x"));
}

TEST(Files, DeleteTreeStaysInsideItsRootAndUnlinksLinks)
{
    const Tree t;
    struct Case { QString path; QString root; bool result; };
    // Every refused case returns false and deletes nothing: the root or a spelling of it, a path
    // outside, one reached through linkdir, and any call whose root is empty or missing.
    const Case refused[] = {
        {t.root, t.root, false},                                  // the root itself
        {t.root + QStringLiteral("/"), t.root, false},
        {t.root + QStringLiteral("/tree/.."), t.root, false},
        {t.outside + QStringLiteral("/keep.txt"), t.root, false},
        {t.root + QStringLiteral("/../outside"), t.root, false},
        {t.root + QStringLiteral("/tree/sub/linkdir/keep.txt"), t.root, false},  // reached through a link
        {t.root + QStringLiteral("/tree"), QString(), false},      // no root named
        {t.root + QStringLiteral("/tree"), t.base + QStringLiteral("none"), false},
    };
    for (const Case& c : refused)
        EXPECT_EQ(deleteTree(c.path, c.root), c.result) << c.path.toStdString();
    EXPECT_TRUE(QFileInfo::exists(t.root + QStringLiteral("/tree/a.txt")));
    EXPECT_TRUE(t.outsideIntact());

    // A link is removed as a link.
    EXPECT_TRUE(deleteTree(t.root + QStringLiteral("/tree/linkfile"), t.root));
    EXPECT_TRUE(t.outsideIntact());

    // A trailing slash still names tree. It goes with its contents, while linkdir inside it is
    // only unlinked, so outside survives.
    EXPECT_TRUE(deleteTree(t.root + QStringLiteral("/tree/"), t.root));
    EXPECT_FALSE(QFileInfo::exists(t.root + QStringLiteral("/tree")));
    EXPECT_TRUE(QFileInfo::exists(t.root));
    EXPECT_TRUE(t.outsideIntact());
    // Deleting what is already gone counts as success.
    EXPECT_TRUE(deleteTree(t.root + QStringLiteral("/tree"), t.root));  // already gone
}

TEST(Files, DeleteFolderContentsKeepsTheFolder)
{
    const Tree t;
    const QString tree = t.root + QStringLiteral("/tree");
    // Refused: the root itself, a folder outside, a link leading out, and a missing folder; none
    // of them change outside.
    EXPECT_FALSE(deleteFolderContents(t.root, t.root));
    EXPECT_FALSE(deleteFolderContents(t.outside, t.root));
    EXPECT_FALSE(deleteFolderContents(tree + QStringLiteral("/sub/linkdir"), t.root));  // leads out
    EXPECT_FALSE(deleteFolderContents(tree + QStringLiteral("/missing"), t.root));
    EXPECT_TRUE(t.outsideIntact());

    ASSERT_TRUE(deleteFolderContents(tree, t.root));
    EXPECT_TRUE(QDir(tree).exists());
    EXPECT_TRUE(QDir(tree).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
    EXPECT_TRUE(t.outsideIntact());
}

TEST(Files, WildcardsMatchWithoutCase)
{
    struct Case { const char* name; const char* pattern; bool match; };
    const Case cases[] = {
        {"Plan.DWG", "*.dwg", true},      {"plan", "*.*", true},          {"plan.dwgx", "*.dwg", false},
        {"x.bak.dwg", "*.dwg", true},     {"ab", "a?", true},             {"a", "a?", false},
        {"abcbc", "*b*c", true},          {"abcd", "a*c", false},         {"README", "readme", true},
        {"中文圖.DWG", "中*.dwg", true},  {"ÄRGER.txt", "är*", true},     {"b.dwg", "a*", false},
    };
    // Matching ignores case, including Ä against ä. A * may span dots, as x.bak.dwg shows, and *.*
    // matches plan, which has no dot.
    for (const Case& c : cases)
        EXPECT_EQ(matchesWildcard(QString::fromUtf8(c.name), QString::fromUtf8(c.pattern)), c.match)
            << c.name << " " << c.pattern;
}

TEST(Files, ListFolderFiltersAndSortsWithoutCase)
{
    const QString dir = ostest::freshFolder();
    writeFile(dir + QStringLiteral("B.dwg"), "");
    writeFile(dir + QStringLiteral("a.DWG"), "");
    writeFile(dir + QStringLiteral("c.txt"), "");
    QDir().mkpath(dir + QStringLiteral("Sub.dwg"));
    QFile::link(dir + QStringLiteral("a.DWG"), dir + QStringLiteral("l.dwg"));
    QFile::link(dir + QStringLiteral("Sub.dwg"), dir + QStringLiteral("m.dwg"));

    auto names = [](const QList<DirEntry>& entries) {
        QStringList list;
        for (const DirEntry& e : entries)
            list << e.name;
        return list;
    };
    // Names sort without regard to case, so a.DWG comes before B.dwg. l.dwg, a link to a file,
    // counts as a file, while m.dwg, a link to a folder, is in neither the file list nor the
    // folder list.
    EXPECT_EQ(names(listFolder(dir, QStringLiteral("*.dwg"), ListFiles)),
              (QStringList{QStringLiteral("a.DWG"), QStringLiteral("B.dwg"), QStringLiteral("l.dwg")}));
    // A link to a folder is no folder: callers never descend into it.
    EXPECT_EQ(names(listFolder(dir, QStringLiteral("*.dwg"), ListFolders)), QStringList{QStringLiteral("Sub.dwg")});
    const QList<DirEntry> all = listFolder(dir);
    EXPECT_EQ(names(all), (QStringList{QStringLiteral("a.DWG"), QStringLiteral("B.dwg"), QStringLiteral("c.txt"),
                                       QStringLiteral("l.dwg"), QStringLiteral("m.dwg"), QStringLiteral("Sub.dwg")}));
    // all is sorted a, B, c, l, m, Sub, so index 3 is l.dwg and index 4 is m.dwg.
    EXPECT_TRUE(all[3].isLink && all[3].isFile && !all[3].isFolder);
    EXPECT_TRUE(all[4].isLink && !all[4].isFile && !all[4].isFolder);
    EXPECT_TRUE(listFolder(dir + QStringLiteral("missing")).isEmpty());
}

// A name that is not UTF-8 (Big5 bytes, say) cannot be reached through a path: it is left out,
// and its bytes are told to the caller, who can name it escaped.
TEST(Files, ListFolderLeavesOutNamesThatAreNotText)
{
    const QString dir = ostest::freshFolder();
    const QByteArray base = QFile::encodeName(dir);
    const QByteArray file = "\xB0\xA8\xB9"
                            "F.dwg";  // 馬達 in Big5
    const QByteArray folder = "\xBA\xDE";
    ASSERT_TRUE(QFile(QString::fromUtf8(base) + QString::fromUtf8("馬達.dwg")).open(QIODevice::WriteOnly));
    // The raw open and mkdir create names from bytes that are not valid UTF-8, which a QString
    // path cannot spell.
    const int fd = ::open((base + file).constData(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
    ASSERT_EQ(::mkdir((base + folder).constData(), 0755), 0);

    QList<QByteArray> notText;
    const QList<DirEntry> entries = listFolder(dir, QStringLiteral("*"), ListAll, &notText);
    // Only the UTF-8 name is listed. The other two come back as raw bytes in notText, whose order
    // is not fixed, hence the sort.
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].name, QString::fromUtf8("馬達.dwg"));
    std::sort(notText.begin(), notText.end());
    EXPECT_EQ(notText, (QList<QByteArray>{file, folder}));
    EXPECT_EQ(listFolder(dir).size(), 1);
    // Each byte that is not printable ASCII, and the backslash itself, becomes \xHH in upper-case
    // hex; other bytes stay as they are, as the F and .dwg show.
    EXPECT_EQ(escapedName(file), QStringLiteral("\\xB0\\xA8\\xB9F.dwg"));
    EXPECT_EQ(escapedName("a\\b\n"), QStringLiteral("a\\x5Cb\\x0A"));
}

TEST(Files, OpenForWritingDoesNotFollowALink)
{
    const QString dir = ostest::freshFolder();
    const QString victim = dir + QStringLiteral("victim.txt");
    writeFile(victim, "victim");
    const QString fixed = dir + QStringLiteral("VANTREL_COPYPASTE.REC");
    QFile::link(victim, fixed);
    QFile file;
    // fixed is a link to victim.txt, so opening it for writing fails and victim.txt is untouched.
    EXPECT_FALSE(openForWriting(file, fixed));
    EXPECT_EQ(readFile(victim), "victim");

    QFile::remove(fixed);
    ASSERT_TRUE(openForWriting(file, fixed));
    file.write("one");
    file.close();
    // Append continues after what the first open wrote, giving onetwo.
    ASSERT_TRUE(openForWriting(file, fixed, WriteMode::Append));
    file.write("two");
    file.close();
    EXPECT_EQ(readFile(fixed), "onetwo");
    // The path-only overload returns a descriptor; with CreateNew it returns -1 because the file
    // already exists.
    EXPECT_EQ(openForWriting(fixed, WriteMode::CreateNew), -1);
}

TEST(Paths, DiskPathsAndTheTemporaryFolders)
{
    EXPECT_EQ(toDiskPath(QStringLiteral("Container\\G\\P\\")), QStringLiteral("Container/G/P/"));
    // A folder typed with its '/' (or more) keeps one; no folder is not the root.
    const struct { const char* folder; const char* path; } folders[] = {
        {"/srv/docs", "/srv/docs/"}, {"/srv/docs/", "/srv/docs/"}, {"/srv/docs//", "/srv/docs/"}, {"/", "/"}, {"", ""}};
    // A missing trailing slash is added and runs of slashes collapse to one; the empty string
    // stays empty rather than becoming '/'.
    for (const auto& f : folders)
        EXPECT_EQ(withTrailingSlash(QString::fromUtf8(f.folder)), QString::fromUtf8(f.path)) << f.folder;
    // TMPDIR is saved and put back at the end because tempFolder reads it, as the check below
    // shows, and later tests share the process environment.
    const QByteArray saved = qgetenv("TMPDIR");
    const QString dir = ostest::freshFolder();
    qputenv("TMPDIR", QFile::encodeName(dir + QStringLiteral("tmp")));
    QDir().mkpath(dir + QStringLiteral("tmp"));
    EXPECT_EQ(tempFolder(), dir + QStringLiteral("tmp/"));

    // privateFolder is named from the effective user id under the temporary folder and made with
    // mode 0700. A later call tightens it back to 0700 after the chmod to 0777.
    const QString mine = privateFolder();
    ASSERT_EQ(mine, dir + QStringLiteral("tmp/vantrel-%1/").arg(geteuid()));
    EXPECT_EQ(modeOf(mine), 0700u);
    ::chmod(QFile::encodeName(mine).constData(), 0777);
    EXPECT_EQ(privateFolder(), mine);
    EXPECT_EQ(modeOf(mine), 0700u);

    // A name taken by a link, by a file, or by another user's folder is refused.
    QDir(mine).removeRecursively();
    // The folder's name is taken first by a link to elsewhere and then by a plain file;
    // privateFolder must return empty for both instead of using them.
    QDir().mkpath(dir + QStringLiteral("elsewhere"));
    QFile::link(dir + QStringLiteral("elsewhere"), mine.chopped(1));
    EXPECT_TRUE(privateFolder().isEmpty());
    QFile::remove(mine.chopped(1));
    writeFile(mine.chopped(1), "");
    EXPECT_TRUE(privateFolder().isEmpty());
    QFile::remove(mine.chopped(1));
    // Only root can chown to another owner (65534 here), so the case of a folder owned by someone
    // else runs only then.
    if (geteuid() == 0) {
        QDir().mkpath(mine);
        ASSERT_EQ(::chown(QFile::encodeName(mine).constData(), 65534, 65534), 0);
        EXPECT_TRUE(privateFolder().isEmpty());
        QDir(mine).removeRecursively();
    }

    // makeTempFile returns a new name with the given prefix and suffix and gives back its
    // descriptor when asked. It creates the file with mode 0600 and returns empty when the folder
    // is missing.
    int fd = -1;
    const QString t1 = makeTempFile(dir, QStringLiteral("blk"), QStringLiteral(".scr"), &fd);
    const QString t2 = makeTempFile(dir + QStringLiteral("tmp/"), QStringLiteral("blk"), QStringLiteral(".scr"));
    ASSERT_FALSE(t1.isEmpty());
    EXPECT_GE(fd, 0);
    ::close(fd);
    EXPECT_NE(t1, t2);
    EXPECT_TRUE(QFileInfo(t1).fileName().startsWith(QStringLiteral("blk")));
    EXPECT_TRUE(t1.endsWith(QStringLiteral(".scr")));
    EXPECT_EQ(modeOf(t2), 0600u);
    EXPECT_TRUE(makeTempFile(dir + QStringLiteral("missing"), QStringLiteral("x")).isEmpty());
    qputenv("TMPDIR", saved);
}

TEST(Paths, ModuleFolderOfAnAddress)
{
    // The os library lies in the bin folder, this test program in its own folder.
    const QString bin = QFile::decodeName(qgetenv("VANTREL_BIN"));
    // An address inside a library function resolves to that library's folder, compared canonically
    // since the environment value may be spelled differently. An address in this test program
    // resolves to its own folder, with a trailing slash.
    EXPECT_EQ(QDir(moduleFolder(reinterpret_cast<const void*>(&os::tempFolder))).canonicalPath(),
              QDir(bin).canonicalPath());
    const QString self = moduleFolder(reinterpret_cast<const void*>(&modeOf));
    EXPECT_TRUE(self.endsWith(u'/'));
    EXPECT_EQ(self, QFileInfo(ostest::selfProgram()).absolutePath() + u'/');
    // Null and a stack address lie in no loaded module, so both give an empty string.
    EXPECT_TRUE(moduleFolder(nullptr).isEmpty());
    int onTheStack = 0;
    EXPECT_TRUE(moduleFolder(&onTheStack).isEmpty());
}

}  // namespace
