/*
 * Tests how a language id chooses the interface language, and what installTranslations returns
 * when a program's translation is missing. Each Chinese id also changes the texts Qt draws in its
 * own message boxes and file dialogs.
 */
#include "ui/translations.h"

#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

TEST(Translations, LanguageOfTheTemplates)
{
    // 0x0C04 and 0x1004 share the low byte 0x04 with the two Chinese ids, yet give English: the
    // low byte alone does not choose Chinese.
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
    // English needs no translation file, so the missing one still gives true.
    EXPECT_TRUE(ui::installTranslations("NoSuchProgram", 0x0409));
}

// Qt's own texts follow the language with the deliverable's: the standard buttons of a message
// box and the labels of the file dialog, in each Chinese language, and back to English.
TEST(Translations, QtOwnTextsFollowTheLanguage)
{
    const struct {
        uint16_t id;
        const char* yes;
        const char* lookIn;
    } cases[] = {
        {0x0404, "是(&Y)", "尋找於："},
        {0x0804, "是(&Y)", "查找范围："},
        {0x0409, "&Yes", "Look in:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        ui::installTranslations("NoSuchProgram", c.id);
        QMessageBox box(QMessageBox::Question, "title", "text",
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        EXPECT_EQ(box.button(QMessageBox::Yes)->text(), QString::fromUtf8(c.yes));
        // In Chinese, No must not read "&No". In English it is only compared with an empty string.
        EXPECT_NE(box.button(QMessageBox::No)->text(), c.id == 0x0409 ? QString() : QStringLiteral("&No"));
        QFileDialog dialog;
        // Only Qt's own dialog has the lookInLabel child. A native dialog would fail the assertion
        // below.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        auto* lookIn = dialog.findChild<QLabel*>(QStringLiteral("lookInLabel"));
        ASSERT_TRUE(lookIn);
        EXPECT_EQ(lookIn->text(), QString::fromUtf8(c.lookIn));
    }
}
