/*
 * Checks two lookups: locale names such as zh_TW.UTF-8 mapped to Windows language ids, and the
 * process's default language taken from the environment variables, with a set LC_ALL ahead of
 * LC_MESSAGES and LC_MESSAGES ahead of LANG.
 */
#include "os/language.h"

#include <gtest/gtest.h>

TEST(Language, LocaleNamesGiveWindowsIds)
{
    struct Case { const char* locale; uint16_t id; };
    const Case cases[] = {
        {"zh_TW.UTF-8", 0x0404}, {"zh_CN.UTF-8", 0x0804}, {"zh_HK.UTF-8", 0x0C04},
        {"zh_TW", 0x0404},       {"en_US.UTF-8", 0x0409}, {"C", 0x0409},
        {"POSIX", 0x0409},       {"", 0x0409},            {"zh_CN.GB18030@stroke", 0x0804},
    };
    for (const Case& c : cases)
        EXPECT_EQ(os::languageIdOfLocale(QString::fromLatin1(c.locale)), c.id) << c.locale;
}

TEST(Language, EnvironmentOrder)
{
    // These change the whole process's environment; all three are unset at the end so later tests
    // do not see them.
    setenv("LANG", "zh_CN.UTF-8", 1);
    setenv("LC_MESSAGES", "zh_TW.UTF-8", 1);
    setenv("LC_ALL", "", 1);
    EXPECT_EQ(os::systemDefaultLanguage(), 0x0404);  // LC_MESSAGES before LANG; empty LC_ALL skipped
    setenv("LC_ALL", "en_US.UTF-8", 1);
    EXPECT_EQ(os::systemDefaultLanguage(), 0x0409);
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    unsetenv("LANG");
    // With none of the variables set, the result is the same id the table gives for C, POSIX and
    // an empty name.
    EXPECT_EQ(os::systemDefaultLanguage(), 0x0409);
}
