<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
    <context>
        <name>CBlockListFolderPage</name>
        <message>
            <source>Block Folder Using Share Folder (Packing Don't Support This Option )</source>
            <translation>圖塊資料夾使用共用資料夾（封裝不支援此選項）</translation>
        </message>
        <message>
            <source>Generate Icon Method</source>
            <translation>圖示產生方式</translation>
        </message>
        <message>
            <source>Cut</source>
            <translation>裁切</translation>
        </message>
        <message>
            <source>Scale</source>
            <translation>縮放</translation>
        </message>
        <message>
            <source>Large Icon Size</source>
            <translation>大圖示尺寸</translation>
        </message>
        <message>
            <source>Small Icon Size</source>
            <translation>小圖示尺寸</translation>
        </message>
        <message>
            <source>Large Icon Preview</source>
            <translation>大圖示預覽</translation>
        </message>
        <message>
            <source>Small Icon Preview</source>
            <translation>小圖示預覽</translation>
        </message>
    </context>
    <context>
        <name>CBlockTreeFolderPage</name>
        <message>
            <source>Block Folder Using Share Folder (Packing Don't Support This Option )</source>
            <translation>圖塊資料夾使用共用資料夾（封裝不支援此選項）</translation>
        </message>
    </context>
    <context>
        <name>CBomPageSetup</name>
        <message>
            <source>BOM Calculate ARC Length</source>
            <translation>材料表計算圓弧長度</translation>
        </message>
        <message>
            <source>BOM Calculate Circle Length</source>
            <translation>材料表計算圓周長度</translation>
        </message>
        <message>
            <source>Precision:</source>
            <translation>精確度：</translation>
        </message>
    </context>
    <context>
        <name>CBrowserPageSetup</name>
        <message>
            <source>Default</source>
            <translation>預設</translation>
        </message>
        <message>
            <source>File</source>
            <translation>檔案</translation>
        </message>
        <message>
            <source>Internet</source>
            <translation>網際網路</translation>
        </message>
        <message>
            <source>HomePage:</source>
            <translation>首頁：</translation>
        </message>
        <message>
            <source>Files:</source>
            <translation>檔案：</translation>
        </message>
    </context>
    <context>
        <name>CButtonColumnsDlg</name>
        <message>
            <source>Setting Button Columns</source>
            <translation>設定按鈕欄數</translation>
        </message>
        <message>
            <source>Button Cols:</source>
            <translation>按鈕欄數：</translation>
        </message>
        <message>
            <source>OK</source>
            <translation>確定</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>取消</translation>
        </message>
    </context>
    <context>
        <name>CCommandListFolderPage</name>
        <message>
            <source>Large Icon Size</source>
            <translation>大圖示尺寸</translation>
        </message>
        <message>
            <source>Small Icon Size</source>
            <translation>小圖示尺寸</translation>
        </message>
        <message>
            <source>Large Icon Preview</source>
            <translation>大圖示預覽</translation>
        </message>
        <message>
            <source>Small Icon Preview</source>
            <translation>小圖示預覽</translation>
        </message>
    </context>
    <context>
        <name>CCommandTreeFolderPage</name>
        <message>
            <source>Icon Size</source>
            <translation>圖示尺寸</translation>
        </message>
        <message>
            <source>Icon Size Preview</source>
            <translation>圖示尺寸預覽</translation>
        </message>
    </context>
    <context>
        <name>CDocTreeFolderPage</name>
        <message>
            <source>Document Folder Using Share Folder (Packing Don't Support This Option )</source>
            <translation>文件資料夾使用共用資料夾（封裝不支援此選項）</translation>
        </message>
    </context>
    <context>
        <name>CFolderKindPage</name>
        <message>
            <source>X:</source>
            <translation>X：</translation>
        </message>
        <message>
            <source>Y:</source>
            <translation>Y：</translation>
        </message>
        <message>
            <source>Browser..</source>
            <translation>瀏覽...</translation>
        </message>
    </context>
    <context>
        <name>CFolderSettingDlg</name>
        <message>
            <source>Modify / Setting Function Folder</source>
            <translation>修改 / 設定功能匣</translation>
        </message>
        <message>
            <source>Folder Name:</source>
            <translation>功能匣名稱：</translation>
        </message>
    </context>
    <context>
        <name>CNewFolderDlg</name>
        <message>
            <source>New Function Folder Dialog </source>
            <translation>新增功能匣</translation>
        </message>
        <message>
            <source>Default</source>
            <translation>預設</translation>
        </message>
        <message>
            <source>Lock</source>
            <translation>鎖定</translation>
        </message>
        <message>
            <source>Function Folder Type:</source>
            <translation>功能匣類型：</translation>
        </message>
        <message>
            <source>Function Folder Name:</source>
            <translation>功能匣名稱：</translation>
        </message>
        <message>
            <source>OK</source>
            <translation>確定</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>取消</translation>
        </message>
    </context>
    <context>
        <name>CNewPageDlg</name>
        <message>
            <source>New Page Dialog</source>
            <translation>新增頁面</translation>
        </message>
        <message>
            <source>Tab Preview</source>
            <translation>頁籤預覽</translation>
        </message>
        <message>
            <source>Default</source>
            <translation>預設</translation>
        </message>
        <message>
            <source>Lock</source>
            <translation>鎖定</translation>
        </message>
        <message>
            <source>Page Type:</source>
            <translation>頁面類型：</translation>
        </message>
        <message>
            <source>Page Name:</source>
            <translation>頁面名稱：</translation>
        </message>
        <message>
            <source>OK</source>
            <translation>確定</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>取消</translation>
        </message>
    </context>
    <context>
        <name>CNodeSettingDlg</name>
        <message>
            <source>Default</source>
            <translation>預設</translation>
        </message>
        <message>
            <source>Hide</source>
            <translation>隱藏</translation>
        </message>
        <message>
            <source>Lock</source>
            <translation>鎖定</translation>
        </message>
        <message>
            <source>OK</source>
            <translation>確定</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>取消</translation>
        </message>
    </context>
    <context>
        <name>CPageSettingDlg</name>
        <message>
            <source>Modify / Setting Page</source>
            <translation>修改 / 設定頁面</translation>
        </message>
        <message>
            <source>Page Name:</source>
            <translation>頁面名稱：</translation>
        </message>
    </context>
    <context>
        <name>CSoftTabletFolderPage</name>
        <message>
            <source>Button Cols:</source>
            <translation>按鈕欄數：</translation>
        </message>
        <message>
            <source>Image In Button Pos. :</source>
            <translation>影像在按鈕中的位置：</translation>
        </message>
        <message>
            <source>Text In Button Pos. :</source>
            <translation>文字在按鈕中的位置：</translation>
        </message>
        <message>
            <source>Icon Size Preview</source>
            <translation>圖示尺寸預覽</translation>
        </message>
        <message>
            <source>Icon Size</source>
            <translation>圖示尺寸</translation>
        </message>
        <message>
            <source>Button Size</source>
            <translation>按鈕尺寸</translation>
        </message>
        <message>
            <source>Distance Between Button</source>
            <translation>按鈕間距</translation>
        </message>
    </context>
    <context>
        <name>IntField</name>
        <message>
            <source>Please enter an integer.</source>
            <translation>請輸入整數。</translation>
        </message>
        <message>
            <source>Please enter an integer between %1 and %2.</source>
            <translation>請輸入介於 %1 和 %2 之間的整數。</translation>
        </message>
    </context>
</TS>
