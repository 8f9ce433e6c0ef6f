// A Paste makes a whole copy or none: a store or a disk that fills up, a device error, a kill at
// any moment, leave no part of a group that the next start would list.
#include "nodetest.h"
#include "secondhost.h"

#include "bar/nodes/barnode.h"
#include "bar/nodes/cliprecord.h"
#include "bar/nodes/nodestorage.h"
#include "os/files.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QThread>

using namespace nodetest;

namespace {

class PasteAllOrNothing : public NodeTest {
protected:
    void SetUp() override
    {
        NodeTest::SetUp();
        QFile::remove(ClipRecordPath());
        // Group G21 of 3,003 values, with a drawing in each of its three pages' folders.
        {
            os::RegTransaction transaction;
            for (const char* name : {"Company", "TEL", "URL"})
                SetText(GroupKey("G21"), name, "Tolven");
            for (int p = 0; p < 3; ++p)
                for (int v = 0; v < 1000; ++v)
                    SetText(PageKey("G21", QStringLiteral("P%1").arg(p)), QStringLiteral("V%1").arg(v),
                            QStringLiteral("value %1 of page %2").arg(v).arg(p));
            ASSERT_EQ(transaction.commit(), os::ERROR_SUCCESS);
        }
        for (int p = 0; p < 3; ++p)
            WriteFile(Container() + QStringLiteral("G21/P%1/part.dwg").arg(p), QByteArray(20000, char('a' + p)));
        ASSERT_TRUE(CopyNodeToClip(kClipGroup, "G21", GroupKey("G21"), Container() + "G21/"));
        m_keys = Keys(GroupKey("G21"));
        m_files = Files(Container() + "G21");
        ASSERT_EQ(m_keys.size(), 3003 + 5);  // the values, and the keys of the group, its Container and pages
    }

    // Every key below `key` and every value, by their paths below it.
    static QStringList Keys(const QString& key, const QString& below = QString())
    {
        QStringList lines{below + u'\\'};
        CRegistryKey k;
        if (!k.Open(os::HKEY_LOCAL_MACHINE, key + below))
            return {};
        QString name;
        uint32_t type = 0;
        QByteArray data;
        for (uint32_t i = 0; os::RegEnumValue(k.Handle(), i, &name, &type, &data) == os::ERROR_SUCCESS; ++i)
            lines << below + name + u'=' + QString::fromUtf8(data);
        QStringList children;
        CBarNode::ReadSubKeyNames(k, children);
        for (const QString& child : children)
            lines += Keys(key, below + child + u'\\');
        return lines;
    }
    // Every file below `folder`, with a hash of its content.
    static QStringList Files(const QString& folder)
    {
        QStringList files;
        QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            files << path.mid(folder.size())
                         + QString::fromLatin1(QCryptographicHash::hash(ReadFile(path), QCryptographicHash::Md5).toHex());
        }
        files.sort();
        return files;
    }
    // The groups the store lists besides G21: none, or one whole copy of it. The copy, and the
    // folders a Paste left that belong to nothing, go again. True when there was a copy.
    bool TakeCopy()
    {
        QStringList groups;
        EXPECT_TRUE(CBarNode::ReadStoredChildNames(kBase + "Container\\", groups));
        groups.removeAll(QStringLiteral("G21"));
        EXPECT_LE(groups.size(), 1) << groups.join(u',').toStdString();
        for (const QString& group : groups) {
            EXPECT_EQ(Keys(GroupKey(group)), m_keys) << group.toStdString();
            EXPECT_EQ(Files(Container() + group), m_files) << group.toStdString();
            CRegistryKey().DeleteKey(os::HKEY_LOCAL_MACHINE, GroupKey(group).chopped(1));
        }
        for (const QString& folder : QDir(Container()).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            if (folder != u"G21")
                os::deleteTree(Container() + folder, Container());
        return !groups.isEmpty();
    }
    QString Paste() { return PasteNodeStorage(kClipGroup, {"G21"}, RootOwner(), kBase + "Container\\", Container()); }
    // A Paste with the fault armed, its boxes alone in boxes.
    QString PasteUnder(const QString& fault)
    {
        boxes.clear();
        faultshim::Armed armed(fault);
        return Paste();
    }

    QStringList m_keys;
    QStringList m_files;
};

TEST_F(PasteAllOrNothing, APasteThatCannotBeWrittenIsReportedAndLeavesNothing)
{
    const QString store = QFile::decodeName(qgetenv("CADHOST_REGISTRY"));
    struct Case { const char* what; QString spec; int error; };
    const Case cases[] = {
        {"the store's disk fills up", "path=" + store + ";ops=write;after=40000;errno=ENOSPC", ENOSPC},
        {"a device error in the folder copy", "path=" + Container() + ";ops=write;after=30000;errno=EIO", EIO},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString name = PasteUnder(c.spec);
        EXPECT_EQ(name, "");
        // Said with its cause.
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_TRUE(boxes[0].startsWith("Can't paste G21 (")) << boxes[0].toStdString();
        EXPECT_TRUE(boxes[0].endsWith("): the copy could not be made whole, nothing was pasted")) << boxes[0].toStdString();
        EXPECT_TRUE(boxes[0].contains(qt_error_string(c.error))) << boxes[0].toStdString();
        // Nothing the Paste made is left beside G21, under any name (before TakeCopy tidies up).
        EXPECT_EQ(QDir(Container()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{"G21"});
        EXPECT_FALSE(TakeCopy());
    }
    // With room again, the same Paste makes a whole copy.
    EXPECT_EQ(Paste(), "Copy G211");
    EXPECT_TRUE(TakeCopy());
}

// Another host removes or replaces a file of G21 between the copy's listing and its open: a
// replaced file is copied as it is now, a removed one is left out, and the Paste goes on.
TEST_F(PasteAllOrNothing, AFileThatVanishesMidCopyIsCopiedAsItIsNowOrLeftOut)
{
    const QString part = Container() + "G21/P1/part.dwg";
    struct Case { const char* what; QString spec; bool removed; };
    const Case cases[] = {
        {"replaced: the name is missing for an instant", "path=" + part + ";ops=read;errno=ENOENT;once=1", false},
        {"removed for good", "path=" + part + ";ops=vanish;once=1", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString name = PasteUnder(c.spec);
        EXPECT_EQ(name, "Copy G211");
        EXPECT_TRUE(boxes.isEmpty()) << boxes.value(0).toStdString();
        if (c.removed)
            m_files = Files(Container() + "G21");
        EXPECT_EQ(m_files.size(), c.removed ? 2 : 3);
        EXPECT_TRUE(TakeCopy());
    }
}

// A second host pasting G21 is killed part-way through each of its writes in turn, and at moments
// spread over its run: each time, the next start lists no copy or a whole one.
TEST_F(PasteAllOrNothing, AGroupPasteKilledAtAnyMomentLeavesAllOrNothing)
{
    const QString work = QFile::decodeName(qgetenv("VANTREL_TEST_WORK"));
    const QStringList paste{"paste", QLatin1String(kClipGroup), kBase + "Container\\", Container()};
    // A whole run: what it writes (to the store and the folders, both in the work folder), and
    // how long it takes.
    QElapsedTimer clock;
    clock.start();
    auto host = StartSecondHost(paste, "path=" + work + ";kill=1000000000000");
    ASSERT_EQ(FinishSecondHost(*host), 0);
    const qint64 took = clock.elapsed();
    const QStringList out = QString::fromUtf8(host->readAllStandardOutput()).split(u'\n');
    const long long written = out.value(1).toLongLong();
    ASSERT_EQ(out.value(0), "Copy G211");
    ASSERT_GT(written, 60000);
    ASSERT_TRUE(TakeCopy());

    int whole = 0, none = 0;
    for (int i = 1; i <= 12; ++i) {
        SCOPED_TRACE(i);
        host = StartSecondHost(paste, QStringLiteral("path=%1;kill=%2").arg(work).arg(written * i / 13));
        EXPECT_EQ(FinishSecondHost(*host), -1);
        (TakeCopy() ? whole : none) += 1;
    }
    // Over the second half of a run, where the Paste is, and just beyond.
    for (int i = 1; i <= 6; ++i) {
        SCOPED_TRACE(i);
        host = StartSecondHost(paste);
        QThread::msleep(took * (3 + i) / 8);
        host->kill();
        FinishSecondHost(*host);
        (TakeCopy() ? whole : none) += 1;
    }
    std::printf("kill sweep: %d kills, %d whole copies, %d none (a run writes %lld bytes in %lld ms)\n",
                whole + none, whole, none, written, took);
}

}  // namespace
