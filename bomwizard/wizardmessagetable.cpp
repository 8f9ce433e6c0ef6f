/*
 * Holds the wizard's texts in English, traditional Chinese and simplified Chinese as three
 * parallel arrays, one entry per slot. The constructor picks one array from a language id and
 * decodes each entry from UTF-8 into m_texts, so Get answers in that language from then on. The
 * global instance is built with the system default language.
 */
#include "wizardmessagetable.h"

#include "os/language.h"
#include "ui/translations.h"

namespace {
// Slots are in the same order in every array, and the placeholders %1, %2 and %3 keep their
// numbers in each language.
constexpr const char* kEnglish[] = {"_VTLORDVX_TMP_ID_", "Assign Radius:", "Assign Diameter:", "Input Key Word",
                                    "Warning",           "Please fill text.",
                                    "No folder of BOM record files given, nothing is drawn",
                                    "No BOM record file in the folder given, drawn without BOM data",
                                    "Please enter a number in \"%1\".",
                                    "Please enter a number from %2 to %3 in \"%1\".",
                                    "\"%1\" holds at most %2 bytes: what was typed beyond them was not taken."};
constexpr const char* kTraditional[] = {"_VTLORDVX_TMP_ID_", "指定半徑", "指定直徑", "在此輸入文字", "警告",
                                        "文字不得空白!", "未指定 BOM 記錄檔的資料夾，未繪製任何物件",
                                        "指定的資料夾中沒有 BOM 記錄檔，繪製的物件不附 BOM 資料",
                                        "請在「%1」輸入數字。", "請在「%1」輸入 %2 到 %3 之間的數字。",
                                        "「%1」最多只能容納 %2 個位元組：超出的輸入未被接受。"};
constexpr const char* kSimplified[] = {"_VTLORDVX_TMP_ID_", "指定半径", "指定直径", "在此输入文字", "警告",
                                       "文字不得空白!", "未指定 BOM 记录文件的文件夹，未绘制任何对象",
                                       "指定的文件夹中没有 BOM 记录文件，绘制的对象不附 BOM 数据",
                                       "请在“%1”输入数字。", "请在“%1”输入 %2 到 %3 之间的数字。",
                                       "“%1”最多只能容纳 %2 个字节：超出的输入未被接受。"};
// Every array must have SlotCount entries, which keeps the constructor's loop inside each of them.
static_assert(std::size(kEnglish) == CWizardMessageTable::SlotCount && std::size(kTraditional) == std::size(kEnglish)
              && std::size(kSimplified) == std::size(kEnglish));
}  // namespace

const CWizardMessageTable g_wizardMessageTable;

CWizardMessageTable::CWizardMessageTable() : CWizardMessageTable(os::systemDefaultLanguage()) {}

CWizardMessageTable::CWizardMessageTable(uint16_t languageId)
{
    const ui::UiLanguage language = ui::uiLanguageOf(languageId);
    // Any language other than the two Chinese ones gets English.
    const char* const* texts = language == ui::UiLanguage::Traditional  ? kTraditional
                               : language == ui::UiLanguage::Simplified ? kSimplified
                                                                        : kEnglish;
    for (int i = 0; i < SlotCount; ++i)
        m_texts[i] = QString::fromUtf8(texts[i]);
}
