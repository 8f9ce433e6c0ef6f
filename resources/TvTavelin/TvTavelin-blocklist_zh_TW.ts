<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>CIconListCtrl</name>
    <message>
        <source>Switch To Small Icon</source>
        <translation>切換成小圖示</translation>
    </message>
    <message>
        <source>Switch To Largen Icon</source>
        <translation>切換成大圖示</translation>
    </message>
    <message>
        <source>Refersh</source>
        <translation>重新整理</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>複製</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>貼上</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>CBlockListCtrl</name>
    <message>
        <source>Filter Block</source>
        <translation>篩選圖塊</translation>
    </message>
    <message>
        <source>Import Block</source>
        <translation>匯入圖塊</translation>
    </message>
    <message>
        <source>Import selected entity</source>
        <translation>匯入選取的圖元</translation>
    </message>
    <message>
        <source>Convert Before R12 Old DWG </source>
        <translation>轉換 R12 以前的舊 DWG </translation>
    </message>
    <message>
        <source>Delete Block</source>
        <translation>刪除圖塊</translation>
    </message>
    <message>
        <source>ReGenerate Default Large Icon</source>
        <translation>重新產生預設大圖示</translation>
    </message>
    <message>
        <source>ReGenerate Default Small Icon</source>
        <translation>重新產生預設小圖示</translation>
    </message>
    <message>
        <source>ReGenerate  Icon By Assign</source>
        <translation>依指定比例重新產生圖示</translation>
    </message>
    <message>
        <source>Block BOM And Insert Setting</source>
        <translation>圖塊材料表與插入設定</translation>
    </message>
    <message>
        <source>Default Folder Insert Setting</source>
        <translation>資料夾預設插入設定</translation>
    </message>
    <message>
        <source>Remove BOM And Block Insert Setting</source>
        <translation>移除材料表與圖塊插入設定</translation>
    </message>
    <message>
        <source>Remove Folder Insert Setting</source>
        <translation>移除資料夾插入設定</translation>
    </message>
    <message>
        <source>Remove All BOM And Insert Block Setting</source>
        <translation>移除全部材料表與圖塊插入設定</translation>
    </message>
</context>
<context>
    <name>CBlockFilterDlg</name>
    <message>
        <source>Setting Filter Block Condition</source>
        <translation>設定圖塊篩選條件</translation>
    </message>
    <message>
        <source>All</source>
        <translation>全部</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>確定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Condition:</source>
        <translation>條件:</translation>
    </message>
    <message>
        <source>Condition Can Be ( *.dwg, A*.dwg , A??.dwg ....)</source>
        <translation>條件可以是 ( *.dwg, A*.dwg , A??.dwg ....)</translation>
    </message>
</context>
<context>
    <name>CPreviewRatioDlg</name>
    <message>
        <source>User Define ReGenerate DWG Preview Ratio</source>
        <translation>自訂重新產生 DWG 預覽比例</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>確定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>ReGenerate Preview Ratio:</source>
        <translation>重新產生預覽比例:</translation>
    </message>
    <message>
        <source>%</source>
        <translation>%</translation>
    </message>
    <message>
        <source>Please enter an integer between %1 and %2.</source>
        <translation>請輸入 %1 到 %2 之間的整數。</translation>
    </message>
</context>
</TS>
