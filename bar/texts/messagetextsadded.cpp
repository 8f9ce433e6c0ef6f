// Texts added after the original table, each in the three languages. Append a row with the
// next free number; numbers run on without gaps.
#include "bar/texts/messagetable.h"

namespace {

// Twenty-three rows, entries 232 to 254 in order. Within a row, the three texts must carry the
// same %s placeholders in the same order, because one argument list is formatted into whichever
// text is chosen. For example, entry 236 has two %s in each language, for the old name and the new
// one.
const CMessageTable::AddedText kAdded[] = {
    {232,
     "Item name can't be \".\" or \"..\", end with a dot or a space, or include control characters",
     "項目名稱不能是「.」或「..」，不能以句點或空格結尾，也不能包含控制字元",
     "项目名称不能是“.”或“..”，不能以句点或空格结尾，也不能包含控制字符"},
    {233,
     "\nCommand not posted: the path %s holds a double quote or a control character",
     "\n未送出指令：路徑 %s 含有雙引號或控制字元",
     "\n未发送命令：路径 %s 含有双引号或控制字符"},
    {234,
     "\nCan't write the menu file %s",
     "\n無法寫入功能表檔 %s",
     "\n无法写入菜单文件 %s"},
    {235,
     "\nApplication group %s passed over: its name is not valid",
     "\n略過應用群組 %s：名稱無效",
     "\n略过应用群组 %s：名称无效"},
    {236,
     "Can't rename %s to %s, nothing was changed",
     "無法將 %s 更名為 %s，未做任何變更",
     "无法将 %s 更名为 %s，未做任何变更"},
    {237,
     "\nCan't create the Tavelin bar window\n",
     "\n無法建立 Tavelin 工具列視窗\n",
     "\n无法创建 Tavelin 工具栏窗口\n"},
    {238,
     "Can't copy %s: its name or path is longer than 127 bytes",
     "無法複製 %s：名稱或路徑超過 127 個位元組",
     "无法复制 %s：名称或路径超过 127 个字节"},
    {239,
     "\nPage %s passed over: its name is not valid",
     "\n略過頁面 %s：名稱無效",
     "\n略过页面 %s：名称无效"},
    {240,
     "\nFunction folder %s passed over: its name is not valid",
     "\n略過功能匣 %s：名稱無效",
     "\n略过功能夹 %s：名称无效"},
    {241,
     "E-Mail fields can't include a NUL character",
     "電子郵件欄位不能包含 NUL 字元",
     "电子邮件字段不能包含 NUL 字符"},
    {242,
     "\nCan't write the quick view files in %s",
     "\n無法在 %s 寫入快速瀏覽檔",
     "\n无法在 %s 写入快速浏览文件"},
    {243,
     "\nLeft out of the preview script: the path %s holds a double quote or a control character",
     "\n未寫入預覽描述檔：路徑 %s 含有雙引號或控制字元",
     "\n未写入预览脚本：路径 %s 含有双引号或控制字符"},
    {244,
     "The filter %s can't hold a folder separator or \"..\"",
     "篩選條件 %s 不能包含資料夾分隔字元或「..」",
     "筛选条件 %s 不能包含文件夹分隔符或“..”"},
    {245,
     "These DWG files could not be converted:\n%s",
     "下列 DWG 檔無法轉換：\n%s",
     "下列 DWG 文件无法转换：\n%s"},
    {246,
     "Can't save the file %s",
     "無法儲存檔案 %s",
     "无法保存文件 %s"},
    {247,
     "\nCommand item %s passed over: its name is not valid",
     "\n略過命令項目 %s：名稱無效",
     "\n略过命令项目 %s：名称无效"},
    {248,
     "Item name can't be TL_ITEM_SEQUENCE, the name of the item order",
     "項目名稱不能是 TL_ITEM_SEQUENCE（項目順序所用的名稱）",
     "项目名称不能是 TL_ITEM_SEQUENCE（项目顺序所用的名称）"},
    {249,
     "Can't copy %s into the item folder",
     "無法將 %s 複製到項目資料夾",
     "无法将 %s 复制到项目文件夹"},
    {250,
     "The file name %s can't go into a command: it holds a double quote, a line break or a control character",
     "檔案名稱 %s 無法放入指令：含有雙引號、換行或控制字元",
     "文件名 %s 无法放入命令：含有双引号、换行或控制字符"},
    {251,
     "These registry values hold a line break (or a name the registry text can't hold) and are not in the package:\n%s",
     "下列登錄值含有換行（或登錄文字無法容納的名稱），未放入打包程式：\n%s",
     "下列注册表值含有换行（或注册表文本无法容纳的名称），未放入打包程序：\n%s"},
    {252,
     "\nCan't change the BOM data of %s\n",
     "\n無法變更 %s 的 BOM 資料\n",
     "\n无法更改 %s 的 BOM 数据\n"},
    {253,
     "\nNot packed (not a readable regular file): %s",
     "\n未打包（不是可讀取的一般檔案）：%s",
     "\n未打包（不是可读取的普通文件）：%s"},
    {254,
     "Cannot find the program %s, or it cannot run",
     "找不到程式 %s，或該程式無法執行",
     "找不到程序 %s，或该程序无法运行"},
};

}  // namespace

// Puts each added entry into the table in one language, chosen by m_language. The text of every
// other row stays as it was.
void CMessageTable::FillAdded()
{
    // Rows go in kAdded order. If an entry number were repeated, both rows would reach Put, and
    // what the table then keeps depends on Put.
    for (const AddedText& row : kAdded) {
        // English is the fallback: any m_language other than Traditional or Simplified keeps this
        // text.
        const char* text = row.english;
        // Only one language is read for each row, so the other two texts of a row are never used
        // in this pass.
        if (m_language == Language::Traditional)
            text = row.traditional;
        else if (m_language == Language::Simplified)
            text = row.simplified;
        // The Text pairs the row's entry number with the chosen string. Its order, entry then
        // text, follows Text's member order.
        const Text one{row.entry, text};
        // Put is given a pointer and a count of 1, so each row goes in as an array of one element.
        Put(&one, 1);
    }
}
