<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>CDirTree</name>
    <message>
        <source>Add</source>
        <translation>新增</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>移除</translation>
    </message>
    <message>
        <source>Modify</source>
        <translation>修改</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>复制</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>粘贴</translation>
    </message>
    <message>
        <source>Expand</source>
        <translation>展开</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>CDocTreeListCtrl</name>
    <message>
        <source>Filter Document</source>
        <translation>筛选文件</translation>
    </message>
    <message>
        <source>Import Document</source>
        <translation>导入文件</translation>
    </message>
    <message>
        <source>Delete Document</source>
        <translation>删除文件</translation>
    </message>
</context>
<context>
    <name>CDocFilterDlg</name>
    <message>
        <source>Setting Document Tree Filter</source>
        <translation>设置文件树筛选条件</translation>
    </message>
    <message>
        <source>Filter By:</source>
        <translation>筛选条件：</translation>
    </message>
    <message>
        <source>Example: ( *.txt,*.doc, A*.doc , A??.doc ...?)</source>
        <translation>例如：( *.txt,*.doc, A*.doc , A??.doc ...?)</translation>
    </message>
</context>
</TS>
