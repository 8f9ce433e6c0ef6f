<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>CColumnTree</name>
    <message>
        <source>Export Data To Text File</source>
        <translation>导出数据至文本文件</translation>
    </message>
    <message>
        <source>Export Data To Estimate Software</source>
        <translation>导出数据至估价软件</translation>
    </message>
    <message>
        <source>Export Data to DWG</source>
        <translation>导出数据至 DWG</translation>
    </message>
    <message>
        <source>Modify BOM</source>
        <translation>修改 BOM</translation>
    </message>
    <message>
        <source>Erase BOM</source>
        <translation>删除 BOM</translation>
    </message>
    <message>
        <source>Refresh BOM</source>
        <translation>刷新 BOM</translation>
    </message>
    <message>
        <source>Sub-Item</source>
        <translation>子项目</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>CGenBomRuleList</name>
    <message>
        <source>Add</source>
        <translation>添加</translation>
    </message>
    <message>
        <source>Del</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Modify</source>
        <translation>修改</translation>
    </message>
</context>
<context>
    <name>CGenBomRuleDlg</name>
    <message>
        <source>Add/Modify General BOM</source>
        <translation>添加/修改通用 BOM</translation>
    </message>
    <message>
        <source>By block name</source>
        <translation>按图块名称</translation>
    </message>
    <message>
        <source>Entity:</source>
        <translation>图元：</translation>
    </message>
    <message>
        <source>Layer:</source>
        <translation>图层：</translation>
    </message>
    <message>
        <source>Color:</source>
        <translation>颜色：</translation>
    </message>
    <message>
        <source>Linetype:</source>
        <translation>线型：</translation>
    </message>
    <message>
        <source>Wizard</source>
        <translation>向导</translation>
    </message>
    <message>
        <source>Filter conditions</source>
        <translation>筛选条件</translation>
    </message>
    <message>
        <source>BOM</source>
        <translation>BOM</translation>
    </message>
    <message>
        <source>M. ID:</source>
        <translation>料号：</translation>
    </message>
    <message>
        <source>M. Name:</source>
        <translation>品名：</translation>
    </message>
    <message>
        <source>M. Memo:</source>
        <translation>备注：</translation>
    </message>
</context>
</TS>
