<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>CSelectColorDlg</name>
    <message>
        <source>Select Color</source>
        <translation>選擇顏色</translation>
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
        <source>Color</source>
        <translation>顏色:</translation>
    </message>
    <message>
        <source>Standard Colors</source>
        <translation>標準顏色</translation>
    </message>
    <message>
        <source>Gray Shades</source>
        <translation>灰階</translation>
    </message>
    <message>
        <source>Logical Colors</source>
        <translation>其他</translation>
    </message>
    <message>
        <source>Full Color Palette</source>
        <translation>色盤</translation>
    </message>
</context>
<context>
    <name>CDailyTipDlg</name>
    <message>
        <source>Vantrel Today Tip</source>
        <translation>Vantrel 每日提示</translation>
    </message>
    <message>
        <source>Show Tip On Startup</source>
        <translation>啟動時顯示提示</translation>
    </message>
    <message>
        <source>Next Tip</source>
        <translation>下一則提示</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>確定</translation>
    </message>
</context>
<context>
    <name>CFolderBrowseDlg</name>
    <message>
        <source>Current Selection</source>
        <translation>目前選取</translation>
    </message>
</context>
<context>
    <name>CMainDockBar</name>
    <message>
        <source>Backup:Share:Pack</source>
        <translation>備份:分享:打包</translation>
    </message>
    <message>
        <source>System Setting</source>
        <translation>系統設定</translation>
    </message>
    <message>
        <source>Show Tip</source>
        <translation>顯示提示</translation>
    </message>
    <message>
        <source>About Vantrel</source>
        <translation>關於 Vantrel</translation>
    </message>
    <message>
        <source>Ordavex Maintain</source>
        <translation>Ordavex 維護</translation>
    </message>
    <message>
        <source>Backup:Share:Pack Ordavex</source>
        <translation>備份:分享:打包 Ordavex</translation>
    </message>
    <message>
        <source>Traditional and Simple TC translate</source>
        <translation>繁簡中文轉換</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>DoubleField</name>
    <message>
        <source>Please enter a number.</source>
        <translation>請輸入數字。</translation>
    </message>
    <message>
        <source>Please enter a number between %1 and %2.</source>
        <translation>請輸入介於 %1 與 %2 之間的數字。</translation>
    </message>
</context>
</TS>
