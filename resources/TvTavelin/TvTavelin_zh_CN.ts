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
<context>
    <name>CDailyTipDlg</name>
    <message>
        <source>Vantrel Today Tip</source>
        <translation>Vantrel 每日提示</translation>
    </message>
    <message>
        <source>Show Tip On Startup</source>
        <translation>启动时显示提示</translation>
    </message>
    <message>
        <source>Next Tip</source>
        <translation>下一条提示</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>确定</translation>
    </message>
</context>
<context>
    <name>CFolderBrowseDlg</name>
    <message>
        <source>Current Selection</source>
        <translation>当前选择</translation>
    </message>
</context>
<context>
    <name>CMainDockBar</name>
    <message>
        <source>Backup:Share:Pack</source>
        <translation>备份:共享:打包</translation>
    </message>
    <message>
        <source>System Setting</source>
        <translation>系统设置</translation>
    </message>
    <message>
        <source>Show Tip</source>
        <translation>显示提示</translation>
    </message>
    <message>
        <source>About Vantrel</source>
        <translation>关于 Vantrel</translation>
    </message>
    <message>
        <source>Ordavex Maintain</source>
        <translation>Ordavex 维护</translation>
    </message>
    <message>
        <source>Backup:Share:Pack Ordavex</source>
        <translation>备份:共享:打包 Ordavex</translation>
    </message>
    <message>
        <source>Traditional and Simple TC translate</source>
        <translation>繁简中文转换</translation>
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
        <translation>请输入数字。</translation>
    </message>
    <message>
        <source>Please enter a number between %1 and %2.</source>
        <translation>请输入介于 %1 与 %2 之间的数字。</translation>
    </message>
</context>
</TS>
