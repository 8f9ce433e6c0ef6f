<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>CColumnTree</name>
    <message>
        <source>Export Data To Text File</source>
        <translation>匯出資料至文字檔</translation>
    </message>
    <message>
        <source>Export Data To Estimate Software</source>
        <translation>匯出資料至估價軟體</translation>
    </message>
    <message>
        <source>Export Data to DWG</source>
        <translation>匯出資料至 DWG</translation>
    </message>
    <message>
        <source>Modify BOM</source>
        <translation>修改 BOM</translation>
    </message>
    <message>
        <source>Erase BOM</source>
        <translation>刪除 BOM</translation>
    </message>
    <message>
        <source>Refresh BOM</source>
        <translation>重新整理 BOM</translation>
    </message>
    <message>
        <source>Sub-Item</source>
        <translation>子項目</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>CGenBomRuleList</name>
    <message>
        <source>Add</source>
        <translation>新增</translation>
    </message>
    <message>
        <source>Del</source>
        <translation>刪除</translation>
    </message>
    <message>
        <source>Modify</source>
        <translation>修改</translation>
    </message>
</context>
<context>
    <name>CGenBomRuleDlg</name>
    <message>
        <source>Add/Modify General BOM</source>
        <translation>新增/修改一般 BOM</translation>
    </message>
    <message>
        <source>By block name</source>
        <translation>依圖塊名稱</translation>
    </message>
    <message>
        <source>Entity:</source>
        <translation>圖元：</translation>
    </message>
    <message>
        <source>Layer:</source>
        <translation>圖層：</translation>
    </message>
    <message>
        <source>Color:</source>
        <translation>顏色：</translation>
    </message>
    <message>
        <source>Linetype:</source>
        <translation>線型：</translation>
    </message>
    <message>
        <source>Wizard</source>
        <translation>精靈</translation>
    </message>
    <message>
        <source>Filter conditions</source>
        <translation>篩選條件</translation>
    </message>
    <message>
        <source>BOM</source>
        <translation>BOM</translation>
    </message>
    <message>
        <source>M. ID:</source>
        <translation>料號：</translation>
    </message>
    <message>
        <source>M. Name:</source>
        <translation>品名：</translation>
    </message>
    <message>
        <source>M. Memo:</source>
        <translation>備註：</translation>
    </message>
</context>
</TS>
