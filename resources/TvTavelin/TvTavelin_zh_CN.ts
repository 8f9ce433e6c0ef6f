<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>CSelectColorDlg</name>
    <message>
        <source>Select Color</source>
        <translation>选择颜色</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>颜色:</translation>
    </message>
    <message>
        <source>Standard Colors</source>
        <translation>标准颜色</translation>
    </message>
    <message>
        <source>Gray Shades</source>
        <translation>灰阶</translation>
    </message>
    <message>
        <source>Logical Colors</source>
        <translation>其他</translation>
    </message>
    <message>
        <source>Full Color Palette</source>
        <translation>色盘</translation>
    </message>
</context>
</TS>
