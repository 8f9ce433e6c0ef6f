<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>CModifyBomDlg</name>
    <message>
        <source>Modify BOM </source>
        <translation>修改 BOM </translation>
    </message>
    <message>
        <source>Wizard</source>
        <translation>向导</translation>
    </message>
    <message>
        <source>ID:</source>
        <translation>编号：</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>名称：</translation>
    </message>
    <message>
        <source>Memo:</source>
        <translation>备注：</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>CSubItemDlg</name>
    <message>
        <source>Setting Sub-Item</source>
        <translation>设置子项目</translation>
    </message>
    <message>
        <source>SubItem 1:</source>
        <translation>子项目 1：</translation>
    </message>
    <message>
        <source>SubItem 2:</source>
        <translation>子项目 2：</translation>
    </message>
    <message>
        <source>SubItem 3:</source>
        <translation>子项目 3：</translation>
    </message>
    <message>
        <source>Wizard</source>
        <translation>向导</translation>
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
<context>
    <name>CExportBomTextDlg</name>
    <message>
        <source>Export Bill Of Material To Text</source>
        <translation>导出材料表到文本文件</translation>
    </message>
    <message>
        <source>Export to one file</source>
        <translation>导出到单一文件</translation>
    </message>
    <message>
        <source>Export to files of separate paths</source>
        <translation>导出到各图纸的路径</translation>
    </message>
    <message>
        <source>Export to files of same path</source>
        <translation>导出到同一路径</translation>
    </message>
    <message>
        <source>File...</source>
        <translation>文件...</translation>
    </message>
    <message>
        <source>Directory ...</source>
        <translation>目录 ...</translation>
    </message>
    <message>
        <source>Field Splite With</source>
        <translation>字段分隔符</translation>
    </message>
    <message>
        <source>Field Enclose With</source>
        <translation>字段包围符</translation>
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
<context>
    <name>CExportBomEstimateDlg</name>
    <message>
        <source>Export Bill Of Material To Tolven Estimate Software</source>
        <translation>导出材料表到 Tolven 估价软件</translation>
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
<context>
    <name>CExportBomDwgDlg</name>
    <message>
        <source>Export BOM to DWG</source>
        <translation>导出 BOM 到 DWG</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>颜色</translation>
    </message>
    <message>
        <source>Text Setting</source>
        <translation>文字设置</translation>
    </message>
    <message>
        <source>Text Height:</source>
        <translation>文字高度：</translation>
    </message>
    <message>
        <source>Layer :</source>
        <translation>图层：</translation>
    </message>
    <message>
        <source>Text Distance</source>
        <translation>文字间距</translation>
    </message>
    <message>
        <source>UP:</source>
        <translation>上：</translation>
    </message>
    <message>
        <source>Right:</source>
        <translation>右：</translation>
    </message>
    <message>
        <source>Left:</source>
        <translation>左：</translation>
    </message>
    <message>
        <source>Down:</source>
        <translation>下：</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
</TS>
