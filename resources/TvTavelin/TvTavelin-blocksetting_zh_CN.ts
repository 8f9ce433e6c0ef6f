<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>CBlockInsertSettingDlg</name>
    <message>
        <source>Block Insert Setting</source>
        <translation>图块插入设置</translation>
    </message>
    <message>
        <source>Same With BOM Name</source>
        <translation>与材料名称相同</translation>
    </message>
    <message>
        <source>This Block Using In Bill Of Material Page</source>
        <translation>此图块用于材料清单页面</translation>
    </message>
    <message>
        <source>Wizard</source>
        <translation>向导</translation>
    </message>
    <message>
        <source>Explode After Insert</source>
        <translation>插入后分解</translation>
    </message>
    <message>
        <source>Block Trim</source>
        <translation>图块修剪</translation>
    </message>
    <message>
        <source>Block Name:</source>
        <translation>图块名称:</translation>
    </message>
    <message>
        <source>Script:</source>
        <translation>脚本:</translation>
    </message>
    <message>
        <source>ID:</source>
        <translation>编号:</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>名称:</translation>
    </message>
    <message>
        <source>Memo:</source>
        <translation>备注:</translation>
    </message>
    <message>
        <source>Insert Mode:</source>
        <translation>插入方式:</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>比例</translation>
    </message>
    <message>
        <source>Insert Assign </source>
        <translation>插入时指定</translation>
    </message>
    <message>
        <source>Equal</source>
        <translation>等比例</translation>
    </message>
    <message>
        <source>X:</source>
        <translation>X:</translation>
    </message>
    <message>
        <source>Y:</source>
        <translation>Y:</translation>
    </message>
    <message>
        <source>Z:</source>
        <translation>Z:</translation>
    </message>
    <message>
        <source>Rotate</source>
        <translation>旋转</translation>
    </message>
    <message>
        <source>Insert Assign</source>
        <translation>插入时指定</translation>
    </message>
    <message>
        <source>Angle:</source>
        <translation>角度:</translation>
    </message>
    <message>
        <source>Mark Text</source>
        <translation>标注文字</translation>
    </message>
    <message>
        <source>Display</source>
        <translation>显示</translation>
    </message>
    <message>
        <source>Text Position</source>
        <translation>文字位置</translation>
    </message>
    <message>
        <source>Text:</source>
        <translation>文字:</translation>
    </message>
    <message>
        <source>Text Position:</source>
        <translation>文字位置:</translation>
    </message>
    <message>
        <source>Height:</source>
        <translation>高度:</translation>
    </message>
    <message>
        <source>Ins. Distance:</source>
        <translation>插入距离:</translation>
    </message>
    <message>
        <source>Align:</source>
        <translation>对齐:</translation>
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
