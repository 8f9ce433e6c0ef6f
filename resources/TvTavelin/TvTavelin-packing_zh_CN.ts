<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>CPackGroupsDlg</name>
    <message>
        <source>Application Group     Backup / Share / Pack</source>
        <translation>应用组     备份 / 共享 / 打包</translation>
    </message>
    <message>
        <source>Output Type</source>
        <translation>输出方式</translation>
    </message>
    <message>
        <source>Share application with other user by E-Mail</source>
        <translation>以电子邮件将应用组共享给其他用户</translation>
    </message>
    <message>
        <source>File</source>
        <translation>文件</translation>
    </message>
    <message>
        <source>Progress:</source>
        <translation>进度:</translation>
    </message>
    <message>
        <source>Packing</source>
        <translation>打包</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
</TS>
