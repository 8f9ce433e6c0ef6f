/*
 * Tests the path, string-list, text and setting helpers, and the guards on deletes within the
 * module folder. Tests 561 to 645 call free functions and globals directly, saving and restoring
 * any registry keys and globals they change. ModuleFolderTest points the module folder at a
 * temporary directory for each test, with an "outside" folder next to it holding keep.txt;
 * TearDown restores the folder saved when the fixture was built. Symbolic links from inside the
 * module folder to the outside folder check that creating, deleting and purging never reach past
 * the module folder, and never follow a link out of it.
 */
#include "bar/app/globals.h"
#include "bar/base/pathutils.h"
#include "bar/base/registrykey.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(PathUtils, FileNameAndFolderOfAPath)
{
    // The name is the text after the last '/', and the folder is everything up to and including
    // it. A path with no slash has an empty folder, and a trailing slash gives an empty name.
    struct Case { const char* path; const char* name; const char* folder; };
    const Case cases[] = {
        {"/a/b.dwg", "b.dwg", "/a/"}, {"b.dwg", "b.dwg", ""}, {"/a/b/", "", "/a/b/"},
        {"/b.dwg", "b.dwg", "/"},     {"", "", ""},            {"/群組/圖.dwg", "圖.dwg", "/群組/"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ExtractFileName(QString::fromUtf8(c.path)), QString::fromUtf8(c.name)) << c.path;
        EXPECT_EQ(ExtractFolderPath(QString::fromUtf8(c.path)), QString::fromUtf8(c.folder)) << c.path;
    }
}

TEST(PathUtils, StringArrays)
{
    struct Case { QStringList names; QStringList order; QStringList sorted; };
    // Names in `order` come first, in that order and matched case-insensitively; the rest follow
    // in reverse. For example, B,A,C,D ordered by C,A leaves B,D, which are added as D,B to give
    // C,A,D,B.
    const Case cases[] = {
        {{"B", "A", "C", "D"}, {"C", "A"}, {"C", "A", "D", "B"}},
        {{"b", "A"}, {"B", "a"}, {"b", "A"}},                 // case ignored, names keep theirs
        {{"A", "B"}, {"X", "A", "A"}, {"A", "B"}},             // unknown and repeated order entries
        {{"A", "a", "B"}, {"A"}, {"a", "A", "B"}},             // equal names come last found first
        {{}, {"A"}, {}},
        {{"A", "B", "C"}, {}, {"C", "B", "A"}},
    };
    for (const Case& c : cases) {
        QStringList names = c.names;
        SortBySequence(names, c.order);
        EXPECT_EQ(names, c.sorted) << c.names.join(u',').toStdString() << " by " << c.order.join(u',').toStdString();
    }

    QStringList keys{"G1", "tl_item_sequence", "G2", "TL_ITEM_SEQUENCE"};
    // Every case-insensitive match is removed, so both spellings of the sequence key go.
    RemoveStringFromArray(keys, QStringLiteral("TL_ITEM_SEQUENCE"));
    EXPECT_EQ(keys, (QStringList{"G1", "G2"}));
    // The match ignores case but must cover the whole name, so "G" does not match "G1" or "G2".
    EXPECT_TRUE(StringArrayContains(QStringLiteral("g2"), keys));
    EXPECT_FALSE(StringArrayContains(QStringLiteral("G"), keys));
    QStringList copy{"old"};
    // The target's earlier contents are replaced, not appended to.
    CopyStringArray(copy, keys);
    EXPECT_EQ(copy, keys);
}

TEST(PathUtils, TextsOfCommandsLabelsAndModes)
{
    struct Lisp { const char* command; const char* name; };
    // The name is the first word inside the parentheses, or the whole trimmed text when there are
    // none; "()" and "" both give an empty name.
    for (const Lisp& c : {Lisp{"(MYBOM 1 2)", "MYBOM"}, Lisp{"  (mybom \"a\")  ", "mybom"}, Lisp{"MYBOM", "MYBOM"},
                          Lisp{" LINE ", "LINE"}, Lisp{"(MYBOM)", "MYBOM"}, Lisp{"()", ""}, Lisp{"", ""}})
        EXPECT_EQ(ExtractLispFunctionName(QString::fromLatin1(c.command)), QString::fromLatin1(c.name)) << c.command;

    // A label "name <folder>" becomes folder + name, and spaces inside either part are kept.
    EXPECT_EQ(GetPathFromDrawingLabel(QStringLiteral("Plan.dwg </Dwg/>")), QStringLiteral("/Dwg/Plan.dwg"));
    EXPECT_EQ(GetPathFromDrawingLabel(QString::fromUtf8("平面 圖.dwg </圖 檔/>")), QString::fromUtf8("/圖 檔/平面 圖.dwg"));

    EXPECT_EQ(GetUserModeName(0), QStringLiteral("User"));
    EXPECT_EQ(GetUserModeName(1), QStringLiteral("Developer"));
    // Only modes 0 and 1 have names; any other mode gives an empty string.
    EXPECT_EQ(GetUserModeName(2), QString());
}

TEST(PathUtils, BomProgramDetection)
{
    QTemporaryDir dir;
    const QString program = dir.path() + QStringLiteral("/Ordavex.exe");
    const QString key = QStringLiteral("SOFTWARE\\TOLVEN\\VTLORDVX");
    // The key and the recorded path are cleared first, so no earlier state can make detection
    // pass.
    os::RegDeleteTree(os::HKEY_LOCAL_MACHINE, key);
    g_bomProgramPath.clear();

    // The flag is set to 1 beforehand to show that DetectOrdavex overwrites it when the key is
    // missing.
    g_bomProgramInstalled = 1;
    DetectOrdavex();  // no key
    EXPECT_FALSE(IsOrdavexInstalled());

    CRegistryKey writer;
    ASSERT_TRUE(writer.Create(os::HKEY_LOCAL_MACHINE, key));
    // APP_PATH names a file that does not exist yet, so detection still fails and records no path.
    writer.SetString(QStringLiteral("APP_PATH"), program);
    DetectOrdavex();  // the file is missing
    EXPECT_FALSE(IsOrdavexInstalled());
    EXPECT_TRUE(g_bomProgramPath.isEmpty());

    // Creating the file, even empty, is enough for detection to succeed and record its path.
    QFile(program).open(QIODevice::WriteOnly);
    DetectOrdavex();
    EXPECT_TRUE(IsOrdavexInstalled());
    EXPECT_EQ(g_bomProgramPath, program);

    os::RegDeleteTree(os::HKEY_LOCAL_MACHINE, key);
    g_bomProgramInstalled = 0;
    g_bomProgramPath.clear();
}

TEST(PathUtils, DefaultWebHostIsASetting)
{
    // Later tests of the program may expect an empty configuration: leave none behind.
    const QString root = QLatin1String(kRootRegistryKey);
    CRegistryKey key;
    // Whether the key existed is remembered, so that only a key this test created is deleted
    // afterwards.
    const bool existed = key.KeyExists(os::HKEY_LOCAL_MACHINE, root);
    ASSERT_TRUE(key.Create(os::HKEY_LOCAL_MACHINE, root));
    // WEBHOST is removed first so that the built-in default is what gets read.
    os::RegDeleteValue(key.Handle(), QStringLiteral("WEBHOST"));
    EXPECT_EQ(GetDefaultWebHost(), QStringLiteral("www.tolven.com.tw"));
    key.SetString(QStringLiteral("WEBHOST"), QStringLiteral("intranet.example"));
    EXPECT_EQ(GetDefaultWebHost(), QStringLiteral("intranet.example"));
    os::RegDeleteValue(key.Handle(), QStringLiteral("WEBHOST"));
    key.Close();
    if (!existed)
        key.DeleteKey(os::HKEY_LOCAL_MACHINE, root);
    // The default home address keeps its %PATH% macro unexpanded.
    EXPECT_EQ(GetDefaultHomeUrl(), QStringLiteral("%PATH%TVTLSYS/HomePage/root.htm"));
}

// A module folder of the test's own with a node tree below it, and a folder outside it that no
// delete may reach.
class ModuleFolderTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_module = m_dir.path() + QStringLiteral("/module/");
        m_outside = m_dir.path() + QStringLiteral("/outside/");
        QDir().mkpath(m_module);
        Write(m_outside + QStringLiteral("keep.txt"));
        // From here on, every helper under test treats the temporary module folder as the module
        // folder.
        SetModuleFolder(m_module);
    }
    void TearDown() override { SetModuleFolder(m_saved); }
    static void Write(const QString& path)
    {
        // Write creates any missing parent folders before writing the single byte "x".
        QDir().mkpath(ExtractFolderPath(path));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
    static void Link(const QString& target, const QString& link)
    {
        ASSERT_TRUE(QFile::link(target, link)) << link.toStdString();
    }
    bool OutsideIntact() const
    {
        return QFileInfo::exists(m_outside + QStringLiteral("keep.txt"));
    }

    QTemporaryDir m_dir;
    QString m_module;
    QString m_outside;
    // Read when the fixture is built, before SetUp changes the module folder, so TearDown can put
    // back the original.
    QString m_saved = GetModuleFolder();
};

TEST_F(ModuleFolderTest, ModuleFolderEndsWithASeparator)
{
    EXPECT_EQ(GetModuleFolder(), m_module);
    SetModuleFolder(m_dir.path());
    // A folder given without a trailing separator gets one added.
    EXPECT_EQ(GetModuleFolder(), m_dir.path() + u'/');
    // An empty setting stands for a module folder that was not found.
    SetModuleFolder(QString());
    EXPECT_TRUE(GetModuleFolder().isEmpty());
}

TEST_F(ModuleFolderTest, CreateModuleSubfoldersMakesEachLevel)
{
    EXPECT_TRUE(CreateModuleSubfolders(m_module + QStringLiteral("Container/G/Container/P/")));
    EXPECT_TRUE(QDir(m_module + QStringLiteral("Container/G/Container/P")).exists());
    // Without a trailing slash the last part counts as a file name, so only Container/H is made.
    EXPECT_TRUE(CreateModuleSubfolders(m_module + QStringLiteral("Container/H/last")));
    EXPECT_TRUE(QDir(m_module + QStringLiteral("Container/H")).exists());
    EXPECT_FALSE(QFileInfo::exists(m_module + QStringLiteral("Container/H/last")));
    // A path that does not begin with the module folder creates nothing.
    EXPECT_TRUE(CreateModuleSubfolders(m_outside + QStringLiteral("New/")));
    EXPECT_FALSE(QFileInfo::exists(m_outside + QStringLiteral("New")));
    EXPECT_FALSE(QFileInfo::exists(m_module + QStringLiteral("New")));
}

TEST_F(ModuleFolderTest, DeleteFolderContentsStaysInsideTheModuleFolder)
{
    const QString group = m_module + QStringLiteral("Container/G/");
    Write(group + QStringLiteral("a.txt"));
    Write(group + QStringLiteral("Container/P/b.txt"));
    Write(group + QStringLiteral(".hidden"));
    // Links to the outside folder and to keep.txt, placed inside the group's tree and under
    // Container, check that deletes never follow a link out.
    Link(m_outside, group + QStringLiteral("dirlink"));
    Link(m_outside + QStringLiteral("keep.txt"), group + QStringLiteral("Container/filelink"));
    Link(m_outside, m_module + QStringLiteral("Container/Linked"));

    // Refused: the module folder itself, folders outside it, a way out through "..", a link
    // inside that leads out, a missing folder.
    const QString refused[] = {
        m_module, m_module.chopped(1), m_outside, QStringLiteral("/"), QString(),
        m_module + QStringLiteral("Container/../../outside/"),
        m_module + QStringLiteral("Container/Linked/"), m_module + QStringLiteral("Container/Linked"),
        m_module + QStringLiteral("Container/Missing/"),
    };
    for (const QString& folder : refused)
        EXPECT_FALSE(DeleteFolderContents(folder)) << folder.toStdString();
    EXPECT_TRUE(QFileInfo::exists(group + QStringLiteral("a.txt")));
    EXPECT_TRUE(OutsideIntact());

    // The group folder itself stays, emptied of everything, including the hidden file and the
    // links.
    EXPECT_TRUE(DeleteFolderContents(group));
    EXPECT_TRUE(QDir(group).exists());
    EXPECT_TRUE(QDir(group).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_TRUE(OutsideIntact());  // the links went, not what they point at
    EXPECT_TRUE(QFileInfo::exists(m_outside));

    // With no module folder nothing is deleted anywhere.
    Write(group + QStringLiteral("c.txt"));
    // An empty module folder makes every delete refuse, even for a folder that was allowed before.
    SetModuleFolder(QString());
    EXPECT_FALSE(DeleteFolderContents(group));
    EXPECT_TRUE(QFileInfo::exists(group + QStringLiteral("c.txt")));
}

TEST_F(ModuleFolderTest, RemoveStaleSubfoldersKeepsNamedFoldersAndFiles)
{
    const QString root = m_module + QStringLiteral("Container/");
    Write(root + QStringLiteral("Keep/a.txt"));
    Write(root + QStringLiteral("keep2/a.txt"));
    Write(root + QStringLiteral("Stale/Deep/a.txt"));
    Write(root + QStringLiteral("file.txt"));
    Link(m_outside, root + QStringLiteral("StaleLink"));

    // Kept names match case-insensitively ("KEEP2" keeps keep2). Files stay, stale folders are
    // removed recursively, and a stale link is removed without touching its target.
    RemoveStaleSubfolders(root, {QStringLiteral("Keep"), QStringLiteral("KEEP2")});
    EXPECT_TRUE(QFileInfo::exists(root + QStringLiteral("Keep/a.txt")));
    EXPECT_TRUE(QFileInfo::exists(root + QStringLiteral("keep2/a.txt")));
    EXPECT_TRUE(QFileInfo::exists(root + QStringLiteral("file.txt")));
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("Stale")));
    EXPECT_FALSE(QFileInfo(root + QStringLiteral("StaleLink")).isSymLink());
    EXPECT_TRUE(OutsideIntact());

    // Outside the module folder, or the module folder itself: nothing happens.
    Write(m_outside + QStringLiteral("Sub/x.txt"));
    // Neither the outside folder nor the module folder itself is purged, even with an empty keep
    // list.
    RemoveStaleSubfolders(m_outside, {});
    RemoveStaleSubfolders(m_module, {});
    EXPECT_TRUE(QFileInfo::exists(m_outside + QStringLiteral("Sub/x.txt")));
    EXPECT_TRUE(QFileInfo::exists(root + QStringLiteral("Keep/a.txt")));
}
