<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>CPackGroupsDlg</name>
    <message>
        <source>Application Group     Backup / Share / Pack</source>
        <translation>應用群組     備份 / 分享 / 打包</translation>
    </message>
    <message>
        <source>Output Type</source>
        <translation>輸出方式</translation>
    </message>
    <message>
        <source>Share application with other user by E-Mail</source>
        <translation>以電子郵件將應用群組分享給其他使用者</translation>
    </message>
    <message>
        <source>File</source>
        <translation>檔案</translation>
    </message>
    <message>
        <source>Progress:</source>
        <translation>進度:</translation>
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
