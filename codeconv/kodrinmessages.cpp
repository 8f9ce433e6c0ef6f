/*
 * Builds tvkodrin's three user messages in English, Traditional or Simplified Chinese, chosen by
 * the language's UI class. Each message picks its template through inLanguage and fills in counts,
 * modes and code page names with QString::arg.
 */
#include "codeconv/kodrinmessages.h"

#include "os/codepage.h"
#include "ui/translations.h"

namespace kodrin {
namespace {

// English, Traditional and Simplified Chinese.
QString inLanguage(uint16_t languageId, const char* english, const char* traditional, const char* simplified)
{
    switch (ui::uiLanguageOf(languageId)) {
    case ui::UiLanguage::Traditional: return QString::fromUtf8(traditional);
    case ui::UiLanguage::Simplified: return QString::fromUtf8(simplified);
    default: return QString::fromUtf8(english);
    }
}

QString codePageName(int codePage)
{
    // Any page other than Big5 is named GBK, so only these two pages give right names.
    return codePage == os::CP_BIG5 ? QStringLiteral("Big5") : QStringLiteral("GBK");
}

}  // namespace

QString LostCharactersMessage(size_t count, uint16_t languageId)
{
    return inLanguage(languageId, "%1 character(s) could not be converted and became \"?\".\n",
                      "有 %1 個字元無法轉換，已變成「?」。\n", "有 %1 个字符无法转换，已变成“?”。\n")
        .arg(count);
}

QString OtherCodePageMessage(int mode, int modeCodePage, const std::string& dwgCodePage, uint16_t languageId)
{
    // The drawing's page is named as the one opposite the mode's: a mode reading Big5 reports the
    // drawing as GBK, with the drawing's $DWGCODEPAGE in parentheses.
    const int other = modeCodePage == os::CP_BIG5 ? os::CP_GBK : os::CP_BIG5;
    return inLanguage(languageId, "The drawing's texts are %1 (%2): mode %3 converts %4 texts. Nothing was converted.\n",
                      "圖面的文字是 %1 (%2)：模式 %3 轉換的是 %4 文字，未轉換任何文字。\n",
                      "图面的文字是 %1 (%2)：模式 %3 转换的是 %4 文字，未转换任何文字。\n")
        .arg(codePageName(other), QString::fromStdString(dwgCodePage))
        .arg(mode)
        .arg(codePageName(modeCodePage));
}

QString CodePageNotChangedMessage(int status, uint16_t languageId)
{
    return inLanguage(languageId, "The drawing's code page could not be changed (error %1): nothing was converted.\n",
                      "無法變更圖面的字碼頁 (錯誤 %1)，未轉換任何文字。\n", "无法更改图面的代码页 (错误 %1)，未转换任何文字。\n")
        .arg(status);
}

}  // namespace kodrin
