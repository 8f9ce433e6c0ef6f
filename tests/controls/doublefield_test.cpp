// The number fields of the bar's dialogs: a number typed as people write it under their locale, or
// in the form the dialogs show, is taken; anything else is refused with a message.
#include "bar/controls/doublefield.h"
#include "ui/messagebox.h"

#include <QLineEdit>
#include <QLocale>
#include <gtest/gtest.h>

TEST(DoubleField, TakesTheLocalesFormAndTheShownForm)
{
    QStringList messages;
    const ui::MessageBoxAnswerer old = ui::setMessageBoxAnswerer([&](const ui::MessageBoxRequest& r) {
        messages << r.text;
        return ui::IDOK;
    });
    const QLocale before;
    const QLocale german(QLocale::German, QLocale::Germany), french(QLocale::French, QLocale::France);
    const struct {
        const QLocale& locale;
        const char16_t* text;
        bool taken;
        double value;
    } cases[] = {
        {german, u"2,5", true, 2.5},         {german, u" 2.5 ", true, 2.5},       {german, u"1.234,5", true, 1234.5},
        {french, u"2,5", true, 2.5},         {french, u"1\u202F234,5", true, 1234.5},
        {german, u"12 mm", false, 0},        {german, u"1,2,5", false, 0},        {german, u"20.000,5", false, 0},
    };
    for (const auto& c : cases) {
        QLocale::setDefault(c.locale);
        QLineEdit edit(QString::fromUtf16(c.text));
        messages.clear();
        double value = -1;
        EXPECT_EQ(TakeDoubleField(&edit, value, 0, 10000), c.taken) << edit.text().toStdString();
        EXPECT_EQ(messages.size(), c.taken ? 0 : 1) << edit.text().toStdString();
        if (c.taken)
            EXPECT_EQ(value, c.value) << edit.text().toStdString();
        else
            EXPECT_EQ(value, -1) << edit.text().toStdString();
    }
    QLocale::setDefault(before);
    ui::setMessageBoxAnswerer(old);
}
