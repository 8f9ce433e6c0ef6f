<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>CModifyBomDlg</name>
    <message>
        <source>Modify BOM </source>
        <translation>修改 BOM </translation>
    </message>
    <message>
        <source>Wizard</source>
        <translation>精靈</translation>
    </message>
    <message>
        <source>ID:</source>
        <translation>編號：</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>名稱：</translation>
    </message>
    <message>
        <source>Memo:</source>
        <translation>備註：</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>確定</translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>CSubItemDlg</name>
    <message>
        <source>Setting Sub-Item</source>
        <translation>設定子項目</translation>
    </message>
    <message>
        <source>SubItem 1:</source>
        <translation>子項目 1：</translation>
    </message>
    <message>
        <source>SubItem 2:</source>
        <translation>子項目 2：</translation>
    </message>
    <message>
        <source>SubItem 3:</source>
        <translation>子項目 3：</translation>
    </message>
    <message>
        <source>Wizard</source>
        <translation>精靈</translation>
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
    <name>CExportBomTextDlg</name>
    <message>
        <source>Export Bill Of Material To Text</source>
        <translation>匯出材料表至文字檔</translation>
    </message>
    <message>
        <source>Export to one file</source>
        <translation>匯出至單一檔案</translation>
    </message>
    <message>
        <source>Export to files of separate paths</source>
        <translation>匯出至各圖檔的路徑</translation>
    </message>
    <message>
        <source>Export to files of same path</source>
        <translation>匯出至同一路徑</translation>
    </message>
    <message>
        <source>File...</source>
        <translation>檔案...</translation>
    </message>
    <message>
        <source>Directory ...</source>
        <translation>目錄 ...</translation>
    </message>
    <message>
        <source>Field Splite With</source>
        <translation>欄位分隔字元</translation>
    </message>
    <message>
        <source>Field Enclose With</source>
        <translation>欄位包圍字元</translation>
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
    <name>CExportBomEstimateDlg</name>
    <message>
        <source>Export Bill Of Material To Tolven Estimate Software</source>
        <translation>匯出材料表至 Tolven 估價軟體</translation>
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
    <name>CExportBomDwgDlg</name>
    <message>
        <source>Export BOM to DWG</source>
        <translation>匯出 BOM 至 DWG</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>顏色</translation>
    </message>
    <message>
        <source>Text Setting</source>
        <translation>文字設定</translation>
    </message>
    <message>
        <source>Text Height:</source>
        <translation>文字高度：</translation>
    </message>
    <message>
        <source>Layer :</source>
        <translation>圖層：</translation>
    </message>
    <message>
        <source>Text Distance</source>
        <translation>文字間距</translation>
    </message>
    <message>
        <source>UP:</source>
        <translation>上：</translation>
    </message>
    <message>
        <source>Right:</source>
        <translation>右：</translation>
    </message>
    <message>
        <source>Left:</source>
        <translation>左：</translation>
    </message>
    <message>
        <source>Down:</source>
        <translation>下：</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>確定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
</TS>
