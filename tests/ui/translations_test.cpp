#include "ui/translations.h"

#include <gtest/gtest.h>

TEST(Translations, LanguageOfTheTemplates)
{
    const struct { uint16_t id; ui::UiLanguage language; } cases[] = {
        {0x0404, ui::UiLanguage::Traditional}, {0x0804, ui::UiLanguage::Simplified},
        {0x0C04, ui::UiLanguage::English},     {0x1004, ui::UiLanguage::English},
        {0x0409, ui::UiLanguage::English},     {0x0411, ui::UiLanguage::English},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ui::uiLanguageOf(c.id), c.language) << std::hex << c.id;
}

TEST(Translations, MissingTranslationKeepsEnglish)
{
    EXPECT_FALSE(ui::installTranslations("NoSuchProgram", 0x0404));
    EXPECT_EQ(ui::uiLanguage(), ui::UiLanguage::English);
    EXPECT_TRUE(ui::installTranslations("NoSuchProgram", 0x0409));
}
