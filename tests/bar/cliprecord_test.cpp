// The clip record file and the two tree copiers: the record's layout, what a Copy writes, which
// records a Paste refuses (nothing written then), and what the copies take along.
#include "nodetest.h"
#include "../support/faultshim.h"

#include "bar/nodes/barnode.h"
#include "bar/nodes/cliprecord.h"
#include "bar/nodes/treecopy.h"
#include "os/paths.h"

#include <QDir>
#include <QFile>
#include <cstring>

#include <unistd.h>

using namespace nodetest;

namespace {

class ClipRecordTest : public NodeTest {
protected:
    void SetUp() override
    {
        NodeTest::SetUp();
        QFile::remove(ClipRecordPath());
    }

    // A record as raw bytes, each field NUL-padded; the head as a writer stamps it.
    static QByteArray RawRecord(const QByteArray& tag, const QByteArray& name, const QByteArray& key,
                                const QByteArray& folder)
    {
        QByteArray bytes(532, '\0');
        std::memcpy(bytes.data(), "ACAD2004", 8);
        auto put = [&bytes](int at, const QByteArray& text) {
            std::memcpy(bytes.data() + at, text.constData(), size_t(qMin<qsizetype>(text.size(), 128)));
        };
        put(20, tag);
        put(148, name);
        put(276, key);
        put(404, folder);
        return bytes;
    }
    static void WriteRaw(const QByteArray& bytes)
    {
        QFile::remove(ClipRecordPath());
        WriteFile(ClipRecordPath(), bytes);
    }
    // A group G1 with a value and a file, ready to be copied.
    QString MakeGroup()
    {
        SetText(GroupKey("G1"), "Company", "Tolven");
        WriteFile(Container() + "G1/a.txt", "a");
        return GroupKey("G1");
    }
    // Everything below the base key and in Container/, to see that a Paste wrote nothing.
    QStringList Snapshot() const
    {
        QStringList all;
        CRegistryKey key;
        QStringList groups;
        if (key.Open(os::HKEY_LOCAL_MACHINE, kBase + "Container\\"))
            CBarNode::ReadSubKeyNames(key, groups);
        all << groups;
        all << QDir(Container()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        return all;
    }
};

}  // namespace

TEST_F(ClipRecordTest, CopyWritesTheFieldsAtTheirOffsets)
{
    QDir().mkpath(Container());
    ASSERT_TRUE(CopyNodeToClip(kClipFolder, "Blöcke", kBase + "Container\\G\\", Container() + "G/"));
    const QByteArray bytes = ReadFile(ClipRecordPath());
    ASSERT_EQ(bytes.size(), 532);
    EXPECT_EQ(bytes.left(9), QByteArray("ACAD2004\0", 9));
    EXPECT_EQ(bytes.mid(9, 11), QByteArray(11, '\0'));
    auto field = [&bytes](int at) { return QByteArray(bytes.constData() + at); };
    EXPECT_EQ(field(20), "VTL_FLD");
    EXPECT_EQ(field(148), QString("Blöcke").toUtf8());
    EXPECT_EQ(field(276), (kBase + "Container\\G\\").toUtf8());
    EXPECT_EQ(field(404), (Container() + "G/").toUtf8());
    // Bytes after each text stay zero.
    EXPECT_EQ(bytes.mid(20 + 7, 128 - 7), QByteArray(121, '\0'));

    ClipNode node;
    ASSERT_TRUE(ReadNodeClip(kClipFolder, node));
    EXPECT_EQ(node.name, "Blöcke");
    EXPECT_FALSE(CanPasteNode(kClipPage));  // another kind greys Paste

    // The file lies in the user's own folder, which no one else may enter.
    EXPECT_TRUE(ClipRecordPath().startsWith(os::privateFolder()));
    EXPECT_EQ(QFile::permissions(os::privateFolder()) & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);
}

TEST_F(ClipRecordTest, CopyRefusesTextsLongerThan127BytesAndKeepsThePreviousRecord)
{
    ASSERT_TRUE(CopyNodeToClip(kClipGroup, "G1", kBase + "Container\\G1\\", Container() + "G1/"));
    const QByteArray before = ReadFile(ClipRecordPath());
    const QString folder127 = "/" + QString(126, u'f');
    struct Case {
        const char* label;
        QString name, key, folder;
        bool fits;
    };
    const Case cases[] = {
        {"name of 127 bytes", QString(127, u'n'), GroupKey("G1"), Container() + "G1/", true},
        {"name of 128 bytes", QString(128, u'n'), GroupKey("G1"), Container() + "G1/", false},
        {"a character that would be cut", QString(126, u'n') + "字", GroupKey("G1"), Container() + "G1/", false},
        // A node's key and folder go into their fields below the base key and the module folder
        // when they are too long whole.
        {"key of 127 bytes below the base key", "G1", kBase + "Container\\" + QString(117, u'k'), Container() + "G1/",
         true},
        {"key of 128 bytes below the base key", "G1", kBase + "Container\\" + QString(118, u'k'), Container() + "G1/",
         false},
        {"folder of 127 bytes", "G1", GroupKey("G1"), folder127, true},
        {"folder of 128 bytes outside the module folder", "G1", GroupKey("G1"), folder127 + "f", false},
        {"folder of 127 bytes below the module folder", "G1", GroupKey("G1"), Container() + QString(117, u'f'), true},
        {"folder of 128 bytes below the module folder", "G1", GroupKey("G1"), Container() + QString(118, u'f'), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        boxes.clear();
        ASSERT_TRUE(CopyNodeToClip(kClipGroup, "G1", kBase + "Container\\G1\\", Container() + "G1/"));
        EXPECT_EQ(CopyNodeToClip(kClipPage, c.name, c.key, c.folder), c.fits);
        if (c.fits)
            continue;
        EXPECT_EQ(ReadFile(ClipRecordPath()), before);
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_TRUE(boxes[0].contains("127"));
    }
}

// A Copy whose record cannot be written (the temporary folder's disk is full) says so with the
// cause, and Paste is greyed instead of offered for the Copy before it.
TEST_F(ClipRecordTest, ACopyThatCannotBeWrittenIsSaidAndGreysPaste)
{
    QDir().mkpath(Container());
    ASSERT_TRUE(CopyNodeToClip(kClipGroup, "G1", GroupKey("G1"), Container() + "G1/"));
    ASSERT_TRUE(CanPasteNode(kClipGroup));
    boxes.clear();
    {
        faultshim::Armed full("path=VANTREL_COPYPASTE.REC;ops=write;errno=ENOSPC");
        EXPECT_FALSE(CopyNodeToClip(kClipGroup, "G2", GroupKey("G2"), Container() + "G2/"));
    }
    EXPECT_EQ(boxes, QStringList{"Can't copy G2 (No space left on device): there is nothing to paste until the next Copy"});
    EXPECT_FALSE(CanPasteNode(kClipGroup));
}

// A sub-node deep in a Command Tree has a key longer than a field of the record: it is copied and
// pasted all the same.
TEST_F(ClipRecordTest, DeepNodesAreCopiedAndPastedWhateverTheLengthOfTheirKey)
{
    const QString parentKey = kBase + "Container\\Architecture\\Container\\Commands\\Container\\Details\\Container\\"
                                      "Frames\\Container\\";
    const QString parentFolder = Container() + "Architecture/Commands/Details/Frames/";
    const QString key = parentKey + "Title block\\";
    ASSERT_EQ(key.size(), 134);
    SetText(key, "COMMAND", "TITLE");
    WriteFile(parentFolder + "Title block/Title block.bmp", "bmp");
    ASSERT_TRUE(CopyNodeToClip(kClipCommandTreeItem, "Title block", key, parentFolder + "Title block/"));
    EXPECT_TRUE(boxes.isEmpty());
    ClipNode node;
    ASSERT_TRUE(ReadNodeClip(kClipCommandTreeItem, node));
    EXPECT_EQ(node.key, key);
    EXPECT_EQ(node.folder, parentFolder + "Title block/");
    EXPECT_EQ(PasteNodeStorage(kClipCommandTreeItem, {"Title block"}, RootOwner(), parentKey, parentFolder), "Copy Title block1");
    EXPECT_EQ(Text(parentKey + "Copy Title block1\\", "COMMAND"), "TITLE");
    EXPECT_EQ(ReadFile(parentFolder + "Copy Title block1/Title block.bmp"), "bmp");
}

TEST_F(ClipRecordTest, PasteRefusesRecordsFromOutsideAndWritesNothing)
{
    const QString key = MakeGroup();
    const QByteArray folder = (Container() + "G1/").toUtf8();
    const QStringList before = Snapshot();
    struct Case {
        const char* label;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"a name that climbs out", RawRecord("VTL_APP", "..\\x", key.toUtf8(), folder)},
        {"a name with a slash", RawRecord("VTL_APP", "a/b", key.toUtf8(), folder)},
        {"a key outside the base key", RawRecord("VTL_APP", "G1", "Software\\Other\\G1\\", folder)},
        {"the base key itself", RawRecord("VTL_APP", "G1", kBase.toUtf8(), folder)},
        {"the folder /", RawRecord("VTL_APP", "G1", key.toUtf8(), "/")},
        {"Container/ itself", RawRecord("VTL_APP", "G1", key.toUtf8(), Container().toUtf8())},
        {"a folder that climbs out", RawRecord("VTL_APP", "G1", key.toUtf8(), (Container() + "../").toUtf8())},
        {"531 bytes", RawRecord("VTL_APP", "G1", key.toUtf8(), folder).left(531)},
        {"533 bytes", RawRecord("VTL_APP", "G1", key.toUtf8(), folder) + '\0'},
        {"a 128-byte name", RawRecord("VTL_APP", QByteArray(128, 'n'), key.toUtf8(), folder)},
        {"no UTF-8", RawRecord("VTL_APP", "G\xff", key.toUtf8(), folder)},
        {"another kind", RawRecord("VTL_TAB", "G1", key.toUtf8(), folder)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        WriteRaw(c.bytes);
        EXPECT_FALSE(CanPasteNode(kClipGroup));
        EXPECT_TRUE(PasteNodeStorage(kClipGroup, {"G1"}, RootOwner(), kBase + "Container\\", Container()).isEmpty());
        EXPECT_EQ(Snapshot(), before);
    }

    // The same record, whole and sound, is taken; a tag in lower case too.
    WriteRaw(RawRecord("vtl_app", "G1", key.toUtf8(), folder));
    EXPECT_TRUE(CanPasteNode(kClipGroup));
}

TEST_F(ClipRecordTest, TheRecordIsNeverReadOrWrittenThroughALink)
{
    const QString elsewhere = GetModuleFolder() + "elsewhere.rec";
    WriteFile(elsewhere, QByteArray(532, '\0'));
    ASSERT_EQ(::symlink(QFile::encodeName(elsewhere).constData(), QFile::encodeName(ClipRecordPath()).constData()), 0);
    ClipRecord record;
    EXPECT_FALSE(ReadClipRecord(record));

    ASSERT_TRUE(CopyNodeToClip(kClipGroup, "G1", GroupKey("G1"), Container() + "G1/"));
    EXPECT_FALSE(QFileInfo(ClipRecordPath()).isSymLink());
    EXPECT_EQ(ReadFile(elsewhere).size(), 532);  // what the link pointed at is untouched
    EXPECT_TRUE(ReadClipRecord(record));

    // No file yet: reading makes an empty one and answers false.
    QFile::remove(ClipRecordPath());
    EXPECT_FALSE(ReadClipRecord(record));
    EXPECT_TRUE(QFileInfo(ClipRecordPath()).isFile());
    EXPECT_EQ(QFileInfo(ClipRecordPath()).size(), 0);
}

TEST_F(ClipRecordTest, PasteTakesTheNextFreeCopyName)
{
    const QString key = MakeGroup();
    // The group and its page hold identities: every copy is a node of its own, and so is its page.
    SetText(key, "NODEID", "the group's");
    SetText(key + "Container\\P\\", "NODEID", "the page's");
    ASSERT_TRUE(CopyNodeToClip(kClipGroup, "G1", key, Container() + "G1/"));
    struct Step {
        QStringList taken;
        const char* expected;
    };
    QStringList ids{"the group's", "the page's"};
    // "g1" clashes, ignoring case; a name whose key or folder is there already clashes too.
    MakeKey(kBase + "Container\\Copy G12\\");
    const Step steps[] = {
        {{" g1 "}, "Copy G11"},
        {{"G1", "Copy G11"}, "Copy G13"},
    };
    for (const Step& step : steps) {
        const QString name = PasteNodeStorage(kClipGroup, step.taken, RootOwner(), kBase + "Container\\", Container());
        EXPECT_EQ(name, step.expected);
        EXPECT_EQ(Text(GroupKey(name), "Company"), "Tolven");
        EXPECT_EQ(ReadFile(Container() + name + "/a.txt"), "a");
        for (const QString& node : {GroupKey(name), GroupKey(name) + "Container\\P\\"}) {
            const QString id = Text(node, "NODEID").value_or(QString());
            EXPECT_FALSE(id.isEmpty() || ids.contains(id)) << node.toStdString() << ": " << id.toStdString();
            ids << id;
        }
    }
    // A name that the user could give by hand stays a name, whatever it holds.
    EXPECT_EQ(FreePasteName("%1", {"%1"}, kBase + "Container\\", Container()), "Copy %11");
}

TEST_F(ClipRecordTest, NothingIsPastedIntoItself)
{
    const QString key = MakeGroup();
    // A record that names a group, pasted as a folder below that group's own page.
    const QString pageKey = key + "Container\\P\\";
    MakeKey(pageKey);
    ASSERT_TRUE(CopyNodeToClip(kClipFolder, "G1", key, Container() + "G1/"));
    EXPECT_TRUE(PasteNodeStorage(kClipFolder, {}, RootOwner(), pageKey + "Container\\", Container() + "G1/P/").isEmpty());
    EXPECT_FALSE(HasKey(pageKey + "Container\\G1\\"));
    EXPECT_FALSE(QFileInfo::exists(Container() + "G1/P/G1"));
    // The copiers refuse it themselves.
    EXPECT_FALSE(CopyRegistryTree(key, key + "Container\\X\\"));
    EXPECT_FALSE(CopyFolderTree(Container() + "G1/", Container() + "G1/X/"));
}

TEST_F(ClipRecordTest, PathsLieWithinWholeComponentsOnly)
{
    struct Case {
        const char* path;
        const char* container;
        bool within;
    };
    const Case cases[] = {
        {"/c/Blocks2/", "/c/Blocks/", false},
        {"/c/Blocks2", "/c/Blocks", false},
        {"/c/Blocks/", "/c/Blocks", true},
        {"/c/blocks/sub/", "/c/Blocks/", true},
        {"/c/", "/c/Blocks/", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PathLiesWithin(c.path, c.container, u'/'), c.within) << c.path << " in " << c.container;
    EXPECT_FALSE(PathLiesWithin("A\\Blocks2\\", "A\\Blocks\\", u'\\'));
}

TEST_F(ClipRecordTest, CopyRegistryTreeTakesTextsAndNumbersAtEveryDepth)
{
    const QString from = kBase + "Container\\From\\";
    const QString to = kBase + "Container\\To\\";
    os::HKEY raw = 0;
    for (const QString& key : {from, from + "Sub\\Deeper\\"}) {
        SetText(key, "Text", "t");
        SetNumber(key, "Number", 7);
        ASSERT_EQ(os::RegCreateKeyEx(os::HKEY_LOCAL_MACHINE, key, &raw), os::ERROR_SUCCESS);
        ASSERT_EQ(os::RegSetValueEx(raw, "Binary", os::REG_BINARY, "\1\2", 2), os::ERROR_SUCCESS);
        os::RegCloseKey(raw);
    }
    SetText(to, "Kept", "k");
    SetText(to, "Text", "old");

    EXPECT_TRUE(CopyRegistryTree(from, to));
    for (const QString& suffix : {QString(), QStringLiteral("Sub\\Deeper\\")}) {
        EXPECT_EQ(Text(to + suffix, "Text"), "t");
        EXPECT_EQ(Number(to + suffix, "Number"), 7u);
        EXPECT_FALSE(ValueNames(to + suffix).contains("Binary"));
    }
    EXPECT_EQ(Text(to, "Kept"), "k");
    EXPECT_TRUE(HasKey(to + "Sub\\"));

    EXPECT_FALSE(CopyRegistryTree("Software\\Tolven\\", to));                   // shorter than the base key
    EXPECT_FALSE(CopyRegistryTree(kBase + "Container\\Missing\\", to + "M\\"));  // no source
    EXPECT_FALSE(HasKey(to + "M\\"));
}

TEST_F(ClipRecordTest, CopyFolderTreeMakesOnlyWhatTheSourceHolds)
{
    const QString root = Container();
    QDir().mkpath(root + "Empty");
    QDir().mkpath(root + "OnlySub/Sub");
    WriteFile(root + "Files/a.txt", "new");
    WriteFile(root + "Files/deep/b.txt", "b");
    WriteFile(root + "FilesTo/a.txt", "old");
    WriteFile(root + "FilesTo/kept.txt", "k");
    ASSERT_EQ(::symlink("/etc", QFile::encodeName(root + "Files/link").constData()), 0);

    EXPECT_TRUE(CopyFolderTree(root + "Empty/", root + "EmptyTo/"));
    EXPECT_FALSE(QFileInfo::exists(root + "EmptyTo"));
    EXPECT_TRUE(CopyFolderTree(root + "OnlySub/", root + "OnlySubTo/"));
    EXPECT_TRUE(QFileInfo(root + "OnlySubTo/Sub").isDir());
    EXPECT_TRUE(CopyFolderTree(root + "Files/", root + "FilesTo/"));
    EXPECT_EQ(ReadFile(root + "FilesTo/a.txt"), "new");
    EXPECT_EQ(ReadFile(root + "FilesTo/kept.txt"), "k");
    EXPECT_EQ(ReadFile(root + "FilesTo/deep/b.txt"), "b");
    // A link is copied as a link: what it points at is neither read nor copied.
    EXPECT_EQ(QFileInfo(root + "FilesTo/link").symLinkTarget(), "/etc");

    EXPECT_FALSE(CopyFolderTree(root + "Missing/", root + "MissingTo/"));
    EXPECT_FALSE(CopyFolderTree("/tmp/", root + "X/"));  // shorter than the module folder
}
