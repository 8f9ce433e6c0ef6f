/*
 * Tests file collection and single-file records, the sort modes of a file-entry array, and the
 * folder browse dialog. The fixture writes a small tree into a temporary directory, and each test
 * calls CollectFiles on it and compares the relative paths in the order they come back. That order
 * puts a folder's subfolders, with all their contents, before the folder's own files. The dialog
 * tests either swap in a file-dialog answerer so that DoModal returns without any UI, or drive the
 * real modal dialog from a timer.
 */
#include "bar/base/fileentry.h"
#include "bar/filedialogs/folderbrowsedlg.h"

#include "ui/filedialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// A small tree:  A/AA/aa1.lsp  A/a1.arx  B/b1.exe  c.lsp
class FileCollection : public testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT in SetUp ends the test before any case runs against a tree that does not
        // exist.
        ASSERT_TRUE(m_dir.isValid());
        // The trailing slash lets relative names be appended directly, and lets Paths strip the
        // root by its length.
        m_root = m_dir.path() + u'/';
        for (const char* file : {"A/AA/aa1.lsp", "A/a1.arx", "B/b1.exe", "c.lsp"})
            Write(QString::fromLatin1(file), "x");
    }
    void Write(const QString& relative, const QByteArray& content)
    {
        const QString path = m_root + relative;
        // mkpath creates every missing level, so "A/AA/aa1.lsp" first makes root + "A/AA".
        QDir().mkpath(path.left(path.lastIndexOf(u'/')));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // Strips m_root by its length only, so this relies on every collected path lying under the
    // root.
    QStringList Paths(const CFileEntryArray& files) const
    {
        QStringList paths;
        for (const FileEntry& e : files)
            paths << e.path.mid(m_root.size());
        return paths;
    }

    QTemporaryDir m_dir;
    QString m_root;
};

// Builds a record with only a path and a size, for the sort test, where no file exists on disk.
FileEntry Record(const char* path, uint64_t size)
{
    FileEntry e;
    e.path = QString::fromLatin1(path);
    e.size = size;
    return e;
}

}  // namespace

TEST_F(FileCollection, SubfoldersFirstThenTheFolderItsOwnFiles)
{
    struct Case {
        const char* what;
        QString pattern;
        bool recurse;
        bool folders;
        QStringList paths;
    };
    // In "A", the subfolder AA and its file come before A's own a1.arx, and the root's own c.lsp
    // comes last. The pattern "*.LSP" still matches the lower-case .lsp files and leaves the
    // folder walk as it is.
    const Case cases[] = {
        {"programs of a list", "*.*", true, false, {"A/AA/aa1.lsp", "A/a1.arx", "B/b1.exe", "c.lsp"}},
        {"with folder records", "*.*", true, true, {"A", "A/AA", "A/AA/aa1.lsp", "A/a1.arx", "B", "B/b1.exe", "c.lsp"}},
        {"a pattern limits the files, not the folders searched", "*.LSP", true, false, {"A/AA/aa1.lsp", "c.lsp"}},
        {"the folder alone", "*.*", false, false, {"c.lsp"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CFileEntryArray files;
        // Each added entry is expected to bump the counter once, so its final value equals the
        // count CollectFiles returns.
        std::atomic<int> counter = 0;
        EXPECT_EQ(files.CollectFiles(m_root, c.pattern, c.recurse, kSortNone, c.folders, nullptr, &counter),
                  c.paths.size());
        EXPECT_EQ(counter.load(), c.paths.size());
        EXPECT_EQ(Paths(files), c.paths);
    }

    CFileEntryArray none;
    // A folder that does not exist yields 0 and appends nothing.
    EXPECT_EQ(none.CollectFiles(m_root + QStringLiteral("missing/"), QStringLiteral("*.*"), true, 0, true), 0);
    const std::atomic<int> stop = 1;  // stops after the first entry: the folder's own files never come
    EXPECT_EQ(none.CollectFiles(m_root, QStringLiteral("*.*"), true, 0, false, &stop), 0);
    EXPECT_TRUE(none.isEmpty());
}

TEST_F(FileCollection, LinkedFoldersAreListedButNeverEntered)
{
    // A/loop points back at the root, so entering it would recurse without end. The expected list
    // shows the link itself but nothing beneath it. The link to c.lsp is listed as an ordinary
    // file.
    ASSERT_EQ(::symlink(m_root.toLocal8Bit().constData(), (m_root + QStringLiteral("A/loop")).toLocal8Bit().constData()), 0);
    ASSERT_EQ(::symlink((m_root + QStringLiteral("c.lsp")).toLocal8Bit().constData(),
                        (m_root + QStringLiteral("B/link.lsp")).toLocal8Bit().constData()),
              0);
    CFileEntryArray files;
    files.CollectFiles(m_root, QStringLiteral("*.*"), true, kSortNone, true);
    EXPECT_EQ(Paths(files), (QStringList{"A", "A/AA", "A/AA/aa1.lsp", "A/loop", "A/a1.arx", "B", "B/b1.exe",
                                         "B/link.lsp", "c.lsp"}));
    // Index 3 is "A/loop" and index 7 is "B/link.lsp" in the expected order.
    EXPECT_TRUE(files[3].IsFolder());
    EXPECT_TRUE(files[3].attributes & FILE_ATTRIBUTE_REPARSE_POINT);
    EXPECT_FALSE(files[7].IsFolder());
}

TEST_F(FileCollection, RecordsOfOneFile)
{
    Write(QStringLiteral("Data.Tar.GZ"), QByteArray(1234, 'x'));
    FileEntry entry;
    // The lower-case pattern "*.gz" finds "Data.Tar.GZ", and the second argument ends up in value.
    EXPECT_TRUE(entry.FindFile(m_root + QStringLiteral("*.gz"), 7));
    EXPECT_EQ(entry.path, m_root + QStringLiteral("Data.Tar.GZ"));
    EXPECT_EQ(entry.value, 7);
    EXPECT_EQ(entry.size, 1234u);
    EXPECT_EQ(entry.attributes, FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(entry.written, QFileInfo(entry.path).lastModified().toSecsSinceEpoch());
    // Only the last extension is split off: the title is "Data.Tar" and the extension is ".GZ",
    // case kept.
    EXPECT_EQ(entry.GetTitle(), QStringLiteral("Data.Tar"));
    EXPECT_EQ(entry.GetExtension(), QStringLiteral(".GZ"));

    // A FindFile that finds nothing leaves the entry's earlier values in place.
    FileEntry unchanged = entry;
    EXPECT_FALSE(unchanged.FindFile(m_root + QStringLiteral("none.txt"), 1));
    EXPECT_EQ(unchanged.path, entry.path);

    CFileEntryArray files;
    // For a missing file, AddFile still appends a record at index 0, with an empty path and
    // attributes of -1.
    EXPECT_EQ(files.AddFile(m_root + QStringLiteral("none.txt"), kSortNone), 0);
    EXPECT_TRUE(files[0].path.isEmpty());
    EXPECT_EQ(files[0].attributes, -1);
    EXPECT_TRUE(FileEntry().GetExtension().isEmpty());
}

// On ties the newcomer goes before its equals. Under size ascending, d (10) is added after a (10)
// and so lands before it. Under path ascending, "/d/B" sorts ahead of "/d/a".
TEST(FileEntryArray, SortModesPlaceANewRecordBeforeItsEquals)
{
    struct Case {
        int mode;
        QStringList order;
    };
    // Added in this order: a (10), b (30), c (20), d (10), B (5).
    const Case cases[] = {
        {kSortSizeAscending, {"/d/B", "/d/d", "/d/a", "/d/c", "/d/b"}},
        {kSortSizeDescending, {"/d/b", "/d/c", "/d/d", "/d/a", "/d/B"}},
        {kSortPathAscending, {"/d/B", "/d/a", "/d/b", "/d/c", "/d/d"}},  // upper case first
        {kSortPathDescending, {"/d/d", "/d/c", "/d/b", "/d/a", "/d/B"}},
        {kSortNone, {"/d/a", "/d/b", "/d/c", "/d/d", "/d/B"}},
    };
    for (const Case& c : cases) {
        CFileEntryArray files;
        for (const FileEntry& e : {Record("/d/a", 10), Record("/d/b", 30), Record("/d/c", 20), Record("/d/d", 10),
                                   Record("/d/B", 5)})
            files.Add(e, c.mode);
        QStringList order;
        for (const FileEntry& e : files)
            order << e.path;
        EXPECT_EQ(order, c.order) << "mode " << c.mode;
    }
}

TEST(FolderBrowseDlg, ShortensAndAnswers)
{
    // 35 characters pass unchanged; 36 characters become the first 35 followed by "...".
    const QString p35(35, u'x');
    EXPECT_EQ(CFolderBrowseDlg::ShortenPath(p35), p35);
    EXPECT_EQ(CFolderBrowseDlg::ShortenPath(p35 + u'y'), p35 + QStringLiteral("..."));

    QStringList answer{QStringLiteral("/data/Blocks/")};
    // While the answerer is set, DoModal returns the answer without showing a dialog. The previous
    // answerer is put back at the end. The answer's trailing slash is gone from GetFolderPath, and
    // an empty answer makes DoModal return 2.
    ui::FileDialogAnswerer old = ui::setFileDialogAnswerer([&](const ui::FileDialogRequest& r) {
        EXPECT_EQ(r.kind, ui::FileDialogKind::Folder);
        return answer;
    });
    CFolderBrowseDlg chosen(QStringLiteral("/start"));
    EXPECT_EQ(chosen.DoModal(), 1);
    EXPECT_EQ(chosen.GetFolderPath(), QStringLiteral("/data/Blocks"));
    answer.clear();
    CFolderBrowseDlg cancelled(QStringLiteral("/start"));
    EXPECT_EQ(cancelled.DoModal(), 2);
    ui::setFileDialogAnswerer(old);
}

TEST(FolderBrowseDlg, OpensAtTheInitialFolderAndShowsTheSelection)
{
    QTemporaryDir dir;
    const QString start = dir.path() + QStringLiteral("/a rather long folder name for the status line");
    const QString other = dir.path() + QStringLiteral("/other");
    QDir().mkpath(start);
    QDir().mkpath(other);
    QString statusAtStart;
    QString openedAt;
    // The timer fires once the modal loop is running. It reads the folder the dialog opened at and
    // the "statusText" label, moves the dialog to another folder and accepts it.
    QTimer::singleShot(100, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        openedAt = dialog->directory().absolutePath();
        statusAtStart = dialog->findChild<QLabel*>(QStringLiteral("statusText"))->text();
        dialog->setDirectory(other);
        static_cast<QDialog*>(dialog)->accept();
    });
    CFolderBrowseDlg browser(start);
    EXPECT_EQ(browser.DoModal(), 1);
    // Comparing std::string copies makes gtest print readable paths on failure.
    EXPECT_EQ(openedAt.toStdString(), start.toStdString());
    EXPECT_EQ(statusAtStart, CFolderBrowseDlg::ShortenPath(start));
    EXPECT_EQ(browser.GetFolderPath().toStdString(), other.toStdString());
}
