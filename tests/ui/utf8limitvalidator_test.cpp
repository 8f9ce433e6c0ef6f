// A line edit kept within a number of UTF-8 bytes: typed, pasted and set texts are cut between
// whole characters, before the cursor.
#include "ui/utf8limitvalidator.h"

#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

TEST(Utf8LimitValidator, CutsBetweenWholeCharacters)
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
        EXPECT_EQ(ui::Utf8LimitValidator::cut(c.text, c.maxBytes), c.kept) << c.text.toStdString() << ' ' << c.maxBytes;
}

TEST(Utf8LimitValidator, TypedAndPastedTextIsCutBeforeTheCursor)
{
    QLineEdit edit;
    edit.setValidator(new ui::Utf8LimitValidator(6, &edit));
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
