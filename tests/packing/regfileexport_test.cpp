#include "../bar/nodetest.h"

#include "bar/packing/regfileexport.h"
#include "setupstub/regfileimport.h"
#include "faultshim.h"

#include <QBuffer>

using namespace nodetest;

namespace {

class RegFileExport : public NodeTest {};

TEST_F(RegFileExport, KeysAndValuesGoOutAndComeBackAsTheyWere)
{
    const QString g1 = GroupKey("G1");
    const QString tail = QString(1500, u'x') + "[Software\\Evil]" + QString(485, u'中');
    SetText(g1, "Company", "圖塊公司");
    SetNumber(g1, "PACKING", 255);
    SetNumber(g1, "LOCK", 0);
    SetText(g1, "NODEID", "this store's");  // the group's identity stays in this store
    SetText(g1 + "Container\\Page\\", "(setq a (= b 1))", "x");
    SetText(g1 + "Container\\Page\\", "(TVTL_SENDMAIL 0 \"a\" \"\" \"s\" \"b\")", "say \"=\" and \"=dword:1");
    SetText(g1 + "Container\\Page\\", "Long", tail);
    SetText(g1 + "Container\\Page\\", "Two lines", "a\r\nb");
    SetText(g1 + "Container\\Page\\", "a\"=\"b", "splits wrongly");
    SetNumber(g1 + "Container\\Page\\", "n\"=dword:5", 7);

    const QString file = GetModuleFolder() + "Vantrel.reg";
    QStringList leftOut;
    ASSERT_TRUE(AppendRegFile(file, g1, &leftOut));
    ASSERT_TRUE(AppendRegFile(file, GroupKey("Missing"), &leftOut));  // nothing for a key that is not there
    EXPECT_EQ(leftOut, QStringList({g1 + "Container\\Page\\Two lines", g1 + "Container\\Page\\a\"=\"b"}));
    const QByteArray expected =
        "Tavelin Write Registry\r\n"
        "\r\n[Software\\Tolven\\Tavelin\\ACAD2004_5\\Container\\G1\\]\r\n"
        "\"Company\"=\"" + QString("圖塊公司").toUtf8() + "\"\r\n"
        "\"LOCK\"=dword:0\r\n"
        "\"PACKING\"=dword:ff\r\n"
        "\r\n[Software\\Tolven\\Tavelin\\ACAD2004_5\\Container\\G1\\Container\\]\r\n"
        "\r\n[Software\\Tolven\\Tavelin\\ACAD2004_5\\Container\\G1\\Container\\Page\\]\r\n"
        "\"(TVTL_SENDMAIL 0 \"a\" \"\" \"s\" \"b\")\"=\"say \"=\" and \"=dword:1\"\r\n"
        "\"(setq a (= b 1))\"=\"x\"\r\n"
        "\"Long\"=\"" + tail.toUtf8() + "\"\r\n"
        "\"n\"=dword:5\"=dword:7\r\n";
    EXPECT_EQ(ReadFile(file), expected);

    // Read back by the installer into an empty registry: the same values. A group of the name that
    // was there keeps no identity: to the hosts that run, what the install brings is a new node.
    DeleteConfiguration();
    SetText(g1, "NODEID", "the old group's");
    boxes.clear();
    setup::ImportRegFile(file);
    EXPECT_EQ(Text(g1, "NODEID"), std::nullopt);
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join('|').toStdString();
    EXPECT_EQ(Text(g1, "Company"), "圖塊公司");
    EXPECT_EQ(Number(g1, "PACKING"), 255u);
    EXPECT_EQ(Number(g1, "LOCK"), 0u);
    EXPECT_EQ(Text(g1 + "Container\\Page\\", "(setq a (= b 1))"), "x");
    EXPECT_EQ(Text(g1 + "Container\\Page\\", "(TVTL_SENDMAIL 0 \"a\" \"\" \"s\" \"b\")"), "say \"=\" and \"=dword:1");
    EXPECT_EQ(Text(g1 + "Container\\Page\\", "Long"), tail);
    EXPECT_EQ(Number(g1 + "Container\\Page\\", "n\"=dword:5"), 7u);
    EXPECT_FALSE(HasKey("Software\\Evil"));
}

// The disk fills up while the second group's text is appended, at any byte of it: the file is cut
// back to the first group's text exactly, for no installer to import half a key.
TEST_F(RegFileExport, AnAppendThatFailsPartWayIsCutBack)
{
    SetNumber(GroupKey("G1"), "PACKING", 1);
    for (int i = 0; i < 100; ++i)
        SetText(GroupKey("G2"), QStringLiteral("Value %1").arg(i), QString(40, u'v'));
    const QString file = GetModuleFolder() + "Vantrel.reg";
    ASSERT_TRUE(AppendRegFile(file, GroupKey("G1")));
    const QByteArray first = ReadFile(file);
    ASSERT_TRUE(first.endsWith("\"PACKING\"=dword:1\r\n"));
    for (int after : {0, 1, 1000, 5000}) {
        SCOPED_TRACE(after);
        boxes.clear();
        {
            // The file itself, not the text beside it that is made whole first.
            faultshim::Armed full(QStringLiteral("path=/Vantrel.reg;ops=write;after=%1;errno=ENOSPC").arg(after));
            EXPECT_FALSE(AppendRegFile(file, GroupKey("G2")));
        }
        EXPECT_EQ(ReadFile(file), first);
        EXPECT_EQ(boxes, QStringList{"Can't Create File\n" + file});
    }
    ASSERT_TRUE(AppendRegFile(file, GroupKey("G2")));
    EXPECT_TRUE(ReadFile(file).startsWith(first));
    EXPECT_EQ(QDir(GetModuleFolder()).entryList({".Vantrel*"}, QDir::Files | QDir::Hidden), QStringList());
}

TEST_F(RegFileExport, AFileThatCannotBeWrittenIsSaid)
{
    SetNumber(GroupKey("G1"), "PACKING", 1);
    // A folder where the file should be, and a parent that is a file.
    QDir().mkpath(GetModuleFolder() + "Vantrel.reg");
    EXPECT_FALSE(AppendRegFile(GetModuleFolder() + "Vantrel.reg", GroupKey("G1")));
    WriteFile(GetModuleFolder() + "plain");
    EXPECT_FALSE(AppendRegFile(GetModuleFolder() + "plain/Vantrel.reg", GroupKey("G1")));
    EXPECT_EQ(boxes, QStringList({"Can't Open File\n" + GetModuleFolder() + "Vantrel.reg",
                                  "Can't Create File\n" + GetModuleFolder() + "plain/Vantrel.reg"}));

    // A write that fails midway.
    QBuffer full;
    full.open(QIODevice::ReadOnly);
    EXPECT_FALSE(ExportRegistryKey(full, GroupKey("G1")));
}

}  // namespace
