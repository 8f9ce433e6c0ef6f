<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>CManageOrderDlg</name>
    <message>
        <source>OK</source>
        <translation>确定</translation>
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
        <translation>管理应用群组</translation>
    </message>
    <message>
        <source>Please Select Default Start Application Group Or Drag-Drop To Change Order</source>
        <translation>请勾选默认启动的应用群组，或通过拖放更改顺序</translation>
    </message>
</context>
<context>
    <name>CManagePagesDlg</name>
    <message>
        <source>Manage Page</source>
        <translation>管理页面</translation>
    </message>
    <message>
        <source>Please Select Default Page Or Drag-Drop To Change Order:</source>
        <translation>请勾选默认页面，或通过拖放更改顺序：</translation>
    </message>
</context>
<context>
    <name>CManageFoldersDlg</name>
    <message>
        <source>Manage Function Folder</source>
        <translation>管理功能夹</translation>
    </message>
    <message>
        <source>Please Select Default Function Folder Or Drag-Drop To Change Order:</source>
        <translation>请勾选默认功能夹，或通过拖放更改顺序：</translation>
    </message>
</context>
<context>
    <name>CSystemSettingDlg</name>
    <message>
        <source>System Setting</source>
        <translation>系统设置</translation>
    </message>
    <message>
        <source>Security Level</source>
        <translation>安全级别</translation>
    </message>
    <message>
        <source>System:</source>
        <translation>系统：</translation>
    </message>
    <message>
        <source>Current User:</source>
        <translation>当前用户：</translation>
    </message>
    <message>
        <source>Dynamic Loading Application Group</source>
        <translation>动态加载应用群组</translation>
    </message>
    <message>
        <source>Using Dynamic General BOM</source>
        <translation>使用动态通用材料清单</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
</TS>
