<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>CManageOrderDlg</name>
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
    <name>CManageGroupsDlg</name>
    <message>
        <source>Manage Application Group</source>
        <translation>管理應用群組</translation>
    </message>
    <message>
        <source>Please Select Default Start Application Group Or Drag-Drop To Change Order</source>
        <translation>請勾選預設啟動的應用群組，或以拖放方式變更順序</translation>
    </message>
</context>
<context>
    <name>CManagePagesDlg</name>
    <message>
        <source>Manage Page</source>
        <translation>管理頁面</translation>
    </message>
    <message>
        <source>Please Select Default Page Or Drag-Drop To Change Order:</source>
        <translation>請勾選預設頁面，或以拖放方式變更順序：</translation>
    </message>
</context>
<context>
    <name>CManageFoldersDlg</name>
    <message>
        <source>Manage Function Folder</source>
        <translation>管理功能匣</translation>
    </message>
    <message>
        <source>Please Select Default Function Folder Or Drag-Drop To Change Order:</source>
        <translation>請勾選預設功能匣，或以拖放方式變更順序：</translation>
    </message>
</context>
<context>
    <name>CSystemSettingDlg</name>
    <message>
        <source>System Setting</source>
        <translation>系統設定</translation>
    </message>
    <message>
        <source>Security Level</source>
        <translation>安全等級</translation>
    </message>
    <message>
        <source>System:</source>
        <translation>系統：</translation>
    </message>
    <message>
        <source>Current User:</source>
        <translation>目前使用者：</translation>
    </message>
    <message>
        <source>Dynamic Loading Application Group</source>
        <translation>動態載入應用群組</translation>
    </message>
    <message>
        <source>Using Dynamic General BOM</source>
        <translation>使用動態通用材料表</translation>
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
</TS>
