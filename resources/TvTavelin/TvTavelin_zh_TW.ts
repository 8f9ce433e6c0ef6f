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
</TS>
