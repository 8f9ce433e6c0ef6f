// A line edit kept within a number of bytes of its field's encoding: typed, pasted and set texts
// are cut between whole characters, before the cursor, and the cut is told.
#include "ui/bytelimitvalidator.h"

#include "../support/dialogscript.h"
#include "os/codepage.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using ui::ByteLimitValidator;

TEST(ByteLimitValidator, CutsBetweenWholeCharacters)
{
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");  // 4 bytes, a surrogate pair
    const QString accented = QString::fromUtf8("e\xCC\x81");      // e and a combining accent: 3 bytes, one character
    struct Case {
        QString text;
        int maxBytes;
        QString kept;
    };
    const Case cases[] = {
        {"abcdef", 4, "abcd"},      {QString(3, QChar(0x7BA1)), 8, QString(2, QChar(0x7BA1))},  // 3 bytes each
        {"a" + emoji, 4, "a"},      {"a" + emoji, 5, "a" + emoji},
        {"ab" + accented, 4, "ab"}, {"", 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ByteLimitValidator::cut(c.text, c.maxBytes), c.kept) << c.text.toStdString() << ' ' << c.maxBytes;
}

// A field of 127 bytes of Big5 or GBK holds 63 Chinese characters (second bytes a backslash or a
// caret among them) and one ASCII character more; what is typed beyond is refused and told.
TEST(ByteLimitValidator, CountsTheBytesOfTheFieldsCodePage)
{
    const struct {
        int codePage;
        QString characters;
    } pages[] = {{os::CP_BIG5, QStringLiteral("許功蓋回英")}, {os::CP_GBK, QStringLiteral("區過")}, {os::CP_UTF8, "管"}};
    for (const auto& page : pages) {
        SCOPED_TRACE(page.codePage);
        const int width = page.codePage == os::CP_UTF8 ? 3 : 2;
        QLineEdit edit;
        auto* validator = new ByteLimitValidator(127, ByteLimitValidator::inCodePage(page.codePage), &edit);
        edit.setValidator(validator);
        QSignalSpy refused(validator, &ByteLimitValidator::refused);
        QString typed;
        for (int i = 0; i < 64; ++i)
            typed += page.characters[i % page.characters.size()];
        const int fitting = 127 / width;
        dialogtest::KeyClicks(&edit, typed.left(fitting));
        EXPECT_EQ(edit.text(), typed.left(fitting));  // N - 1 or N bytes
        EXPECT_EQ(refused.count(), 0);
        dialogtest::KeyClicks(&edit, typed.mid(fitting, 1));  // one more: N + 1 or beyond
        EXPECT_EQ(edit.text(), typed.left(fitting));
        EXPECT_EQ(refused.count(), 1);
        const int left = 127 - fitting * width;
        dialogtest::KeyClicks(&edit, "AB");
        EXPECT_EQ(edit.text(), typed.left(fitting) + QString("AB").left(left));
        EXPECT_TRUE(validator->fits(edit.text()));
    }
    // A character that Big5 lacks is written as one "?".
    EXPECT_EQ(ByteLimitValidator::inCodePage(os::CP_BIG5)(QStringLiteral("区管")), 3);
}

TEST(ByteLimitValidator, TypedAndPastedTextIsCutBeforeTheCursor)
{
    QLineEdit edit;
    edit.setValidator(new ByteLimitValidator(6, &edit));
    edit.setText("abcd");
    edit.setCursorPosition(2);
    edit.insert(QString::fromUtf8("\xC3\xA9\xC3\xA9\xC3\xA9"));  // three 2-byte characters between b and c
    EXPECT_EQ(edit.text(), QString::fromUtf8("ab\xC3\xA9") + "cd");
    EXPECT_EQ(edit.cursorPosition(), 3);
    edit.insert("x");  // full: nothing more goes in
    EXPECT_EQ(edit.text(), QString::fromUtf8("ab\xC3\xA9") + "cd");
    edit.setText("0123456789");
    EXPECT_EQ(edit.text(), "012345");
}

}  // namespace
