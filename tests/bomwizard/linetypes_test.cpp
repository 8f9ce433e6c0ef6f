// The built-in linetypes: the wizard's list and the host's linetype file come from one table.
#include "bomwizard/linetypetable.h"

#include <QString>
#include <gtest/gtest.h>

TEST(Linetypes, TheListAndTheHostsFileAgree)
{
    const auto rows = BuiltinLinetypes();
    ASSERT_EQ(rows.size(), 48u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_STREQ(rows[i].description, " ");
        EXPECT_STREQ(rows[i].pattern, " ");
    }
    EXPECT_STREQ(rows[0].name, "ByLayer");
    EXPECT_STREQ(rows[3].name, "ACAD_ISO02W100");
    EXPECT_STREQ(rows[3].description, "ISO dash __ __ __ __ __ __ __ __ __ __ __ __ __");
    EXPECT_STREQ(rows[3].pattern, "A,12,-3");
    EXPECT_STREQ(rows[36].name, "HIDDEN2");
    EXPECT_STREQ(rows[47].name, "ZIGZAG");
    for (int i : {36, 37})
        EXPECT_TRUE(QByteArray(rows[i].description).endsWith("_ ")) << rows[i].name;

    // Every linetype but the three plain rows is in the file once, with its pattern after it.
    const QByteArray file = LinetypeFileText();
    for (size_t i = 3; i < rows.size(); ++i) {
        const QByteArray entry = QByteArray("*") + rows[i].name + ',' + rows[i].description + "\r\n" + rows[i].pattern + "\r\n";
        EXPECT_EQ(file.count(entry), 1) << rows[i].name;
        EXPECT_EQ(file.count(QByteArray("\n*") + rows[i].name + ','), 1) << rows[i].name;
    }
    EXPECT_FALSE(file.contains("*ByLayer"));
    EXPECT_EQ(file.count('\n'), file.count("\r\n"));
    // The host's families first, then ISO 128's, then the complex ones.
    EXPECT_LT(file.indexOf("*BORDER,"), file.indexOf("*ACAD_ISO02W100,"));
    EXPECT_LT(file.indexOf("*ACAD_ISO15W100,"), file.indexOf("*FENCELINE1,"));
}
